// What the font manager measures fonts through. The class itself measures with GDI; tests
// install a back-end of fixed widths in its place so that text layout is the same everywhere.
#pragma once
#include "platform/gdi/font.h"
#include "platform/gdi/gditypes.h"

class CFontBackEnd {
public:
    virtual ~CFontBackEnd() = default;
    virtual int GetDeviceCaps(HDC hdc, int index);
    // Creates lf and selects it into hdc until CloseFont; one font at a time.
    virtual BOOL OpenFont(HDC hdc, const LOGFONT& lf);
    virtual BOOL GetTextMetrics(HDC hdc, TEXTMETRIC& tm);
    virtual BOOL GetCharABCWidths(HDC hdc, UINT first, UINT last, ABC* abc);
    virtual BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths);
    virtual void CloseFont(HDC hdc);

private:
    HFONT hFont = nullptr;
    HGDIOBJ hOldFont = nullptr;
};

CFontBackEnd* GetFontBackEnd();
void SetFontBackEnd(CFontBackEnd* pBackEnd);   // null goes back to GDI
