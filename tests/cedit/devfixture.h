// A window DC on a white 32-bit image for the device tests, and pixel helpers.
#pragma once
#include "cedit/gdevice.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/qtbridge.h"
#include <QImage>
#include <gtest/gtest.h>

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
        if (hdc)
            DeleteDC(hdc);
        gpDevice = nullptr;
    }
    void MakeImage(int w, int h)
    {
        if (hdc)
            DeleteDC(hdc);
        image = QImage(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        hdc = GdiCreateImageDC(&image);
    }
    QRgb Pixel(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
    int CountNotWhite() const
    {
        int n = 0;
        for (int y = 0; y < image.height(); y++)
            for (int x = 0; x < image.width(); x++)
                n += Pixel(x, y) != 0xFFFFFF;
        return n;
    }

    QImage image;
    HDC hdc = 0;
};
