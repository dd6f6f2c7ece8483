// The glyph data against the shape rules' drawings: wherever a rule walks from one custom cell to
// the next (after the rewriting pass), the two glyphs join as the outline builder joins strokes,
// or the pair is listed in the data with its reason; and each drawing, left to the custom shape
// stage, is one figure holding all its cells.
#include "convert/chartreader.h"
#include "convert/convjob.h"
#include "convert/convstate.h"
#include "convert/custoutline.h"
#include "convert/custshape.h"
#include "core/cchart.h"
#include "core/objmeta.h"
#include "core/poly.h"
#include "core/shapeobj.h"
#include "core/symbol.h"
#include "tests/convert/custworld.h"
#include "tests/convert/gridreader.h"
#include "tests/convert/v3chart.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

using namespace v3chart;

namespace {

struct TStep {
    int x0, y0, x1, y1;   // from a code cell one move to the next
};

// The steps a rule's walk takes from a cell it checks to the next one it checks, as the matcher
// walks the drawing: passes of a repetition that fail are taken back.
std::vector<TStep> WalkedSteps(const CGrid& g, const TShapeRule& rule, int x0, int y0)
{
    struct TEvent {
        bool code;
        int x, y;
    };
    std::vector<TEvent> ev;
    const uint16_t* p = rule.pattern;
    int x = x0, y = y0, savedX = x, savedY = y;
    size_t body = 0, savedEv = 0;
    bool inRepeat = false;
    for (size_t i = 0; p[i] != pwEND;) {
        uint16_t w = p[i];
        if (w >= pwCODE) {
            if (g.At(x, y) == w) {
                ev.push_back({true, x, y});
                ++i;
                continue;
            }
            if (!inRepeat) break;
            x = savedX, y = savedY;
            ev.resize(savedEv);
            inRepeat = false;
            while (p[i] != pwAGAIN) i += p[i] == pwIS_POINT ? 2 : 1;
            ++i;
            continue;
        }
        switch (w) {
        case pwLEFT: --x, ev.push_back({false, 0, 0}); break;
        case pwRIGHT: ++x, ev.push_back({false, 0, 0}); break;
        case pwUP: --y, ev.push_back({false, 0, 0}); break;
        case pwDOWN: ++y, ev.push_back({false, 0, 0}); break;
        case pwREPEAT: body = i + 1, inRepeat = true, savedX = x, savedY = y, savedEv = ev.size(); break;
        case pwAGAIN:
            savedX = x, savedY = y, savedEv = ev.size();
            i = body;
            continue;
        case pwSTART: ev.push_back({true, x, y}); break;
        default: break;
        }
        i += w == pwIS_POINT ? 2 : 1;
    }
    std::vector<TStep> steps;
    for (size_t k = 0; k + 2 < ev.size(); ++k)
        if (ev[k].code && !ev[k + 1].code && ev[k + 2].code) steps.push_back({ev[k].x, ev[k].y, ev[k + 2].x, ev[k + 2].y});
    return steps;
}

SHORT SideTo(int dx, int dy) { return dx < 0 ? csLEFT : dx > 0 ? csRIGHT : dy < 0 ? csTOP : csBOTTOM; }

// The characters a cell may draw: a composite one's two components, else itself.
std::vector<WORD> Strokes(WORD code)
{
    CCustCodePair pair{code, 32};
    if (!pair.Lookup()) return {code};
    return {pair.code, pair.other};
}

int Breaks(const CCustVectorDeque& d)
{
    int n = 0;
    for (int i = 0; i < d.points.ItemQty(); ++i) n += d.points[i] == CPoint16(-1, -1);
    return n;
}

int Breaks(const TCustGlyph& g)
{
    int n = 0;
    for (int i = 0; i < g.pointQty; ++i) n += g.points[i].x < 0;
    return n;
}

// Whether a stroke of the first cell takes a stroke of its neighbour on by merge or continue.
bool Joins(const CCustCell& a, const CCustCell& b)
{
    const SHORT side = SideTo(b.x - a.x, b.y - a.y);
    for (WORD ca : Strokes(a.code))
        for (WORD cb : Strokes(b.code)) {
            CCustVectorDeque d;
            d.Reset();
            if (!d.AddChar(CCustCell{a.x, a.y, int16_t(ca)})) continue;
            if (d.headDir == side && d.tailDir != side) d.WorkAtHead();
            else if (d.tailDir != side) continue;
            // A break of its own is no break between the two.
            const int before = Breaks(d);
            const CCustStep* step = d.AddChar(CCustCell{b.x, b.y, int16_t(cb)});
            if (step && Breaks(d) - before == Breaks(*GetCustCharData(WORD(step->code)))) return true;
        }
    return false;
}

bool ListedApart(WORD a, WORD b)
{
    for (const TGlyphApart* p = GlyphApartTable; p->a; ++p)
        if ((p->a == a && p->b == b) || (p->a == b && p->b == a)) return true;
    return false;
}

std::string Hex(WORD c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03X", c);
    return buf;
}

using JointRules = CCustomWorld;

}  // namespace

TEST_F(JointRules, WalkedNeighboursJoinOrAreListed)
{
    std::string unjoined, needless;
    std::set<std::pair<WORD, WORD>> used;
    std::vector<const TShapeRule*> rules = ShapeRules();
    for (size_t i = 0; i < rules.size(); ++i) {
        const CDrawing& d = RuleDrawings()[i];
        ASSERT_TRUE(d.ok) << "rule " << i + 1;
        auto reader = ReaderOf(d.grid);
        reader->RewriteCells();
        for (const TStep& s : WalkedSteps(d.grid, *rules[i], d.x0, d.y0)) {
            WORD a = reader->Cell(s.x0, s.y0), b = reader->Cell(s.x1, s.y1);
            if (!GetCustCharData(a) || !GetCustCharData(b)) continue;
            CCustCell ca{int16_t(s.x0), int16_t(s.y0), int16_t(a)}, cb{int16_t(s.x1), int16_t(s.y1), int16_t(b)};
            const bool joins = Joins(ca, cb) || Joins(cb, ca);
            if (joins) continue;
            used.insert({std::min(a, b), std::max(a, b)});
            if (!ListedApart(a, b)) unjoined += " rule " + std::to_string(i + 1) + ": " + Hex(a) + "-" + Hex(b);
        }
    }
    EXPECT_EQ(unjoined, "");
    // Every pair listed apart is one that a drawing holds.
    for (const TGlyphApart* p = GlyphApartTable; p->a; ++p)
        if (!used.count({std::min(p->a, p->b), std::max(p->a, p->b)})) needless += " " + Hex(p->a) + "-" + Hex(p->b);
    EXPECT_EQ(needless, "");
}

TEST_F(JointRules, EachDrawingIsOneFigure)
{
    const std::set<std::string> closed = {"Process", "Rounded Process", "Connector", "Decision/Sort"};
    std::string wrong;
    std::vector<const TShapeRule*> rules = ShapeRules();
    for (size_t i = 0; i < rules.size(); ++i) {
        const CDrawing& d = RuleDrawings()[i];
        ASSERT_TRUE(d.ok);
        auto reader = ReaderOf(d.grid);
        reader->RewriteCells();
        // Drawings with line cells between their custom cells are lines and figures.
        int cells = 0, others = 0;
        for (int y = 0; y < reader->height; ++y)
            for (int x = 0; x < reader->width; ++x) {
                WORD c = reader->Cell(x, y);
                cells += GetCustCharData(c) != nullptr;
                others += c != 0x20 && !GetCustCharData(c);
            }
        if (!cells || others) continue;
        CChart chart;
        gSwitchMeta = 1;
        CCustShapeFinder finder;
        finder.Scan(*reader, chart);
        gSwitchMeta = 0;
        std::vector<CSymbol*> symbols;
        for (CObjIter it(chart); CObject* obj = it.Next();)
            if (CShapeObj* shape = obj->AsShape()) symbols.push_back(shape->GetSymbol());
        const std::string rule = " rule " + std::to_string(i + 1) + " (" + rules[i]->symbolName + ")";
        if (symbols.size() != 1) {
            wrong += rule + ": " + std::to_string(symbols.size()) + " figures";
            continue;
        }
        if (!closed.count(rules[i]->symbolName)) continue;
        const CSymbol& s = *symbols[0];
        bool ring = s.PrimitiveQty() == 1;
        if (ring) {
            const BYTE* rec = s.Primitive(0);
            const int n = CPoly::GetVectQty(rec);
            ring = n == CPoly::GetPointQty(rec) + 1 && CPoly::GetVect(rec, n - 1).pointIndex == 0;
            for (int k = 1; k < n; ++k) ring = ring && !(CPoly::GetVect(rec, k).tag & MOVEVECT);
        }
        if (!ring) wrong += rule + ": " + std::to_string(s.PrimitiveQty()) + " outlines, not one closed";
    }
    EXPECT_EQ(wrong, "");
}
