// A reader that holds a grid given by the test, as if it had read it from a 300-dpi chart.
#pragma once
#include <cstring>
#include <memory>

#include "convert/chartreader.h"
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
