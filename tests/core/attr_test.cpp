/*
 * Checks how pens, symbols and text attributes are gathered from several objects into one
 * CAttrBlock, applied to a target and kept in OSTREL.INI. Blocks built by the helpers are merged
 * into a sum, where fields that differ turn into a mix value, and Apply then takes over just the
 * fields that are no mix. The symbol of a block is a counted use of an entry in the global
 * gSymbolDict, so the AttrSymbol tests watch the usage counts and end with an empty dictionary.
 * The TrayIni tests run LoadIni and SaveIni against a file in a temporary folder that is deleted
 * before each test.
 */
#include "core/attr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/message.h"
#include "platform/kernel/profile.h"
#include "tests/core/symbolbytes.h"
#include "tests/tmpfolder.h"

namespace {

// The spare bit keeps the constructor's value, which matters because Compare looks at it too; a
// test that needs it set does so afterwards.
CPenAttr Pen(BYTE fill, BYTE pen, BYTE thick, BYTE style, BYTE pattern)
{
    CPenAttr a;
    a.fillColor = fill;
    a.penColor = pen;
    a.thickness = thick;
    a.lineStyle = style;
    a.pattern = pattern;
    return a;
}

// The returned block holds its own use of the symbol's entry until it is destroyed, so a temporary
// passed to Merge has given its use back by the end of the statement. A null symbol is a valid
// choice and means "no symbol", which is different from mixed.
CAttrBlock ShapeBlock(const CPenAttr& pen, const CSymbol* pSymbol)
{
    CAttrBlock b;
    b.shapePen = pen;
    // EXPECT and not ASSERT, because a fatal assertion can only return from a void function.
    EXPECT_TRUE(b.SetSymbol(pSymbol));
    // Without this flag Merge would skip the shape part of the block.
    b.shapeValid = 1;
    return b;
}

typedef std::unique_ptr<CSymbol> TSym;

// Blocks holding real symbols of the dictionary, which must be empty again at the end.
class AttrSymbol : public ::testing::Test {
protected:
    // The symbols are declared before the uses, so they are destroyed after them. Tests reach the
    // same entry through either process.get() or pUse.Get(), since entries go by the symbol's
    // name.
    TSym process{MakeSymbol("Process", 1, {SquareBytes(0, 0, 10)})};
    TSym decision{MakeSymbol("Decision")};
    CSymbolUse pUse, dUse;   // the dictionary's entries, as shapes would hold them

    void SetUp() override
    {
        ASSERT_TRUE(pUse.Set(process.get()));
        ASSERT_TRUE(dUse.Set(decision.get()));
    }
    // Blocks local to a test body are gone by now, so once the two fixture uses are cleared a
    // count above 0 means that some block or use kept an entry.
    void TearDown() override
    {
        pUse.Clear();
        dUse.Clear();
        EXPECT_EQ(gSymbolDict.Count(), 0) << "every use given back";
    }
    // Gives 0 for a name without an entry as well; tests that must tell that case apart call Find
    // themselves.
    static int Usage(const char* name)
    {
        CSymbolEntry* e = gSymbolDict.Find(name);
        return e ? e->usage : 0;
    }
};

// The shape part stays as constructed, with shapeValid unset, so merging such a block touches the
// line fields alone.
CAttrBlock LineBlock(const CPenAttr& pen, BYTE start, BYTE end, WORD path)
{
    CAttrBlock b;
    b.linePen = pen;
    b.startCap = start;
    b.endCap = end;
    b.pathType = path;
    b.lineValid = 1;
    return b;
}

// The height is negative and in tenths of a point, so -100 is 10 points. The style code has five
// places, and a capital switches the style of its place on: "Biuss" is bold only.
CStoredFont Font(const char* face, SHORT height, const char* style)
{
    CStoredFont f;
    f.SetFace(face, 34);
    f.height = height;
    f.SetStyleCode(style);
    return f;
}

}  // namespace

// Reads the raw bytes because the order of bit-fields is left to the compiler. The second half
// packs style 5, hatch 9 and the spare bit into one byte: 5 + 72 + 128 = 205.
TEST(PenAttr, LayoutAndDefaults)
{
    CPenAttr a;
    BYTE bytes[4];
    memcpy(bytes, &a, 4);
    EXPECT_EQ(bytes[0], 253);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 1);   // dashed, plain

    CPenAttr b = Pen(1, 2, 3, 5, 9);
    b.spare = 1;
    memcpy(bytes, &b, 4);
    EXPECT_EQ(bytes[3], 5 | (9 << 3) | 0x80);   // style bits 0-2, hatch bits 3-6, bit 7 carried
}

// Mix values are skipped: 255 for a colour, 7 for the line style and 15 for the hatch, the last
// two being their bit-fields with all bits set. Apply returns whether it took anything, so with
// the rest mixed the result depends on the thickness alone. Thicknesses 3, 5, 6 and 7 must be
// refused since they are what ORing different widths of 1, 2 and 4 gives.
TEST(PenAttr, ApplyTakesOnlyDefinedValues)
{
    struct Case {
        BYTE thickness;
        bool taken;
    } widths[] = {{1, true}, {2, true}, {4, true}, {9, true}, {0, false}, {3, false},
                  {5, false}, {6, false}, {7, false}, {255, false}};
    for (const Case& c : widths) {
        CPenAttr a = Pen(10, 11, 2, 0, 0);
        CPenAttr mixed = Pen(255, 255, c.thickness, 7, 15);
        EXPECT_EQ(a.Apply(mixed), c.taken ? 1 : 0) << int(c.thickness);
        EXPECT_EQ(a.thickness, c.taken ? c.thickness : 2) << int(c.thickness);
        EXPECT_EQ(a.fillColor, 10);
        EXPECT_EQ(a.penColor, 11);
        EXPECT_EQ(a.lineStyle, 0);
        EXPECT_EQ(a.pattern, 0);
    }

    CPenAttr a = Pen(10, 11, 2, 0, 0);
    EXPECT_TRUE(a.Apply(Pen(255, 255, 0, 3, 15)));   // style "none" is a value
    EXPECT_EQ(a.lineStyle, 3);
    // 254 is a real colour and is taken, unlike 255; the style of 3 from the step before survives
    // the 7.
    EXPECT_TRUE(a.Apply(Pen(254, 254, 255, 7, 6)));
    EXPECT_EQ(a.fillColor, 254);
    EXPECT_EQ(a.penColor, 254);
    EXPECT_EQ(a.pattern, 6);
    EXPECT_EQ(a.lineStyle, 3);

    EXPECT_TRUE(Pen(1, 2, 3, 4, 5).Compare(Pen(1, 2, 3, 4, 5)));
    // Two pens that differ in the spare bit alone are not equal.
    CPenAttr c = Pen(1, 2, 3, 4, 5);
    c.spare = 1;
    EXPECT_FALSE(c.Compare(Pen(1, 2, 3, 4, 5)));
    EXPECT_FALSE(Pen(1, 2, 3, 4, 5).Compare(Pen(1, 2, 3, 4, 6)));
}

// The first merge into a fresh sum copies the part, although the sum starts out with a mixed
// symbol; from the second on, fields are compared. Widths are ORed and not replaced by one mix
// value, so 1 and 4 give 5.
TEST_F(AttrSymbol, MergesShapes)
{
    CSymbol* p = pUse.Get();
    CAttrBlock sum;
    EXPECT_TRUE(sum.IsSymbolMixed());
    EXPECT_EQ(sum.GetSymbol(), nullptr);
    sum.Merge(ShapeBlock(Pen(10, 20, 1, 0, 2), p));
    EXPECT_TRUE(sum.shapeValid);
    EXPECT_FALSE(sum.lineValid);
    EXPECT_FALSE(sum.fontValid);
    EXPECT_EQ(sum.shapePen.thickness, 1);
    EXPECT_FALSE(sum.IsSymbolMixed());
    EXPECT_EQ(sum.GetSymbol(), p);
    EXPECT_EQ(Usage("Process"), 2);   // the shape's block has gone, the sum holds one

    // The copy takes a use of its own, which is why the count of "Process" is still 2 after the
    // sum turns mixed: one for pUse and one for this copy.
    CAttrBlock same = sum;
    same.Merge(ShapeBlock(Pen(10, 20, 1, 0, 2), process.get()));   // a copy by name: one entry
    EXPECT_TRUE(same.shapePen.Compare(Pen(10, 20, 1, 0, 2)));
    EXPECT_EQ(same.GetSymbol(), p);   // the same symbol stays

    sum.Merge(ShapeBlock(Pen(11, 21, 4, 1, 3), dUse.Get()));
    EXPECT_EQ(sum.shapePen.fillColor, 255);
    EXPECT_EQ(sum.shapePen.penColor, 255);
    EXPECT_EQ(sum.shapePen.lineStyle, 7);
    EXPECT_EQ(sum.shapePen.pattern, 15);
    EXPECT_EQ(sum.shapePen.thickness, 5);   // widths ORed: a mix
    EXPECT_TRUE(sum.IsSymbolMixed());
    EXPECT_EQ(sum.GetSymbol(), nullptr);
    EXPECT_EQ(Usage("Process"), 2);   // the mixed sum let its use go; `same` holds one

    CPenAttr target = Pen(1, 1, 2, 0, 0);
    EXPECT_FALSE(target.Apply(sum.shapePen));   // nothing of a full mix is taken
    EXPECT_TRUE(target.Compare(Pen(1, 1, 2, 0, 0)));
}

// Once two objects disagree, no later object may make the sum look uniform again. Having no symbol
// counts as a value too: none and none agree, but none and "Process" are mixed.
TEST_F(AttrSymbol, MixedStaysMixed)
{
    struct Case {
        const char* what;
        int first, second;   // 0 none, 1 Process, 2 Decision, 3 a mixed block
        bool mixed;
    } cases[] = {
        {"same", 1, 1, false},      {"different", 1, 2, true}, {"none and one", 0, 1, true},
        {"one and none", 1, 0, true}, {"none twice", 0, 0, false}, {"mixed first", 3, 1, true},
        {"mixed second", 1, 3, true}, {"mixed twice", 3, 3, true},
    };
    auto make = [&](int which) {
        // A null symbol stands for case 0 and is also the start for case 3, which is then marked
        // as mixed.
        CAttrBlock b = ShapeBlock(Pen(1, 2, 2, 0, 0), which == 1 ? pUse.Get() : which == 2 ? dUse.Get() : nullptr);
        if (which == 3)
            b.SetMixedSymbol();
        return b;
    };
    for (const Case& c : cases) {
        CAttrBlock sum;
        sum.Merge(make(c.first));
        sum.Merge(make(c.second));
        EXPECT_EQ(sum.IsSymbolMixed(), c.mixed) << c.what;
        // No symbol is returned both for a mix and for an agreed "none"; IsSymbolMixed tells the
        // two apart.
        EXPECT_EQ(sum.GetSymbol(), c.mixed || !c.first ? nullptr : pUse.Get()) << c.what;
        // The third merge always brings "Process". It agrees with the "same" case only: "none
        // twice" was uniform until here and becomes mixed now.
        sum.Merge(make(1));
        EXPECT_EQ(sum.IsSymbolMixed(), c.mixed || c.first == 0) << c.what << ": a later match does not undo it";
    }
    EXPECT_EQ(Usage("Process"), 1);
    EXPECT_EQ(Usage("Decision"), 1);
}

// Having a symbol is not enough for it to be applied; fSetSymbol must be set as well. The flag
// outlives both SetMixedSymbol and SetSymbol, so the symbol set last is offered without choosing
// again.
TEST_F(AttrSymbol, AppliesOnlyAChosenSymbol)
{
    CAttrBlock b = ShapeBlock(Pen(1, 2, 2, 0, 0), pUse.Get());
    EXPECT_EQ(b.GetSymbolToApply(), nullptr);   // not chosen by the tray
    b.fSetSymbol = 1;
    EXPECT_EQ(b.GetSymbolToApply(), pUse.Get());
    b.SetMixedSymbol();
    EXPECT_EQ(b.GetSymbolToApply(), nullptr);
    EXPECT_EQ(Usage("Process"), 1);
    EXPECT_TRUE(b.SetSymbol(decision.get()));
    EXPECT_FALSE(b.IsSymbolMixed());
    EXPECT_EQ(b.GetSymbolToApply(), dUse.Get());
}

// Blocks refer to the dictionary entry and not to an outline, so when a version 2 of "Process"
// arrives with two primitives, the block and its copy show it without being touched. A pointer got
// from GetSymbol earlier should therefore not be kept across such a change.
TEST_F(AttrSymbol, FollowsANewerVersion)
{
    CAttrBlock b = ShapeBlock(Pen(1, 2, 2, 0, 0), process.get());
    CAttrBlock copy = b;
    TSym newer(MakeSymbol("Process", 2, {SquareBytes(0, 0, 20), SquareBytes(5, 5, 5)}));
    CSymbolUse shape;
    ASSERT_TRUE(shape.Set(newer.get()));   // a file brings the newer outline
    EXPECT_EQ(shape.Entry(), pUse.Entry());
    for (const CAttrBlock* p : {&b, &copy}) {
        ASSERT_NE(p->GetSymbol(), nullptr);
        EXPECT_EQ(p->GetSymbol(), shape.Get());
        EXPECT_EQ(p->GetSymbol()->GetVersion(), 2);
        EXPECT_EQ(p->GetSymbol()->PrimitiveQty(), 2);
    }
    CAttrBlock sum = b;
    sum.Merge(ShapeBlock(Pen(1, 2, 2, 0, 0), shape.Get()));
    EXPECT_FALSE(sum.IsSymbolMixed());   // old and new outline are one symbol
}

// Follows the count through copy, assignment, self-assignment, destruction and replacement; a use
// missed in any of them would drop the entry early or leave it behind.
TEST_F(AttrSymbol, KeepsTheEntryUntilTheBlockGoes)
{
    TSym data(MakeSymbol("Data"));
    {
        CAttrBlock b;
        ASSERT_TRUE(b.SetSymbol(data.get()));
        EXPECT_EQ(Usage("Data"), 1);
        {
            CAttrBlock copy = b;
            CAttrBlock assigned;
            assigned = copy;
            EXPECT_EQ(Usage("Data"), 3);   // each copy is counted
            // Assigning through a reference: giving the old use back before taking the new one
            // could drop an entry held by this block alone.
            CAttrBlock& self = assigned;
            assigned = self;
            EXPECT_EQ(Usage("Data"), 3);
        }
        EXPECT_EQ(Usage("Data"), 1);

        CSymbolUse shape;
        ASSERT_TRUE(shape.Set(b.GetSymbol()));
        shape.Clear();   // the last shape is deleted: the block still holds the entry
        ASSERT_NE(gSymbolDict.Find("Data"), nullptr);
        EXPECT_STREQ(b.GetSymbol()->GetName(), "Data");
        // "Process" and "Decision" from the fixture, and "Data".
        EXPECT_EQ(gSymbolDict.Count(), 3);
    }
    EXPECT_EQ(gSymbolDict.Find("Data"), nullptr);
    EXPECT_EQ(gSymbolDict.Count(), 2);

    // Replacing the block's symbol gives the old use back.
    CAttrBlock b = ShapeBlock(Pen(1, 2, 2, 0, 0), pUse.Get());
    EXPECT_EQ(Usage("Process"), 2);
    EXPECT_TRUE(b.SetSymbol(dUse.Get()));
    EXPECT_EQ(Usage("Process"), 1);
    EXPECT_EQ(Usage("Decision"), 2);
    EXPECT_TRUE(b.SetSymbol(nullptr));
    EXPECT_FALSE(b.IsSymbolMixed());
    EXPECT_EQ(Usage("Decision"), 1);
}

// A failed SetSymbol must change nothing: the block keeps its former symbol and no half-made entry
// for "Data" stays in the dictionary.
TEST_F(AttrSymbol, NoMemoryKeepsTheSymbol)
{
    CAttrBlock b = ShapeBlock(Pen(1, 2, 2, 0, 0), pUse.Get());
    TSym data(MakeSymbol("Data"));
    // The symbol already exists and old messages are cleared before the failure is armed, so that
    // message 0 is the one SetSymbol causes. The failure is switched off again straight after the
    // call to spare the checks.
    ClearShownMessages();
    BCFailAllocation(1);
    EXPECT_FALSE(b.SetSymbol(data.get()));
    BCFailAllocation(0);
    EXPECT_EQ(GetShownMessage(0)->messageId, 3499);
    EXPECT_EQ(b.GetSymbol(), pUse.Get());
    EXPECT_EQ(gSymbolDict.Find("Data"), nullptr);
}

// Lines merge by other rules than shapes: differing widths become 255 instead of being ORed, and a
// differing cap becomes 127. Path types are ORed, so 1 and 4 give 5.
TEST(AttrBlock, MergesLines)
{
    CAttrBlock sum;
    sum.Merge(LineBlock(Pen(30, 5, 1, 0, 1), 2, 3, 1));
    EXPECT_TRUE(sum.lineValid);
    EXPECT_FALSE(sum.shapeValid);
    sum.Merge(LineBlock(Pen(31, 5, 3, 2, 4), 2, 4, 4));
    EXPECT_EQ(sum.linePen.penColor, 5);
    EXPECT_EQ(sum.linePen.thickness, 255);
    EXPECT_EQ(sum.linePen.lineStyle, 7);
    EXPECT_EQ(sum.startCap, 2);
    EXPECT_EQ(sum.endCap, 127);
    EXPECT_EQ(sum.pathType, 5);             // straight and curved
    EXPECT_EQ(sum.linePen.fillColor, 31);   // fill and hatch are taken, not compared
    EXPECT_EQ(sum.linePen.pattern, 4);
}

// The valid flags alone decide what is merged. The line block carries a full shape pen and another
// symbol, yet as its shapeValid is unset the sum's shape part must not become mixed.
TEST_F(AttrSymbol, InvalidPartsLeaveTheirPartAlone)
{
    CAttrBlock sum = ShapeBlock(Pen(10, 20, 2, 0, 0), pUse.Get());
    CAttrBlock lineOnly = LineBlock(Pen(1, 2, 3, 0, 0), 5, 6, 2);
    lineOnly.shapePen = Pen(99, 99, 4, 2, 5);
    ASSERT_TRUE(lineOnly.SetSymbol(dUse.Get()));
    sum.Merge(lineOnly);
    EXPECT_TRUE(sum.shapeValid);
    EXPECT_TRUE(sum.shapePen.Compare(Pen(10, 20, 2, 0, 0)));
    EXPECT_EQ(sum.GetSymbol(), pUse.Get());
    EXPECT_FALSE(sum.fontValid);

    CAttrBlock empty;
    CAttrBlock before = sum;
    sum.Merge(empty);
    EXPECT_TRUE(sum.shapePen.Compare(before.shapePen));
    EXPECT_TRUE(sum.linePen.Compare(before.linePen));
    EXPECT_EQ(sum.startCap, before.startCap);
    EXPECT_EQ(sum.lineValid, before.lineValid);
    EXPECT_EQ(sum.GetSymbol(), pUse.Get());
}

// The colour word holds the text colour in its low byte and the background in its high byte:
// 0xFD05 is text 5 on background 253.
TEST(AttrBlock, MergesAndAppliesText)
{
    CAttrBlock a;
    a.fontValid = 1;
    a.textAttr = CTextAttr::FromFont(Font("Arial", -100, "Biuss"), WORD(0xFD05));
    a.textAttr.justification = 18;
    EXPECT_EQ(a.textAttr.textColor, 5);
    EXPECT_EQ(a.textAttr.backColor, 253);

    CAttrBlock sum;
    sum.textAttr.valid = 1;   // stale: a block without fontValid starts over
    sum.textAttr.textColor = 9;
    sum.Merge(a);
    EXPECT_TRUE(sum.fontValid);
    EXPECT_TRUE(sum.textAttr.valid);
    EXPECT_EQ(sum.textAttr.textColor, 5);
    EXPECT_EQ(sum.textAttr.justification, 18);

    CAttrBlock b;
    b.fontValid = 1;
    b.textAttr = CTextAttr(Font("arial", -120, "biuss"), WORD(0xFD06));
    b.textAttr.justification = 17;
    sum.Merge(b);
    const CTextAttr& t = sum.textAttr;
    EXPECT_EQ(t.textColor, 255);
    EXPECT_EQ(t.backColor, 253);
    EXPECT_EQ(t.justification, 0);
    EXPECT_STREQ(t.font.GetFaceName(), "Arial");   // same face by atom
    EXPECT_EQ(t.font.height, -1);
    // A style bit missing from the mask is a mix; here the two fonts differ in bold only.
    EXPECT_EQ(t.font.definedMask, 255 & ~fsBOLD);

    // The mix values 255 for a colour, -1 for the height and 0 for the justification leave the
    // target's own 2, -80 and 4 in place, while the agreed face and background replace its own.
    CTextAttr target(Font("Times New Roman", -80, "bIuss"), WORD(0x0102));
    target.justification = 4;
    target.Apply(t);
    EXPECT_STREQ(target.font.GetFaceName(), "Arial");
    EXPECT_EQ(target.font.height, -80);
    EXPECT_EQ(target.font.style, 0);   // italic taken as clear, bold (mixed) kept clear
    EXPECT_EQ(target.textColor, 2);
    EXPECT_EQ(target.backColor, 253);
    EXPECT_EQ(target.justification, 4);

    CTextAttr plain;
    EXPECT_FALSE(plain.valid);
    EXPECT_EQ(plain.textColor, 255);
    EXPECT_EQ(plain.backColor, 255);
    // Applying an attribute that defines nothing still marks the target as valid.
    plain.Apply(CTextAttr());
    EXPECT_TRUE(plain.valid);
}

class TrayIni : public ::testing::Test {
protected:
    static CTmpFolder folder;

    static void SetUpTestSuite()
    {
        ASSERT_TRUE(folder.MakeTmpFolder("tandril-attr"));
        // Points the profile functions at the temporary folder; it has to happen before the first
        // read or write of OSTREL.INI, so that the user's own settings stay out of the tests.
        setenv("TANDRIL_CONFIG_DIR", folder.dir.c_str(), 1);
    }
    static void TearDownTestSuite() { folder.RemoveTmpFolder(); }
    // Each test starts without stored settings; within a test, values put earlier stay in the
    // file.
    void SetUp() override { unlink(folder.Path("OSTREL.INI").c_str()); }

    static void Put(const char* section, const char* key, const char* value)
    {
        WritePrivateProfileString(section, key, value, "OSTREL.INI");
    }
    static std::string Get(const char* section, const char* key)
    {
        char buf[100];
        GetPrivateProfileString(section, key, "<none>", buf, sizeof buf, "OSTREL.INI");
        return buf;
    }
};
CTmpFolder TrayIni::folder;

// The tray defaults are not all those of the constructor: the shape thickness goes from 0 to 2,
// while its style of 1 is left as constructed.
TEST_F(TrayIni, DefaultsWhenNothingIsStored)
{
    CAttrBlock b;
    b.LoadIni();
    EXPECT_EQ(b.shapePen.fillColor, 253);
    EXPECT_EQ(b.shapePen.penColor, 0);
    EXPECT_EQ(b.shapePen.pattern, 0);
    EXPECT_EQ(b.shapePen.thickness, 2);
    EXPECT_EQ(b.shapePen.lineStyle, 1);   // the constructor's
    EXPECT_EQ(b.startCap, 0);
    EXPECT_EQ(b.endCap, 1);
    EXPECT_EQ(b.pathType, 2);
    EXPECT_EQ(b.linePen.penColor, 0);
    EXPECT_EQ(b.linePen.lineStyle, 0);
    EXPECT_EQ(b.linePen.thickness, 1);
    const CTextAttr& t = b.textAttr;
    EXPECT_STREQ(t.font.GetStyleCode(), "biuss");
    EXPECT_EQ(t.font.definedMask, 255);
    EXPECT_EQ(t.textColor, 0);
    EXPECT_EQ(t.backColor, 253);
    EXPECT_EQ(t.justification, 18);
    EXPECT_EQ(t.font.height, -100);
    EXPECT_STREQ(t.font.GetFaceName(), "Arial");
    EXPECT_EQ(t.font.GetPitchAndFamily(), 34);
    EXPECT_EQ(t.font.width, 0);
    EXPECT_EQ(t.font.lineSpacing, 0);
    EXPECT_FALSE(t.valid);   // the text tray does not touch it
}

// Uses values away from the defaults, so that a field that was not stored shows up. The height is
// stored in whole points: -240 becomes "-24".
TEST_F(TrayIni, RoundTrip)
{
    CAttrBlock a;
    a.shapePen = Pen(7, 8, 4, 2, 6);
    a.linePen = Pen(40, 9, 3, 2, 0);
    a.startCap = 38;
    a.endCap = 0;
    a.pathType = 4;
    a.textAttr.font = Font("Courier New", -240, "BiUsS");
    a.textAttr.font.width = 55;
    a.textAttr.font.lineSpacing = 60;
    a.textAttr.textColor = 12;
    a.textAttr.backColor = 254;
    a.textAttr.justification = 4 | 32;
    a.SaveIni();

    EXPECT_EQ(Get("SymbolTray", "Pattern"), "6");
    EXPECT_EQ(Get("TextTray", "pts"), "-24");
    EXPECT_EQ(Get("TextTray", "style"), "BiUsS");
    EXPECT_EQ(Get("TextTray", "FontPitchAndFamily"), "34");

    CAttrBlock b;
    b.LoadIni();
    EXPECT_TRUE(b.shapePen.Compare(Pen(7, 8, 4, 1, 6)));   // the shape's style is not stored
    EXPECT_EQ(b.linePen.penColor, 9);
    EXPECT_EQ(b.linePen.thickness, 3);
    EXPECT_EQ(b.linePen.lineStyle, 2);
    EXPECT_EQ(b.linePen.fillColor, 253);   // not stored
    EXPECT_EQ(b.startCap, 38);
    EXPECT_EQ(b.endCap, 0);
    EXPECT_EQ(b.pathType, 4);
    EXPECT_TRUE(b.textAttr.font.IsEqual(a.textAttr.font));
    EXPECT_EQ(b.textAttr.textColor, 12);
    EXPECT_EQ(b.textAttr.backColor, 254);
    EXPECT_EQ(b.textAttr.justification, 36);
}

// SaveIni has to delete the old name and not just leave it, or the next LoadIni would bring "Old"
// back.
TEST_F(TrayIni, NoFaceRemovesTheName)
{
    Put("TextTray", "FontName", "Old");
    CAttrBlock a;   // a default font has no face
    a.SaveIni();
    EXPECT_EQ(Get("TextTray", "FontName"), "<none>");
    EXPECT_EQ(Get("TextTray", "FontPitchAndFamily"), "0");
    CAttrBlock b;
    b.LoadIni();
    EXPECT_STREQ(b.textAttr.font.GetFaceName(), "Arial");
}

// Most values lie outside the accepted set and give the default, some of them just past an
// accepted one: cap 38 and pattern 6 load in the round trip, 39 and 7 do not. Colours are an
// exception, cut to a byte without a check: 300 - 256 = 44.
TEST_F(TrayIni, HostileValuesFallBack)
{
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"SymbolTray", "FillColor", "300"},   // a colour is cut to its byte: 44
        {"SymbolTray", "Pattern", "7"},
        {"LineTray", "ECapStart", "39"},
        {"LineTray", "ECapEnd", "-1"},
        {"LineTray", "PathType", "3"},
        {"LineTray", "Style", "4"},
        {"LineTray", "thick", "8"},
        {"TextTray", "style", "BIUSSBIUSS"},
        {"TextTray", "justify", "3"},
        {"TextTray", "pts", "-3"},
        {"TextTray", "FontPitchAndFamily", "-5"},
        {"TextTray", "FontName", ""},
        {"TextTray", "FontWidth", "-7"},
        {"TextTray", "LineSpacing", "40000"},
    };
    for (const Case& c : cases)
        Put(c.section, c.key, c.value);

    CAttrBlock b;
    b.LoadIni();
    EXPECT_EQ(b.shapePen.fillColor, 44);
    EXPECT_EQ(b.shapePen.pattern, 0);
    EXPECT_EQ(b.startCap, 0);
    EXPECT_EQ(b.endCap, 1);
    EXPECT_EQ(b.pathType, 2);
    EXPECT_EQ(b.linePen.lineStyle, 0);
    EXPECT_EQ(b.linePen.thickness, 1);
    EXPECT_STREQ(b.textAttr.font.GetStyleCode(), "BIUSS");   // read into 6 characters
    EXPECT_EQ(b.textAttr.justification, 18);
    EXPECT_EQ(b.textAttr.font.height, -100);
    EXPECT_EQ(b.textAttr.font.GetPitchAndFamily(), 34);
    EXPECT_STREQ(b.textAttr.font.GetFaceName(), "Arial");
    EXPECT_EQ(b.textAttr.font.width, 0);
    EXPECT_EQ(b.textAttr.font.lineSpacing, 0);

    // Sizes must be negative; -4 and -127 are taken and multiplied by ten, while -3, -200 and the
    // positive 12 give the default of -100.
    struct Pts {
        const char* value;
        SHORT height;
    } pts[] = {{"-3", -100}, {"-200", -100}, {"-12", -120}, {"-4", -40}, {"-127", -1270}, {"12", -100}};
    for (const Pts& p : pts) {
        Put("TextTray", "pts", p.value);
        CAttrBlock c;
        c.LoadIni();
        EXPECT_EQ(c.textAttr.font.height, p.height) << p.value;
    }

    // The place of a letter decides which style it sets, and a short or unknown code leaves the
    // remaining styles off: in "bbbbS" only the fifth place is on.
    struct Style {
        const char* value;
        BYTE bits;
    } styles[] = {{"BIuss", fsBOLD | fsITALIC}, {"b", 0}, {"BiUsx", fsBOLD | fsUNDERLINE}, {"", 0},
                  {"bbbbS", fsSUBSCRIPT}};
    for (const Style& s : styles) {
        Put("TextTray", "style", s.value);
        CAttrBlock c;
        c.LoadIni();
        EXPECT_EQ(c.textAttr.font.style, s.bits) << s.value;
    }

    // Only a negative pitch-and-family is refused; a larger one is cut to its byte.
    struct Pitch {
        const char* value;
        BYTE pitch;
    } pitches[] = {{"-1", 34}, {"300", 44}, {"18", 18}};
    for (const Pitch& p : pitches) {
        Put("TextTray", "FontPitchAndFamily", p.value);
        // The table above left an empty FontName in the file; a real name is stored so that the
        // pitch is read along with a stored face and not with the Arial default.
        Put("TextTray", "FontName", "Courier New");
        CAttrBlock c;
        c.LoadIni();
        EXPECT_EQ(c.textAttr.font.GetPitchAndFamily(), p.pitch) << p.value;
    }
}
