// A window-like DC on a 64 x 64 image for the drawing tests.
#pragma once
#include "platform/gdi/gdi.h"
#include "platform/gdi/qtbridge.h"
#include <gtest/gtest.h>

class GdiImage : public ::testing::Test {
protected:
    QImage image { 64, 64, QImage::Format_RGB32 };
    HDC    hdc = nullptr;

    void SetUp() override
    {
        image.fill(0xFFFFFFFFu);
        hdc = GdiCreateImageDC(&image);
        ASSERT_NE(hdc, nullptr);
    }
    void TearDown() override { DeleteDC(hdc); }

    // A background of distinct colours, so that a drawing that does not restore shows.
    void Noise()
    {
        uint32_t v = 12345;
        for (int y = 0; y < image.height(); y++)
            for (int x = 0; x < image.width(); x++) {
                v = v * 1103515245u + 12345u;
                image.setPixel(x, y, 0xFF000000u | (v >> 8));
            }
    }
    QRgb At(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
    int Count(QRgb c) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); y++)
            for (int x = 0; x < image.width(); x++)
                n += At(x, y) == (c & 0xFFFFFF);
        return n;
    }
};
