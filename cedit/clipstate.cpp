/*
 * Defines the state the clipboard renderers share, starting at zero.
 */
#include "cedit/clipstate.h"

SHORT gRenderingClipBitmap = 0;
CVirtRect gClipBitmapBounds = {0, 0, 0, 0};
CVirtRect gMetaClipBounds = {0, 0, 0, 0};
