// Selection handles: what a chart object hands the select and point tasks for each corner of its
// frame or each point of a line. The view places the device rectangle when it draws the handle.
#pragma once
#include "core/virtual.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CObject;

enum : SHORT {
    hdTOPLEFT = 0,
    hdTOPRIGHT = 1,
    hdBOTTOMLEFT = 2,
    hdBOTTOMRIGHT = 3,
    hdPOINT = 4,   // a point of a line
};

class CHandle : public CMemObject {
public:
    CObject* pOwner;
    SHORT handleId;
    BOOL16 fAttached;
    CVirtPoint point;        // in chart units
    CRect16 devRect;         // all -1 until the view places the handle
    SHORT pointIndex;

    // A corner of the owner's frame.
    CHandle(CObject* owner, const CVirtPoint& pt, SHORT number);
    // A point of a line, or an attach point of a shape (id 0, index 0, attached).
    CHandle(CObject* owner, const CVirtPoint& pt, SHORT id, SHORT index, BOOL16 attached);
};
