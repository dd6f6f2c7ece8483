/*
 * Draws small figures on a 64 x 64 image and checks which pixels they cover and in what colour.
 * The expected values come from counting pixels: right and bottom edges are left out, lines omit
 * their end point, and a second XOR drawing must bring back the first picture. Noise or a plain
 * fill sets the ground before a drawing, and a copy of the image serves as the reference. Pens and
 * brushes made here are replaced by another object before they are deleted.
 */
#include "tests/platform/gdi_fixture.h"
#include <functional>

namespace {
using GdiRaster = GdiImage;

// A selection handle: a 9 x 9 box drawn with no pen in R2_NOTXORPEN, twice.
TEST_F(GdiRaster, HandleDrawnTwiceRestoresAndCovers9x9)
{
    for (bool round : { false, true })
        for (int brush : { BLACK_BRUSH, LTGRAY_BRUSH }) {
            // Restoring has to work over any colours, so the ground is noise and not one flat
            // colour.
            Noise();
            QImage before = image.copy();
            SelectObject(hdc, GetStockObject(NULL_PEN));
            SelectObject(hdc, GetStockObject(brush));
            SetROP2(hdc, R2_NOTXORPEN);
            int dx = 20, dy = 30;
            // The right edge is left out, and without a pen one more pixel goes: from 16 to 26 the
            // box covers columns 16 to 24, which is 9 pixels around 20.
            auto draw = [&] {
                if (round)
                    Ellipse(hdc, dx - 4, dy - 4, dx + 4 + 2, dy + 4 + 2);
                else
                    Rectangle(hdc, dx - 4, dy - 4, dx + 4 + 2, dy + 4 + 2);
            };
            draw();
            // The limits start outside the image, so the first changed pixel sets all four.
            int changed = 0, minX = 99, maxX = -1, minY = 99, maxY = -1;
            for (int y = 0; y < 64; y++)
                for (int x = 0; x < 64; x++)
                    if (image.pixel(x, y) != before.pixel(x, y)) {
                        changed++;
                        minX = std::min(minX, x), maxX = std::max(maxX, x);
                        minY = std::min(minY, y), maxY = std::max(maxY, y);
                    }
            EXPECT_EQ(minX, dx - 4);
            EXPECT_EQ(maxX, dx + 4);
            EXPECT_EQ(minY, dy - 4);
            EXPECT_EQ(maxY, dy + 4);
            if (!round) {
                // 9 * 9 pixels. All of them change with either brush, since black flips all bits
                // and grey 0xC0 flips the low six of each channel.
                EXPECT_EQ(changed, 81);
            }
            // NOTXOR with black inverts; with grey it flips the grey's zero bits.
            QRgb want = brush == BLACK_BRUSH ? (~before.pixel(dx, dy)) & 0xFFFFFF
                                             : (~(before.pixel(dx, dy) ^ 0xC0C0C0)) & 0xFFFFFF;
            EXPECT_EQ(At(dx, dy), want);
            draw();
            EXPECT_EQ(image, before) << "round " << round << " brush " << brush;
        }
}

// Rubber-band lines: polylines with joints and crossings, solid and dotted, drawn twice.
TEST_F(GdiRaster, XorPolylinesTwiceRestoreJointsIncluded)
{
    const POINT pts[] = { { 2, 2 }, { 50, 10 }, { 10, 50 }, { 60, 60 }, { 5, 40 }, { 40, 3 } };
    for (int style : { PS_SOLID, PS_DOT, PS_DASH })
        for (int width : { 0, 1, 3, 7 })
            for (int rop : { R2_NOTXORPEN, R2_XORPEN, R2_NOT }) {
                Noise();
                QImage before = image.copy();
                // With this colour XOR flips the low seven bits of blue and NOTXOR flips all the
                // other bits, so each operation changes what it touches. R2_NOT ignores the
                // colour.
                HPEN pen = CreatePen(style, width, RGB(0, 0, 0x7F));
                HGDIOBJ old = SelectObject(hdc, pen);
                SetROP2(hdc, rop);
                SetBkMode(hdc, TRANSPARENT);
                Polyline(hdc, pts, 6);
                EXPECT_NE(image, before);
                Polyline(hdc, pts, 6);
                // The second call must hit the same pixels as the first, so the dashes have to
                // start at the same point of their pattern.
                EXPECT_EQ(image, before) << style << " " << width << " " << rop;
                // The same with MoveTo / LineTo pieces.
                MoveTo(hdc, pts[0].x, pts[0].y);
                for (int i = 1; i < 6; i++)
                    LineTo(hdc, pts[i].x, pts[i].y);
                // LineTo left the position at the last point, so the second pass has to go back to
                // the start.
                MoveTo(hdc, pts[0].x, pts[0].y);
                for (int i = 1; i < 6; i++)
                    LineTo(hdc, pts[i].x, pts[i].y);
                EXPECT_EQ(image, before);
                SelectObject(hdc, old);
                DeleteObject(pen);
            }
}

TEST_F(GdiRaster, LinesLeaveOutTheirLastPixel)
{
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    MoveTo(hdc, 5, 5);
    LineTo(hdc, 15, 5);
    EXPECT_EQ(At(5, 5), 0u);
    EXPECT_EQ(At(14, 5), 0u);
    EXPECT_EQ(At(15, 5), 0xFFFFFFu);
    // Columns 5 to 14. The position still moves to 15, the pixel that was not drawn, so a
    // following LineTo starts there.
    EXPECT_EQ(Count(0), 10);
    EXPECT_EQ(GetCurrentPosition(hdc), MAKELONG(15, 5));
    // A polyline leaves out only its very last point.
    const POINT pts[] = { { 20, 20 }, { 30, 20 }, { 30, 30 } };
    Polyline(hdc, pts, 3);
    // Columns 20 to 29, then rows 20 to 29 at x = 30. The joint is left out by the first segment
    // and drawn by the second.
    EXPECT_EQ(Count(0), 10 + 20);
    EXPECT_EQ(At(30, 20), 0u);
    EXPECT_EQ(At(30, 30), 0xFFFFFFu);
}

// The dotted feedback frame of MoveTo / LineTo: every other pixel, restored by a second pass.
TEST_F(GdiRaster, DottedRectangleFrame)
{
    Noise();
    QImage before = image.copy();
    HPEN pen = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
    SelectObject(hdc, pen);
    SetROP2(hdc, R2_NOTXORPEN);
    SetBkMode(hdc, TRANSPARENT);
    // The frame closes on its starting corner. As the last line leaves its end out, that corner is
    // flipped once and not twice, which XOR would undo.
    auto frame = [&] {
        MoveTo(hdc, 10, 10);
        LineTo(hdc, 40, 10);
        LineTo(hdc, 40, 30);
        LineTo(hdc, 10, 30);
        LineTo(hdc, 10, 10);
    };
    frame();
    int changedTop = 0;
    for (int x = 10; x < 40; x++)
        changedTop += image.pixel(x, 10) != before.pixel(x, 10);
    // Of the 30 pixels from 10 to 39 the even columns are drawn, starting with the first.
    EXPECT_EQ(changedTop, 15);
    EXPECT_NE(image.pixel(10, 10), before.pixel(10, 10));
    EXPECT_EQ(image.pixel(11, 10), before.pixel(11, 10));
    frame();
    EXPECT_EQ(image, before);
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST_F(GdiRaster, BinaryRasterOperationsOnTheRgbBits)
{
    // The pen is 0x3366CC and the ground 0xF0A050. Per channel, XOR gives 0xC3C69C, AND 0x302040
    // and OR 0xF3E6DC. The mask 0xFFFFFF drops the top byte, which a complement would set.
    struct { int rop; QRgb want; } cases[] = {
        { R2_COPYPEN, 0x3366CC }, { R2_BLACK, 0x000000 }, { R2_WHITE, 0xFFFFFF }, { R2_NOP, 0xF0A050 },
        { R2_NOT, 0x0F5FAF }, { R2_XORPEN, 0x3366CC ^ 0xF0A050 }, { R2_NOTXORPEN, ~(0x3366CC ^ 0xF0A050) & 0xFFFFFF },
        { R2_MASKPEN, 0x3366CC & 0xF0A050 }, { R2_MERGEPEN, 0x3366CC | 0xF0A050 },
        { R2_NOTCOPYPEN, ~0x3366CCu & 0xFFFFFF },
    };
    for (auto c : cases) {
        image.fill(0xFFF0A050u);
        // RGB puts red in the low byte and QRgb puts it above green and blue, so this colour reads
        // back as 0x3366CC.
        HPEN pen = CreatePen(PS_SOLID, 0, RGB(0x33, 0x66, 0xCC));
        SelectObject(hdc, pen);
        SetROP2(hdc, c.rop);
        MoveTo(hdc, 0, 0);
        LineTo(hdc, 4, 0);
        EXPECT_EQ(At(2, 0), c.want) << c.rop;
        // The line covers x = 0 to 3, so the pixel at 5 keeps the ground colour.
        EXPECT_EQ(At(5, 0), 0xF0A050u);
        SelectObject(hdc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

TEST_F(GdiRaster, RectangleCoversLeftToRightMinusOne)
{
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(hdc, red);
    Rectangle(hdc, 10, 10, 20, 16);
    EXPECT_EQ(At(10, 10), 0u);
    EXPECT_EQ(At(19, 15), 0u);
    EXPECT_EQ(At(20, 15), 0xFFFFFFu);
    EXPECT_EQ(At(19, 16), 0xFFFFFFu);
    EXPECT_EQ(At(15, 12), 0xFF0000u);
    // The box is 10 by 6 pixels: two full rows and the four remaining pixels on each side make 28
    // for the border, and 8 by 4 are left inside.
    EXPECT_EQ(Count(0), 2 * 10 + 2 * 4);
    EXPECT_EQ(Count(0xFF0000), 8 * 4);
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST_F(GdiRaster, PolygonFillModes)
{
    // A pentagram: ALTERNATE leaves its centre empty, WINDING fills it.
    const POINT star[] = { { 32, 2 }, { 50, 60 }, { 4, 22 }, { 60, 22 }, { 14, 60 } };
    SelectObject(hdc, GetStockObject(NULL_PEN));
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    SetPolyFillMode(hdc, ALTERNATE);
    Polygon(hdc, star, 5);
    EXPECT_EQ(At(32, 35), 0xFFFFFFu);
    EXPECT_EQ(At(32, 10), 0u);
    SetPolyFillMode(hdc, WINDING);
    // Drawn over the first star without clearing. The sides wind around the centre twice, which is
    // even for ALTERNATE but not zero for WINDING.
    Polygon(hdc, star, 5);
    EXPECT_EQ(At(32, 35), 0u);
    // Two squares as one PolyPolygon, the inner one a hole in ALTERNATE mode.
    image.fill(0xFFFFFFFFu);
    SetPolyFillMode(hdc, ALTERNATE);
    const POINT sq[] = { { 10, 10 }, { 50, 10 }, { 50, 50 }, { 10, 50 }, { 20, 20 }, { 40, 20 }, { 40, 40 }, { 20, 40 } };
    // The points lie in one array, and each count takes the next points from it. Both squares run
    // the same way round, so WINDING would fill the inner one as well.
    const int counts[] = { 4, 4 };
    PolyPolygon(hdc, sq, counts, 2);
    EXPECT_EQ(At(15, 15), 0u);
    EXPECT_EQ(At(30, 30), 0xFFFFFFu);
}

// A pixel whose centre lies on an edge belongs to the figure right of the edge: each row of a
// diamond with 45-degree sides starts at the pixel its left side passes through the centre of.
TEST_F(GdiRaster, PixelCentresOnAnEdgeGoToTheFigureRightOfIt)
{
    const POINT diamond[] = { { 10, 0 }, { 20, 10 }, { 10, 20 }, { 0, 10 } };
    SelectObject(hdc, GetStockObject(NULL_PEN));
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    Polygon(hdc, diamond, 4);
    for (int y = 0; y < 20; y++) {
        // Row y is sampled at y + 0.5. In row 0 the left side is at 9.5, the centre of pixel 9,
        // which is in; the right side is at 10.5, the centre of pixel 10, which is out. One pixel
        // is left, and each row down to the middle adds two.
        int from = y < 10 ? 9 - y : y - 10, to = y < 10 ? 10 + y : 29 - y;   // to exclusive
        int row = 0;
        for (int x = 0; x < 64; x++)
            row += At(x, y) == 0;
        EXPECT_EQ(row, to - from) << y;
        EXPECT_EQ(At(from, y), 0u) << y;
        EXPECT_EQ(At(to, y), 0xFFFFFFu) << y;
    }
    // Each half adds up to 1 + 3 + ... + 19 = 100, which gives the area of the diamond, 20 * 20 /
    // 2.
    EXPECT_EQ(Count(0), 200);
}

// Styled pens keep their pattern at every width; OPAQUE paints the gaps in the background colour.
TEST_F(GdiRaster, WideStyledPensKeepTheirGaps)
{
    for (int width : { 1, 4, 9 }) {
        image.fill(0xFFFFFFFFu);
        HPEN pen = CreatePen(PS_DASH, width, RGB(0, 0, 0));
        SelectObject(hdc, pen);
        SetBkMode(hdc, TRANSPARENT);
        MoveTo(hdc, 0, 32);
        // The end point at 64 is left out and lies off the image, so the pattern runs over the
        // full row that is counted.
        LineTo(hdc, 64, 32);
        int on = 0, off = 0;
        for (int x = 0; x < 64; x++)
            (At(x, 32) == 0 ? on : off)++;
        EXPECT_GT(on, 0) << width;
        EXPECT_GT(off, 0) << width;
        image.fill(0xFFFFFFFFu);
        SetBkMode(hdc, OPAQUE);
        // Green is neither the pen colour nor the ground, so a green pixel can only be a painted
        // gap.
        SetBkColor(hdc, RGB(0, 255, 0));
        MoveTo(hdc, 0, 32);
        LineTo(hdc, 63, 32);
        int gaps = 0;
        for (int x = 0; x < 63; x++)
            gaps += At(x, 32) == 0x00FF00;
        EXPECT_GT(gaps, 0) << width;
        SelectObject(hdc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

TEST_F(GdiRaster, GeometricPenWidthFollowsTheMapping)
{
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExt(hdc, 300, 300);
    SetViewportExt(hdc, 96, 96);
    HPEN pen = CreatePen(PS_SOLID, 31, RGB(0, 0, 0));   // 31 units = 10 pixels
    SelectObject(hdc, pen);
    // The line runs from 9.6 to 48 across at row 32. Column 25 is well away from both ends, so the
    // ends do not affect the count; 31 * 96 / 300 = 9.92 rounds to 10 rows.
    MoveTo(hdc, 30, 100);
    LineTo(hdc, 150, 100);
    int rows = 0;
    for (int y = 0; y < 64; y++)
        rows += At(25, y) == 0;
    EXPECT_EQ(rows, 10);
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST_F(GdiRaster, HatchesAreEightPixelPatternsOnTheBackground)
{
    // The set pixels follow from the position modulo 8: row 4 for horizontal, column 4 for
    // vertical, x equal to y for FDIAGONAL, and x + y equal to 7 for BDIAGONAL, as in 2 + 5. The
    // two crosses join a pair of these.
    struct { int hatch; int x, y; bool set; } cases[] = {
        { HS_HORIZONTAL, 1, 4, true }, { HS_HORIZONTAL, 1, 5, false }, { HS_VERTICAL, 4, 1, true },
        { HS_VERTICAL, 5, 1, false }, { HS_FDIAGONAL, 3, 3, true }, { HS_FDIAGONAL, 3, 4, false },
        { HS_BDIAGONAL, 2, 5, true }, { HS_BDIAGONAL, 2, 2, false }, { HS_CROSS, 4, 9, true },
        { HS_CROSS, 12, 1, true }, { HS_CROSS, 1, 1, false }, { HS_DIAGCROSS, 1, 6, true },
        { HS_DIAGCROSS, 1, 1, true }, { HS_DIAGCROSS, 1, 2, false },
    };
    for (auto c : cases) {
        for (int mode : { OPAQUE, TRANSPARENT }) {
            image.fill(0xFF123456u);
            HBRUSH br = CreateHatchBrush(c.hatch, RGB(255, 0, 0));
            SelectObject(hdc, br);
            SelectObject(hdc, GetStockObject(NULL_PEN));
            SetBkMode(hdc, mode);
            SetBkColor(hdc, RGB(0, 0, 255));
            // Without a pen this covers 32 by 32 pixels, four whole tiles each way.
            Rectangle(hdc, 0, 0, 33, 33);
            QRgb want = c.set ? 0xFF0000 : mode == OPAQUE ? 0x0000FF : 0x123456;
            EXPECT_EQ(At(c.x, c.y), want) << c.hatch << " " << c.x << "," << c.y << " mode " << mode;
            // One tile to the right and two down, the pattern must be the same.
            EXPECT_EQ(At(c.x + 8, c.y + 16), want);
            SelectObject(hdc, GetStockObject(WHITE_BRUSH));
            DeleteObject(br);
        }
    }
}

TEST_F(GdiRaster, FillFrameAndInvertRect)
{
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT r { 4, 4, 14, 10 };
    FillRect(hdc, &r, blue);
    // FillRect draws no border and leaves out right and bottom: 10 by 6 pixels.
    EXPECT_EQ(Count(0x0000FF), 60);
    EXPECT_EQ(At(13, 9), 0x0000FFu);
    image.fill(0xFFFFFFFFu);
    FrameRect(hdc, &r, blue);
    EXPECT_EQ(Count(0x0000FF), 2 * 10 + 2 * 4);
    EXPECT_EQ(At(8, 6), 0xFFFFFFu);
    InvertRect(hdc, &r);
    EXPECT_EQ(At(8, 6), 0u);
    // InvertRect takes in the frame as well as the inside, so blue turns yellow and white turns
    // black.
    EXPECT_EQ(At(4, 4), 0xFFFF00u);
    InvertRect(hdc, &r);
    EXPECT_EQ(Count(0x0000FF), 2 * 10 + 2 * 4);
    // The selected brush is untouched by the fills.
    EXPECT_EQ(SelectObject(hdc, GetStockObject(WHITE_BRUSH)), GetStockObject(WHITE_BRUSH));
    DeleteObject(blue);
}

// A clip only cuts: inside it a figure has the pixels it has without one, however much of it
// lies outside the clip or the image, and in XOR a second drawing restores them.
TEST_F(GdiRaster, ClipCutsFiguresWithoutChangingThem)
{
    const POINT star[] = { { -40, 30 }, { 100, 10 }, { 0, 60 }, { 50, -30 }, { 70, 90 } };
    const POINT column[] = { { 21, -10 }, { 44, -10 }, { 44, 80 }, { 21, 80 } };   // sides by a clip's
    HPEN dashed = CreatePen(PS_DASH, 9, RGB(0, 0, 0x80));
    HPEN thin = CreatePen(PS_SOLID, 0, RGB(0x80, 0, 0));
    // Each entry sets the pen, background or fill mode it needs just before it draws. What it
    // leaves selected is put right by setUp, except the fill mode, which does not matter to the
    // column or the ellipse.
    struct { const char* name; std::function<void()> draw; } figures[] = {
        { "star, winding", [&] { SetPolyFillMode(hdc, WINDING); Polygon(hdc, star, 5); } },
        { "star, alternate", [&] { SetPolyFillMode(hdc, ALTERNATE); Polygon(hdc, star, 5); } },
        { "column", [&] { Polygon(hdc, column, 4); } },
        { "ellipse", [&] { Ellipse(hdc, -30, 5, 90, 70); } },
        { "wide dashes", [&] { SelectObject(hdc, dashed); SetBkMode(hdc, OPAQUE); Polyline(hdc, star, 5); } },
        { "thin line", [&] { SelectObject(hdc, thin); Polyline(hdc, star, 5); } },
    };
    // A rectangle, an ellipse and two separate rectangles, so clipping is tried on straight,
    // curved and divided outlines.
    const QRegion clips[] = { QRegion(20, 15, 25, 30), QRegion(8, 8, 40, 44, QRegion::Ellipse),
                              QRegion(0, 0, 10, 64) | QRegion(30, 20, 34, 10) };
    auto setUp = [&](int rop) {
        image.fill(0xFFFFFFFFu);
        SelectObject(hdc, GetStockObject(BLACK_PEN));
        SelectObject(hdc, GetStockObject(LTGRAY_BRUSH));
        SetBkMode(hdc, TRANSPARENT);
        SetROP2(hdc, rop);
    };
    for (const auto& f : figures)
        for (int rop : { R2_COPYPEN, R2_XORPEN }) {
            setUp(rop);
            f.draw();
            // The reference, drawn with no clip and the same raster operation.
            const QImage whole = image.copy();
            for (const QRegion& clip : clips) {
                setUp(rop);
                HRGN rgn = GdiRegionFrom(clip);
                SelectClipRgn(hdc, rgn);
                f.draw();
                int wrong = 0;
                // Inside the clip a pixel must equal the reference, and outside it must still be
                // white. Both errors add to one count.
                for (int y = 0; y < 64; y++)
                    for (int x = 0; x < 64; x++)
                        wrong += image.pixel(x, y) != (clip.contains(QPoint(x, y)) ? whole.pixel(x, y) : 0xFFFFFFFFu);
                EXPECT_EQ(wrong, 0) << f.name << " rop " << rop << " clip " << clip.boundingRect().x();
                if (rop == R2_XORPEN) {
                    // Drawn again without setUp, over its own result. With XOR that must leave all
                    // 4096 pixels white.
                    f.draw();
                    EXPECT_EQ(Count(0xFFFFFF), 64 * 64) << f.name;
                }
                // setUp does not touch the clip, so it is removed here; otherwise the next
                // reference would be cut too.
                SelectClipRgn(hdc, nullptr);
                DeleteObject(rgn);
            }
        }
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    DeleteObject(dashed);
    DeleteObject(thin);
}
}
