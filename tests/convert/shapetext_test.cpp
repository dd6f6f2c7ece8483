// The text of recognised shapes: the converter's fonts, the character pages as text styles and
// characters, rows classified and filled, the cells drawn marked, and a failing fill marking
// nothing of its rows.
#include "convert/cellscale.h"
#include "convert/textconv.h"
#include "core/prefs.h"
#include "core/textobj.h"
#include "platform/kernel/profile.h"
#include "tests/convert/convworld.h"
#include "tests/convert/gridreader.h"

#include <gtest/gtest.h>

#include <memory>

using namespace v3chart;

namespace {

class ShapeText : public CConvertWorld {
protected:
    std::unique_ptr<CChartFileReader> reader;
    std::unique_ptr<CTextConverter> conv;
    CChart chart;

    void TearDown() override
    {
        conv.reset();
        gFreeTextScan = 0;
        gScaleX = gScaleY = sfixed(1);
        CConvertWorld::TearDown();
    }
    void Load(const CGrid& g)
    {
        reader = ReaderOf(g);
        conv = std::make_unique<CTextConverter>(*reader, chart);
        ASSERT_TRUE(conv->fFontsOk);
    }
    // The text filled from the rows (x0..x1 on each row y, from the top), centred or left-aligned.
    std::string Fill(std::vector<std::tuple<int, int, int>> rows, bool centred = true)
    {
        std::vector<CTextRange> ranges;
        for (auto [x0, x1, y] : rows) ranges.push_back({CPoint16(int16_t(x0), int16_t(y)), CPoint16(int16_t(x1), int16_t(y))});
        CTextAttr attr(*conv->GetFont(0), WORD(0 | 253 << 8));
        attr.justification = centred ? 18 : 9;
        CTextObj obj(CVirtPoint(0, 0), attr);
        if (!obj.pText) return "no base text";
        std::unique_ptr<CText> t(conv->FillText(ranges.data(), int(ranges.size()), CVirtPoint(0, 0), *obj.pText));
        return t ? TextOf(*t) : "null";
    }
    std::string Font(int style) const { return "{" + FontText(WORD(conv->GetFontIndex(style))) + "}"; }
    bool Marked(int x, int y) const { return (reader->Cell(x, y) & cmUSED) != 0; }
};

}  // namespace

TEST_F(ShapeText, FontsOfTheStylesAtFullScale)
{
    Load(CGrid(2, 2));
    struct {
        int style;
        const char* face;
        int height, width, spacing;
        const char* code;
    } fonts[] = {
        {0, "Courier New", -70, 50, 31, "biuss"},  {1, "Courier New", -70, 50, 31, "Biuss"},
        {3, "Symbol", -70, 50, 31, "biuss"},       {4, "Courier New", -56, 50, 31, "biusS"},
        {5, "Courier New", -56, 50, 31, "biuSs"},  {6, "Courier New", -120, 50, 62, "biuss"},
        {7, "Courier New", -70, 100, 31, "biuss"}, {8, "Courier New", -70, 100, 31, "Biuss"},
        {9, "Courier New", -140, 100, 62, "Biuss"}, {12, "Symbol", -70, 50, 31, "biuss"},
        {13, "Symbol", -56, 50, 31, "biusS"},      {14, "Symbol", -56, 50, 31, "biuSs"},
    };
    for (const auto& f : fonts) {
        const CStoredFont& s = *conv->GetFont(f.style);
        SCOPED_TRACE(f.style);
        EXPECT_STREQ(s.GetFaceName(), f.face);
        EXPECT_EQ(s.GetPitchAndFamily(), 0x35);
        EXPECT_EQ(s.height, f.height);
        EXPECT_EQ(s.width, f.width);
        EXPECT_EQ(s.lineSpacing, f.spacing);
        EXPECT_STREQ(s.GetStyleCode(), f.code);
    }
}

TEST_F(ShapeText, FontsFollowTheScaleAndTheFace)
{
    // Cells of 12 x 20 dots at 300 dpi.
    gScaleX = sfixed::FromRaw(12 * 65536 / 19);
    gScaleY = sfixed::FromRaw(20 * 65536 / 31);
    Load(CGrid(2, 2));
    EXPECT_EQ(conv->GetFont(0)->height, -50);
    EXPECT_EQ(conv->GetFont(0)->width, 30);
    EXPECT_EQ(conv->GetFont(0)->lineSpacing, 20);
    EXPECT_EQ(conv->GetFont(6)->height, -85);   // (-50 * 12) / 7
    // The smallest size is 4 points.
    gScaleY = sfixed(0, 0x6000);
    Load(CGrid(2, 2));
    EXPECT_EQ(conv->GetFont(0)->height, -40);
    // The face from [Convert] Font; an empty one is Courier New.
    gScaleX = gScaleY = sfixed(1);
    ASSERT_TRUE(WritePrivateProfileString("Convert", "Font", "Arial", kPrefsIniFile));
    Load(CGrid(2, 2));
    EXPECT_STREQ(conv->GetFont(0)->GetFaceName(), "Arial");
    EXPECT_STREQ(conv->GetFont(3)->GetFaceName(), "Symbol");
    ASSERT_TRUE(WritePrivateProfileString("Convert", "Font", "", kPrefsIniFile));
    Load(CGrid(2, 2));
    EXPECT_STREQ(conv->GetFont(0)->GetFaceName(), "Courier New");
}

TEST_F(ShapeText, PagesAsStylesAndCharacters)
{
    // Page 6 'a' is an 'A' in a small font, page 7 'a' a Symbol 'a', 0x82 a u with diaeresis, 0xC6
    // itself, a page-6 code below 0x20 a blank, half-row letters upper case, bold, page-7 '$' plain.
    const uint16_t cells[] = {0x0661, 0x0761, 0x0082, 0x00C6, 0x0685, 0x0961, 0x0962, 0x0141, 0x0724};
    CGrid g(9, 2);
    for (int i = 0; i < 9; ++i) g.At(i, 0) = cells[i];
    g.At(5, 1) = g.At(6, 1) = 0x0A20;   // the lower cells of the half-row characters
    Load(g);
    EXPECT_EQ(Fill({{0, 8, 0}}, false),
              Font(10) + "A" + Font(3) + "a" + Font(0) + "\xFC\xC6 " + Font(4) + "AB" + Font(1) + "A" + Font(0) + "$");
}

TEST_F(ShapeText, TallAndHalfRowCharacters)
{
    // A tall character: its upper row is skipped without a line end, it draws once from below.
    CGrid tall(3, 3);
    tall.At(1, 0) = 0x0B54;
    tall.At(1, 1) = 0x0C54;
    tall.At(0, 2) = 0x0041;
    Load(tall);
    EXPECT_EQ(Fill({{0, 2, 0}, {0, 2, 1}, {0, 2, 2}}), Font(6) + "T|" + Font(0) + "A");
    EXPECT_TRUE(Marked(1, 0) && Marked(1, 1));
    // Two rows of upper cells in a row give no text, and the rows are left unmarked.
    CGrid twice(3, 3);
    twice.At(1, 0) = 0x0B54;
    twice.At(1, 1) = 0x0B55;
    twice.At(1, 2) = 0x0C55;
    Load(twice);
    EXPECT_EQ(Fill({{0, 2, 0}, {0, 2, 1}, {0, 2, 2}}), "null");
    for (int y = 0; y < 3; ++y) EXPECT_FALSE(Marked(1, y)) << y;
    // A half-row character after text draws in the upper row; its lower cell is marked and reads
    // as a blank of the next row, in free text and in a shape's text alike.
    CGrid half = FromArt({"ab ", "cd "});
    half.At(2, 0) = 0x0965;
    half.At(2, 1) = 0x0A20;
    for (SHORT freeText : {1, 0}) {
        Load(half);
        gFreeTextScan = freeText;
        EXPECT_EQ(Fill({{0, 2, 0}, {0, 2, 1}}, false), Font(0) + "ab" + Font(4) + "E|" + Font(0) + "cd") << freeText;
        EXPECT_TRUE(Marked(2, 1));
    }
    // In a shape's text any other cell marked already is none of its text.
    CGrid taken = FromArt({"ab ", "cd "});
    taken.At(2, 1) = 0x8041;
    Load(taken);
    gFreeTextScan = 0;
    EXPECT_EQ(Fill({{0, 2, 0}, {0, 2, 1}}, false), "null");
    // A row that begins with an upper half-row cell is an empty row for the text.
    CGrid first = FromArt({"   ", " xy"});
    first.At(0, 0) = 0x0965;
    first.At(0, 1) = 0x0A20;
    Load(first);
    EXPECT_EQ(Fill({{0, 2, 0}, {1, 2, 1}}, false), Font(0) + "xy");
}

TEST_F(ShapeText, RowsBlanksAndWideCharacters)
{
    // Centred: blanks at a row's start are dropped, blanks inside kept, blanks at its end dropped;
    // an empty row between text rows is an empty line.
    Load(FromArt({"  a b  ", "       ", " cd    "}));
    EXPECT_EQ(Fill({{0, 6, 0}, {0, 6, 1}, {0, 6, 2}}), Font(0) + "a b||cd");
    EXPECT_EQ(Fill({{0, 6, 1}}), "null");   // nothing to draw
    // Left-aligned rows keep their leading blanks.
    Load(FromArt({"  a"}));
    EXPECT_EQ(Fill({{0, 2, 0}}, false), Font(0) + "  a");
    // Blanks before a double-width character are halved, rounding up, and take its font.
    CGrid wide = FromArt({"a   WW"});
    wide.At(4, 0) = 0x0D57;
    wide.At(5, 0) = 0x0E57;
    Load(wide);
    EXPECT_EQ(Fill({{0, 5, 0}}), Font(0) + "a" + Font(7) + "  W");
    // A row that starts on the right cell of a wide character draws it and marks it and its left
    // cell, never the cell to its right.
    CGrid right(4, 1);
    right.At(0, 0) = 0x0D57;
    right.At(1, 0) = 0x0E57;
    right.At(2, 0) = 0x0041;
    Load(right);
    EXPECT_EQ(Fill({{1, 1, 0}}), Font(7) + "W");
    EXPECT_TRUE(Marked(0, 0) && Marked(1, 0));
    EXPECT_FALSE(Marked(2, 0));
    // Rows reaching past the grid are cut to it.
    Load(FromArt({"ab"}));
    EXPECT_EQ(Fill({{-5, 9, 0}, {0, 1, 7}}, false), Font(0) + "ab|");
}

TEST_F(ShapeText, AFailingFillMarksNothingOfItsRows)
{
    CGrid g = FromArt({"ab", "c#"}, {{'#', 0x0320}});
    g.At(0, 1) = 0x8063;   // consumed already
    Load(g);
    EXPECT_EQ(Fill({{0, 1, 0}, {0, 1, 1}}), "null");
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_FALSE(Marked(x, y)) << x << "," << y;
    // A fill that draws marks every cell of its rows.
    Load(FromArt({"ab", "  "}));
    EXPECT_EQ(Fill({{0, 1, 0}, {0, 1, 1}}), Font(0) + "ab|");
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_TRUE(Marked(x, y)) << x << "," << y;
    // The row classes.
    CGrid rows(3, 4);
    rows.At(0, 0) = 'a';
    rows.At(0, 1) = 0x0B41;
    rows.At(0, 2) = 0x0320;
    rows.At(1, 3) = 0x0965;
    Load(rows);
    const int expected[4] = {1, 2, 3, 0};
    for (int y = 0; y < 4; ++y) EXPECT_EQ(conv->ClassifyRow({CPoint16(0, int16_t(y)), CPoint16(2, int16_t(y))}), expected[y]) << y;
}
