// The reader of the predecessor's charts: the kinds by name, the three codings, the header's
// checks, the grid kept inside its block, and every file cut short at every offset refused or
// read without a message and without a block left behind.
#include "convert/cellscale.h"
#include "convert/chartreader.h"
#include "core/message.h"
#include "tests/convert/gridreader.h"
#include "tests/convert/v3chart.h"
#include "tests/tmpfolder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace v3chart;

namespace {

class Reader : public testing::Test, protected CTmpFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeTmpFolder("tandril-reader"));
        ClearShownMessages();
    }
    void TearDown() override { EXPECT_EQ(ShownMessageQty(), 0) << "the reader shows nothing"; }

    // Opens the bytes as a file of that name; the reader stays for the test to look at.
    std::unique_ptr<CChartFileReader> Open(const std::string& name, const std::string& bytes, BOOL expect = 1)
    {
        std::string path = Path(name);
        EXPECT_TRUE(WriteFile(path, bytes));
        auto r = std::make_unique<CChartFileReader>(path.c_str());
        EXPECT_EQ(r->Open(path.c_str()), expect) << name << " status " << r->status;
        return r;
    }
    static CHeader Sized(int w, int h, uint8_t orientation = 0)
    {
        CHeader hd;
        hd.width = uint16_t(w);
        hd.height = uint16_t(h);
        hd.orientation = orientation;
        return hd;
    }
};

const std::map<char, uint16_t> kLegend = {{'+', 0x0324}, {'-', 0x0320}, {'|', 0x0322}, {'#', 0x0E41}};

CGrid Sample()
{
    return FromArt({"+---+  Hi", "|ab |", "+---+  ##  ", "", "      x"}, kLegend);
}

}  // namespace

TEST_F(Reader, KindByTheLastExtension)
{
    struct {
        const char* name;
        int kind;
    } cases[] = {{"a.tdd", ckTDD},      {"A.TDD", ckTDD},         {"x.Cht", ckCHT}, {"y.IMG", ckIMG},
                 {"a.cht/x.TDD", ckTDD}, {"a.tdd/readme", ckOTHER}, {"b.tdd.bak", ckOTHER},
                 {"plain", ckOTHER},     {"c.tdc", ckOTHER},       {"", ckOTHER}};
    for (const auto& c : cases) EXPECT_EQ(CChartFileReader(c.name).kind, c.kind) << c.name;
}

TEST_F(Reader, EveryCodingGivesTheGrid)
{
    CGrid g = Sample();
    for (bool repeats : {true, false}) {
        EXPECT_EQ(GridOf(*Open("p.tdd", Tdd(g, {}, repeats))), g) << "portrait, repeats " << repeats;
        CHeader land;
        land.orientation = 1;
        EXPECT_EQ(GridOf(*Open("l.tdd", Tdd(g, land, repeats))), g) << "landscape, repeats " << repeats;
    }
    for (bool skips : {true, false}) {
        EXPECT_EQ(GridOf(*Open("c.cht", Cht(g, skips))), g);
        EXPECT_EQ(GridOf(*Open("i.img", Cht(g, skips))), g);
    }
    // A grid offset past the header is honoured.
    CHeader far;
    far.gridOffset = 700;
    EXPECT_EQ(GridOf(*Open("f.tdd", Tdd(g, far))), g);
}

TEST_F(Reader, TheCodingsWordByWord)
{
    // A repeat of 3, then a repeat of 0 that stores nothing, then a blank; a row of count 0.
    auto r = Open("r.tdd", TddOfLines(Sized(6, 2), {{0x8003, 0x0341, 0x8000, 0x0322, 0x0020}, {}}));
    EXPECT_EQ(GridOf(*r), FromArt({"AAA   ", "      "}, {{'A', 0x0341}}));
    // Landscape: columns from the bottom up.
    r = Open("c.tdd", TddOfLines(Sized(2, 3, 1), {{'a', 'b', 'c'}, {'d', 'e', 'f'}}));
    EXPECT_EQ(GridOf(*r), FromArt({"cf", "be", "ad"}));
    // Skips on the older kinds.
    r = Open("s.cht", ChtOfWords(3, 2, {0x8002, 0x0241, 0x0242, 0x8002}));
    EXPECT_EQ(GridOf(*r), FromArt({"  1", "2  "}, {{'1', 0x0241}, {'2', 0x0242}}));
    // Runs past a row's end are dropped; the next row starts at its own place.
    r = Open("o.tdd", TddOfLines(Sized(3, 2), {{0x8005, 'A', 'B'}, {'C'}}));
    EXPECT_EQ(GridOf(*r), FromArt({"AAA", "C  "}));
    // The header of the older kinds: a 300-dpi laser printer, portrait, cell index 0.
    r = Open("h.img", ChtOfWords(1, 1, {'Z'}));
    EXPECT_EQ(r->GridOffset(), 572u);
    EXPECT_STREQ(r->PrinterPath(), "C:\\TAND3\\HPLJ.TPD");
    EXPECT_EQ(r->Orientation(), 0);
    EXPECT_EQ(r->PrinterKind(), 0);
}

TEST_F(Reader, WhatTheFileDoesNotHoldStaysBlank)
{
    // The file ends inside a row and before the last rows: the rest is blank, not 0.
    std::string bytes = TddOfLines(Sized(4, 3), {{'a', 'b', 'c'}});
    bytes.resize(bytes.size() - 2);
    EXPECT_EQ(GridOf(*Open("t.tdd", bytes)), FromArt({"ab  ", "    ", "    "}));
    // A skip past the last cell ends an older grid.
    EXPECT_EQ(GridOf(*Open("k.cht", ChtOfWords(2, 2, {'q', 0x8005, 'r'}))), FromArt({"q ", "  "}));
    // All of a 256 x 256 grid is covered: its cell count does not fit 16 bits.
    std::vector<uint16_t> words = {0xFFFF, 0xFFFF, 0x8001, 'z'};
    auto r = Open("big.cht", ChtOfWords(256, 256, words));
    EXPECT_EQ(r->Cell(255, 255), 'z');
    EXPECT_EQ(r->Cell(254, 255), kBlank);
}

TEST_F(Reader, RefusesWhatIsNoChartOfItsKind)
{
    struct {
        const char* name;
        std::string bytes;
        int status;
    } cases[] = {
        {"case.tdd", [] { CHeader h; h.identifier = "tancht3"; return Tdd(Sample(), h); }(), rsNOT_VERSION3},
        {"other.tdd", [] { CHeader h; h.identifier = "TANCHT2"; return Tdd(Sample(), h); }(), rsNOT_VERSION3},
        {"short.tdd", std::string(571, '\0'), rsREAD},
        {"w0.tdd", TddOfLines(Sized(0, 5), {}), rsNOT_VERSION3},
        {"h0.tdd", TddOfLines(Sized(5, 0), {}), rsNOT_VERSION3},
        {"wide.tdd", TddOfLines(Sized(1674, 1), {}), rsNOT_VERSION3},
        {"tall.cht", ChtOfWords(1, 1026, {}), rsNOT_VERSION3},
        {"zero.img", ChtOfWords(0, 0, {}), rsNOT_VERSION3},
        {"cut.cht", ChtOfWords(3, 3, {'a', 'b'}), rsREAD},
        {"tiny.cht", "\x01", rsREAD},
        {"seek.tdd", [] { CHeader h = Sized(2, 2); h.gridOffset = 0x80000000u; return TddOfLines(h, {{'a'}}); }(), rsSEEK},
        {"x.doc", Tdd(Sample()), rsNOT_VERSION3},
    };
    for (const auto& c : cases) {
        auto r = Open(c.name, c.bytes, 0);
        EXPECT_EQ(r->status, c.status) << c.name;
    }
    CChartFileReader missing(Path("none.tdd").c_str());
    EXPECT_FALSE(missing.Open(Path("none.tdd").c_str()));
    EXPECT_EQ(missing.status, rsNOT_OPENED);
    // The largest grid is read.
    auto r = Open("max.tdd", TddOfLines(Sized(1673, 1025), {}));
    EXPECT_EQ(r->width, 1673);
    EXPECT_EQ(r->height, 1025);
}

TEST_F(Reader, NoMemoryForTheGridIsStatus7)
{
    std::string path = Path("m.tdd");
    ASSERT_TRUE(WriteFile(path, Tdd(Sample())));
    // The header, then the grid.
    for (long n = 1; n <= 8; ++n) {
        CChartFileReader r(path.c_str());
        BCFailAllocation(n);
        BOOL ok = r.Open(path.c_str());
        BCFailAllocation(0);
        if (ok) break;
        EXPECT_TRUE(r.status == rsNO_MEMORY || r.status == rsNOT_OPENED) << n << ": " << r.status;
    }
}

TEST_F(Reader, CutShortAtEveryOffset)
{
    CGrid g = Sample();
    CHeader land;
    land.orientation = 1;
    const std::pair<const char*, std::string> files[] = {
        {"p.tdd", Tdd(g)}, {"l.tdd", Tdd(g, land)}, {"c.cht", Cht(g)}, {"i.img", Cht(g, false)}};
    for (const auto& [name, bytes] : files) {
        for (size_t n = 0; n < bytes.size(); ++n) {
            long before = BCLiveBlocks();
            {
                std::string path = Path(name);
                ASSERT_TRUE(WriteFile(path, bytes.substr(0, n)));
                CChartFileReader r(path.c_str());
                if (r.Open(path.c_str())) {
                    // Only a version-3 grid may end early.
                    EXPECT_EQ(r.kind, ckTDD) << name << " at " << n;
                    EXPECT_GE(n, 572u);
                } else {
                    EXPECT_NE(r.status, rsNONE) << name << " at " << n;
                }
            }
            EXPECT_EQ(BCLiveBlocks(), before) << name << " at " << n;
        }
    }
}
