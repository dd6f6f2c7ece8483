// The version-3 template as the build makes it, found in the program's folder only, and the shapes
// the stage makes of its symbols: geometry, shadow, pen, text; every rule's drawing with its text
// rows full keeps them as its lines.
#include "convert/convopen.h"
#include "convert/shaperows.h"
#include "core/binfile.h"
#include "core/symbol.h"
#include "core/tmplfile.h"
#include "resources/strids.h"
#include "tests/convert/chartdump.h"
#include "tests/convert/convworld.h"
#include "tests/convert/stage.h"

#include <gtest/gtest.h>

#include <set>
#include <unistd.h>

using namespace v3chart;

namespace {

std::string Built(const char* name) { return std::string(TANDRIL_BINARY_DIR) + "/program/" + name; }

// The stored bytes of each symbol of a template, by name; read alone, so that no other template's
// symbols stand in for its own.
std::map<std::string, std::string> SymbolBytes(const std::string& path, const std::string& scratch)
{
    std::map<std::string, std::string> bytes;
    CTemplateFile t;
    if (!t.Read(path.c_str())) return bytes;
    for (int i = 0; i < t.HeldCount(); ++i) {
        const CSymbol* s = t.GetEntry(i)->pSymbol;
        {
            CBinaryFile f;
            f.OpenShared(scratch.c_str(), DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_TRUNC, 0,
                         DOS_S_IREAD | DOS_S_IWRITE);
            s->Save(f);
        }
        bytes[s->GetName()] = CTmpFolder::ReadAll(scratch);
    }
    return bytes;
}

class Tand3 : public CConvertWorld {};

}  // namespace

TEST_F(Tand3, HoldsEachNameOfTheRulesOnce)
{
    std::set<std::string> ruleNames;
    for (const TShapeRule* r : ShapeRules()) ruleNames.insert(r->symbolName);
    CDefaultTemplate3 t;
    ASSERT_TRUE(t.Load());
    EXPECT_EQ(t.HeldCount(), 44);
    std::set<std::string> names;
    for (int i = 0; i < t.HeldCount(); ++i) {
        const CSymbol& s = *t.GetEntry(i)->pSymbol;
        EXPECT_TRUE(names.insert(s.GetName()).second) << s.GetName();
        EXPECT_EQ(s.header.shadowMode, std::string(s.GetName()) == "Shadowed Process" ? 1 : 0) << s.GetName();
        EXPECT_GE(s.header.attachQty, 1) << s.GetName();
    }
    EXPECT_EQ(names, ruleNames);
}

TEST_F(Tand3, SharedNamesAreTheDefaultTemplatesOwn)
{
    auto mine = SymbolBytes(Built("tand3.tdt"), Path("a.bin"));
    auto theirs = SymbolBytes(Built("TANDCHT.TDT"), Path("b.bin"));
    ASSERT_EQ(mine.size(), 44u);
    int shared = 0;
    for (const auto& [name, bytes] : mine) {
        auto it = theirs.find(name);
        if (it == theirs.end()) continue;
        ++shared;
        EXPECT_EQ(bytes, it->second) << name;
    }
    EXPECT_EQ(shared, 21);
}

TEST_F(Tand3, FindsByTheWholeNameWithItsCase)
{
    CDefaultTemplate3 t;
    ASSERT_TRUE(t.Load());
    ASSERT_NE(t.FindSymbol("Circle"), nullptr);
    EXPECT_STREQ(t.FindSymbol("Circle")->GetName(), "Circle");
    for (const char* name : {"circle", "CIRCLE", "Circl", "Circle ", "", static_cast<const char*>(nullptr)}) EXPECT_EQ(t.FindSymbol(name), nullptr);
    // The first of the entries that hold the name.
    CDefaultTemplate3 twice;
    CSymbolEntry* slots[2] = {t.GetEntry(0), t.GetEntry(0)};
    twice.pHeader->symbolCount = 2;
    ASSERT_TRUE(twice.Write(Path("twice.tdt").c_str(), slots));
    EXPECT_EQ(twice.FindSymbol(t.GetEntry(0)->pSymbol->GetName()), t.GetEntry(0)->pSymbol);
}

TEST_F(Tand3, OnlyTheProgramsFolderIsRead)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // A copy in the working folder is not looked at, nor is a damaged one there in the way.
    Make("tand3.tdt", ReadAll(Built("tand3.tdt")));
    ASSERT_EQ(mkdir(Path("empty").c_str(), 0700), 0);
    SetProgramFolder(Path("empty") + "/");
    CDefaultTemplate3 none;
    EXPECT_FALSE(none.Load());
    Make("tand3.tdt", "damaged");
    SetProgramFolder(std::string(TANDRIL_BINARY_DIR) + "/program/");
    CDefaultTemplate3 real;
    EXPECT_TRUE(real.Load());
    // No folder known: nothing is read.
    gProgramDir[0] = 0;
    CDefaultTemplate3 unknown;
    EXPECT_FALSE(unknown.Load());
    ASSERT_EQ(chdir(cwd), 0);
}

TEST_F(Tand3, MissingOrDamagedEndsTheImportBeforeItsDialog)
{
    std::string chart = Make("a.tdd", Tdd(FromArt({"x"})));
    ASSERT_EQ(mkdir(Path("prog").c_str(), 0700), 0);
    SetProgramFolder(Path("prog") + "/");
    for (const char* content : {static_cast<const char*>(nullptr), "not a template", ""}) {
        if (content) Make("prog/tand3.tdt", content);
        CChart c;
        ClearShownMessages();
        EXPECT_FALSE(ConvertChartFile(chart.c_str(), c));
        ASSERT_EQ(ShownMessageQty(), 1);
        EXPECT_EQ(GetShownMessage(0)->messageId, msgCONVERSION_ERROR);
        EXPECT_EQ(view.dialogs, 0);
        EXPECT_EQ(c.ItemQty(), 0);
    }
}

namespace {

class ShapeStage : public CConvertWorld {};

const std::map<char, uint16_t> kBox = {{'<', 0x0324}, {'>', 0x0325}, {'[', 0x0326}, {']', 0x0327},
                                       {'-', 0x0320}, {'_', 0x0321}, {'(', 0x0322}, {')', 0x0323},
                                       {'{', 0x0834}, {'}', 0x0835}, {'~', 0x0830}, {'=', 0x0831},
                                       {'!', 0x0832}, {'|', 0x0833}, {'L', 0x0836}, {'J', 0x0837}};

}  // namespace

TEST_F(ShapeStage, ShapesOverTheirCellsWithTheirText)
{
    CShapeStage stage(FromArt({"          ",
                               "  <----->  <--->",
                               "  (ab cd)  (   )",
                               "  (     )  [___]",
                               "  (  e  )",
                               "  [_____]   {~~~}",
                               "            !xy |",
                               "            L===J"},
                              kBox));
    ASSERT_TRUE(stage.loaded);
    stage.Run();
    ASSERT_EQ(stage.chart.ItemQty(), 3);
    EXPECT_EQ(gShapeCount, 3);
    // Cells 2 to 8 across and 1 to 5 down: the frame 38..171 x 31..186, half the pen inside.
    EXPECT_EQ(DescribeObject(*stage.Object(0)),
              "shape \"Process\" pen 2 frame 40,33,169,184 justify 18 \"{Courier New -70/50/biuss/31}ab cd||e\"");
    // A box without text keeps none.
    EXPECT_EQ(DescribeObject(*stage.Object(1)), "shape \"Process\" pen 2 frame 211,33,302,122 no text");
    // The shadow falls down and to the right: the frame gives it room.
    EXPECT_EQ(DescribeObject(*stage.Object(2)),
              "shape \"Shadowed Process\" pen 2 frame 230,157,306,231 justify 18 \"{Courier New -70/50/biuss/31}xy\"");
    // The cells of the shapes and of their texts are used; the scan goes on after each.
    for (int y = 1; y <= 5; ++y)
        for (int x = 2; x <= 8; ++x) EXPECT_TRUE(stage.reader->Cell(x, y) & cmUSED) << x << "," << y;
    EXPECT_EQ(stage.reader->Cell(0, 0), 0x0020);
}

TEST_F(ShapeStage, ASymbolTheTemplateLacksLeavesItsCells)
{
    // tand3.tdt without "Circle", in a folder of its own.
    {
        CDefaultTemplate3 real;
        ASSERT_TRUE(real.Load());
        CSymbolEntry* slots[TEMPLATE_MAX_SLOTS];
        int n = 0;
        for (int i = 0; i < real.HeldCount(); ++i)
            if (std::string(real.GetEntry(i)->pSymbol->GetName()) != "Circle") slots[n++] = real.GetEntry(i);
        CTemplateFile lacking;
        lacking.pHeader->symbolCount = uint16_t(n);
        ASSERT_EQ(mkdir(Path("prog").c_str(), 0700), 0);
        ASSERT_TRUE(lacking.Write(Path("prog/tand3.tdt").c_str(), slots));
    }
    SetProgramFolder(Path("prog") + "/");
    const CDrawing& circle = RuleDrawings()[1];
    CShapeStage stage(circle.grid);
    ASSERT_TRUE(stage.loaded);
    stage.Run();
    EXPECT_EQ(stage.chart.ItemQty(), 0);
    EXPECT_EQ(GridOf(*stage.reader), circle.grid);
}

TEST_F(ShapeStage, AThinPenBelowFullScale)
{
    CShapeStage stage(FromArt({"<->", "( )", "[_]"}, kBox));
    gShapePen.thickness = 1;
    stage.Run();
    ASSERT_EQ(stage.chart.ItemQty(), 1);
    // Half of a thin pen's 2 units.
    EXPECT_EQ(DescribeObject(*stage.Object(0)), "shape \"Process\" pen 1 frame 1,1,56,92 no text");
}

namespace {

class Tand3RealFonts : public CConvertWorld {
protected:
    void SetUp() override
    {
        fRealFonts = true;
        CConvertWorld::SetUp();
    }
};

// The lines a text was laid out in.
int LineQty(const CText& t)
{
    int n = 0;
    for (WORD pos = 0; pos < t.used && t.GetStream()[pos] != chEOT;) {
        if (!t.GetStream()[pos] && t.KindAt(pos) == tt_POS) ++n;
        WORD next = t.NextPiece(pos);
        if (!next) break;
        pos = next;
    }
    return n;
}

}  // namespace

TEST_F(Tand3RealFonts, FullTextRowsKeepTheirRows)
{
    std::string broken;
    std::vector<const TShapeRule*> rules = ShapeRules();
    for (size_t i = 0; i < rules.size(); ++i) {
        const CDrawing& d = RuleDrawings()[i];
        CGrid g = d.grid;
        // The blanks of the kind's rows become one-letter words: a row too wide for its shape breaks.
        CRuleMatch m(*rules[i], d);
        ASSERT_TRUE(m.fMatched);
        const int n = m.rowQty;
        const CTextRange* rows = m.rows;
        int first = -1, last = -1;
        for (int k = 0; k < n; ++k)
            for (int x = rows[k].start.x; x <= rows[k].end.x; ++x)
                if (g.At(x, rows[k].start.y) == kBlank && (x - rows[k].start.x) % 2 == 0) {
                    g.At(x, rows[k].start.y) = uint16_t('A' + (x + k) % 26);
                    first = first < 0 ? k : first;
                    last = k;
                }
        CShapeStage stage(g);
        stage.Run();
        CObject* obj = stage.Object(0);
        CShapeObj* shape = obj ? obj->AsShape() : nullptr;
        // Rows that cross the outline give no text.
        if (!shape || !shape->pText || first < 0) continue;
        // A line for each row from the first with text, and an empty one after the last when
        // rows follow it.
        int expected = last - first + 1 + (last < n - 1);
        int lines = LineQty(*shape->pText);
        if (lines != expected)
            broken += " rule " + std::to_string(i + 1) + " (" + shape->GetSymbol()->GetName() + "): " +
                      std::to_string(expected) + " lines laid out in " + std::to_string(lines) + ";";
    }
    EXPECT_EQ(broken, "");
}
