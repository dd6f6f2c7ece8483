// Pixels for the tests above the platform, through the drawing API alone: a memory DC on a
// 32-bit bitmap, which draws as a window's DC does, read and written with GetBitmapBits and
// SetBitmapBits. Pixels are 0x00RRGGBB, rows top to bottom.
#pragma once
#include "platform/gdi/gdi.h"

#include <cstdint>
#include <ostream>
#include <vector>

// What a DC shows at one moment.
struct CPixels {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;

    int width() const { return w; }
    int height() const { return h; }
    // Rows lie one after another, so in a snapshot 4 wide the point (1, 2) is element 2 * 4 + 1 =
    // 9. Nothing checks the range: x must be below w and y below h.
    uint32_t pixel(int x, int y) const { return rgb[size_t(y) * size_t(w) + size_t(x)]; }
    void setPixel(int x, int y, uint32_t c) { rgb[size_t(y) * size_t(w) + size_t(x)] = c & 0xFFFFFF; }
    int Count(uint32_t c) const
    {
        int n = 0;
        // Each match adds 1. The top byte of the argument is masked off because Snap and setPixel
        // leave it zero in the stored pixels.
        for (uint32_t p : rgb) n += p == (c & 0xFFFFFF);
        return n;
    }
    bool operator==(const CPixels& other) const = default;
    friend std::ostream& operator<<(std::ostream& os, const CPixels& p)
    {
        return os << p.w << " x " << p.h << " pixels";
    }
};

class CPixelDC {
public:
    CPixelDC(int width, int height) : w(width), h(height)
    {
        hdc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        // The object that was selected before is kept, so that the destructor can put it back.
        if (hdc && bitmap) old = SelectObject(hdc, (HGDIOBJ)bitmap);
        Fill(0xFFFFFF);
    }
    ~CPixelDC()
    {
        if (hdc) {
            // A bitmap still selected into a DC cannot be deleted, so the old object goes back in
            // first.
            SelectObject(hdc, old);
            DeleteDC(hdc);
        }
        if (bitmap) DeleteObject((HGDIOBJ)bitmap);
    }
    CPixelDC(const CPixelDC&) = delete;
    CPixelDC& operator=(const CPixelDC&) = delete;

    CPixels Snap() const
    {
        // The buffer starts zeroed, so without a bitmap the snapshot is all black.
        CPixels p{w, h, std::vector<uint32_t>(size_t(w) * size_t(h))};
        std::vector<BYTE> bits(p.rgb.size() * 4);
        if (bitmap) GetBitmapBits(bitmap, LONG(bits.size()), bits.data());
        // The bytes of a pixel come blue, green, red, unused: 33 22 11 FF becomes 0x112233.
        // Dropping the fourth keeps it out of comparisons.
        for (size_t i = 0; i < p.rgb.size(); i++)
            p.rgb[i] = uint32_t(bits[4 * i]) | uint32_t(bits[4 * i + 1]) << 8 | uint32_t(bits[4 * i + 2]) << 16;
        return p;
    }
    void Put(const CPixels& p)
    {
        std::vector<BYTE> bits(p.rgb.size() * 4);
        for (size_t i = 0; i < p.rgb.size(); i++) {
            bits[4 * i] = BYTE(p.rgb[i]);
            bits[4 * i + 1] = BYTE(p.rgb[i] >> 8);
            bits[4 * i + 2] = BYTE(p.rgb[i] >> 16);
        }
        if (bitmap) SetBitmapBits(bitmap, DWORD(bits.size()), bits.data());
    }
    void Fill(uint32_t c) { Put(CPixels{w, h, std::vector<uint32_t>(size_t(w) * size_t(h), c & 0xFFFFFF)}); }
    // This copies the whole bitmap for one pixel; to test many, take one Snap and read from that.
    uint32_t Pixel(int x, int y) const { return Snap().pixel(x, y); }
    int width() const { return w; }
    int height() const { return h; }

    HDC hdc = nullptr;

private:
    int w, h;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
};

// A bitmap of one colour, 24 bits a pixel.
inline HBITMAP SolidBitmap(int width, int height, uint32_t c)
{
    // CreateBitmap wants rows of an even number of bytes: a width of 3 needs 9 and gets 10.
    int stride = (width * 3 + 1) & ~1;
    std::vector<BYTE> bits(size_t(stride) * size_t(height));
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            BYTE* p = &bits[size_t(y) * size_t(stride) + size_t(x) * 3];
            p[0] = BYTE(c);
            p[1] = BYTE(c >> 8);
            p[2] = BYTE(c >> 16);
        }
    return CreateBitmap(width, height, 1, 24, bits.data());
}
