/*
 * Wraps the region calls around one handle that lives as long as its object. Every change is
 * written into that same region, and rectangles take part through a temporary region that Combine
 * deletes.
 */
#include "cedit/gdirgn.h"
#include "cedit/gdiholder.h"

CRegion::CRegion() : hRgn(CreateRectRgn(0, 0, 0, 0))
{
}

CRegion::CRegion(const RECT& rect) : hRgn(CreateRectRgnIndirect(&rect))
{
}

// CombineRgn needs an existing region to write to, so an empty one is made first; both objects
// then delete their own handle.
CRegion::CRegion(const CRegion& other) : hRgn(CreateRectRgn(0, 0, 0, 0))
{
    CombineRgn(hRgn, other.hRgn, 0, RGN_COPY);
}

CRegion::~CRegion()
{
    if (hRgn)
        DeleteObject(AsGdiObj(hRgn));
}

void CRegion::Assign(const CRegion& other)
{
    CombineRgn(hRgn, other.hRgn, 0, RGN_COPY);
}

void CRegion::SetRect(const CRect16& rect)
{
    SetRectRgn(hRgn, rect.left, rect.top, rect.right, rect.bottom);
}

int CRegion::SubtractRect(const RECT& rect)
{
    return Combine(CreateRectRgnIndirect(&rect), RGN_DIFF);
}

int CRegion::UnionRect(const RECT& rect)
{
    return Combine(CreateRectRgnIndirect(&rect), RGN_OR);
}

int CRegion::XorRegion(const CRegion& other)
{
    return CombineRgn(hRgn, hRgn, other.hRgn, RGN_XOR);
}

int CRegion::Combine(HRGN temporary, int mode)
{
    int type = CombineRgn(hRgn, hRgn, temporary, mode);
    if (temporary)
        DeleteObject(AsGdiObj(temporary));
    return type;
}

void CRegion::Fill(HDC hdc, HBRUSH brush)
{
    FillRgn(hdc, hRgn, brush);
}

BOOL CRegion::Invert(HDC hdc)
{
    return InvertRgn(hdc, hRgn);
}

int CRegion::SelectClip(HDC hdc)
{
    return SelectClipRgn(hdc, hRgn);
}
