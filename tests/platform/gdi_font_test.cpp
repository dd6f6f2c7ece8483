// Fonts on the installed Liberation faces: resolution of the Windows faces, metrics, widths,
// enumeration, output at given advances and the metafile text records.
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/qtbridge.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {
LOGFONT Face(const char* face, int height, int width = 0, int weight = FW_NORMAL)
{
    LOGFONT lf {};
    lf.lfHeight = SHORT(height);
    lf.lfWidth = SHORT(width);
    lf.lfWeight = SHORT(weight);
    // One byte less than the array is copied, so the zeroed last byte ends even a name that is too
    // long.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Fixture with its own 240 x 80 white image. At most one font made by Use is selected at a time:
// font owns it and oldFont keeps the object it displaced. Both are null while the stock font is in
// place.
class GdiFont : public ::testing::Test {
protected:
    QImage image { 240, 80, QImage::Format_RGB32 };
    HDC    hdc = nullptr;
    HFONT  font = nullptr;
    HGDIOBJ oldFont = nullptr;

    void SetUp() override
    {
        image.fill(0xFFFFFFFFu);
        hdc = GdiCreateImageDC(&image);
        ASSERT_NE(hdc, nullptr);
        // With no cell background painted, what differs from white comes from the glyphs alone,
        // which is what Ink and InkBottom look for.
        SetBkMode(hdc, TRANSPARENT);
    }
    void TearDown() override
    {
        // Takes the test's font out of the DC and deletes it while the DC still exists.
        Use(nullptr);
        DeleteDC(hdc);
    }
    // Selects a new font into the DC (null: the stock font back).
    void Use(const LOGFONT* lf)
    {
        // The order matters: the old object goes back into the DC first, so that the font is no
        // longer selected when it is deleted.
        if (oldFont)
            SelectObject(hdc, oldFont);
        if (font)
            DeleteObject(font);
        font = nullptr;
        oldFont = nullptr;
        if (lf) {
            font = CreateFontIndirect(lf);
            // A failure here leaves only Use, not the calling test. Both members are null then, so
            // the next Use or TearDown has nothing to undo.
            ASSERT_NE(font, nullptr);
            oldFont = SelectObject(hdc, font);
        }
    }
    TEXTMETRIC Metrics()
    {
        // Zeroed so that fields the call might leave alone are equal in the tests that compare two
        // results with memcmp.
        TEXTMETRIC tm {};
        EXPECT_TRUE(GetTextMetrics(hdc, &tm));
        return tm;
    }
    // Leftmost and rightmost columns with ink in rows y0..y1 (-1 when none).
    std::pair<int, int> Ink(int x0, int x1, int y0 = 0, int y1 = 79) const
    {
        // Columns form the outer loop from left to right, so the first ink met fixes l and the
        // last leaves its column in r. All four bounds are inclusive and must lie within the
        // image.
        int l = -1, r = -1;
        for (int x = x0; x <= x1; x++)
            for (int y = y0; y <= y1; y++)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    if (l < 0)
                        l = x;
                    r = x;
                }
        return { l, r };
    }
    int InkBottom() const
    {
        // Rows are searched from the bottom up, so the first hit is the lowest row with ink.
        for (int y = image.height() - 1; y >= 0; y--)
            for (int x = 0; x < image.width(); x++)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    return y;
        return -1;
    }
};

// Enumeration callback: data carries a pointer to the caller's vector, which gets the face name
// and the pitch and family byte. Answering 1 keeps the enumeration going.
int EnumPitch(const LOGFONT* lf, const TEXTMETRIC*, int type, LPARAM data)
{
    auto* seen = reinterpret_cast<std::vector<std::pair<std::string, int>>*>(data);
    seen->push_back({ lf->lfFaceName, lf->lfPitchAndFamily });
    EXPECT_EQ(type, TRUETYPE_FONTTYPE);
    return 1;
}
// Counts its calls in the int behind data and answers 0 to end the enumeration at once.
int EnumStop(const LOGFONT*, const TEXTMETRIC*, int, LPARAM data)
{
    ++*reinterpret_cast<int*>(data);
    return 0;
}
}

TEST_F(GdiFont, LiberationSansMetricsAreThoseOfItsDesign)
{
    // 2048 units to the em, ascent 1854, descent 434: a 20-pixel character height.
    LOGFONT lf = Face("Liberation Sans", -20);
    Use(&lf);
    TEXTMETRIC tm = Metrics();
    // 1854 * 20 / 2048 is 18.1 and 434 * 20 / 2048 is 4.2, rounded to 18 and 4. The cell of 22
    // exceeds the character height of 20 by the internal leading of 2.
    EXPECT_EQ(tm.tmAscent, 18);
    EXPECT_EQ(tm.tmDescent, 4);
    EXPECT_EQ(tm.tmHeight, 22);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
    EXPECT_GE(tm.tmExternalLeading, 0);
    // 1187 * 20 / 2048 is 11.6, rounded up.
    EXPECT_EQ(tm.tmAveCharWidth, 12);   // 1187 units
    EXPECT_EQ(tm.tmFirstChar, 0x20);
    EXPECT_EQ(tm.tmLastChar, 0xFF);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
    // In a TEXTMETRIC the lowest bit is set for variable pitch: 0x20 + 4 + 2 + 1.
    EXPECT_EQ(tm.tmPitchAndFamily, 0x27);   // FF_SWISS, TrueType, vector, variable pitch

    // A positive height is the cell height.
    lf = Face("Liberation Sans", 22);
    Use(&lf);
    EXPECT_EQ(Metrics().tmHeight, 22);
}

TEST_F(GdiFont, WindowsFacesResolveToTheirMetricCompatibleSubstitutes)
{
    const char* pairs[][2] = { { "Arial", "Liberation Sans" }, { "Times New Roman", "Liberation Serif" },
                               { "Courier New", "Liberation Mono" }, { "ARIAL", "Liberation Sans" } };
    // The last pair repeats the first in capitals, since face names match without regard to case.
    for (auto& p : pairs) {
        LOGFONT lf = Face(p[0], -33, 0, FW_BOLD);
        Use(&lf);
        TEXTMETRIC a = Metrics();
        // One width for each character from 32 to 255, so 255 - 32 + 1 = 224 entries; character c
        // is at index c - 32.
        int wa[224];
        ASSERT_TRUE(GetCharWidth(hdc, 32, 255, wa));
        lf = Face(p[1], -33, 0, FW_BOLD);
        Use(&lf);
        TEXTMETRIC b = Metrics();
        int wb[224];
        ASSERT_TRUE(GetCharWidth(hdc, 32, 255, wb));
        EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a)) << p[0];
        EXPECT_EQ(0, std::memcmp(wa, wb, sizeof wa)) << p[0];
    }
    // Courier New is fixed pitch: every character as wide as the average.
    LOGFONT lf = Face("Courier New", -20);
    Use(&lf);
    TEXTMETRIC tm = Metrics();
    int w[3];
    ASSERT_TRUE(GetCharWidth(hdc, 'i', 'k', w));
    // The range i..k fills three entries, so w[0] is the narrow i and w[2] is k.
    EXPECT_EQ(w[0], tm.tmAveCharWidth);
    EXPECT_EQ(w[2], tm.tmAveCharWidth);
    // The mask keeps the family in the upper four bits and the pitch bit, and drops the vector and
    // TrueType bits 2 and 4.
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF1, FF_MODERN);   // the low bit clear: fixed pitch
}

TEST_F(GdiFont, UnknownFacesFollowTheirFamilyAndSymbolKeepsItsCharset)
{
    LOGFONT lf = Face("No Such Face", -20);
    // With a name that matches nothing, the family is the only hint left, and FF_ROMAN has to lead
    // to the serif face.
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    Use(&lf);
    TEXTMETRIC a = Metrics();
    lf = Face("Liberation Serif", -20);
    Use(&lf);
    TEXTMETRIC b = Metrics();
    EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a));

    lf = Face("Symbol", -20);
    Use(&lf);
    // Face leaves lfCharSet at 0, which is ANSI_CHARSET, so this answer must come from the face
    // and not from the request.
    EXPECT_EQ(Metrics().tmCharSet, SYMBOL_CHARSET);
}

TEST_F(GdiFont, AbcWidthsAddUpToTheAdvanceAndOverhangsAreNegative)
{
    LOGFONT lf = Face("Arial", -200);
    Use(&lf);
    ABC abc[224];
    int w[224];
    ASSERT_TRUE(GetCharABCWidths(hdc, 32, 255, abc));
    ASSERT_TRUE(GetCharWidth(hdc, 32, 255, w));
    // The cast keeps the sum signed, because abcA and abcC can be negative.
    for (int i = 0; i < 224; i++)
        EXPECT_EQ(abc[i].abcA + int(abc[i].abcB) + abc[i].abcC, w[i]) << i + 32;
    EXPECT_LT(abc['j' - 32].abcA, 0);   // the descender of j reaches back under the previous letter
    EXPECT_EQ(abc[' ' - 32].abcA, 0);

    // Characters outside first..last measure as the default character.
    TEXTMETRIC tm = Metrics();
    int control, def;
    ASSERT_TRUE(GetCharWidth(hdc, 1, 1, &control));
    ASSERT_TRUE(GetCharWidth(hdc, tm.tmDefaultChar, tm.tmDefaultChar, &def));
    EXPECT_EQ(control, def);

    // The extent is the sum of the widths.
    DWORD ext = GetTextExtent(hdc, "Wj", 2);
    // The low word is the width and the high word the height. No kerning and no overhang enter the
    // sum, although j reaches under the W.
    EXPECT_EQ(LOWORD(ext), w['W' - 32] + w['j' - 32]);
    EXPECT_EQ(HIWORD(ext), tm.tmHeight);
    // The first range runs past 255 and the second is reversed; both must be refused.
    EXPECT_FALSE(GetCharWidth(hdc, 10, 300, w));
    EXPECT_FALSE(GetCharABCWidths(hdc, 66, 65, abc));
}

TEST_F(GdiFont, WidthCondensesAndExpands)
{
    LOGFONT lf = Face("Arial", -40);
    Use(&lf);
    int natural;
    ASSERT_TRUE(GetCharWidth(hdc, 'M', 'M', &natural));
    for (int width : { 8, 40 }) {
        lf = Face("Arial", -40, width);
        Use(&lf);
        TEXTMETRIC tm = Metrics();
        EXPECT_EQ(tm.tmAveCharWidth, width);
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 40);
        int m;
        ASSERT_TRUE(GetCharWidth(hdc, 'M', 'M', &m));
        // At 40 pixels the natural average is about 23 (1187 * 40 / 2048), so a width of 8 must
        // narrow the M and 40 must widen it. The limit of 22 only has to separate these two cases.
        EXPECT_EQ(m < natural, width < 22) << width;
    }
}

TEST_F(GdiFont, MeasuresAreInTheLogicalUnitsOfTheMapping)
{
    LOGFONT lf = Face("Arial", -100);
    Use(&lf);
    TEXTMETRIC pixels = Metrics();
    // 300 logical units to 96 pixels: a height of -300 is the same 96-pixel font... and its
    // measures come back in logical units.
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExt(hdc, 300, 300);
    SetViewportExt(hdc, 96, 96);
    lf = Face("Arial", -300);
    Use(&lf);
    TEXTMETRIC logical = Metrics();
    // Back in MM_TEXT, one unit is one pixel, so -96 asks directly for the size that -300 * 96 /
    // 300 gave.
    SetMapMode(hdc, MM_TEXT);
    lf = Face("Arial", -96);
    Use(&lf);
    TEXTMETRIC dev = Metrics();
    // One pixel is 300 / 96 = 3.125 logical units, so rounding to whole pixels can shift a measure
    // by about 1.6 units. The height is the sum of two rounded parts and gets more room.
    EXPECT_NEAR(logical.tmAscent, dev.tmAscent * 300 / 96, 2);
    EXPECT_NEAR(logical.tmHeight, dev.tmHeight * 300 / 96, 3);
    EXPECT_NEAR(logical.tmAveCharWidth, dev.tmAveCharWidth * 300 / 96, 2);
    EXPECT_GT(pixels.tmHeight, dev.tmHeight);
}

TEST_F(GdiFont, EnumerationGivesThePitchAndFamilyByte)
{
    std::vector<std::pair<std::string, int>> seen;
    // A null family lists every family, and the result is the callback's last answer.
    EXPECT_EQ(EnumFontFamilies(hdc, nullptr, EnumPitch, LPARAM(&seen)), 1);
    // Gives the byte of the first entry with that name, or -1 for a face that was not listed,
    // which fails any comparison below.
    auto pitch = [&](const char* name) {
        for (auto& s : seen)
            if (s.first == name)
                return s.second;
        return -1;
    };
    // The LOGFONT byte uses the pitch codes, 1 for fixed and 2 for variable, unlike the TEXTMETRIC
    // bit: 2 + 32 = 34.
    EXPECT_EQ(pitch("Arial"), 34);                            // VARIABLE_PITCH | FF_SWISS
    EXPECT_EQ(pitch("Times New Roman"), VARIABLE_PITCH | FF_ROMAN);
    EXPECT_EQ(pitch("Courier New"), FIXED_PITCH | FF_MODERN);
    EXPECT_EQ(pitch("Liberation Sans"), 34);
    EXPECT_EQ(pitch("Liberation Mono"), FIXED_PITCH | FF_MODERN);

    // One family: each of its styles.
    seen.clear();
    EnumFontFamilies(hdc, "arial", EnumPitch, LPARAM(&seen));
    // Regular, bold, italic and bold italic, found although the name is given in lower case.
    EXPECT_EQ(seen.size(), 4u);
    // A callback answering 0 stops the enumeration.
    int calls = 0;
    EXPECT_EQ(EnumFontFamilies(hdc, nullptr, EnumStop, LPARAM(&calls)), 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(GdiFont, GlyphsStandAtTheAdvancesGiven)
{
    LOGFONT lf = Face("Arial", -30);
    Use(&lf);
    SetTextAlign(hdc, TA_BASELINE);
    ASSERT_TRUE(TextOut(hdc, 10, 50, "I", 1));
    auto one = Ink(0, 239);
    ASSERT_GE(one.first, 10);
    EXPECT_EQ(InkBottom(), 49);   // the baseline is the row below the ink

    // The same letters 37 and 41 pixels apart, whatever their own advances.
    image.fill(0xFFFFFFFFu);
    // The last advance moves no glyph, but it counts in the string's width of 37 + 41 + 5 = 83.
    int dx[3] = { 37, 41, 5 };
    ASSERT_TRUE(ExtTextOut(hdc, 10, 50, 0, nullptr, "III", 3, dx));
    int width = one.second - one.first + 1;
    EXPECT_EQ(Ink(0, one.first + width + 4).first, one.first);
    // Each search starts just past the ink of the letter before, so the first ink found belongs to
    // the next one. The third letter stands at 37 + 41 = 78.
    EXPECT_EQ(Ink(one.first + width + 2, one.first + 37 + width + 2).first, one.first + 37);
    EXPECT_EQ(Ink(one.first + 37 + width + 2, 239).first, one.first + 78);

    // Right alignment ends the string at x; top alignment puts the cell below y.
    image.fill(0xFFFFFFFFu);
    SetTextAlign(hdc, TA_RIGHT | TA_TOP);
    ASSERT_TRUE(ExtTextOut(hdc, 200, 0, 0, nullptr, "III", 3, dx));
    // The string now starts at 200 - 83 = 117 instead of 10, so the ink moves by the same 107
    // columns.
    EXPECT_EQ(Ink(0, 239).first, one.first + 200 - 83 - 10);
    TEXTMETRIC tm = Metrics();
    EXPECT_EQ(InkBottom(), tm.tmAscent - 1);
}

TEST_F(GdiFont, OpaqueTextFillsItsCellInTheBackgroundColour)
{
    LOGFONT lf = Face("Arial", -20);
    Use(&lf);
    SetTextAlign(hdc, TA_TOP);
    SetBkMode(hdc, OPAQUE);
    SetBkColor(hdc, RGB(0, 0, 255));
    SetTextColor(hdc, RGB(255, 0, 0));
    int dx[2] = { 15, 15 };
    ASSERT_TRUE(ExtTextOut(hdc, 20, 10, 0, nullptr, "..", 2, dx));
    TEXTMETRIC tm = Metrics();
    // Two advances of 15 from x = 20 fill columns 20..49, and the rows run from 10 for tmHeight.
    // The four probes are two opposite corners of that cell and the first pixels beyond it.
    EXPECT_EQ(image.pixel(20, 10) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(49, 10 + tm.tmHeight - 1) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(50, 10) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(20, 10 + tm.tmHeight) & 0xFFFFFF, 0xFFFFFFu);
    int red = 0;
    for (int y = 0; y < 80; y++)
        for (int x = 0; x < 240; x++)
            red += (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000u;
    // Pure red must survive, which shows that the glyphs are painted over the background and not
    // under it.
    EXPECT_GT(red, 4);
}

TEST_F(GdiFont, MetafileRecordsTheTextAndPlaysItBack)
{
    HDC meta = CreateMetaFile(nullptr);
    ASSERT_NE(meta, nullptr);
    LOGFONT lf = Face("Arial", -30);
    HFONT f = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(meta, f);
    SetTextAlign(meta, TA_BASELINE);
    int dx[3] = { 37, 41, 5 };
    ASSERT_TRUE(ExtTextOut(meta, 10, 50, 0, nullptr, "III", 3, dx));
    ASSERT_TRUE(TextOut(meta, 10, 20, "Ab", 2));
    SelectObject(meta, old);
    // Closing ends the recording DC and returns the metafile, which the test then owns.
    HMETAFILE hmf = CloseMetaFile(meta);
    ASSERT_NE(hmf, nullptr);

    // The first call, without a buffer, only asks for the size in bytes; the second fills the
    // words.
    DWORD size = GetMetaFileBits(hmf, nullptr, 0);
    std::vector<WORD> w(size / 2);
    GetMetaFileBits(hmf, w.data(), size);
    bool fFont = false, fExt = false, fOut = false;
    // The header takes 9 words. Each record then holds its size in words as a double word, its
    // function number and its parameters.
    for (size_t at = 9; at + 3 <= w.size();) {
        DWORD n = w[at] | (DWORD(w[at + 1]) << 16);
        WORD fn = w[at + 2];
        const WORD* p = &w[at + 3];
        // In the record the face name follows five 16-bit values and eight bytes, hence 9 words
        // into the parameters.
        if (fn == META_CREATEFONTINDIRECT)
            fFont = fFont || (SHORT(p[0]) == -30 && std::strncmp(reinterpret_cast<const char*>(p + 9), "Arial", 5) == 0);
        if (fn == META_EXTTEXTOUT) {
            // y, x, count, options, the text padded to a word, the advances.
            EXPECT_EQ(n, 3u + 4 + 2 + 3);
            // With no options no rectangle is stored, so the text starts at p[4]. Three characters
            // fill two words, which puts the advances at p[6].
            fExt = p[0] == 50 && p[1] == 10 && p[2] == 3 && p[3] == 0 && p[4] == ('I' | 'I' << 8) && p[6] == 37
                && p[7] == 41 && p[8] == 5;
        }
        // Unlike the record above, this one puts count and text first and ends with y and x.
        if (fn == META_TEXTOUT)
            fOut = p[0] == 2 && p[1] == ('A' | 'b' << 8) && p[2] == 20 && p[3] == 10;
        // A size below 3 cannot even cover the record's own header, and a size of 0 would keep the
        // loop on the same record for ever.
        if (n < 3 || fn == META_EOF)
            break;
        at += n;
    }
    EXPECT_TRUE(fFont);
    EXPECT_TRUE(fExt);
    EXPECT_TRUE(fOut);

    // Played back, the text lands where drawing it directly puts it.
    SetTextAlign(hdc, TA_BASELINE);
    ASSERT_TRUE(PlayMetaFile(hdc, hmf));
    // A deep copy, because the image is cleared next for the direct drawing.
    QImage played = image.copy();
    image.fill(0xFFFFFFFFu);
    Use(&lf);
    ExtTextOut(hdc, 10, 50, 0, nullptr, "III", 3, dx);
    TextOut(hdc, 10, 20, "Ab", 2);
    EXPECT_EQ(played, image);
    DeleteMetaFile(hmf);
    DeleteObject(f);
}

TEST_F(GdiFont, TruncatedTextRecordsAreRefusedAtEveryLength)
{
    // An EXTTEXTOUT record with a clipping rectangle, advances and 5 characters, cut short.
    std::vector<WORD> rec { 0, 0, META_EXTTEXTOUT, 40, 10, 5, ETO_CLIPPED, 0, 0, 100, 60 };
    rec.push_back('H' | 'e' << 8);
    rec.push_back('l' | 'l' << 8);
    rec.push_back('o');
    for (int i = 0; i < 5; i++)
        rec.push_back(9);
    LOGFONT lf = Face("Arial", -20);
    Use(&lf);
    // Text records name no objects, so an empty table of one slot is enough.
    HANDLETABLE table {};
    for (size_t n = 3; n <= rec.size(); n++) {
        std::vector<WORD> r(rec.begin(), rec.begin() + long(n));
        // The size is set to the shortened length, so the refusal has to come from comparing the
        // character count with the words present.
        r[0] = WORD(n);
        r[1] = 0;
        image.fill(0xFFFFFFFFu);
        PlayMetaFileRecord(hdc, &table, reinterpret_cast<METARECORD*>(r.data()), 1);
        bool drawn = Ink(0, 239).first >= 0;
        // The header takes 3 words, y, x, count and options 4, the rectangle 4 and the padded text
        // 3, which makes 14.
        EXPECT_EQ(drawn, n >= 14) << n;   // the text must be there; the advances may be missing
    }
    // Here y and x come after the text, so each cut loses a coordinate or more and only all 8
    // words can be drawn.
    std::vector<WORD> out { 0, 0, META_TEXTOUT, 3, 'a' | 'b' << 8, 'c', 40, 10 };
    for (size_t n = 3; n <= out.size(); n++) {
        std::vector<WORD> r(out.begin(), out.begin() + long(n));
        r[0] = WORD(n);
        image.fill(0xFFFFFFFFu);
        PlayMetaFileRecord(hdc, &table, reinterpret_cast<METARECORD*>(r.data()), 1);
        EXPECT_EQ(Ink(0, 239).first >= 0, n == out.size()) << n;
    }
}
