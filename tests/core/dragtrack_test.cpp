/*
 * Feeds lists of points to a CDragTracker and checks which way it says the drag is going. The
 * tracker weighs the recent movements, newer ones more heavily, picks the axis with the larger sum
 * and takes the sign from the newest movement. One table drives the direction checks; the other
 * tests cover the length of the history, repeated points and a failed allocation.
 */
#include "core/dragtrack.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct TDragCase {
    const char* name;
    int capacity;
    std::vector<CVirtPoint> points;
    int horizontal;
    SideCode direction;
    SideCode opposite;
};

TEST(DragTracker, DirectionTable)
{
    // In the row "older movements count once", 100 down stands against 10 + 4 + 2 = 16 to the
    // right, so the answer is sdBOTTOM. The far coordinates give movements of 4294967295, whose
    // weighted sums need more than 32 bits.
    TDragCase cases[] = {
        {"recent vertical beats older horizontal", 3, {{0, 0}, {10, 0}, {10, 30}}, 0, sdBOTTOM, sdTOP},
        {"weights 10, 4, 2", 4, {{0, 0}, {0, 10}, {50, 10}, {60, 10}}, 1, sdRIGHT, sdLEFT},
        {"oldest point falls out", 3, {{0, 0}, {100, 0}, {100, 1}, {100, 2}}, 0, sdBOTTOM, sdTOP},
        {"tie is horizontal", 3, {{0, 0}, {10, 10}}, 1, sdRIGHT, sdLEFT},
        {"leftward", 3, {{0, 0}, {-10, 2}}, 1, sdLEFT, sdRIGHT},
        {"upward", 3, {{0, 0}, {1, -10}}, 0, sdTOP, sdBOTTOM},
        {"only the newest movement gives the sign", 4, {{0, 0}, {100, 0}, {99, 0}}, 1, sdLEFT, sdRIGHT},
        {"older movements count once", 5, {{0, 0}, {0, 100}, {1, 100}, {2, 100}, {3, 100}}, 0, sdBOTTOM, sdTOP},
        {"no movement yet", 3, {{5, 5}}, 1, sdRIGHT, sdLEFT},
        {"empty", 3, {}, 1, sdRIGHT, sdLEFT},
        {"far coordinates", 3, {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MAX}}, 0,
         sdBOTTOM, sdTOP},
    };
    for (auto& c : cases) {
        CDragTracker t(int16_t(c.capacity));
        for (auto& p : c.points) t.AddPoint(p);
        EXPECT_EQ(t.IsHorizontal(), c.horizontal) << c.name;
        EXPECT_EQ(t.GetDirection(), c.direction) << c.name;
        EXPECT_EQ(t.GetOppositeDirection(), c.opposite) << c.name;
    }
}

TEST(DragTracker, HistoryKeepsCapacityAndSkipsRepeats)
{
    // A capacity below 3, even a negative one, still gives room for three points.
    for (int cap : {-1, 1, 2, 3}) {
        // Braces are needed: t(int16_t(cap)) would declare a function.
        CDragTracker t{int16_t(cap)};
        for (int i = 0; i < 5; i++) t.AddPoint({i, 0});
        EXPECT_EQ(t.GetCount(), 3) << cap;
    }
    CDragTracker t(4);
    t.AddPoint({5, 5});
    t.AddPoint({5, 5});
    EXPECT_EQ(t.GetCount(), 1);
    t.AddPoint({6, 5});
    t.AddPoint({5, 5});   // equal to an older point only: stored
    EXPECT_EQ(t.GetCount(), 3);
}

TEST(DragTracker, NoMemoryStoresNothing)
{
    BCFailAllocation(1);
    CDragTracker t(3);
    t.AddPoint({0, 0});
    t.AddPoint({0, 10});
    EXPECT_EQ(t.GetCount(), 0);
    // A stored movement of 10 down would give sdBOTTOM; sdRIGHT is the answer without any
    // movement.
    EXPECT_EQ(t.GetDirection(), sdRIGHT);
}
} // namespace
