// An information context with a given resolution and page size: what text is measured on
// when a printer has no DC of its own. It answers GetDeviceCaps as a raster printer and
// draws nothing.
#pragma once
#include "platform/gdi/gditypes.h"

HDC GdiCreateResolutionIC(int dpiX, int dpiY, int horzRes, int vertRes);   // DeleteDC frees it
