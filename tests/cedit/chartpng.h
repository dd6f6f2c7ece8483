// Charts as PNG pictures for the tests and for a person: pixels to and from PNG bytes, a chart
// file drawn as the clipboard's bitmap renderer draws it at a zoom, and the comparison of a drawing
// with a reference picture under tests/data/ that writes what it saw beside the test's output.
#pragma once
#include "core/cchart.h"
#include "platform/gdi/gdi.h"
#include "platform/user/clipformats.h"
#include "tests/cedit/clipbitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace chartpng {

inline std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return f ? s.str() : std::string();
}

inline bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(f);
}

// PNG bytes of the pixels (empty when they cannot be made).
inline std::string PngOf(const CPixels& p)
{
    std::vector<BYTE> bits(p.rgb.size() * 4);
    for (size_t i = 0; i < p.rgb.size(); i++) {
        bits[4 * i] = BYTE(p.rgb[i]);
        bits[4 * i + 1] = BYTE(p.rgb[i] >> 8);
        bits[4 * i + 2] = BYTE(p.rgb[i] >> 16);
    }
    HBITMAP bm = CreateBitmap(p.w, p.h, 1, 32, bits.data());
    if (!bm) return std::string();
    std::string png = ClipBitmapToPng(bm);
    DeleteObject(bm);
    return png;
}

// The pixels of PNG bytes; none (0 x 0) when the bytes are no picture.
inline CPixels PixelsOfPng(const std::string& png)
{
    CPixels p;
    HBITMAP bm = ClipBitmapFromImage(png.data(), png.size());
    if (!bm) return p;
    BITMAP info = {};
    GetObject(bm, sizeof info, &info);
    const int bytesPixel = info.bmBitsPixel / 8;   // blue, green, red (and one more)
    if ((bytesPixel == 3 || bytesPixel == 4) && info.bmPlanes == 1) {
        std::vector<BYTE> bits(size_t(info.bmWidthBytes) * size_t(info.bmHeight));
        GetBitmapBits(bm, LONG(bits.size()), bits.data());
        p.w = info.bmWidth;
        p.h = info.bmHeight;
        p.rgb.resize(size_t(p.w) * size_t(p.h));
        for (int y = 0; y < p.h; y++)
            for (int x = 0; x < p.w; x++) {
                const BYTE* q = &bits[size_t(y) * size_t(info.bmWidthBytes) + size_t(x) * size_t(bytesPixel)];
                p.rgb[size_t(y) * size_t(p.w) + size_t(x)] =
                    uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16;
            }
    }
    DeleteObject(bm);
    return p;
}

// Opens the chart file and writes its drawing at the zoom as a PNG picture; false when the chart
// cannot be opened or the picture written. The kinds, fonts, caps and printer setup the chart
// needs must be in place, as the editor has them.
inline bool RenderChartFileToPng(const std::string& chartPath, double zoom, const std::string& pngPath)
{
    CChart chart;
    if (!chart.Open(chartPath.c_str())) return false;
    CPixels image = RenderAsClipBitmap(chart, zoom);
    std::string png = PngOf(image);
    return !png.empty() && WriteFile(pngPath, png);
}

// Pixels whose channels differ by more than `threshold` somewhere; -1 for pictures of
// different sizes.
inline long DifferingPixels(const CPixels& a, const CPixels& b, int threshold, CPixels* difference = nullptr)
{
    if (a.w != b.w || a.h != b.h) return -1;
    if (difference) *difference = CPixels{a.w, a.h, std::vector<uint32_t>(a.rgb.size(), 0xFFFFFF)};
    long n = 0;
    for (size_t i = 0; i < a.rgb.size(); i++) {
        int worst = 0;
        for (int shift : {0, 8, 16})
            worst = std::max(worst, std::abs(int((a.rgb[i] >> shift) & 0xFF) - int((b.rgb[i] >> shift) & 0xFF)));
        if (worst > threshold) n++;
        if (difference) {
            // Differences beyond the threshold in red, smaller ones in grey over a faint copy.
            uint32_t faint = 0xE0 + (a.rgb[i] & 0xFF) / 8;
            difference->rgb[i] = worst > threshold ? 0xFF0000u : worst ? 0x808080u : faint * 0x010101u;
        }
    }
    return n;
}

// Writes the pictures of a mismatch into the current folder (the test's output folder):
// <name>.actual.png, <name>.expected.png and, for pictures of one size, <name>.diff.png.
inline void WriteMismatch(const std::string& name, const CPixels& actual, const CPixels& expected)
{
    CPixels difference;
    long differing = DifferingPixels(actual, expected, 0, &difference);
    WriteFile(name + ".actual.png", PngOf(actual));
    if (expected.w) WriteFile(name + ".expected.png", PngOf(expected));
    if (differing > 0) WriteFile(name + ".diff.png", PngOf(difference));
}

// Two drawings alike pixel for pixel; the pictures are written as above when they are not.
inline void ExpectSamePixels(const CPixels& actual, const CPixels& expected, const std::string& name)
{
    if (actual == expected) return;
    WriteMismatch(name, actual, expected);
    ADD_FAILURE() << name << ": " << DifferingPixels(actual, expected, 0) << " pixels differ; see " << name
                  << ".actual.png, .expected.png and .diff.png in the test's folder";
}

// The environment variable that rewrites the reference pictures instead of comparing with them.
inline const char* kRewriteVariable = "TANDRIL_REWRITE_REFERENCE";

// Compares a drawing with tests/data/<name>.png: at most `limit` pixels may differ beyond the
// channel threshold; on a mismatch the pictures are written as above. With
// TANDRIL_REWRITE_REFERENCE set the drawing becomes the reference.
inline void ExpectLikeReference(const CPixels& actual, const std::string& name, int threshold = 64, long limit = 200)
{
    const std::string reference = std::string(TANDRIL_TEST_DATA) + "/" + name + ".png";
    if (const char* rewrite = std::getenv(kRewriteVariable); rewrite && *rewrite) {
        EXPECT_TRUE(WriteFile(reference, PngOf(actual))) << reference;
        return;
    }
    CPixels expected = PixelsOfPng(ReadFile(reference));
    long differing = DifferingPixels(actual, expected, threshold);
    if (differing >= 0 && differing <= limit) return;
    WriteMismatch(name, actual, expected);
    ADD_FAILURE() << name << ": "
                  << (differing < 0 ? "the sizes differ: " : std::to_string(differing) + " pixels differ: ")
                  << actual << " drawn, " << expected << " expected; see " << name
                  << ".actual.png, .expected.png and .diff.png in the test's folder";
}

}  // namespace chartpng
