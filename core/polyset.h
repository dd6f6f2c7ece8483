// A set of closed sub-polygons over one point array, as the path renderer hands it to a device;
// its first two fields also serve as an open point list.
#pragma once
#include "core/virtual.h"

struct CPolygonSet {
    SHORT pointQty;
    CPoint16* points;
    SHORT stringQty;       // sub-polygons
    SHORT* stringCounts;   // points of each sub-polygon
};
