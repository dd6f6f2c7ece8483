#include "convert/textpages.h"

#include "convert/chartreader.h"

namespace {

// clang-format off
const TTextPage kPages[PAGE_QTY] = {
    // width text start class style partners marks
    {1, 1, 1, 1, 0, 0, {}, 1, {{0, 0, 0}}},                                       // 0 plain text
    {1, 1, 1, 1, 1, 0, {}, 1, {{0, 0, 0}}},                                       // 1 bold text
    {1, 0, 0, 0, 0, 0, {}, 0, {}},                                                // 2 line drawing
    {1, 0, 0, 0, 0, 0, {}, 0, {}},                                                // 3 shape outlines
    {1, 0, 0, 0, 0, 0, {}, 0, {}},                                                // 4
    {1, 0, 0, 0, 0, 0, {}, 0, {}},                                                // 5
    {1, 1, 1, 1, -1, 0, {}, 1, {{0, 0, 0}}},                                      // 6 small characters
    {1, 1, 1, 1, -1, 0, {}, 1, {{0, 0, 0}}},                                      // 7 symbol characters
    {1, 0, 0, 0, 0, 0, {}, 0, {}},                                                // 8 custom characters
    {1, 1, 1, 1, 4, 1, {{0, 1, 10}}, 2, {{0, 0, 0}, {0, 1, 0}}},                  // 9 half-row, upper
    {1, 1, 1, 1, 5, 1, {{0, -1, 9}}, 2, {{0, 0, 0}, {0, -1, 0}}},                 // 10 half-row, lower
    {1, 1, 0, 2, 6, 1, {{0, 1, 12}}, 0, {}},                                      // 11 tall, upper
    {1, 1, 1, 1, 6, 1, {{0, -1, 11}}, 2, {{0, 0, 0}, {0, -1, 0}}},                // 12 tall, lower
    {2, 1, 1, 1, 7, 1, {{1, 0, 14}}, 0, {}},                                      // 13 double width, left
    {2, 1, 0, 1, 7, 1, {{-1, 0, 13}}, 2, {{0, 0, 0}, {-1, 0, 0}}},                // 14 double width, right
    {2, 1, 1, 1, 8, 1, {{1, 0, 16}}, 0, {}},                                      // 15 double-width bold, left
    {2, 1, 0, 1, 8, 1, {{-1, 0, 15}}, 2, {{0, 0, 0}, {-1, 0, 0}}},                // 16 double-width bold, right
    {2, 1, 0, 2, 9, 3, {{1, 0, 18}, {0, 1, 19}, {1, 1, 20}}, 0, {}},              // 17 large, upper left
    {2, 1, 0, 2, 9, 3, {{-1, 0, 17}, {0, 1, 20}, {-1, 1, 19}}, 0, {}},            // 18 large, upper right
    {2, 1, 1, 1, 9, 3, {{1, 0, 20}, {0, -1, 17}, {1, -1, 18}},
     4, {{0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {1, -1, 0}}},                          // 19 large, lower left
    {2, 1, 0, 1, 9, 3, {{-1, 0, 19}, {0, -1, 18}, {-1, -1, 17}}, 0, {}},          // 20 large, lower right
};
// clang-format on

// Styles of page-6 codes 0x20 to 0x7F.
const BYTE kPage6Styles[96] = {
    0,  10, 13, 10, 10, 10, 10, 12, 10, 10, 10, 11, 10, 10, 10, 10,   // 0x20
    11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 10, 11, 10, 11, 11,   // 0x30
    10, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11,   // 0x40
    11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 10, 10, 10, 10, 11,   // 0x50
    12, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,   // 0x60
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 11, 0,  11, 11, 0,    // 0x70
};

// The old character set's upper half, 0x80 to 0xC5, in this program's.
const BYTE kUpperHalf[0x46] = {
    0xA7, 0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC9,   // 0x80
    0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA3, 0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xBF,   // 0x90
    0xA1, 0xDF, 0xB5, 0xB0, 0xA3, 0xD8, 0xF8, 0xA4, 0xB6, 0x83, 0xE5, 0xC5, 0xE6, 0xC6, 0xA2, 0xA5,   // 0xA0
    0xC1, 0xC2, 0xC0, 0xE3, 0xC3, 0xCA, 0xCB, 0xC8, 0xCD, 0xCE, 0xCF, 0xCC, 0xD3, 0xD4, 0xD2, 0xF5,   // 0xB0
    0xD5, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD,                                                               // 0xC0
};

struct TMap {
    BYTE from, to;
};
const TMap kPage6Chars[] = {
    {0x21, 0x31}, {0x22, 0xB1}, {0x23, 0x33}, {0x24, 0x34}, {0x25, 0x35}, {0x26, 0x37}, {0x27, 0xB1},
    {0x28, 0x39}, {0x29, 0x30}, {0x2A, 0x38}, {0x3A, 0x2A}, {0x3B, 0x2A}, {0x3C, 0x2C}, {0x3D, 0x2B},
    {0x3E, 0x2E}, {0x3F, 0x2F}, {0x40, 0x32}, {0x5B, 0x28}, {0x5C, 0x2D}, {0x5D, 0x29}, {0x5E, 0x36},
    {0x5F, 0x2D}, {0x60, 0xB9}, {0x7B, 0x28}, {0x7C, 0x20}, {0x7D, 0x29}, {0x7E, 0xAF}, {0x7F, 0x20},
};
const TMap kPage7Chars[] = {
    {0x22, 0xB2}, {0x27, 0xA2}, {0x2C, 0xBC}, {0x4A, 0x51}, {0x51, 0x46}, {0x54, 0x5C},
    {0x55, 0xA1}, {0x56, 0xB6}, {0x60, 0xAF}, {0x66, 0xA6}, {0x6A, 0x71}, {0x71, 0x66},
};

template <size_t N> BYTE Mapped(const TMap (&map)[N], BYTE c)
{
    for (const TMap& m : map)
        if (m.from == c) return m.to;
    return c;
}

}  // namespace

const TTextPage& TextPageInfo(int page) { return kPages[page]; }

int CellWidth(WORD cell)
{
    if (cell & cmUSED) return 1;
    int page = PageOf(cell);
    return page < PAGE_QTY ? kPages[page].width : 1;
}

BOOL IsTextPage(WORD cell)
{
    if (cell == CELL_BLANK) return 1;
    int page = cell >> 8;
    return page < PAGE_QTY && kPages[page].fText;
}

BOOL IsTextStart(WORD cell)
{
    int page = PageOf(cell);
    return page < PAGE_QTY && kPages[page].fStart;
}

int StyleOfCell(WORD cell)
{
    int page = PageOf(cell);
    if (page >= PAGE_QTY) return 0;
    int c = cell & 0x7F;
    // Page-6 and page-7 codes below 0x20 have no style of their own: they draw as plain blanks.
    if (page == 6) return c < 0x20 ? 0 : kPage6Styles[c - 0x20];
    if (page == 7) return c < 0x20 || c == 0x24 || c == 0x40 || c == 0x5C || c == 0x5E || c == 0x60 ? 0 : 3;
    return kPages[page].style;
}

BYTE TranslateChar(WORD cell, int style)
{
    int page = PageOf(cell);
    BYTE c = BYTE(cell);
    if (page == 6 || page == 7) {
        BYTE low = c & 0x7F;
        if (low < 0x20) return 0x20;
        return page == 6 ? (low >= 0x61 && low <= 0x7A ? BYTE(low - 0x20) : Mapped(kPage6Chars, low))
                         : Mapped(kPage7Chars, low);
    }
    if ((style == 4 || style == 5) && c >= 'a' && c <= 'z') c = BYTE(c - 0x20);
    // 0xC6 and above have no counterpart: they stay as they are.
    return c >= 0x80 && c <= 0xC5 ? kUpperHalf[c - 0x80] : c;
}
