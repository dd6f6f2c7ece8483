// Font metrics, character widths and text extents in the logical units of the DC.
#include "platform/gdi/font.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/fontface.h"
#include "platform/gdi/qtbridge.h"

namespace {
// The sized font of a DC that measures (a metafile DC has no device to measure on).
bool SizedFont(HDC hdc, TFontSize* fs)
{
    return !GdiIsMetaDC(hdc) && GdiSelectedFontSize(hdc, fs);
}

// A character's advance and its A and B parts in logical units: positions along the character
// are mapped, so the parts always add up to the advance.
void LogicalABC(HDC hdc, const TFontSize& fs, int c, int* a, int* b, int* advance)
{
    int da, db, dadv;
    GdiCharDevABC(fs, c, &da, &db, &dadv);
    int la = GdiDevToLogX(hdc, da);
    *a = la;
    *b = GdiDevToLogX(hdc, da + db) - la;
    *advance = GdiDevToLogX(hdc, dadv);
}
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm)
{
    const LOGFONT* lf = GdiFontOf(GdiSelectedFont(hdc));
    return lf && !GdiIsMetaDC(hdc) ? GdiTextMetricsOf(hdc, *lf, tm) : FALSE;
}

BOOL GdiTextMetricsOf(HDC hdc, const LOGFONT& lf, TEXTMETRIC* tm)
{
    TFontSize fs;
    if (!tm || !GdiFontSize(hdc, lf, &fs))
        return FALSE;
    TFontDevMetrics m;
    GdiFontDevMetrics(fs, &m);
    const CFontFace* f = fs.pFace;
    *tm = TEXTMETRIC {};
    tm->tmAscent = SHORT(GdiDevToLogY(hdc, m.ascent));
    tm->tmDescent = SHORT(GdiDevToLogY(hdc, m.descent));
    tm->tmHeight = SHORT(tm->tmAscent + tm->tmDescent);
    tm->tmInternalLeading = SHORT(tm->tmHeight - GdiDevToLogY(hdc, m.em));
    tm->tmExternalLeading = SHORT(GdiDevToLogY(hdc, m.extLeading));
    tm->tmAveCharWidth = SHORT(GdiDevToLogX(hdc, m.aveWidth));
    tm->tmMaxCharWidth = SHORT(GdiDevToLogX(hdc, m.maxWidth));
    tm->tmWeight = SHORT(fs.lf.lfWeight >= 600 ? FW_BOLD : FW_NORMAL);
    tm->tmItalic = fs.lf.lfItalic ? 1 : 0;
    tm->tmUnderlined = fs.lf.lfUnderline ? 1 : 0;
    tm->tmStruckOut = fs.lf.lfStrikeOut ? 1 : 0;
    tm->tmFirstChar = FONT_FIRSTCHAR;
    tm->tmLastChar = FONT_LASTCHAR;
    tm->tmDefaultChar = FONT_DEFAULTCHAR;
    tm->tmBreakChar = FONT_BREAKCHAR;
    tm->tmPitchAndFamily = BYTE((f->pitchAndFamily & 0xF0) | TMPF_TRUETYPE | TMPF_VECTOR
                                | (f->fFixed ? 0 : TMPF_FIXED_PITCH));
    tm->tmCharSet = f->fSymbol ? SYMBOL_CHARSET : ANSI_CHARSET;
    tm->tmOverhang = 0;
    int dpiX = GetDeviceCaps(hdc, LOGPIXELSX), dpiY = GetDeviceCaps(hdc, LOGPIXELSY);
    tm->tmDigitizedAspectX = SHORT(dpiX > 0 ? dpiX : 96);
    tm->tmDigitizedAspectY = SHORT(dpiY > 0 ? dpiY : 96);
    return TRUE;
}

BOOL GetCharABCWidths(HDC hdc, UINT first, UINT last, ABC* abc)
{
    TFontSize fs;
    if (!abc || first > last || last > 255 || !SizedFont(hdc, &fs))
        return FALSE;
    for (UINT c = first; c <= last; c++) {
        int a, b, adv;
        LogicalABC(hdc, fs, int(c), &a, &b, &adv);
        ABC& r = abc[c - first];
        r.abcA = SHORT(a);
        r.abcB = WORD(b);
        r.abcC = SHORT(adv - a - b);
    }
    return TRUE;
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths)
{
    TFontSize fs;
    if (!widths || first > last || last > 255 || !SizedFont(hdc, &fs))
        return FALSE;
    for (UINT c = first; c <= last; c++) {
        int a, b, adv;
        LogicalABC(hdc, fs, int(c), &a, &b, &adv);
        widths[c - first] = adv;
    }
    return TRUE;
}

DWORD GetTextExtent(HDC hdc, const char* text, int count)
{
    TFontSize fs;
    if (count < 0 || (count > 0 && !text) || !SizedFont(hdc, &fs))
        return 0;
    // Advances add up on the device, as the text is drawn without given advances.
    int dev = 0;
    for (int i = 0; i < count; i++) {
        int a, b, adv;
        GdiCharDevABC(fs, BYTE(text[i]), &a, &b, &adv);
        dev += adv;
    }
    TFontDevMetrics m;
    GdiFontDevMetrics(fs, &m);
    int cx = GdiDevToLogX(hdc, dev), cy = GdiDevToLogY(hdc, m.height);
    return MAKELONG(WORD(cx < 0 ? -cx : cx), WORD(cy < 0 ? -cy : cy));
}
