// A font back-end of fixed widths for tests: every character is `charWidth` wide with no
// overhang, except 'j' (A = -1) and 'f' (C = -1); entries can be set one by one. Metrics
// follow the requested height: ascent |lfHeight| (16 for 0), descent a quarter of it.
#pragma once
#include "cedit/fontmgrback.h"

class CFakeFontBackEnd : public CFontBackEnd {
public:
    explicit CFakeFontBackEnd(int charWidth = 7)
    {
        for (ABC& w : widths)
            w = ABC { 0, WORD(charWidth), 0 };
        widths[BYTE('j')] = ABC { -1, WORD(charWidth + 1), 0 };
        widths[BYTE('f')] = ABC { 0, WORD(charWidth + 1), -1 };
    }

    int dpiX = 96, dpiY = 96;   // LOGPIXELSX and LOGPIXELSY answered for every DC
    BOOL fHasABC = 1;           // 0: GetCharABCWidths fails, as for a font without ABC widths
    BOOL fHasPlainWidths = 1;   // 0: GetCharWidth fails too
    int opens = 0;              // fonts created so far
    LOGFONT lastFont {};        // the last font created

    void SetABC(BYTE c, SHORT a, WORD b, SHORT cPart) { widths[c] = ABC { a, b, cPart }; }

    int GetDeviceCaps(HDC, int index) override
    {
        if (index == LOGPIXELSX)
            return dpiX;
        if (index == LOGPIXELSY)
            return dpiY;
        return index == TECHNOLOGY ? DT_RASPRINTER : 0;
    }
    BOOL OpenFont(HDC, const LOGFONT& lf) override
    {
        opens++;
        lastFont = lf;
        return 1;
    }
    BOOL GetTextMetrics(HDC, TEXTMETRIC& tm) override
    {
        int h = lastFont.lfHeight < 0 ? -lastFont.lfHeight : lastFont.lfHeight;
        if (h == 0)
            h = 16;
        tm = TEXTMETRIC {};
        tm.tmAscent = SHORT(h);
        tm.tmDescent = SHORT(h / 4);
        tm.tmHeight = SHORT(tm.tmAscent + tm.tmDescent);
        tm.tmInternalLeading = tm.tmDescent;
        tm.tmAveCharWidth = SHORT(widths[BYTE('x')].abcB);
        tm.tmMaxCharWidth = tm.tmAveCharWidth;
        tm.tmWeight = lastFont.lfWeight;
        tm.tmFirstChar = 0x20;
        tm.tmLastChar = 0xFF;
        tm.tmDefaultChar = 0x81;
        tm.tmBreakChar = 0x20;
        tm.tmPitchAndFamily = BYTE((lastFont.lfPitchAndFamily & 0xF0) | 0x07);
        return 1;
    }
    BOOL GetCharABCWidths(HDC, UINT first, UINT last, ABC* abc) override
    {
        if (!fHasABC || first > last || last > 255)
            return 0;
        for (UINT c = first; c <= last; c++)
            abc[c - first] = widths[c];
        return 1;
    }
    BOOL GetCharWidth(HDC, UINT first, UINT last, int* out) override
    {
        if (!fHasPlainWidths || first > last || last > 255)
            return 0;
        for (UINT c = first; c <= last; c++)
            out[c - first] = widths[c].abcA + widths[c].abcB + widths[c].abcC;
        return 1;
    }
    void CloseFont(HDC) override {}

private:
    ABC widths[256];
};
