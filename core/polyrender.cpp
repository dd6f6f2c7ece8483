// The path renderer: walks the vectors of a path and builds its figures in one work buffer for
// the whole program. Closed figures of one run (between two moves) are collected and handed over
// as one set of sub-polygons; an unclosed figure is handed over as a polyline. The buffer grows
// as far as the devices' 16-bit counts allow; a figure that would not fit, or that breaks the
// vector rules (no move first, an edge or move inside an unfinished curve, a curve without a
// current point), is left out up to the next move, and the rest of the path is drawn.
#include "core/bezier.h"
#include "core/poly.h"
#include "platform/kernel/memory.h"

#include <cstring>

namespace {

enum {
    kInitialPoints = 4608,
    kInitialStrings = 256,
    kMaxCount = 32767,   // counts are 16-bit on the device side
};

class CWorkBuffer {
public:
    CPoint16* points = nullptr;
    SHORT* counts = nullptr;
    int pointCapacity = 0;
    int stringCapacity = 0;

    // Room for n points in all; 0 when the limit or memory says no.
    bool ReservePoints(int n)
    {
        if (n <= pointCapacity) return true;
        if (n > kMaxCount) return false;
        int capacity = pointCapacity ? pointCapacity : kInitialPoints;
        while (capacity < n) capacity *= 2;
        if (capacity > kMaxCount) capacity = kMaxCount;
        return Regrow(reinterpret_cast<void**>(&points), pointCapacity, capacity, sizeof(CPoint16));
    }
    bool ReserveStrings(int n)
    {
        if (n <= stringCapacity) return true;
        if (n > kMaxCount) return false;
        int capacity = stringCapacity ? stringCapacity : kInitialStrings;
        while (capacity < n) capacity *= 2;
        if (capacity > kMaxCount) capacity = kMaxCount;
        return Regrow(reinterpret_cast<void**>(&counts), stringCapacity, capacity, sizeof(SHORT));
    }

private:
    static bool Regrow(void** pp, int& capacity, int newCapacity, size_t item)
    {
        void* p = BCAllocMem(uint32_t(size_t(newCapacity) * item));
        if (!p) return false;
        if (*pp) std::memcpy(p, *pp, size_t(capacity) * item);
        BCFreeMem(*pp);
        *pp = p;
        capacity = newCapacity;
        return true;
    }
};

CWorkBuffer gWork;

class CFigureBuilder {
public:
    CFigureBuilder(CPolySink& s, BOOL adaptive) : sink(s), fAdaptive(adaptive)
    {
        gWork.ReservePoints(kInitialPoints);
        gWork.ReserveStrings(kInitialStrings);
    }

    void Run(const BYTE* rec, CPoint16 o)
    {
        int v = CPoly::GetVectQty(rec);
        for (int i = 0; i < v; ++i) {
            CPolyVect vect = CPoly::GetVect(rec, i);
            Step(vect, CPoly::GetPoint(rec, vect.pointIndex) + o);
        }
        if (curveIndex) DropFigure();
        Flush();
    }

private:
    void Step(const CPolyVect& vect, CPoint16 pt)
    {
        if (vect.tag & MOVEVECT) {
            if (curveIndex) DropFigure();
            Flush();
            fSkipping = false;
            fFirst = false;
            figureStart = vect.pointIndex;
            Append(&pt, 1);
            return;
        }
        if (fSkipping) return;
        bool starts = fFirst;
        if (fFirst) {
            if (fNoFigureYet) {   // a path must begin with a move
                DropFigure();
                return;
            }
            figureStart = vect.pointIndex;
            fFirst = false;
        }
        if (vect.tag & CURVEVECT) {
            if (curveIndex == 0) {
                if (workQty == 0) {
                    DropFigure();
                    return;
                }
                ctl[0] = gWork.points[polyQty + workQty - 1];
                --workQty;
            }
            ctl[++curveIndex] = pt;
            if (curveIndex < 3) return;
            curveIndex = 0;
            CBezier curve(ctl[0], ctl[1], ctl[2], ctl[3], fAdaptive);
            int n = curve.GetCount();
            if (n <= 0 || !gWork.ReservePoints(polyQty + workQty + n)) {
                DropFigure();
                return;
            }
            curve.GetPoints(gWork.points + polyQty + workQty);
            workQty += n;
        } else {
            if (curveIndex) {
                DropFigure();
                return;
            }
            if (!Append(&pt, 1)) return;
            // The first point of a figure that follows a closed one opens it, never closes it.
            if (starts) return;
        }
        if (vect.pointIndex == figureStart && curveIndex == 0) Close();
    }

    bool Append(const CPoint16* p, int n)
    {
        if (!gWork.ReservePoints(polyQty + workQty + n)) {
            DropFigure();
            return false;
        }
        std::memcpy(gWork.points + polyQty + workQty, p, size_t(n) * sizeof(CPoint16));
        workQty += n;
        fNoFigureYet = false;
        return true;
    }

    void Close()
    {
        if (!gWork.ReserveStrings(stringQty + 1)) {
            DropFigure();
            return;
        }
        gWork.counts[stringQty++] = SHORT(workQty);
        polyQty += workQty;
        workQty = 0;
        fFirst = true;
    }

    // Leaves the figure being built out and ignores vectors up to the next move.
    void DropFigure()
    {
        workQty = 0;
        curveIndex = 0;
        fSkipping = true;
    }

    void Flush()
    {
        if (stringQty > 0 && polyQty > 0)
            sink.FillPolygons(gWork.points, SHORT(polyQty), gWork.counts, SHORT(stringQty));
        if (workQty > 1) sink.StrokePolyline(gWork.points + polyQty, SHORT(workQty));
        polyQty = workQty = stringQty = 0;
    }

    CPolySink& sink;
    BOOL fAdaptive;
    int polyQty = 0;      // points of the closed figures of this run
    int stringQty = 0;    // closed figures of this run
    int workQty = 0;      // points of the figure being built, behind them
    int curveIndex = 0;
    CPoint16 ctl[4];
    int figureStart = -1;
    bool fFirst = true;
    bool fNoFigureYet = true;
    bool fSkipping = false;
};

} // namespace

void CPoly::Render(const BYTE* rec, CPoint16 origin, BOOL adaptive, CPolySink& sink)
{
    CFigureBuilder builder(sink, adaptive);
    builder.Run(rec, origin);
}
