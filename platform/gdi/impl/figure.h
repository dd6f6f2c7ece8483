// Internal: drawing a figure (fill polygons and pen paths, in device pixels) on a DC, through
// the raster core or, for a painter target, through plain painting.
#pragma once
#include "platform/gdi/impl/raster.h"

// Fills with the selected brush (when fFill) and strokes with the selected pen.
// `phase` carries the pen style position (null: start at 0).
void GdiRenderFigure(TGdiDC* dc, const std::vector<QPolygonF>& fills, const std::vector<TStroke>& strokes,
                     bool fFill, int* phase);
int  GdiPenWidth(TGdiDC* dc, const TGdiPen* pen);   // device pixels, at least 1
