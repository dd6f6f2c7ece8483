// A raster DC on a white 32-bit surface for the device tests, and pixel helpers.
#pragma once
#include "cedit/gdevice.h"
#include "platform/gdi/gdi.h"
#include "tests/pixeldc.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

// The object of a kind selected in hdc, found the standard way: swap a stock object in and out.
inline HGDIOBJ SelectedObject(HDC hdc, int stockOfKind)
{
    HGDIOBJ old = SelectObject(hdc, GetStockObject(stockOfKind));
    SelectObject(hdc, old);
    return old;
}
inline HGDIOBJ SelectedPen(HDC hdc) { return SelectedObject(hdc, NULL_PEN); }
inline HGDIOBJ SelectedBrush(HDC hdc) { return SelectedObject(hdc, NULL_BRUSH); }
inline HGDIOBJ SelectedFont(HDC hdc) { return SelectedObject(hdc, ANSI_VAR_FONT); }

// The pixels of one colour in a picture: how many, and the rectangle around them (left 99999 and
// right -1 when there are none).
struct CColourBox {
    int left = 99999, top = 99999, right = -1, bottom = -1, count = 0;
};
inline CColourBox ColourBox(const CPixels& image, uint32_t rgb)
{
    CColourBox b;
    for (int y = 0; y < image.height(); y++)
        for (int x = 0; x < image.width(); x++)
            if (image.pixel(x, y) == (rgb & 0xFFFFFF)) {
                b.count++;
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
            }
    return b;
}

class CImageDCTest : public ::testing::Test {
protected:
    void SetUp() override { MakeImage(200, 150); }
    void TearDown() override
    {
        surface.reset();
        hdc = 0;
        gpDevice = nullptr;
    }
    void MakeImage(int w, int h)
    {
        surface = std::make_unique<CPixelDC>(w, h);
        hdc = surface->hdc;
    }
    // What the DC shows now.
    CPixels Snap() const { return surface->Snap(); }
    void Put(const CPixels& p) { surface->Put(p); }
    void Fill(uint32_t rgb) { surface->Fill(rgb); }
    uint32_t Pixel(int x, int y) const { return surface->Pixel(x, y); }
    int CountNotWhite() const
    {
        CPixels p = Snap();
        return p.width() * p.height() - p.Count(0xFFFFFF);
    }

    std::unique_ptr<CPixelDC> surface;
    HDC hdc = 0;
};
