/*
 * Answers font measuring from a table of 256 widths and the last font opened, without touching the
 * DC. OpenFont records the request, and GetTextMetrics derives its figures from that record.
 */
#include "cedit/fontmgrfake.h"

CFakeFontBackEnd::CFakeFontBackEnd(int charWidth)
{
    for (ABC& w : widths)
        w = ABC { 0, WORD(charWidth), 0 };
    // The overhang is made up in B, so the advance stays charWidth: with 7, 'j' is -1 + 8 + 0 and
    // 'f' is 0 + 8 - 1.
    widths[BYTE('j')] = ABC { -1, WORD(charWidth + 1), 0 };
    widths[BYTE('f')] = ABC { 0, WORD(charWidth + 1), -1 };
}

void CFakeFontBackEnd::SetABC(BYTE c, SHORT a, WORD b, SHORT cPart) { widths[c] = ABC { a, b, cPart }; }

int CFakeFontBackEnd::GetDeviceCaps(HDC, int index)
{
    if (index == LOGPIXELSX)
        return dpiX;
    if (index == LOGPIXELSY)
        return dpiY;
    return index == TECHNOLOGY ? DT_RASPRINTER : 0;
}

BOOL CFakeFontBackEnd::OpenFont(HDC, const LOGFONT& lf)
{
    // Counting shows whether a font was measured anew or came from the cache.
    opens++;
    lastFont = lf;
    return 1;
}

BOOL CFakeFontBackEnd::GetTextMetrics(HDC, TEXTMETRIC& tm)
{
    // The sign is dropped: -40 and 40 both give ascent 40, descent 10 and height 50.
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
    // Lies within first..last, so characters below 0x20 take the width of this entry.
    tm.tmDefaultChar = 0x81;
    tm.tmBreakChar = 0x20;
    tm.tmPitchAndFamily = BYTE((lastFont.lfPitchAndFamily & 0xF0) | 0x07);
    return 1;
}

BOOL CFakeFontBackEnd::GetCharABCWidths(HDC, UINT first, UINT last, ABC* abc)
{
    // The range check keeps the loop inside the table of 256 entries.
    if (!fHasABC || first > last || last > 255)
        return 0;
    for (UINT c = first; c <= last; c++)
        abc[c - first] = widths[c];
    return 1;
}

BOOL CFakeFontBackEnd::GetCharWidth(HDC, UINT first, UINT last, int* out)
{
    if (!fHasPlainWidths || first > last || last > 255)
        return 0;
    for (UINT c = first; c <= last; c++)
        out[c - first] = widths[c].abcA + widths[c].abcB + widths[c].abcC;
    return 1;
}

void CFakeFontBackEnd::CloseFont(HDC) {}
