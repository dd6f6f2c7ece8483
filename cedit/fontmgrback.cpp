/*
 * Forwards font measuring to GDI and holds the back-end in use. Text metrics and widths are those
 * of the font that OpenFont selected, so they are asked for between OpenFont and CloseFont on the
 * same DC.
 */
#include "cedit/fontmgrback.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

namespace {
CFontBackEnd gGdiBackEnd;
CFontBackEnd* gpBackEnd = &gGdiBackEnd;
}

int CFontBackEnd::GetDeviceCaps(HDC hdc, int index) { return ::GetDeviceCaps(hdc, index); }

BOOL CFontBackEnd::OpenFont(HDC hdc, const LOGFONT& lf)
{
    CloseFont(hdc);
    hFont = CreateFontIndirect(&lf);
    if (!hFont)
        return 0;
    hOldFont = SelectObject(hdc, hFont);
    // On failure both handles end up null, so a later CloseFont has nothing to undo.
    if (!hOldFont) {
        DeleteObject(hFont);
        hFont = nullptr;
        return 0;
    }
    return 1;
}

BOOL CFontBackEnd::GetTextMetrics(HDC hdc, TEXTMETRIC& tm) { return ::GetTextMetrics(hdc, &tm); }

BOOL CFontBackEnd::GetCharABCWidths(HDC hdc, UINT first, UINT last, ABC* abc)
{
    return ::GetCharABCWidths(hdc, first, last, abc);
}

BOOL CFontBackEnd::GetCharWidth(HDC hdc, UINT first, UINT last, int* widths)
{
    return ::GetCharWidth(hdc, first, last, widths);
}

void CFontBackEnd::CloseFont(HDC hdc)
{
    // The old font goes back first, because GDI does not properly delete a font still selected
    // into a DC.
    if (hOldFont)
        SelectObject(hdc, hOldFont);
    if (hFont)
        DeleteObject(hFont);
    hFont = nullptr;
    hOldFont = nullptr;
}

CFontBackEnd* GetFontBackEnd() { return gpBackEnd; }
// The back-end is not owned; it has to live until another one is set.
void SetFontBackEnd(CFontBackEnd* pBackEnd) { gpBackEnd = pBackEnd ? pBackEnd : &gGdiBackEnd; }
