/*
 * Keeps an area as disjoint rectangles and combines areas by cutting one rectangle out of another.
 * A union cuts the stored rectangles out of the new one and adds what is left, a subtraction cuts
 * the given rectangle out of each stored one, and the exclusive or joins two such subtractions.
 * After cutting, the box is computed afresh from the rectangles.
 */
#include "core/textrgn.h"

namespace {

bool IsEmptyRect(const CRect16& r) { return r.left >= r.right || r.top >= r.bottom; }

bool Overlap(const CRect16& a, const CRect16& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Appends the parts of r outside cut (at most four) to out.
void AddDifference(CVector<CRect16>& out, const CRect16& r, const CRect16& cut)
{
    if (!Overlap(r, cut)) {
        out.Add(r);
        return;
    }
    // The strips above and below take the full width and the side pieces only the band between
    // them, so no two overlap. With r (0,0,10,10) and cut (3,4,6,8) they are (0,0,10,4),
    // (0,8,10,10), (0,4,3,8) and (6,4,10,8).
    int16_t top = r.top, bottom = r.bottom;
    if (cut.top > r.top) {
        out.Add(CRect16(r.left, r.top, r.right, cut.top));
        top = cut.top;
    }
    if (cut.bottom < r.bottom) {
        out.Add(CRect16(r.left, cut.bottom, r.right, r.bottom));
        bottom = cut.bottom;
    }
    if (cut.left > r.left)
        out.Add(CRect16(r.left, top, cut.left, bottom));
    if (cut.right < r.right)
        out.Add(CRect16(cut.right, top, r.right, bottom));
}

}  // namespace

void CTextRegion::Assign(const CTextRegion& other)
{
    // Clear would empty the source as well if it were this region.
    if (this == &other) return;
    Clear();
    for (WORD i = 0; i < other.rects.ItemQty(); ++i)
        rects.Add(other.rects[i]);
    box = other.box;
}

void CTextRegion::Rebox() { box = Bounds(); }

void CTextRegion::UnionRect(const CRect16& r)
{
    if (IsEmptyRect(r)) return;
    if (!rects.ItemQty() || !Overlap(box, r)) {   // the usual case: lines stack without overlapping
        if (rects.Add(r)) {
            if (rects.ItemQty() == 1) box = r;
            else box.Union(r);
        }
        return;
    }
    WORD i = 0;
    while (i < rects.ItemQty() && !Overlap(rects[i], r)) ++i;
    if (i == rects.ItemQty()) {   // the usual case: lines stack without overlapping
        rects.Add(r);
        return;
    }
    // The parts of r that no rectangle covers yet keep the set disjoint.
    CVector<CRect16> pieces(8, 8);
    pieces.Add(r);
    // Each pass cuts one stored rectangle out of all the pieces left; when none is left, r was
    // covered already.
    for (WORD i = 0; i < rects.ItemQty() && pieces.ItemQty(); ++i) {
        CVector<CRect16> rest(8, 8);
        for (WORD k = 0; k < pieces.ItemQty(); ++k)
            AddDifference(rest, pieces[k], rects[i]);
        pieces = rest;
    }
    for (WORD k = 0; k < pieces.ItemQty(); ++k)
        rects.Add(pieces[k]);
    Rebox();
}

void CTextRegion::SubtractRect(const CRect16& r)
{
    if (IsEmptyRect(r) || rects.ItemQty() == 0) return;
    CVector<CRect16> rest(8, 8);
    for (WORD i = 0; i < rects.ItemQty(); ++i)
        AddDifference(rest, rects[i], r);
    rects = rest;
    Rebox();
}

void CTextRegion::XorRegion(const CTextRegion& other)
{
    // What only other covers is worked out first, while rects still holds the old region. The two
    // remainders cannot overlap, so plain adding joins them.
    CTextRegion onlyOther(other);
    for (WORD i = 0; i < rects.ItemQty(); ++i)
        onlyOther.SubtractRect(rects[i]);
    for (WORD i = 0; i < other.rects.ItemQty(); ++i)
        SubtractRect(other.rects[i]);
    for (WORD i = 0; i < onlyOther.rects.ItemQty(); ++i)
        rects.Add(onlyOther.rects[i]);
    Rebox();
}

BOOL CTextRegion::Contains(SHORT x, SHORT y) const
{
    for (WORD i = 0; i < rects.ItemQty(); ++i) {
        const CRect16& r = rects[i];
        if (r.left <= x && x < r.right && r.top <= y && y < r.bottom) return 1;
    }
    return 0;
}

CRect16 CTextRegion::Bounds() const
{
    if (!rects.ItemQty()) return CRect16(0, 0, 0, 0);
    CRect16 b = rects[0];
    for (WORD i = 1; i < rects.ItemQty(); ++i) {
        const CRect16& r = rects[i];
        if (r.left < b.left) b.left = r.left;
        if (r.top < b.top) b.top = r.top;
        if (r.right > b.right) b.right = r.right;
        if (r.bottom > b.bottom) b.bottom = r.bottom;
    }
    return b;
}
