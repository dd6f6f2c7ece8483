// Owner of one pen, brush or font of a device, and of its place in the device's DC: the stock
// object stands in whenever nothing is created, and a created object is never deleted while it
// is selected.
#pragma once
#include "platform/gdi/gdi.h"

// Any pen, brush, font, bitmap or region handle as the object handle of the selection calls.
template <class T>
inline HGDIOBJ AsGdiObj(T* h)
{
    return (HGDIOBJ)h;
}

// BLACK_PEN, WHITE_BRUSH and SYSTEM_FONT, fetched before any device exists.
extern HGDIOBJ gStockPen;
extern HGDIOBJ gStockBrush;
extern HGDIOBJ gStockFont;
void InitStockObjects();

struct CGdiObjectHolder {
    HDC hOwnerDC;      // the DC the object is selected into; 0 none
    HGDIOBJ hCreated;  // the object this holder created and owns; 0 none
    HGDIOBJ hStock;    // selected whenever nothing is created

    explicit CGdiObjectHolder(HGDIOBJ stock) : hOwnerDC(0), hCreated(0), hStock(stock) {}
    ~CGdiObjectHolder();
    CGdiObjectHolder(const CGdiObjectHolder&) = delete;
    CGdiObjectHolder& operator=(const CGdiObjectHolder&) = delete;

    // Takes the object out of the old DC and puts it into hdc (0: into none).
    void SelectInto(HDC hdc);
    void SetPen(const LOGPEN& pen);
    void SetBrush(const LOGBRUSH& brush);
    // lf holds its height and width in 1/720 inch; the font is made in chart units.
    void SetFont(LOGFONT& lf);
    // The stock font back in, the created one deleted.
    void ResetFont();

private:
    void Replace(HGDIOBJ hNew);
};
