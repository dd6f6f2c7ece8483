/*
 * Turns a short history of pointer positions into one of four directions. AddPoint feeds the
 * history, IsHorizontal weighs the differences between neighbouring points to choose the axis, and
 * Heading adds the sign. The two direction getters look Heading's index up in tables that must
 * keep its order.
 */
#include "core/dragtrack.h"

namespace {
const int64_t kWeights[3] = {10, 4, 2};
}

CDragTracker::CDragTracker(int16_t cap)
    : pointQty(0), capacity(cap < 3 ? int16_t(3) : cap), pHistory(nullptr)
{
    pHistory = static_cast<CVirtPoint*>(BCAllocMem(uint32_t(capacity) * sizeof(CVirtPoint)));
}

CDragTracker::~CDragTracker()
{
    BCFreeMem(pHistory);
}

void CDragTracker::AddPoint(const CVirtPoint& point)
{
    if (!pHistory) return;
    if (pointQty > 0 && pHistory[0] == point) return;
    // On a full history the oldest point drops out: with capacity 3 and 3 points, last is 2, so
    // entry 1 moves over entry 2.
    int last = pointQty < capacity ? pointQty : capacity - 1;
    for (int i = last; i > 0; i--) pHistory[i] = pHistory[i - 1];
    pHistory[0] = point;
    if (pointQty < capacity) pointQty++;
}

int CDragTracker::IsHorizontal() const
{
    // 64-bit sums: weighted 32-bit movements would overflow 32 bits.
    int64_t sumX = 0, sumY = 0;
    for (int i = 0; i + 1 < pointQty; i++) {
        // A newest movement of (0, 3) after one of (20, 0) weighs 4 x 20 = 80 against 10 x 3 = 30,
        // so the drag still counts as horizontal.
        int64_t weight = i < 3 ? kWeights[i] : 1;
        sumX += weight * (int64_t(pHistory[i].x) - pHistory[i + 1].x);
        sumY += weight * (int64_t(pHistory[i].y) - pHistory[i + 1].y);
    }
    if (sumX < 0) sumX = -sumX;
    if (sumY < 0) sumY = -sumY;
    return sumX >= sumY;
}

int CDragTracker::Heading() const
{
    if (pointQty < 2) return 0;
    // The weighted sums pick the axis; only the newest movement picks the sign.
    if (IsHorizontal()) return pHistory[0].x >= pHistory[1].x ? 0 : 1;
    return pHistory[0].y >= pHistory[1].y ? 2 : 3;
}

SideCode CDragTracker::GetDirection() const
{
    static const SideCode kSides[4] = {sdRIGHT, sdLEFT, sdBOTTOM, sdTOP};
    return kSides[Heading()];
}

SideCode CDragTracker::GetOppositeDirection() const
{
    static const SideCode kSides[4] = {sdLEFT, sdRIGHT, sdTOP, sdBOTTOM};
    return kSides[Heading()];
}
