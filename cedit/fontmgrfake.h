// A font back-end of fixed widths for tests: every character is `charWidth` wide with no
// overhang, except 'j' (A = -1) and 'f' (C = -1); entries can be set one by one. Metrics
// follow the requested height: ascent |lfHeight| (16 for 0), descent a quarter of it.
#pragma once
#include "cedit/fontmgrback.h"

class CFakeFontBackEnd : public CFontBackEnd {
public:
    explicit CFakeFontBackEnd(int charWidth = 7);

    int dpiX = 96, dpiY = 96;   // LOGPIXELSX and LOGPIXELSY answered for every DC
    BOOL fHasABC = 1;           // 0: GetCharABCWidths fails, as for a font without ABC widths
    BOOL fHasPlainWidths = 1;   // 0: GetCharWidth fails too
    int opens = 0;              // fonts created so far
    LOGFONT lastFont {};        // the last font created

    void SetABC(BYTE c, SHORT a, WORD b, SHORT cPart);

    int GetDeviceCaps(HDC hdc, int index) override;
    BOOL OpenFont(HDC hdc, const LOGFONT& lf) override;
    BOOL GetTextMetrics(HDC hdc, TEXTMETRIC& tm) override;
    BOOL GetCharABCWidths(HDC hdc, UINT first, UINT last, ABC* abc) override;
    BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths) override;
    void CloseFont(HDC hdc) override;

private:
    ABC widths[256];
};
