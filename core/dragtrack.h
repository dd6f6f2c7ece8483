// Keeps the latest pointer positions of a drag and tells its dominant direction, recent movement
// weighing more (10, 4, 2, then 1) so that a small jitter at the end of a stroke does not flip it.
#pragma once
#include "core/virtual.h"
#include "platform/kernel/memory.h"

class CDragTracker : public CMemObject {
public:
    explicit CDragTracker(int16_t capacity);   // at least 3
    ~CDragTracker();
    CDragTracker(const CDragTracker&) = delete;
    CDragTracker& operator=(const CDragTracker&) = delete;

    void AddPoint(const CVirtPoint& point);     // a repeat of the newest point is ignored
    int IsHorizontal() const;                   // a tie counts as horizontal
    SideCode GetDirection() const;              // the side the drag moves toward
    SideCode GetOppositeDirection() const;      // the side it comes from
    int16_t GetCount() const { return pointQty; }

private:
    // 0 right, 1 left, 2 down, 3 up; right while fewer than two points are stored.
    int Heading() const;

    int16_t pointQty;
    int16_t capacity;
    CVirtPoint* pHistory;   // newest first
};
