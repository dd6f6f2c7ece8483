// Owner of one GDI region: creation, combination and deletion. Rectangles are handed over as
// they are, so a region covers left..right-1 and top..bottom-1.
#pragma once
#include "core/virtual.h"
#include "platform/gdi/gdi.h"

class CRegion {
public:
    CRegion();                          // empty
    explicit CRegion(const RECT& rect);
    CRegion(const CRegion& other);
    ~CRegion();
    CRegion& operator=(const CRegion&) = delete;

    void Assign(const CRegion& other);
    void SetRect(const CRect16& rect);
    // Each answers the region type: ERROR, NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int SubtractRect(const RECT& rect);
    int UnionRect(const RECT& rect);
    int XorRegion(const CRegion& other);
    // Combines with temporary and deletes it, whatever the outcome.
    int Combine(HRGN temporary, int mode);
    void Fill(HDC hdc, HBRUSH brush);
    BOOL Invert(HDC hdc);
    int SelectClip(HDC hdc);
    HRGN GetHandle() const { return hRgn; }

private:
    HRGN hRgn;
};
