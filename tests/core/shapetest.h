// What the tests of text blocks, shapes and free texts share: a world with the fixed-width text
// port, an OSTREL.INI of its own, record files and a file font table, and a drawing port that
// records.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/binfile.h"
#include "core/drawport.h"
#include "core/fonttable.h"
#include "core/message.h"
#include "core/shapeobj.h"
#include "core/symbol.h"
#include "core/symdict.h"
#include "core/textobj.h"
#include "core/textstream.h"
#include "tests/core/fontfile.h"
#include "tests/core/symbolbytes.h"
#include "tests/core/textfake.h"
#include "tests/core/typetext.h"

// Records what is drawn on it: every closed figure filled and every open one stroked, with the
// attribute it was drawn in.
class CRecordPort : public CDrawPort {
public:
    struct CFigure {
        std::vector<CPoint16> points;
        CPenAttr attr;
        bool filled;
    };
    std::vector<CFigure> figures;
    std::vector<CRect16> dotted;   // placed at their origin
    CPenAttr attr;
    BOOL16 fOutline = 0;

    BOOL IsOutline() override { return fOutline; }
    BOOL UseAdaptiveCurves() override { return 0; }
    void SetAttr(const CPenAttr& a) override { attr = a; }
    const CPenAttr& GetAttr() const override { return attr; }
    void SetLineStyle(int style) override { attr.lineStyle = BYTE(style & 7); }
    void SetFillColor(BYTE color) override { attr.fillColor = color; }
    void PolyPolygon(const CPolygonSet& set) override { Add(set, true); }
    void DrawPointList(const CPolygonSet& list) override { Add(list, false); }
    void Polyline(const CPoint16* points, int count) override
    {
        CPolygonSet list{SHORT(count), const_cast<CPoint16*>(points), 0, nullptr};
        Add(list, false);
    }
    void InvertRegion(const CTextRegion&) override {}
    void FillWrapArea(const CRect16&) override {}
    void DrawDottedRect(const CVirtPoint& origin, const CRect16& r) override
    {
        dotted.push_back(r + CPoint16(origin));
    }
    void DrawBitmapPicture(const CVirtPoint&, const CRect16&, HBITMAP) override {}
    void DrawMetafilePicture(const CVirtPoint&, const CRect16&, const CRect16&, const METAFILEPICT&, float) override {}
    sfixed GetZoom() override { return sfixed(1); }
    // At the 300 dpi of chart units.
    CVirtPoint DeviceToWorldSize(int32_t dx, int32_t dy) const override { return CVirtPoint(dx, dy); }
    // The box around everything drawn, or all zero when nothing was.
    CRect16 Bounds() const
    {
        bool any = false;
        CRect16 b(0, 0, 0, 0);
        for (const CFigure& f : figures)
            for (CPoint16 p : f.points) {
                if (!any) b = CRect16(p.x, p.y, p.x, p.y);
                any = true;
                b.Union(CRect16(p.x, p.y, p.x, p.y));
            }
        return b;
    }

private:
    // One figure for each closed sub-polygon of a set, or one for a point list.
    void Add(const CPolygonSet& set, bool filled)
    {
        int at = 0;
        for (int i = 0; i < (filled ? set.stringQty : 1); ++i) {
            int n = filled ? set.stringCounts[i] : set.pointQty;
            figures.push_back(CFigure{std::vector<CPoint16>(set.points + at, set.points + at + n), attr, filled});
            at += n;
        }
    }
};

// Installs a recording port as gpDevice for its life.
class CRecordScope {
public:
    CRecordPort port;
    CRecordScope() { gpDevice = &port; }
    ~CRecordScope() { gpDevice = nullptr; }
};

// Record files, the fixed-width text port, a file font table and an OSTREL.INI of the test's own.
class CShapeWorld : public CFontFileTest {
protected:
    CFakePortScope fonts;
    CFontTable fileTable;
    CLogTrayPort trays;

    void SetUp() override
    {
        CFontFileTest::SetUp();
        setenv("TANDRIL_CONFIG_DIR", dir.c_str(), 1);
        SetTrayPort(&trays);
        ClearShownMessages();
        CStoredFont plain(*fonts.port.table[0]);
        fileTable.AddUnique(plain);
    }
    void TearDown() override
    {
        gpFileFontTable = nullptr;
        unsetenv("TANDRIL_CONFIG_DIR");
        EXPECT_EQ(gSymbolDict.Count(), 0) << "every dictionary use given back";
        CFontFileTest::TearDown();
    }

    // A text attribute of the port's plain font (height -100) in black on white.
    CTextAttr PlainAttr(WORD justify = jfCENTER | jfMIDDLE, SHORT height = -100)
    {
        CStoredFont f(*fonts.port.table[0]);
        f.height = height;
        CTextAttr a(f, WORD(0 | 253 << 8));
        a.justification = justify;
        return a;
    }

    static void Type(CTextBlock& obj, const char* text) { TypeText(obj, text); }

    // What obj writes, with the file's font table set as the object list sets it; the save
    // indexes the shapes took are forgotten again, as the dictionary's write does.
    TBytes Written(CObject& obj, bool* pOk = nullptr)
    {
        CFontTable table;
        gpFileFontTable = &table;
        TBytes b = Saved([&](CBinaryFile& f) { return obj.Write(f) != 0; }, pOk);
        std::string scratch = Path("block.bin");
        CBinaryFile other;
        other.OpenShared(scratch.c_str(), DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_TRUNC, DOS_SH_DENYRW,
                         DOS_S_IREAD | DOS_S_IWRITE);
        gSymbolDict.Write(other);
        gpFileFontTable = nullptr;
        return b;
    }
    // Reads bytes into obj with the file's font table set.
    bool ReadInto(CObject& obj, const TBytes& bytes)
    {
        gpFileFontTable = &fileTable;
        bool ok = Loaded(bytes, [&](CBinaryFile& f) { return obj.Read(f) != 0; });
        gpFileFontTable = nullptr;
        return ok;
    }
};
