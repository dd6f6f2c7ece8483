// Rewriting of metafile records into chart coordinates, so that a picture recorded into another
// metafile, or drawn with an upward y axis, lands at its object's place and size.
#pragma once
#include "core/sfixed.h"
#include "platform/gdi/gdi.h"

// The families of a picture's mapping modes: pixels (MM_TEXT), fixed physical units (the metric
// and English modes and twips) and window-mapped (MM_ISOTROPIC, MM_ANISOTROPIC); mmfNONE for any
// other number a picture may carry.
enum { mmfNONE, mmfPIXELS, mmfPHYSICAL, mmfWINDOW };
int MapModeFamily(int mm);

struct CMetaRewriteParams {
    SHORT unitsPerInch;
    sfixed scaleX;          // output units per metafile unit
    sfixed scaleY;
    sfixed* pBaseScaleX;    // the starting factors, which window-extent records rescale
    sfixed* pBaseScaleY;
    METAFILEPICT pict;
};

// Set before each picture is enumerated and read only by the rewriters while it is.
extern float gMetaAspect;
extern SHORT gMetaOffsetX;
extern SHORT gMetaOffsetY;
extern SHORT gMetaWinOrgX;
extern SHORT gMetaWinOrgY;

// Enumeration callbacks: rewrite one record of a picture copy and play it; always 1 (go on).
// The flipped form turns an upward y axis within the picture's height into the chart's.
// data is a CMetaRewriteParams*.
int RewriteMetaRecord(HDC hdc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data);
int RewriteMetaRecordFlipped(HDC hdc, HANDLETABLE* table, METARECORD* record, int objects,
                             LPARAM data);

// Rewrites one record in place without playing it; answers 0 for the records that are not
// played (window and viewport settings), 1 for the others. size is the record's length in bytes.
BOOL RewriteRecordBytes(BYTE* record, DWORD size, CMetaRewriteParams& params, BOOL flipped);
