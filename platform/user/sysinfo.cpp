// System metrics and colours of a Windows 3.1 VGA screen, the version and the resources.
#include "platform/user/impl/wnd.h"
#include "platform/gdi/qtbridge.h"

// Answers questions about the system from fixed values; only the screen width and height are asked
// of GDI at run time. The sizes here and the colour table in UserSysColor are constants, so they
// do not follow the desktop's settings. An unknown metric gives 0, as does a colour index outside
// the table.
int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: return GdiScreenWidth();
    case SM_CYSCREEN: return GdiScreenHeight();
    case SM_CYFULLSCREEN: return GdiScreenHeight() - 20;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 17;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 4;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_MOUSEPRESENT: return 1;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXMIN: return 100;
    case SM_CYMIN: return 28;
    case SM_CXMINTRACK: return 100;
    case SM_CYMINTRACK: return 28;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: return 64;
    case SM_CYICONSPACING: return 64;
    default: return 0;
    }
}

COLORREF UserSysColor(int index)
{
    static const COLORREF kColors[] = {
        RGB(192, 192, 192), RGB(192, 192, 192), RGB(0, 0, 128), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0),
        RGB(255, 255, 255), RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128),
        RGB(0, 0, 128), RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
        RGB(128, 128, 128), RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255)};
    // The table holds indexes 0 to 20; the 0 returned for others is also the value of black.
    return index >= 0 && index < int(sizeof kColors / sizeof kColors[0]) ? kColors[index] : 0;
}

COLORREF GetSysColor(int index) { return UserSysColor(index); }

DWORD GetVersion() { return 0x0A03; }

UINT GetFreeSystemResources(UINT) { return 100; }

int MulDiv(int a, int b, int c)
{
    // The product is formed in 64 bits, so it cannot overflow before the division. With a positive
    // c, halves round away from zero: 7 * 1 / 2 gives 4 and -7 * 1 / 2 gives -4. A result outside
    // int gives -1, which a true result of -1 looks just like.
    if (c == 0) return -1;
    long long p = (long long)a * b;
    long long q = (p >= 0) == (c > 0) ? (p + (c > 0 ? c : -c) / 2) / c : (p - (c > 0 ? c : -c) / 2) / c;
    if (q > 0x7FFFFFFF || q < -0x7FFFFFFFLL - 1) return -1;
    return int(q);
}
