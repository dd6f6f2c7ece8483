// The areas of a text stream: what its lines covered before a change and what its selection
// covers, in chart units. A region is a set of disjoint rectangles; like a GDI region, a
// rectangle covers left..right-1 and top..bottom-1.
#pragma once
#include "core/vector.h"
#include "core/virtual.h"

class CTextRegion : public CMemObject {
public:
    CTextRegion() : rects(8, 8), box(0, 0, 0, 0) {}
    CTextRegion(const CTextRegion& other) : rects(8, 8), box(0, 0, 0, 0) { Assign(other); }
    CTextRegion& operator=(const CTextRegion&) = delete;

    void Clear()
    {
        while (rects.ItemQty()) rects.RemoveAt(rects.ItemQty() - 1);
        box = CRect16(0, 0, 0, 0);
    }
    void Assign(const CTextRegion& other);
    void SetRect(const CRect16& r) { Clear(); UnionRect(r); }
    void UnionRect(const CRect16& r);
    void SubtractRect(const CRect16& r);
    // Keeps what lies in exactly one of the two regions.
    void XorRegion(const CTextRegion& other);

    BOOL IsEmpty() const { return rects.ItemQty() == 0; }
    BOOL Contains(SHORT x, SHORT y) const;
    // Smallest rectangle holding the region; all 0 when empty.
    CRect16 Bounds() const;
    WORD RectQty() const { return rects.ItemQty(); }
    const CRect16& RectAt(WORD i) const { return rects[i]; }

private:
    void Rebox();

    CVector<CRect16> rects;
    CRect16 box;   // the bounds of the rectangles, so that one beside them all is added at once
};
