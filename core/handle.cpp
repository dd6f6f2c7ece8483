/*
 * Builds handles in two forms: a corner handle starts unattached with point index 0, while the
 * other form takes both values from its caller.
 */
#include "core/handle.h"

CHandle::CHandle(CObject* owner, const CVirtPoint& pt, SHORT number)
    : pOwner(owner), handleId(number), fAttached(0), point(pt), devRect(-1, -1, -1, -1), pointIndex(0)
{
}

CHandle::CHandle(CObject* owner, const CVirtPoint& pt, SHORT id, SHORT index, BOOL16 attached)
    : pOwner(owner), handleId(id), fAttached(attached), point(pt), devRect(-1, -1, -1, -1),
      pointIndex(index)
{
}
