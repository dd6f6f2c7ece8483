// Where a point on a line's earlier path lies on its current path: by the share of the length
// walked to it, or through the line's segment information, which tells for each current segment
// which earlier one it stands for and how it changed.
#pragma once
#include "core/virtual.h"

class CLinePath;
class CSegInfo;

// The point at the same share of the squared length (of the length along the segments).
CPoint16 MapPointSquared(const CLinePath& earlier, const CLinePath& current, CPoint16 pt);
CPoint16 MapPointByLength(const CLinePath& earlier, const CLinePath& current, CPoint16 pt);
// The point projected onto the current segment that stands for the earlier segment it lies on,
// or at the same share of that segment; kept where the list offers nothing (or there is none).
CPoint16 MapPointBySegInfo(const CLinePath& earlier, const CLinePath& current, CPoint16 pt, CSegInfo* list);
