// Drawing a metafile picture at its object's place and size on the current device: played
// through the DC's mapping on screens, printers and bitmaps, rewritten record by record into
// chart coordinates when the device records a metafile itself.
#pragma once
#include "core/sfixed.h"
#include "core/virtual.h"
#include "platform/gdi/gdi.h"

// A picture object's drawing state: its chart origin, its local bounds, the bounds it was
// created with, its picture and the aspect scale of a picture given only by its aspect ratio.
void DrawMetafilePicture(const CVirtPoint& origin, const CRect16& bounds, const CRect16& imageRect,
                         const METAFILEPICT& pict, float aspectScale);

struct CMetaRewriteParams;

// The starting factors of a picture by its mapping mode, and the rewriting parameters that point
// at them (fx and fy must outlive the parameters).
void InitRewriteParams(CMetaRewriteParams& params, sfixed& fx, sfixed& fy, SHORT unitsPerInch,
                       sfixed sx, sfixed sy, const METAFILEPICT& pict, const CRect16& bounds);

// Plays a copy of the picture through the rewriters; sx and sy scale its size. Nothing is drawn
// when no copy can be made.
void RecordMetafilePicture(HDC hdc, SHORT unitsPerInch, sfixed sx, sfixed sy,
                           const METAFILEPICT& pict, const CRect16& bounds);
