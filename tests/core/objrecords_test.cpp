// The records of shapes and free texts with the text block inside them, byte by byte: each reads,
// writes back as the current version, and fails cleanly when cut short anywhere.
#include <gtest/gtest.h>

#include <memory>

#include "core/ctext.h"
#include "core/objkinds.h"
#include "core/physcont.h"
#include "core/shapeobj.h"
#include "core/symdict.h"
#include "core/textobj.h"
#include "resources/strids.h"
#include "tests/core/shapetest.h"

namespace {

// The object base record: no link, origin (200, 125), bounds {-100, -25, 100, 25}.
TBytes BaseRecord()
{
    TBytes b{5, 0, 0};
    Put16(b, 200), Put16(b, 125);
    Put16(b, -100), Put16(b, -25), Put16(b, 100), Put16(b, 25);
    return b;
}

// A text record of version 3 holding "Ab" in font 0 on one line.
TBytes TextRecord()
{
    TBytes buf;
    Put16(buf, tt_POS), Put16(buf, -10), Put16(buf, 5);
    Put16(buf, tt_FONT), Put16(buf, 0);
    Put16(buf, tt_COLOR), Put16(buf, 0xFD00);
    buf.push_back('A'), buf.push_back('b'), buf.push_back(chEOT);
    Put16(buf, tt_EOS);
    TBytes b{3, 0, 254, 0, 1, 0};   // version, spare, back attribute
    Put16(b, -12), Put16(b, -6), Put16(b, 12), Put16(b, 8);
    Put16(b, int(buf.size())), Put16(b, int(buf.size()));
    Put16(b, 3), Put16(b, 0), Put16(b, 0);
    Put16(b, -11), Put16(b, -2);
    Put16(b, 18);
    Put16(b, -40), Put16(b, -15), Put16(b, 40), Put16(b, 15);
    b.insert(b.end(), buf.begin(), buf.end());
    return b;
}

const CRect16 kFrame(-100, -25, 100, 25);
const CRect16 kFormat(-80, -15, 80, 15);

// The text-block record of a version, with `texts` texts (the count as stored).
TBytes BlockRecord(BYTE version, int texts)
{
    TBytes b{version};
    TBytes base = BaseRecord();
    b.insert(b.end(), base.begin(), base.end());
    Put16(b, kFrame.left), Put16(b, kFrame.top), Put16(b, kFrame.right), Put16(b, kFrame.bottom);
    if (version == 3) Put16(b, kFormat.left), Put16(b, kFormat.top), Put16(b, kFormat.right), Put16(b, kFormat.bottom);
    Put16(b, texts);
    for (int i = 0; i < texts; ++i) {
        TBytes t = TextRecord();
        b.insert(b.end(), t.begin(), t.end());
    }
    return b;
}

TBytes ShapeRecord(BYTE version, const TBytes& block, BYTE thickness, int saveIndex = 0)
{
    TBytes b{version};
    b.insert(b.end(), block.begin(), block.end());
    Put16(b, 0), Put16(b, 2);         // xScale 2.0
    Put16(b, 0x8000), Put16(b, 0);    // yScale 0.5
    b.insert(b.end(), {7, 9, thickness, BYTE(2 | 3 << 3)});   // fill 7, pen 9, dotted, hatch 2
    Put16(b, saveIndex);
    return b;
}

TBytes FreeTextRecord(BYTE version, const TBytes& block)
{
    TBytes b{version};
    b.insert(b.end(), block.begin(), block.end());
    if (version == 2) Put16(b, kFormat.left), Put16(b, kFormat.top), Put16(b, kFormat.right), Put16(b, kFormat.bottom);
    return b;
}

class ObjectRecords : public CShapeWorld {
protected:
    CSymbolEntry* entry = nullptr;
    TBytes symbolBlock;

    void SetUp() override
    {
        CShapeWorld::SetUp();
        std::unique_ptr<CSymbol> box(BoxSymbol());
        entry = gSymbolDict.Add(box.get());
        gSymbolDict.GetSaveIndex(entry);
        symbolBlock = Saved([&](CBinaryFile& f) { return gSymbolDict.Write(f) != 0; });
    }
    void TearDown() override
    {
        gSymbolDict.Release(entry);
        CShapeWorld::TearDown();
    }
    // Reads a record of the kind with the chart's symbol block listed, as the object list does.
    bool Read(CObject& obj, const TBytes& bytes)
    {
        EXPECT_TRUE(Loaded(symbolBlock, [&](CBinaryFile& f) { return gSymbolDict.Read(f) != 0; }));
        bool ok = ReadInto(obj, bytes);
        gSymbolDict.EndRead();
        return ok;
    }
};

std::unique_ptr<CObject> NewObject(WORD kind)
{
    if (kind == otSHAPE) return std::make_unique<CShapeObj>();
    return std::make_unique<CTextObj>();
}

}  // namespace

TEST_F(ObjectRecords, ReadWriteBackAndCutShort)
{
    struct Case {
        const char* what;
        WORD kind;
        TBytes in;
        TBytes out;          // empty: written back as read
        bool laidOut = false;  // the text is laid out anew: what is written reads back the same
    };
    TBytes v1Empty = FreeTextRecord(3, BlockRecord(3, 0));
    for (int i = 0; i < 4; ++i) v1Empty[1 + 1 + 15 + 8 + 2 * i] = v1Empty[1 + 1 + 15 + 2 * i];   // format = frame
    const Case cases[] = {
        {"free text 3, no text", otTEXT, FreeTextRecord(3, BlockRecord(3, 0)), {}},
        {"free text 3, one text", otTEXT, FreeTextRecord(3, BlockRecord(3, 1)), {}},
        {"free text 2: the format rectangle behind the block", otTEXT, FreeTextRecord(2, BlockRecord(2, 1)),
         FreeTextRecord(3, BlockRecord(3, 1))},
        {"free text 2, no text", otTEXT, FreeTextRecord(2, BlockRecord(2, 0)), FreeTextRecord(3, BlockRecord(3, 0))},
        {"free text 1, no text", otTEXT, FreeTextRecord(1, BlockRecord(1, 0)), v1Empty},
        {"free text 1, one text", otTEXT, FreeTextRecord(1, BlockRecord(1, 1)), {}, true},
        {"shape 2", otSHAPE, ShapeRecord(2, BlockRecord(3, 1), 4), {}},
        {"shape 2, no text", otSHAPE, ShapeRecord(2, BlockRecord(3, 0), 2), {}},
        {"shape 2, old text block", otSHAPE, ShapeRecord(2, BlockRecord(1, 1), 4), {}, true},
        {"shape 1, thin", otSHAPE, ShapeRecord(1, BlockRecord(3, 1), 2), ShapeRecord(2, BlockRecord(3, 1), 1)},
        {"shape 1, medium", otSHAPE, ShapeRecord(1, BlockRecord(3, 1), 3), ShapeRecord(2, BlockRecord(3, 1), 2)},
        {"shape 1, thick", otSHAPE, ShapeRecord(1, BlockRecord(3, 1), 7), ShapeRecord(2, BlockRecord(3, 1), 4)},
    };
    for (const Case& c : cases) {
        long live = BCLiveBlocks();
        {
            std::unique_ptr<CObject> obj = NewObject(c.kind);
            ASSERT_TRUE(Read(*obj, c.in)) << c.what;
            EXPECT_EQ(obj->GetState(), stsNORMAL) << c.what;
            TBytes written = Written(*obj);
            if (c.laidOut) {
                std::unique_ptr<CObject> back = NewObject(c.kind);
                ASSERT_TRUE(Read(*back, written)) << c.what;
                EXPECT_EQ(Written(*back), written) << c.what;
            } else {
                EXPECT_EQ(written, c.out.empty() ? c.in : c.out) << c.what;
            }
        }
        EXPECT_EQ(entry->usage, 1) << c.what;
        EXPECT_EQ(BCLiveBlocks(), live) << c.what;
        for (size_t n = 0; n < c.in.size(); ++n) {
            TBytes cut(c.in.begin(), c.in.begin() + long(n));
            std::unique_ptr<CObject> obj = NewObject(c.kind);
            EXPECT_FALSE(Read(*obj, cut)) << c.what << " cut at " << n;
            obj.reset();
            EXPECT_EQ(entry->usage, 1) << c.what << " cut at " << n;
            EXPECT_EQ(BCLiveBlocks(), live) << c.what << " cut at " << n;
        }
    }
}

TEST_F(ObjectRecords, WhatTheRecordsHold)
{
    CShapeObj shape;
    ASSERT_TRUE(Read(shape, ShapeRecord(2, BlockRecord(3, 1), 4)));
    EXPECT_EQ(shape.GetSymbol(), entry->pSymbol);
    EXPECT_EQ(shape.origin, CVirtPoint(200, 125));
    EXPECT_EQ(shape.frameRect, kFrame);
    EXPECT_EQ(shape.formatRect, kFormat);
    EXPECT_EQ(shape.xScale, sfixed(2));
    EXPECT_EQ(shape.yScale, sfixed(0, 0x8000));
    EXPECT_EQ(shape.shapeAttr.fillColor, 7);
    EXPECT_EQ(shape.shapeAttr.penColor, 9);
    EXPECT_EQ(shape.shapeAttr.lineStyle, 2);
    EXPECT_EQ(shape.shapeAttr.pattern, 3);
    ASSERT_NE(shape.pText, nullptr);
    EXPECT_EQ(shape.pText->justify, 18);
    EXPECT_EQ(entry->usage, 2);   // the shape's own use

    CTextObj text;
    ASSERT_TRUE(Read(text, FreeTextRecord(2, BlockRecord(2, 0))));
    EXPECT_EQ(text.formatRect, kFormat);
    EXPECT_FALSE(text.HasText());
}

TEST_F(ObjectRecords, OldTextBlocksGetTheirFormatRectangle)
{
    // Version 1 stored no format rectangle: a free text takes its frame, a shape its wrap area,
    // and the text is laid out in it.
    CTextObj text;
    ASSERT_TRUE(Read(text, FreeTextRecord(1, BlockRecord(1, 1))));
    EXPECT_EQ(text.formatRect, kFrame);
    ASSERT_NE(text.pText, nullptr);
    EXPECT_EQ(text.pText->formatRect, kFrame);
    CShapeObj shape;
    ASSERT_TRUE(Read(shape, ShapeRecord(2, BlockRecord(1, 1), 4)));
    EXPECT_EQ(shape.formatRect, CRect16(-80, -7, 80, 8));   // the wrap rectangle at (2.0, 0.5)
    ASSERT_NE(shape.pText, nullptr);
    EXPECT_EQ(shape.pText->formatRect, shape.formatRect);
    // A version 2 block keeps the stored layout of its text.
    CShapeObj kept;
    ASSERT_TRUE(Read(kept, ShapeRecord(2, BlockRecord(2, 1), 4)));
    EXPECT_EQ(kept.pText->formatRect, CRect16(-40, -15, 40, 15));
    // Both are written as version 3 and read back the same.
    TBytes again = Written(shape);
    CShapeObj back;
    ASSERT_TRUE(Read(back, again));
    EXPECT_EQ(Written(back), again);
}

TEST_F(ObjectRecords, DamagedRecordsAreInvalidFiles)
{
    struct Case {
        const char* what;
        WORD kind;
        TBytes in;
        WORD message;
    };
    TBytes newerShape = ShapeRecord(2, BlockRecord(3, 0), 4);
    newerShape[0] = 3;
    TBytes newerBlock = FreeTextRecord(3, BlockRecord(3, 0));
    newerBlock[1] = 4;
    const Case cases[] = {
        {"two texts", otTEXT, FreeTextRecord(3, BlockRecord(3, 2)), msgINVALID_FILE},
        {"a save index the block does not hold", otSHAPE, ShapeRecord(2, BlockRecord(3, 1), 4, 1), msgINVALID_FILE},
        {"a newer shape", otSHAPE, newerShape, msgUNSUPPORTED_VERSION},
        {"a newer text block", otTEXT, newerBlock, msgUNSUPPORTED_VERSION},
    };
    for (const Case& c : cases) {
        long live = BCLiveBlocks();
        ClearShownMessages();
        {
            std::unique_ptr<CObject> obj = NewObject(c.kind);
            EXPECT_FALSE(Read(*obj, c.in)) << c.what;
        }
        ASSERT_EQ(ShownMessageQty(), 1) << c.what;
        EXPECT_EQ(GetShownMessage(0)->messageId, c.message) << c.what;
        EXPECT_EQ(entry->usage, 1) << c.what;
        EXPECT_EQ(BCLiveBlocks(), live) << c.what;
    }
}

// The program's kinds through the factory: an object list of shapes and a free text written and
// read back, and twins made by kind code.
TEST_F(ObjectRecords, ListsOfTheProgramsKinds)
{
    RegisterChartObjectKinds();
    std::unique_ptr<CSymbol> diamond(DiamondSymbol());
    TBytes bytes;
    {
        CPhysContainer list;
        CShapeObj* a = new CShapeObj(entry->pSymbol);
        a->SetFrame(CVirtRect(0, 0, 200, 100));
        a->CreateText(PlainAttr());
        Type(*a, "Ab");
        CShapeObj* b = new CShapeObj(diamond.get());
        CTextObj* t = new CTextObj(CVirtPoint(500, 500), PlainAttr());
        ASSERT_TRUE(list.AddLast(a) && list.AddLast(b) && list.AddLast(t));
        // A twin is made by kind code and holds a use of its own.
        CObject* twin = a->ReplaceByTwin(list, 0);
        ASSERT_NE(twin, nullptr);
        ASSERT_NE(twin->AsShape(), nullptr);
        EXPECT_EQ(twin->AsShape()->pSym, a->pSym);
        EXPECT_EQ(entry->usage, 3);
        list.Commit();   // the replaced one goes
        EXPECT_EQ(entry->usage, 2);
        CFontTable none;
        bytes = Saved([&](CBinaryFile& f) { return list.Write(f) != 0; });
    }
    EXPECT_EQ(gSymbolDict.Count(), 1);   // the diamond went with its last shape
    CPhysContainer back;
    ASSERT_TRUE(Loaded(bytes, [&](CBinaryFile& f) { return back.Read(f) != 0; }));
    std::string kinds;
    for (CObjIter it(back); CObject* obj = it.Next();) kinds += char('0' + obj->GetClassId());
    EXPECT_EQ(kinds, "8:8");   // the free text, then the twin on top
    CObjIter it(back);
    CObject* first = it.Next();
    ASSERT_NE(first->AsShape(), nullptr);
    EXPECT_STREQ(first->AsShape()->GetSymbol()->GetName(), "Diamond");
    back.DeleteAll();
    UnregisterObjectKind(otSHAPE);
    UnregisterObjectKind(otTEXT);
    UnregisterObjectKind(otLINE);
}
