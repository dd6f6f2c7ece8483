// Pen and fill records to pens and brushes, object holders, fonts and attaching DCs.
#include "cedit/gdevice.h"
#include "cedit/metadev.h"
#include "cedit/scrdev.h"
#include "devfixture.h"
#include "metabuild.h"
#include <vector>

namespace {
// Takes plain ints so the case tables stay readable, and each is cut to its low byte: 256 would be
// stored as 0.
CPenAttr Attr(int fill, int pen, int thickness, int style, int pattern)
{
    CPenAttr a;
    a.fillColor = BYTE(fill);
    a.penColor = BYTE(pen);
    a.thickness = BYTE(thickness);
    a.lineStyle = BYTE(style);
    a.pattern = BYTE(pattern);
    a.spare = 0;
    return a;
}

// Asks the DC for its selected pen instead of asking the device, so a test sees what GDI would
// really draw with.
LOGPEN CurrentPen(HDC hdc)
{
    LOGPEN pen = {};
    GetObject(SelectedPen(hdc), sizeof(pen), &pen);
    return pen;
}

LOGBRUSH CurrentBrush(HDC hdc)
{
    LOGBRUSH brush = {};
    GetObject(SelectedBrush(hdc), sizeof(brush), &brush);
    return brush;
}

class DeviceTest : public CImageDCTest {};
}

TEST_F(DeviceTest, PenRecordToPenAndBrush)
{
    struct Case {
        // Row two traces the codes: fill 253 gives a solid white brush, and pen 254 gives a null
        // pen whatever the line style. In row three fill 254 gives a hollow brush even though
        // pattern 5 asks for a cross hatch.
        int fill, pen, thickness, style, pattern;
        // The width follows the thickness index by table, not by formula: 0 to 7 give 1, 2, 5, 7,
        // 12, 18, 24 and 7. Style 3 also gives a null pen, while 4, 5 and 7 draw solid.
        int penStyle, penWidth;
        COLORREF penColor;
        int brushStyle;
        COLORREF brushColor;
        // A hatch of -1 means the brush has none and the field is not compared.
        int hatch;
    } cases[] = {
        {4, 2, 1, 0, 0, PS_SOLID, 2, RGB(0, 0xAA, 0), BS_SOLID, RGB(0xAA, 0, 0), -1},
        {253, 254, 3, 1, 0, PS_NULL, 7, 0, BS_SOLID, RGB(0xFF, 0xFF, 0xFF), -1},
        {254, 0, 2, 2, 5, PS_DOT, 5, RGB(0, 0, 0), BS_HOLLOW, 0, -1},
        {32, 0, 4, 3, 5, PS_NULL, 12, 0, BS_HATCHED, RGB(0xFF, 0, 0), HS_CROSS},
        {144, 9, 7, 5, 1, PS_SOLID, 7, RGB(0x55, 0x55, 0xFF), BS_HATCHED, RGB(0, 0, 0xFF), HS_HORIZONTAL},
        {1, 0, 6, 4, 6, PS_SOLID, 24, RGB(0, 0, 0), BS_HATCHED, RGB(0, 0, 0), HS_DIAGCROSS},
        {17, 15, 5, 7, 2, PS_SOLID, 18, RGB(0xFF, 0xFF, 0xFF), BS_HATCHED, RGB(0xC0, 0xC0, 0xC0), HS_VERTICAL},
        {253, 0, 0, 1, 4, PS_DASH, 1, RGB(0, 0, 0), BS_HATCHED, RGB(0xFF, 0xFF, 0xFF), HS_BDIAGONAL},
        {96, 0, 0, 0, 3, PS_SOLID, 1, RGB(0, 0, 0), BS_HATCHED, RGB(0, 0xFF, 0), HS_FDIAGONAL},
    };
    for (const Case& c : cases) {
        // A new device for each record, so no pen or brush cached for the previous row can satisfy
        // this one.
        CGraphicDevice dev;
        dev.SetDC(hdc);
        dev.SetAttr(Attr(c.fill, c.pen, c.thickness, c.style, c.pattern));
        LOGPEN pen = CurrentPen(hdc);
        LOGBRUSH brush = CurrentBrush(hdc);
        SCOPED_TRACE(testing::Message() << "record " << c.fill << "/" << c.pen << "/" << c.thickness
                                        << "/" << c.style << "/" << c.pattern);
        EXPECT_EQ(pen.lopnStyle, c.penStyle);
        EXPECT_EQ(pen.lopnWidth.x, c.penWidth);
        // A null pen draws nothing, so the 0 in its colour column is only a filler.
        if (c.penStyle != PS_NULL) {
            EXPECT_EQ(COLORREF(pen.lopnColor), c.penColor);
        }
        EXPECT_EQ(brush.lbStyle, c.brushStyle);
        if (c.brushStyle != BS_HOLLOW) {
            EXPECT_EQ(COLORREF(brush.lbColor), c.brushColor);
        }
        if (c.hatch >= 0) {
            EXPECT_EQ(brush.lbHatch, c.hatch);
        }
        dev.SetDC(0);
    }
}

TEST_F(DeviceTest, SameRecordBuildsOnceAndOutlineRebuilds)
{
    CScreenDevice dev;
    dev.SetDC(hdc);
    CPenAttr a = Attr(4, 2, 1, 0, 0);
    dev.SetAttr(a);
    HGDIOBJ pen = SelectedPen(hdc);
    HGDIOBJ brush = SelectedBrush(hdc);
    // An equal record must leave both handles as they were; a changed handle would mean the
    // objects were built again.
    dev.SetAttr(a);
    EXPECT_EQ(SelectedPen(hdc), pen);
    EXPECT_EQ(SelectedBrush(hdc), brush);

    dev.SetOutline(1);
    // The outline flag is not part of the record, so comparing records alone would skip this call
    // and keep the old pen. The flag has to count as a change too, in both directions.
    dev.SetAttr(a);
    EXPECT_EQ(CurrentPen(hdc).lopnStyle, PS_DOT);
    EXPECT_EQ(CurrentPen(hdc).lopnWidth.x, 1);
    EXPECT_EQ(COLORREF(CurrentPen(hdc).lopnColor), RGB(0, 0, 0));
    EXPECT_EQ(CurrentBrush(hdc).lbStyle, BS_HOLLOW);

    dev.SetOutline(0);
    dev.SetAttr(a);
    EXPECT_EQ(CurrentPen(hdc).lopnStyle, PS_SOLID);
    EXPECT_EQ(CurrentPen(hdc).lopnWidth.x, 2);
    EXPECT_EQ(COLORREF(CurrentBrush(hdc).lbColor), RGB(0xAA, 0, 0));

    dev.SetLineStyle(9);   // only the low three bits: 1, dashed
    EXPECT_EQ(dev.GetAttr().lineStyle, 1);
    // The single-field setters act on the selected objects at once, without another SetAttr.
    EXPECT_EQ(CurrentPen(hdc).lopnStyle, PS_DASH);
    dev.SetFillColor(254);
    EXPECT_EQ(CurrentBrush(hdc).lbStyle, BS_HOLLOW);
    dev.SetDC(0);
}

TEST_F(DeviceTest, DetachLeavesStockObjectsAndKeepsCreatedOnes)
{
    CGraphicDevice dev;
    dev.SetDC(hdc);
    dev.SetAttr(Attr(4, 2, 1, 0, 0));
    HGDIOBJ pen = SelectedPen(hdc);
    // Detaching has to put stock objects back, because GDI does not delete an object properly
    // while a DC still has it selected.
    dev.SetDC(0);
    EXPECT_EQ(dev.GetWinDC(), HDC(0));
    EXPECT_EQ(SelectedPen(hdc), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectedBrush(hdc), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectedFont(hdc), GetStockObject(SYSTEM_FONT));
    // The next attachment starts with the same pen.
    dev.SetDC(hdc);
    // No SetAttr comes between, so the device itself kept the pen and selected it again.
    EXPECT_EQ(SelectedPen(hdc), pen);
    EXPECT_EQ(GetMapMode(hdc), MM_ANISOTROPIC);
    // GetWindowExt packs the width in the low word and the height in the high word, so this checks
    // 300 units on both axes.
    EXPECT_EQ(GetWindowExt(hdc), MAKELONG(300, 300));
    EXPECT_EQ(GetBkMode(hdc), TRANSPARENT);
    EXPECT_EQ(GetTextAlign(hdc), UINT(TA_BASELINE));
    dev.SetDC(0);
}

TEST_F(DeviceTest, TextColourFollowsTheTable)
{
    CGraphicDevice dev;
    // Set before there is a DC: the device has to remember the index and apply it when it is
    // attached.
    dev.SetTextColor(32);
    dev.SetDC(hdc);
    EXPECT_EQ(GetTextColor(hdc), RGB(0xFF, 0, 0));
    dev.SetTextColor(144 + 256);   // only the low byte indexes the table
    EXPECT_EQ(GetTextColor(hdc), RGB(0, 0, 0xFF));
    dev.SetDC(0);
}

TEST_F(DeviceTest, FontsAreMadeInChartUnitsOncePerIndex)
{
    CGraphicDevice dev;
    dev.SetDC(hdc);
    LOGFONT lf = {};
    // A negative height asks for the character height without internal leading, so the sign has to
    // survive the scaling.
    lf.lfHeight = -200;
    lf.lfWidth = 100;
    lf.lfWeight = FW_NORMAL;
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "Arial");
    dev.SelectFontMetrics(3, lf);
    EXPECT_EQ(lf.lfHeight, -200);   // the caller's record is given back unchanged
    EXPECT_EQ(lf.lfWidth, 100);
    HGDIOBJ font = SelectedFont(hdc);
    ASSERT_NE(font, GetStockObject(SYSTEM_FONT));
    LOGFONT made = {};
    GetObject(font, sizeof(made), &made);
    // Height and width shrink by nearly the same ratio: 83 / 200 is 0.415 and 41 / 100 is 0.41.
    EXPECT_EQ(made.lfHeight, -83);
    EXPECT_EQ(made.lfWidth, 41);
    dev.SelectFontMetrics(3, lf);
    // The same index gives the same handle, so the font was not made a second time.
    EXPECT_EQ(SelectedFont(hdc), font);
    dev.ReleaseFont();
    EXPECT_EQ(dev.GetSelFontIndex(), -1);
    EXPECT_EQ(SelectedFont(hdc), GetStockObject(SYSTEM_FONT));
    dev.SetDC(0);
}

TEST_F(DeviceTest, HatchedPolygonsPaintTheirGapsOpaque)
{
    // With black underneath, a hatch gap that was left transparent shows up as a black pixel.
    Fill(0x000000);
    CGraphicDevice dev;
    dev.SetViewportExt(300, 300);   // one chart unit a pixel
    dev.SetDC(hdc);
    dev.SetAttr(Attr(32, 254, 0, 0, 5));   // red cross hatch, no pen
    // Two squares, x 10 to 60 and 100 to 150, with a gap between them that the probe at x = 80
    // falls in.
    CPoint16 pts[8] = {{10, 10}, {60, 10}, {60, 60}, {10, 60}, {100, 10}, {150, 10}, {150, 60}, {100, 60}};
    SHORT counts[2] = {4, 4};
    CPolygonSet set = {8, pts, 2, counts};
    dev.PolyPolygon(set);
    // GDI fills hatch gaps only in OPAQUE mode, so PolyPolygon has to switch the mode and then
    // restore what attaching had set.
    EXPECT_EQ(GetBkMode(hdc), TRANSPARENT);
    int red = 0, white = 0;
    // Rows 12 to 57 are 46, times six columns makes 276 samples, all kept a little inside the
    // edges.
    for (int y = 12; y < 58; y++)
        for (int x : {12, 30, 57, 102, 130, 147}) {
            uint32_t p = Pixel(x, y);
            red += p == 0xFF0000;
            white += p == 0xFFFFFF;
        }
    EXPECT_GT(red, 0);
    EXPECT_GT(white, 0);
    EXPECT_EQ(red + white, 46 * 6);   // nothing of the black stays inside either square
    EXPECT_EQ(Pixel(80, 30), 0x000000u);

    // Zero points and zero polygons must pass through each drawing call without a mark or a failed
    // assertion.
    CPolygonSet empty = {0, pts, 0, counts};
    dev.PolyPolygon(empty);
    dev.Polyline(pts, 0);
    dev.DrawPointList(empty);
    EXPECT_EQ(Pixel(80, 30), 0x000000u);

    RECT r = {0, 0, 200, 150};
    // The red hatch is still the current attribute, yet the erased area must come out plain white.
    dev.EraseRect(r);
    EXPECT_EQ(CountNotWhite(), 0);
    dev.SetDC(0);
}

// However many sub-polygons a set has, it is one PolyPolygon: holes and overlaps between any
// two of them come out the same.
TEST_F(DeviceTest, LargePolygonSetIsDrawnInOneCall)
{
    enum { QTY = 300 };
    std::vector<CPoint16> pts;
    std::vector<SHORT> counts(QTY, 3);
    // Triangle i starts at x = i and is 10 wide, so neighbours overlap and splitting the set would
    // change how the overlaps fill.
    for (int i = 0; i < QTY; i++) {
        pts.push_back(CPoint16(SHORT(i), 0));
        pts.push_back(CPoint16(SHORT(i + 10), 0));
        pts.push_back(CPoint16(SHORT(i), 10));
    }
    CPolygonSet set = {SHORT(pts.size()), pts.data(), QTY, counts.data()};
    HDC mdc = CreateMetaFile(nullptr);
    CMetafileDevice dev;
    dev.SetDC(mdc);
    dev.PolyPolygon(set);
    // Detach first: closing the metafile ends the DC, and the device must not touch it afterwards.
    dev.SetDC(0);
    HMETAFILE hmf = CloseMetaFile(mdc);
    int records = 0;
    for (const CPlayedRecord& r : MetaRecords(hmf))
        if (r.function == META_POLYPOLYGON) {
            records++;
            ASSERT_FALSE(r.params.empty());
            EXPECT_EQ(r.params[0], QTY);
            // One word for the polygon count, 300 for the point counts and 1800 for the
            // coordinates: 2101 in all.
            EXPECT_EQ(r.params.size(), size_t(1 + QTY + 2 * 3 * QTY));
        }
    EXPECT_EQ(records, 1);
    DeleteMetaFile(hmf);
}

TEST_F(DeviceTest, MetafileDetachRecordsNoStockSelection)
{
    HDC mdc = CreateMetaFile(nullptr);
    ASSERT_NE(mdc, HDC(0));
    EXPECT_EQ(GetDeviceCaps(mdc, TECHNOLOGY), DT_METAFILE);
    CMetafileDevice dev;
    dev.SetDC(mdc);
    // This brush is solid red, so the search below cannot mistake it for a black one.
    dev.SetAttr(Attr(32, 0, 1, 0, 0));
    dev.SetDC(0);
    HMETAFILE hmf = CloseMetaFile(mdc);
    ASSERT_NE(hmf, HMETAFILE(0));
    DWORD size = GetMetaFileBits(hmf, nullptr, 0);
    std::vector<BYTE> bits(size);
    GetMetaFileBits(hmf, bits.data(), size);
    DeleteMetaFile(hmf);
    // No black solid brush is ever made: BLACK_BRUSH is not selected on detaching.
    for (DWORD at = 18; at + 6 <= size;) {
        DWORD words = bits[at] | bits[at + 1] << 8 | bits[at + 2] << 16 | DWORD(bits[at + 3]) << 24;
        WORD fn = WORD(bits[at + 4] | bits[at + 5] << 8);
        if (fn == META_CREATEBRUSHINDIRECT && at + 14 <= size) {
            WORD style = WORD(bits[at + 6] | bits[at + 7] << 8);
            DWORD color = bits[at + 8] | bits[at + 9] << 8 | bits[at + 10] << 16;
            EXPECT_FALSE(style == BS_SOLID && color == 0);
        }
        // A record is never shorter than its own 3-word head; a size of 0 would keep the loop in
        // place for ever.
        if (words < 3)
            break;
        at += words * 2;
    }
}

namespace {
// A device must be detached before it is attached again, even to the same DC.
void AttachTwice(HDC hdc)
{
    CGraphicDevice dev;
    dev.SetDC(hdc);
    dev.SetDC(hdc);
}

void PolylineWithoutDC()
{
    CGraphicDevice dev;
    CPoint16 pts[2] = {{0, 0}, {1, 1}};
    dev.Polyline(pts, 2);
}

void XorWithoutDC()
{
    CScreenDevice dev;
    dev.SetXorMode(1);
}
}

TEST_F(DeviceTest, MisuseEndsTheProgram)
{
    // The threadsafe style runs the test program afresh for each death check instead of going on
    // from a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The patterns match the text of the failed assertion, so rewording a condition in the device
    // code breaks these checks.
    EXPECT_DEATH(AttachTwice(hdc), "winDC == 0");
    EXPECT_DEATH(PolylineWithoutDC(), "winDC != 0");
    EXPECT_DEATH(XorWithoutDC(), "GetWinDC\\(\\) != 0");
}
