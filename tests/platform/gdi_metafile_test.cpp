/*
 * Records GDI calls into Windows metafiles, plays them back and checks both the pixels and the
 * stored words. One scene is drawn either straight on the image or into a recording, so playback
 * can be compared with direct drawing pixel by pixel. Other tests read the records through
 * enumeration callbacks, which get their state through the LPARAM, or build metafiles by hand from
 * words to feed in damaged ones. The scene leaves its clip in the DC, so a comparison clears the
 * image and makes a new DC before it plays.
 */
#include "tests/platform/gdi_fixture.h"
#include "tests/tmpfolder.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// A drawing that uses every kind of call a recorded chart uses.
void DrawScene(HDC hdc, HDC mem)
{
    // The mapping set below holds until RestoreDC: a logical x of 250 lands on (250 - 100) * 96 /
    // 300 = 48. What follows the restore is in the DC's own units again, so the scene covers
    // scaled and unscaled drawing.
    SaveDC(hdc);
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowOrg(hdc, 100, 50);
    SetWindowExt(hdc, 300, 300);
    SetViewportExt(hdc, 96, 96);
    // With OPAQUE the gaps of the dashed pen and of the hatch take the background colour; the
    // later Rectangle under TRANSPARENT leaves them unpainted.
    SetBkMode(hdc, OPAQUE);
    SetBkColor(hdc, RGB(250, 240, 10));
    HPEN pen = CreatePen(PS_DASH, 7, RGB(200, 0, 0));
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 160));
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    HGDIOBJ oldBrush = SelectObject(hdc, hatch);
    const POINT tri[] = { { 110, 60 }, { 250, 80 }, { 150, 200 } };
    Polygon(hdc, tri, 3);
    SetBkMode(hdc, TRANSPARENT);
    Rectangle(hdc, 120, 120, 240, 180);
    SelectObject(hdc, GetStockObject(NULL_PEN));
    SelectObject(hdc, GetStockObject(LTGRAY_BRUSH));
    Ellipse(hdc, 200, 60, 290, 110);
    RoundRect(hdc, 100, 190, 180, 240, 20, 20);
    // The old objects go back in before the delete, because an object deleted while selected lives
    // on until it is released.
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
    DeleteObject(hatch);
    // -1 names the latest save whatever the depth, so the recorded call also fits a DC that
    // already holds saves of its own.
    RestoreDC(hdc, -1);
    HPEN blue = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
    SelectObject(hdc, blue);
    const POINT line[] = { { 2, 60 }, { 30, 40 }, { 60, 62 }, { 20, 63 } };
    Polyline(hdc, line, 4);
    // NOTXOR mixes the pen with the pixels below it, so playback matches only if the records run
    // in the order they were drawn.
    SetROP2(hdc, R2_NOTXORPEN);
    MoveTo(hdc, 0, 0);
    LineTo(hdc, 63, 30);
    SetROP2(hdc, R2_COPYPEN);
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    DeleteObject(blue);
    RECT r { 40, 2, 60, 12 };
    HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
    FillRect(hdc, &r, green);
    HRGN rgn = CreateEllipticRgn(44, 14, 62, 30);
    FillRgn(hdc, rgn, green);
    // Inverting what the same region just filled turns green (0, 128, 0) into (255, 127, 255).
    InvertRgn(hdc, rgn);
    DeleteObject(rgn);
    DeleteObject(green);
    BitBlt(hdc, 2, 2, 4, 3, mem, 0, 0, SRCCOPY);
    // The negative width mirrors the copy: the 4 x 3 source is doubled to 8 x 6 and laid out
    // leftwards from x = 10.
    StretchBlt(hdc, 10, 2, -8, 6, mem, 0, 0, 4, 3, SRCINVERT);
    PatBlt(hdc, 30, 30, 5, 5, DSTINVERT);
    // The PatBlt below spans rows 35 to 44, of which this clip lets through 40 to 44. The clip is
    // not undone, so it stays in the DC after the scene.
    IntersectClipRect(hdc, 0, 40, 64, 64);
    PatBlt(hdc, 0, 35, 64, 10, PATCOPY);
}

class GdiMetafile : public GdiImage {
protected:
    // Source of the scene's two blits, read while the scene is drawn or recorded.
    HDC     mem = nullptr;
    HBITMAP bm = nullptr;
    void SetUp() override
    {
        GdiImage::SetUp();
        mem = CreateCompatibleDC(hdc);
        bm = CreateCompatibleBitmap(hdc, 4, 3);
        SelectObject(mem, bm);
        // Twelve different colours, from (0, 255, 0) at the top left to (220, 35, 77) at pixel (3,
        // 2), so a copy that is shifted or mirrored wrongly shows up.
        for (int i = 0; i < 12; i++)
            SetPixel(mem, i % 4, i / 4, RGB(i * 20, 255 - i * 20, i * 7));
    }
    void TearDown() override
    {
        // Deleting the DC first releases the bitmap selected into it, so the bitmap can then be
        // freed at once.
        DeleteDC(mem);
        DeleteObject(bm);
        GdiImage::TearDown();
    }
    // Records the scene without touching the image. The caller owns the returned handle and has to
    // delete it.
    HMETAFILE Record()
    {
        // A null file name keeps the recording in memory.
        HDC mdc = CreateMetaFile(nullptr);
        EXPECT_NE(mdc, nullptr);
        DrawScene(mdc, mem);
        HMETAFILE hmf = CloseMetaFile(mdc);
        EXPECT_NE(hmf, nullptr);
        return hmf;
    }
    std::vector<BYTE> Bits(HMETAFILE hmf)
    {
        // The first call has no buffer and returns the size in bytes; the second fills a vector of
        // that size. The handle stays valid and still belongs to the caller.
        std::vector<BYTE> b(GetMetaFileBits(hmf, nullptr, 0));
        GetMetaFileBits(hmf, b.data(), DWORD(b.size()));
        return b;
    }
};

TEST_F(GdiMetafile, RecordThenPlayEqualsDirectDrawing)
{
    DrawScene(hdc, mem);
    // copy() takes the pixels themselves; plain assignment of a QImage would share them with the
    // image that is drawn on next.
    QImage direct = image.copy();
    image.fill(0xFFFFFFFFu);
    // A new DC starts with default state. The old one still has the scene's clip, which would cut
    // the playback to the rows from 40 down.
    DeleteDC(hdc);
    hdc = GdiCreateImageDC(&image);
    HMETAFILE hmf = Record();
    EXPECT_TRUE(PlayMetaFile(hdc, hmf));
    EXPECT_EQ(image, direct);
    // The DC has its own objects back, and the copy plays the same.
    EXPECT_EQ(SelectObject(hdc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
    HMETAFILE copy = CopyMetaFile(hmf, nullptr);
    image.fill(0xFFFFFFFFu);
    DeleteDC(hdc);
    hdc = GdiCreateImageDC(&image);
    PlayMetaFile(hdc, copy);
    EXPECT_EQ(image, direct);
    DeleteMetaFile(copy);
    DeleteMetaFile(hmf);
}

// The two vectors run in parallel: params[i] holds the words behind the header of the record whose
// function is functions[i].
struct TSeen {
    std::vector<WORD> functions;
    std::vector<std::vector<WORD>> params;
};

int Collect(HDC, HANDLETABLE*, METARECORD* rec, int, LPARAM data)
{
    TSeen* seen = reinterpret_cast<TSeen*>(data);
    seen->functions.push_back(rec->rdFunction);
    // A record starts with a two-word size and a one-word function, so its parameters begin at
    // word 3. rdSize counts words with the header included: a rectangle of size 7 has 4
    // parameters. A size below 3 would make the range negative, so the caller must not pass one.
    const WORD* p = reinterpret_cast<const WORD*>(rec) + 3;
    seen->params.emplace_back(p, p + (rec->rdSize - 3));
    // A result other than 0 lets the enumeration go on.
    return 1;
}

TEST_F(GdiMetafile, HeaderAndObjectSlotsAsWindowsAssignsThem)
{
    HDC mdc = CreateMetaFile(nullptr);
    // These two pens and the brush are followed through the object table: a record names an object
    // by its slot, and a freed slot is used again before a new one is added.
    HPEN a = CreatePen(PS_SOLID, 1, 0), b = CreatePen(PS_DOT, 0, 0);
    HBRUSH c = CreateSolidBrush(RGB(1, 2, 3));
    SelectObject(mdc, a);   // slot 0
    SelectObject(mdc, b);   // slot 1
    DeleteObject(a);        // frees slot 0
    SelectObject(mdc, c);   // slot 0 again
    SelectObject(mdc, a);   // refused: deleted
    const POINT pts[] = { { 1, 2 }, { 3, 4 }, { 5, 6 }, { 7, 8 }, { 9, 10 } };
    Polyline(mdc, pts, 5);
    SelectObject(mdc, GetStockObject(BLACK_PEN));
    DeleteObject(b);
    HMETAFILE hmf = CloseMetaFile(mdc);
    // The recording is closed by now, so this delete leaves no record.
    DeleteObject(c);
    std::vector<BYTE> bits = Bits(hmf);
    // Values are stored low byte first, and reading them byte by byte avoids any alignment or
    // padding of a header struct. The version 0x0300 is the bytes 00 03 at offset 4.
    auto w16 = [&](size_t at) { return WORD(bits[at] | (bits[at + 1] << 8)); };
    auto w32 = [&](size_t at) { return DWORD(w16(at)) | (DWORD(w16(at + 2)) << 16); };
    EXPECT_EQ(w16(0), 1);
    EXPECT_EQ(w16(2), 9);
    EXPECT_EQ(w16(4), 0x0300);
    // The header gives the total size in 16-bit words, so it is half the byte count.
    EXPECT_EQ(w32(6), bits.size() / 2);
    EXPECT_EQ(w16(10), 3);            // pens a, b and the black pen; brush c reused slot 0
    EXPECT_EQ(w32(12), 3u + 1 + 10);  // the polyline is the largest record
    EXPECT_EQ(w16(16), 0);
    TSeen seen;
    EXPECT_TRUE(EnumMetaFile(hdc, hmf, Collect, LPARAM(&seen)));
    // Both the refused select and the end record are absent. The stock pen is written like any
    // other object, as a create and a select, and takes slot 2.
    std::vector<WORD> want { META_CREATEPENINDIRECT, META_SELECTOBJECT, META_CREATEPENINDIRECT, META_SELECTOBJECT,
                             META_DELETEOBJECT, META_CREATEBRUSHINDIRECT, META_SELECTOBJECT, META_POLYLINE,
                             META_CREATEPENINDIRECT, META_SELECTOBJECT, META_DELETEOBJECT };
    EXPECT_EQ(seen.functions, want);
    // Stops here on a mismatch, since the checks below index into params without testing its
    // length.
    ASSERT_EQ(seen.params.size(), want.size());
    EXPECT_EQ(seen.params[1], std::vector<WORD> { 0 });
    EXPECT_EQ(seen.params[3], std::vector<WORD> { 1 });
    EXPECT_EQ(seen.params[4], std::vector<WORD> { 0 });
    EXPECT_EQ(seen.params[6], std::vector<WORD> { 0 });
    EXPECT_EQ(seen.params[9], std::vector<WORD> { 2 });
    EXPECT_EQ(seen.params[10], std::vector<WORD> { 1 });
    EXPECT_EQ(seen.params[7][0], 5);
    EXPECT_EQ(seen.params[7][1], 1);   // points x then y
    EXPECT_EQ(seen.params[7][2], 2);
    DeleteMetaFile(hmf);
}

TEST_F(GdiMetafile, RecordsKeepTheParameterOrderOfTheFormat)
{
    HDC mdc = CreateMetaFile(nullptr);
    SetWindowOrg(mdc, 1000, 2000);
    SetWindowExt(mdc, 906, 606);
    Rectangle(mdc, 1, 2, 3, 4);
    SetBkMode(mdc, TRANSPARENT);
    SetTextAlign(mdc, TA_BASELINE);
    SetTextColor(mdc, RGB(0x11, 0x22, 0x33));
    PatBlt(mdc, 5, 6, 7, 8, PATCOPY);
    // A recording DC answers queries from its own state and writes nothing for them, so the seven
    // setting and drawing calls give seven records.
    EXPECT_EQ(GetDeviceCaps(mdc, TECHNOLOGY), DT_METAFILE);
    EXPECT_EQ(GetWindowExt(mdc), MAKELONG(906, 606));
    HMETAFILE hmf = CloseMetaFile(mdc);
    TSeen seen;
    EnumMetaFile(hdc, hmf, Collect, LPARAM(&seen));
    ASSERT_EQ(seen.functions.size(), 7u);
    // Parameters are stored last to first, so y comes before x and height before width.
    EXPECT_EQ(seen.params[0], (std::vector<WORD> { 2000, 1000 }));
    EXPECT_EQ(seen.params[1], (std::vector<WORD> { 606, 906 }));
    EXPECT_EQ(seen.params[2], (std::vector<WORD> { 4, 3, 2, 1 }));
    EXPECT_EQ(seen.params[3], (std::vector<WORD> { TRANSPARENT }));
    EXPECT_EQ(seen.params[4], (std::vector<WORD> { TA_BASELINE }));
    // A 32-bit value goes low word first: RGB(0x11, 0x22, 0x33) is 0x00332211, hence 0x2211 and
    // then 0x0033.
    EXPECT_EQ(seen.params[5], (std::vector<WORD> { 0x2211, 0x0033 }));
    // PATCOPY is 0x00F00021, split into 0x0021 and 0x00F0; height 8, width 7, y 6 and x 5 follow
    // in reverse order of the call.
    EXPECT_EQ(seen.params[6], (std::vector<WORD> { 0x0021, 0x00F0, 8, 7, 6, 5 }));
    DeleteMetaFile(hmf);
}

// The enumeration callback may rewrite a record and play it; a size grown by the callback
// stays inside the record.
int Rewrite(HDC hdc, HANDLETABLE* table, METARECORD* rec, int n, LPARAM data)
{
    if (rec->rdFunction == META_RECTANGLE) {
        // Rectangle parameters are stored as bottom, right, top, left, so word 0 behind the header
        // is the bottom.
        WORD* p = reinterpret_cast<WORD*>(rec) + 3;
        p[0] = WORD(p[0] + 10);   // bottom
        rec->rdSize = 5000;
    }
    // data points to the caller's counter. The returned comparison ends the enumeration at 100
    // calls.
    ++*reinterpret_cast<int*>(data);
    PlayMetaFileRecord(hdc, table, rec, UINT(n));
    return *reinterpret_cast<int*>(data) < 100;
}

TEST_F(GdiMetafile, EnumerationRewritesAndPlaysRecords)
{
    HDC mdc = CreateMetaFile(nullptr);
    SelectObject(mdc, GetStockObject(BLACK_BRUSH));
    Rectangle(mdc, 0, 0, 10, 10);
    HMETAFILE hmf = CloseMetaFile(mdc);
    int count = 0;
    EXPECT_TRUE(EnumMetaFile(hdc, hmf, Rewrite, LPARAM(&count)));
    // The stock brush gives a create and a select, and the rectangle is the third; the end record
    // does not reach the callback.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(At(5, 15), 0u);   // drawn 10 pixels taller
    // The metafile itself is unchanged.
    image.fill(0xFFFFFFFFu);
    // Drawn again from the stored record, the rectangle ends at row 9, so row 15 stays white: the
    // callback changed a copy.
    PlayMetaFile(hdc, hmf);
    EXPECT_EQ(At(5, 15), 0xFFFFFFu);
    EXPECT_EQ(At(5, 5), 0u);
    DeleteMetaFile(hmf);
}

// Raw metafiles: a header, then records given as words.
std::vector<BYTE> Raw(const std::vector<std::vector<WORD>>& records, WORD objects)
{
    // Type 1, a header of 9 words and version 0x0300. The total size and the largest record stay
    // 0, which SetMetaFileBits accepts; a check that needs the total has to fill it in first.
    std::vector<WORD> w { 1, 9, 0x0300, 0, 0, objects, 0, 0, 0 };
    for (const auto& r : records)
        w.insert(w.end(), r.begin(), r.end());
    std::vector<BYTE> b;
    for (WORD v : w) {
        b.push_back(BYTE(v));
        b.push_back(BYTE(v >> 8));
    }
    return b;
}

TEST_F(GdiMetafile, MalformedRecordsAreSkippedAndTheRestDraws)
{
    // Bottom 20, right 20, top 10, left 10: the box around (15, 15), the pixel looked at below.
    std::vector<WORD> rect { 7, 0, META_RECTANGLE, 20, 20, 10, 10 };
    std::vector<WORD> black { 7, 0, META_CREATEBRUSHINDIRECT, BS_SOLID, 0, 0, 0 };
    std::vector<WORD> eof { 3, 0, 0 };
    // The header used with these declares three slots and one brush fills slot 0, so slot 7 is
    // outside the table and slot 1 is empty. The polygon claims 500 points, which would take 1004
    // words where the record has 6.
    struct { const char* what; std::vector<WORD> bad; } cases[] = {
        { "polygon count beyond the record", { 6, 0, META_POLYGON, 500, 1, 2 } },
        { "polypolygon counts beyond the record", { 8, 0, META_POLYPOLYGON, 2, 3, 60000, 1, 2 } },
        { "polypolygon with no counts", { 4, 0, META_POLYPOLYGON, 0x7FFF } },
        { "select outside the table", { 4, 0, META_SELECTOBJECT, 7 } },
        { "delete outside the table", { 4, 0, META_DELETEOBJECT, 0xFFFF } },
        { "select an empty slot", { 4, 0, META_SELECTOBJECT, 1 } },
        { "pen without its fields", { 4, 0, META_CREATEPENINDIRECT, 0 } },
        { "font without its fields", { 5, 0, META_CREATEFONTINDIRECT, 1, 2 } },
        { "region with too many scans", { 15, 0, META_CREATEREGION, 0, 6, 0, 0, 40, 500, 2, 0, 0, 5, 5, 2, 0 } },
        { "blit with a short bitmap", { 16, 0, META_DIBSTRETCHBLT, 0x20, 0xCC, 1, 1, 0, 0, 1, 1, 0, 0, 40, 0, 100, 0 } },
        { "stretched dib with a huge header size", { 20, 0, META_STRETCHDIB, 0x20, 0xCC, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0xFFFF, 0x7FFF, 1, 0, 1, 0 } },
        { "rectangle without its fields", { 5, 0, META_RECTANGLE, 1, 2 } },
        { "unknown function", { 5, 0, 0x0777, 1, 2 } },
        { "restore to nowhere", { 4, 0, META_RESTOREDC, WORD(-5) } },
    };
    for (const auto& c : cases) {
        image.fill(0xFFFFFFFFu);
        std::vector<WORD> select { 4, 0, META_SELECTOBJECT, 0 };
        std::vector<WORD> bad = c.bad;
        bad[0] = WORD(bad.size());   // the record itself fits; its contents do not
        // The bad record sits between the select and the rectangle. A black pixel therefore needs
        // the brush to stay selected and the reader to go on at the right word.
        std::vector<BYTE> bits = Raw({ black, select, bad, rect, eof }, 3);
        HMETAFILE hmf = SetMetaFileBits(bits.data(), DWORD(bits.size()));
        ASSERT_NE(hmf, nullptr) << c.what;
        EXPECT_TRUE(PlayMetaFile(hdc, hmf));
        EXPECT_EQ(At(15, 15), 0u) << c.what;   // the rectangle after the bad record still draws
        DeleteMetaFile(hmf);
    }
    // A record whose size runs past the data, or is below 3 words, ends the records there.
    for (std::vector<WORD> stop : { std::vector<WORD> { 0xFFFF, 0x7FFF, META_RECTANGLE }, std::vector<WORD> { 2, 0, META_SAVEDC },
                                    std::vector<WORD> { 0, 0, META_SAVEDC } }) {
        image.fill(0xFFFFFFFFu);
        // A size of 0 would never move the reader on, one of 2 would end inside the record's own
        // header, and 0xFFFF, 0x7FFF reads as 0x7FFFFFFF words.
        std::vector<BYTE> bits = Raw({ black, { 4, 0, META_SELECTOBJECT, 0 }, stop, rect, eof }, 1);
        HMETAFILE hmf = SetMetaFileBits(bits.data(), DWORD(bits.size()));
        ASSERT_NE(hmf, nullptr);
        PlayMetaFile(hdc, hmf);
        EXPECT_EQ(At(15, 15), 0xFFFFFFu);
        DeleteMetaFile(hmf);
    }
    // Headers that are not metafile headers are refused.
    std::vector<BYTE> bits = Raw({ eof }, 0);
    // Offsets of the type, the header length and the low byte of the version.
    for (size_t at : { size_t(0), size_t(2), size_t(4) }) {
        std::vector<BYTE> bad = bits;
        bad[at] = 0x55;
        EXPECT_EQ(SetMetaFileBits(bad.data(), DWORD(bad.size())), nullptr) << at;
    }
    // One byte short of the 18-byte header, although the buffer holds more.
    EXPECT_EQ(SetMetaFileBits(bits.data(), 17), nullptr);
    EXPECT_EQ(SetMetaFileBits(nullptr, 100), nullptr);
    // More objects than the header declares: the extra ones are not made.
    std::vector<BYTE> many = Raw({ black, black, { 4, 0, META_SELECTOBJECT, 1 }, rect, eof }, 1);
    // With one slot declared the second brush gets none, so the select of slot 1 has no effect and
    // no black brush is in use.
    HMETAFILE hmf = SetMetaFileBits(many.data(), DWORD(many.size()));
    image.fill(0xFFFFFFFFu);
    PlayMetaFile(hdc, hmf);
    EXPECT_EQ(At(15, 15), 0xFFFFFFu);   // drawn with the DC's white brush
    DeleteMetaFile(hmf);
}

TEST_F(GdiMetafile, TruncatedAtEveryOffsetNeverReadsOutside)
{
    HMETAFILE hmf = Record();
    std::vector<BYTE> bits = Bits(hmf);
    DeleteMetaFile(hmf);
    int accepted = 0;
    for (size_t n = 0; n <= bits.size(); n++) {
        // A heap block of exactly n bytes, so that a read past it is caught.
        BYTE* cut = static_cast<BYTE*>(std::malloc(n ? n : 1));
        std::memcpy(cut, bits.data(), n);
        HMETAFILE h = SetMetaFileBits(cut, DWORD(n));
        // Freed before the metafile is used, so h must hold its own copy of the bytes.
        std::free(cut);
        if (!h)
            continue;
        accepted++;
        image.fill(0xFFFFFFFFu);
        EXPECT_TRUE(PlayMetaFile(hdc, h));
        TSeen seen;
        // Collect copies all words of each record it is given, so a record said to be longer than
        // the data would be caught reading past it.
        EnumMetaFile(hdc, h, Collect, LPARAM(&seen));
        HDC mdc = CreateMetaFile(nullptr);
        PlayMetaFile(mdc, h);   // played into another recording
        DeleteMetaFile(CloseMetaFile(mdc));
        DeleteMetaFile(h);
    }
    // Each length from the 18-byte header up to the full size is accepted, odd ones included: 100
    // bytes would give 83 accepted lengths.
    EXPECT_EQ(accepted, int(bits.size()) - 18 + 1);
}

// A stored picture must be one whole metafile: the check refuses every cut, a record of no
// words, a missing or early end record and a size the data does not hold.
TEST_F(GdiMetafile, WholeMetafileCheck)
{
    HMETAFILE hmf = Record();
    std::vector<BYTE> bits = Bits(hmf);
    DeleteMetaFile(hmf);
    ASSERT_TRUE(IsWholeMetaFile(bits.data(), DWORD(bits.size())));
    // Lengths from 18 up are refused here too, though SetMetaFileBits takes them and plays what is
    // there.
    for (size_t n = 0; n < bits.size(); n++)
        EXPECT_FALSE(IsWholeMetaFile(bits.data(), DWORD(n))) << n;
    std::vector<BYTE> longer = bits;
    longer.resize(bits.size() + 6, 0xEE);   // bytes behind the metafile's own size are no harm
    EXPECT_TRUE(IsWholeMetaFile(longer.data(), DWORD(longer.size())));

    // Header, records and the size in the header computed from them.
    auto whole = [](std::vector<std::vector<WORD>> records) {
        // Raw leaves the total at 0, so it is written into bytes 6 to 9, low byte first. A
        // rectangle and an end record give 9 + 7 + 3 = 19 words.
        std::vector<BYTE> b = Raw(records, 1);
        DWORD words = DWORD(b.size() / 2);
        b[6] = BYTE(words);
        b[7] = BYTE(words >> 8);
        b[8] = BYTE(words >> 16);
        b[9] = BYTE(words >> 24);
        return b;
    };
    std::vector<WORD> rect { 7, 0, META_RECTANGLE, 20, 20, 10, 10 };
    std::vector<WORD> eof { 3, 0, 0 };
    EXPECT_TRUE(IsWholeMetaFile(whole({ rect, eof }).data(), DWORD(whole({ rect, eof }).size())));
    // The header total is right in each of these, so the refusal must come from walking the
    // records. In the fourth, a record of 9 words starts at word 9 of a metafile that has 15.
    struct { const char* what; std::vector<std::vector<WORD>> records; } bad[] = {
        { "no end record", { rect } },
        { "a record of 0 words", { { 0, 0, META_SAVEDC }, eof } },
        { "a record of 2 words", { { 2, 0, META_SAVEDC }, eof } },
        { "a record beyond the size", { { 9, 0, META_SAVEDC }, eof } },
        { "records behind the end record", { eof, rect } },
        { "a tail too short for a record", { rect, eof, { 0 } } },
    };
    for (const auto& c : bad) {
        std::vector<BYTE> b = whole(c.records);
        EXPECT_FALSE(IsWholeMetaFile(b.data(), DWORD(b.size()))) << c.what;
    }
    std::vector<BYTE> b = whole({ rect, eof });
    // The header now says 20 words while the data holds 19.
    b[6]++;   // one word more than there is
    EXPECT_FALSE(IsWholeMetaFile(b.data(), DWORD(b.size())));
    b = whole({ rect, eof });
    b[0] = 3;   // neither a memory nor a disk metafile
    EXPECT_FALSE(IsWholeMetaFile(b.data(), DWORD(b.size())));
    b = whole({ rect, eof });
    b[2] = 8;   // a header of another length
    EXPECT_FALSE(IsWholeMetaFile(b.data(), DWORD(b.size())));
    EXPECT_FALSE(IsWholeMetaFile(nullptr, 100));
}

TEST_F(GdiMetafile, PlayingIntoARecordingNestsThePicture)
{
    HMETAFILE inner = Record();
    HDC mdc = CreateMetaFile(nullptr);
    // The target is itself a recording, so the records of inner are written into it instead of
    // being drawn.
    PlayMetaFile(mdc, inner);
    HMETAFILE outer = CloseMetaFile(mdc);
    DrawScene(hdc, mem);
    QImage direct = image.copy();
    image.fill(0xFFFFFFFFu);
    // The direct drawing left its clip in this DC, and outer has to start from the same default
    // state.
    DeleteDC(hdc);
    hdc = GdiCreateImageDC(&image);
    PlayMetaFile(hdc, outer);
    EXPECT_EQ(image, direct);
    DeleteMetaFile(inner);
    DeleteMetaFile(outer);
}

TEST_F(GdiMetafile, ReadableByLibwmf)
{
    HDC mdc = CreateMetaFile(nullptr);
    SetWindowOrg(mdc, 0, 0);
    SetWindowExt(mdc, 400, 300);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0xFF, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0xFF));
    SelectObject(mdc, pen);
    SelectObject(mdc, brush);
    Rectangle(mdc, 10, 10, 200, 100);
    Ellipse(mdc, 220, 20, 380, 280);
    const POINT tri[] = { { 20, 280 }, { 100, 150 }, { 180, 280 } };
    Polygon(mdc, tri, 3);
    MoveTo(mdc, 0, 0);
    LineTo(mdc, 400, 300);
    BitBlt(mdc, 300, 10, 4, 3, mem, 0, 0, SRCCOPY);
    // Stock objects take the place of the pen and brush, so that neither is still selected when it
    // is deleted.
    SelectObject(mdc, GetStockObject(BLACK_PEN));
    SelectObject(mdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
    HMETAFILE hmf = CloseMetaFile(mdc);
    std::vector<BYTE> bits = Bits(hmf);
    DeleteMetaFile(hmf);
    CTmpFolder folder;
    ASSERT_TRUE(folder.MakeTmpFolder("gdi_wmf"));
    std::string wmf = folder.Path("t.wmf"), svg = folder.Path("t.svg");
    {
        // The braces close the stream, which writes out its buffer before the converter opens the
        // file.
        std::ofstream out(wmf, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bits.data()), std::streamsize(bits.size()));
    }
    // The quotes keep a path with blanks in one argument. Messages go to a file, so that they can
    // be shown when a check fails.
    std::string cmd = "/usr/bin/wmf2svg -o '" + svg + "' '" + wmf + "' 2>'" + folder.Path("err") + "'";
    int rc = std::system(cmd.c_str());
    std::string s = CTmpFolder::ReadAll(svg);
    std::string err = CTmpFolder::ReadAll(folder.Path("err"));
    // Both results are in strings by now, so the folder can go before the checks run.
    folder.RemoveTmpFolder();
    EXPECT_EQ(rc, 0) << err;
    EXPECT_NE(s.find("<svg"), std::string::npos);
    EXPECT_NE(s.find("rect"), std::string::npos);
    EXPECT_NE(s.find("ellipse"), std::string::npos);
    EXPECT_NE(s.find("polygon"), std::string::npos);
    EXPECT_NE(s.find("line"), std::string::npos);
    EXPECT_NE(s.find("image"), std::string::npos);
    EXPECT_NE(s.find("stroke:red"), std::string::npos) << s;
    EXPECT_NE(s.find("fill:blue"), std::string::npos);
    // The rectangle from 10, 10 to 200, 100 comes out as 190 by 90, which shows that the reversed
    // parameters were read in the right order.
    EXPECT_NE(s.find("width=\"190.000000\" height=\"90.000000\""), std::string::npos);
    // Looked for separately, so an error message counts even when the exit status is 0.
    EXPECT_EQ(err.find("ERROR"), std::string::npos) << err;
}
}
