#include "core/bezier.h"

namespace {
int Max4(int a, int b, int c, int d)
{
    int m = a > b ? a : b;
    m = m > c ? m : c;
    return m > d ? m : d;
}

int Min4(int a, int b, int c, int d)
{
    int m = a < b ? a : b;
    m = m < c ? m : c;
    return m < d ? m : d;
}

// One de Casteljau split, each value rounded half upward from the sub-curve's own points.
struct TSplit {
    CPoint16 a, b, m, c, d;
};

int16_t Half(int p0, int p1) { return int16_t((p0 + p1 + 1) >> 1); }
int16_t Quarter(int p0, int p1, int p2) { return int16_t((p0 + 2 * p1 + p2 + 2) >> 2); }
int16_t Eighth(int p0, int p1, int p2, int p3) { return int16_t((p0 + 3 * p1 + 3 * p2 + p3 + 4) >> 3); }

TSplit Split(CPoint16 p0, CPoint16 p1, CPoint16 p2, CPoint16 p3)
{
    TSplit s;
    s.a = {Half(p0.x, p1.x), Half(p0.y, p1.y)};
    s.b = {Quarter(p0.x, p1.x, p2.x), Quarter(p0.y, p1.y, p2.y)};
    s.m = {Eighth(p0.x, p1.x, p2.x, p3.x), Eighth(p0.y, p1.y, p2.y, p3.y)};
    s.c = {Quarter(p1.x, p2.x, p3.x), Quarter(p1.y, p2.y, p3.y)};
    s.d = {Half(p2.x, p3.x), Half(p2.y, p3.y)};
    return s;
}
} // namespace

int CBezier::DepthFor(CPoint16 p0, CPoint16 p1, CPoint16 p2, CPoint16 p3)
{
    int w = Max4(p0.x, p1.x, p2.x, p3.x) - Min4(p0.x, p1.x, p2.x, p3.x);
    int h = Max4(p0.y, p1.y, p2.y, p3.y) - Min4(p0.y, p1.y, p2.y, p3.y);
    int extent = w > h ? w : h;
    if (extent > 4096) return 7;
    if (extent > 1024) return 6;
    if (extent > 512) return 5;
    if (extent > 128) return 4;
    return 3;
}

CBezier::CBezier(CPoint16 p0, CPoint16 p1, CPoint16 p2, CPoint16 p3, int adaptive)
    : pointQty(0), pPoints(nullptr)
{
    int depth = adaptive ? DepthFor(p0, p1, p2, p3) : 3;
    int count = (1 << (depth + 1)) + 2;
    pPoints = static_cast<CPoint16*>(BCAllocMem(uint32_t(count * sizeof(CPoint16))));
    if (!pPoints) return;   // no memory: a curve without points
    pointQty = int16_t(count);
    Flatten(p0, p1, p2, p3, depth);
}

CBezier::~CBezier()
{
    BCFreeMem(pPoints);
}

// Depth-first, left half first. Deferred right halves (C, D, P3) wait in the unwritten tail of
// the output array, growing down from its last slot; the front never reaches them before they are
// taken back, so nothing but the output is allocated.
void CBezier::Flatten(CPoint16 p0, CPoint16 p1, CPoint16 p2, CPoint16 p3, int depth)
{
    int8_t pendingLevel[8];
    int pending = 0;
    int out = 0;
    int level = 0;
    pPoints[out++] = p0;
    for (;;) {
        TSplit s = Split(p0, p1, p2, p3);
        if (level + 1 == depth) {
            pPoints[out++] = s.a;
            pPoints[out++] = s.b;
            pPoints[out++] = s.c;
            pPoints[out++] = s.d;
            if (pending == 0) {
                pPoints[out++] = p3;
                return;
            }
            // The right half starts at this leaf's end point; read it out before writing more.
            pending--;
            int slot = pointQty - 3 * (pending + 1);
            p0 = p3;
            p1 = pPoints[slot];
            p2 = pPoints[slot + 1];
            p3 = pPoints[slot + 2];
            level = pendingLevel[pending];
            continue;
        }
        int slot = pointQty - 3 * (pending + 1);
        pPoints[slot] = s.c;
        pPoints[slot + 1] = s.d;
        pPoints[slot + 2] = p3;
        pendingLevel[pending++] = int8_t(level + 1);
        p1 = s.a;
        p2 = s.b;
        p3 = s.m;
        level++;
    }
}

int16_t CBezier::GetPoints(CPoint16* buffer) const
{
    if (!pPoints || !buffer) return 0;
    for (int i = 0; i < pointQty; i++) buffer[i] = pPoints[i];
    return pointQty;
}

uint32_t CBezier::Length() const
{
    uint32_t length = 0;
    for (int i = 1; i < pointQty; i++) length += QuarterDistance(pPoints[i - 1], pPoints[i]);
    return length;
}
