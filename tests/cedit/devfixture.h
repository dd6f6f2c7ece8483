// A raster DC on a white 32-bit surface for the device tests, and pixel helpers.
#pragma once
#include "cedit/gdevice.h"
#include "platform/gdi/gdi.h"
#include "tests/pixeldc.h"

#include <gtest/gtest.h>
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
