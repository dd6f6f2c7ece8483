/*
 * Checks what the two forms of the CHandle constructor store, for a corner and for a numbered
 * point, and what new gives when memory is short.
 */
#include "core/handle.h"

#include <gtest/gtest.h>

TEST(Handle, CornerAndPointForms)
{
    // A made-up address is enough, as the handle only has to keep the pointer.
    CObject* owner = reinterpret_cast<CObject*>(0x1000);
    CHandle* corner = new CHandle(owner, CVirtPoint(10, -20), hdBOTTOMLEFT);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->pOwner, owner);
    EXPECT_EQ(corner->handleId, 2);
    EXPECT_EQ(corner->fAttached, 0);
    EXPECT_EQ(corner->point, CVirtPoint(10, -20));
    EXPECT_EQ(corner->devRect, CRect16(-1, -1, -1, -1));
    delete corner;

    // 70000 does not fit into 16 bits, so the position must be kept in full width.
    CHandle point(owner, CVirtPoint(70000, 5), hdPOINT, 3, 1);
    EXPECT_EQ(point.handleId, 4);
    EXPECT_EQ(point.pointIndex, 3);
    EXPECT_EQ(point.fAttached, 1);
    EXPECT_EQ(point.point, CVirtPoint(70000, 5));
    EXPECT_EQ(point.devRect, CRect16(-1, -1, -1, -1));

    BCFailAllocation(1);
    CHandle* none = new CHandle(owner, CVirtPoint(0, 0), hdTOPLEFT);
    BCFailAllocation(0);
    EXPECT_EQ(none, nullptr);   // memory short: null, no exception
}
