// A reader that holds a grid given by the test, as if it had read it from a 300-dpi chart.
#pragma once
#include <cstring>
#include <memory>

#include "convert/chartreader.h"
#include "convert/shapefind.h"
#include "convert/shaperows.h"
#include "platform/kernel/memory.h"
#include "tests/convert/v3chart.h"

inline std::unique_ptr<CChartFileReader> ReaderOf(const v3chart::CGrid& g)
{
    auto r = std::make_unique<CChartFileReader>("grid.tdd");
    r->pHeader = static_cast<BYTE*>(BCAllocMem(V3_HEADER_SIZE));
    std::memcpy(r->pHeader + 4, "TANCHT3", 8);
    std::memcpy(r->pHeader + 118, "C:\\TAND3\\HPLJ.TPD", 18);
    r->width = WORD(g.width);
    r->height = WORD(g.height);
    r->pGrid = static_cast<WORD*>(BCAllocMem(uint32_t(g.cells.size() * sizeof(WORD))));
    std::memcpy(r->pGrid, g.cells.data(), g.cells.size() * sizeof(WORD));
    return r;
}

inline v3chart::CGrid GridOf(const CChartFileReader& r)
{
    v3chart::CGrid g(r.width, r.height);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) g.At(x, y) = r.Cell(x, y);
    return g;
}

// A rule run on a drawing of the test's from its start cell: whether it matched, the box and
// the points it reached, and the text rows of its kind there.
struct CRuleMatch {
    bool fMatched = false;
    CRect16 box{0, 0, 0, 0};
    CPoint16 points[SHAPE_MAX_POINTS];
    int pointQty = 0;
    CTextRange* rows = nullptr;
    int rowQty = 0;

    CRuleMatch(const TShapeRule& rule, const v3chart::CDrawing& d)
    {
        auto reader = ReaderOf(d.grid);
        CShapeFinder f;
        f.pReader = reader.get();
        f.width = reader->width;
        f.height = reader->height;
        fMatched = f.Match(rule, d.x0, d.y0, points, pointQty, box);
        if (fMatched) rowQty = ShapeTextRows(box, points, pointQty, rule.shapeId, &rows);
    }
    ~CRuleMatch() { BCFreeMem(rows); }
    CRuleMatch(const CRuleMatch&) = delete;
    CRuleMatch& operator=(const CRuleMatch&) = delete;
};
