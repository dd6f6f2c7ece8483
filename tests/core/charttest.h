// A chart of test objects: three boxes A, B and C (tags 'A', 'B', 'C') and a line L from A to
// B, committed and counting as saved, with a canvas of 1000 by 800 units.
#pragma once
#include "core/cchart.h"
#include "tests/core/testkinds.h"

#include <gtest/gtest.h>

#include <string>

namespace charttest {

// Each object as its tag ('L' for lines) and its state: "-" dead, "+" pending.
inline std::string Describe(CObjContainer& list)
{
    std::string s;
    for (CObjIter it(list); CObject* obj = it.Next();) {
        if (!s.empty()) s += ' ';
        s += obj->GetType() == otLINE ? 'L' : char(static_cast<CTestBox*>(obj)->tag);
        if (obj->GetState() == stsDEAD) s += '-';
        if (obj->GetState() == stsPENDING) s += '+';
    }
    return s;
}

inline void SoundSetup(CChartSetup& s, int32_t width, int32_t height)
{
    s.canvasWidth = width;
    s.canvasHeight = height;
    s.pagesAcross = 1;
    s.pagesDown = 1;
    s.printableRect = CRect16(25, 25, 824, 1074);
    s.marginRect = CRect16(25, 25, 25, 25);
}

class CChartFixture {
public:
    CChart* pChart = nullptr;
    CTestBox* a = nullptr;
    CTestBox* b = nullptr;
    CTestBox* c = nullptr;
    CTestLine* line = nullptr;

    void MakeChart()
    {
        RegisterTestKinds();
        pChart = new CChart;
        SoundSetup(pChart->chartSetup, 1000, 800);
        a = MakeBox(10, 10, 20, 20, 'A');
        b = MakeBox(100, 10, 20, 20, 'B');
        c = MakeBox(200, 10, 20, 20, 'C');
        line = new CTestLine;
        pChart->AddLast(a);
        pChart->AddLast(b);
        pChart->AddLast(c);
        pChart->AddLast(line);
        line->AttachEnds(a, b);
        pChart->Commit();
        pChart->fModified = pChart->fModifiedBefore = 0;
    }
    void DropChart()
    {
        delete pChart;   // while the line kind still hears of its nodes
        pChart = nullptr;
        UnregisterTestKinds();
    }
};

}  // namespace charttest
