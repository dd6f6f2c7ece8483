// What the clipboard renderers leave for the metafile devices and the picture playback.
#pragma once
#include "core/virtual.h"
#include "platform/kernel/wintypes.h"

// 1 while the bitmap renderer draws the objects to be copied.
extern SHORT gRenderingClipBitmap;
// The bounds of the objects rendered into the clipboard bitmap and into the clipboard metafile.
extern CVirtRect gClipBitmapBounds;
extern CVirtRect gMetaClipBounds;
