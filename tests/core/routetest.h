// What the tests of routing and re-routing share: a chart of test boxes and real lines, the grid
// of either unit of measure, and the shape of squared routes.
#pragma once
#include "core/cchart.h"
#include "core/objline.h"
#include "core/router.h"
#include "core/settings.h"
#include "tests/core/newline.h"
#include "tests/core/testkinds.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace routetest {

typedef std::vector<CPoint16> TPoints;

inline TPoints Points(const CLinePath& p)
{
    TPoints v;
    for (int i = 0; i < p.GetPointQty(); ++i) v.push_back(p.GetPoint(i));
    return v;
}

// Every leg horizontal or vertical.
inline bool IsSquared(const TPoints& pts)
{
    for (size_t i = 1; i < pts.size(); ++i)
        if (pts[i].x != pts[i - 1].x && pts[i].y != pts[i - 1].y) return false;
    return true;
}

// The kinds and tags of a segment list, {kind, tag} per entry.
inline std::vector<std::pair<int, int>> Entries(CSegInfo* info)
{
    std::vector<std::pair<int, int>> v;
    for (int i = 1; info && i <= info->GetCount(); ++i) v.emplace_back(info->GetKind(i), info->GetTag(i));
    return v;
}

class CRouteTest : public ::testing::Test {
protected:
    CChart* pChart = nullptr;

    void SetUp() override
    {
        RegisterTestKinds();
        RegisterLineKind();
        savedUnits = gSession.prefs.UnitsOfMeasure;
        SetMetric(1);
        pChart = new CChart;
    }
    void TearDown() override
    {
        BCFailAllocation(0);
        delete pChart;   // while the line kind still hears of its nodes
        UnregisterTestKinds();
        gSession.prefs.UnitsOfMeasure = savedUnits;
    }

    // The metric grid of 30 units, else the grid of 37.5.
    static void SetMetric(BOOL metric) { gSession.prefs.UnitsOfMeasure = SHORT(metric ? 1 : 0); }

    // A box covering r in the chart.
    CTestBox* Box(const CRect16& r)
    {
        CTestBox* box = MakeBox(r.left, r.top, SHORT(r.right - r.left), SHORT(r.bottom - r.top));
        EXPECT_TRUE(pChart->AddLast(box));
        return box;
    }
    // A line in the chart with the points, its ends attached, its sides from its end segments.
    CLineObj* Line(const TPoints& pts, CObject* src = nullptr, CObject* dst = nullptr, SHORT type = ptSQUARED)
    {
        CLineObj* line = NewLine(pts, type);
        EXPECT_TRUE(pChart->AddLast(line));
        line->AttachSource(src);
        line->AttachDest(dst);
        return line;
    }
    void Select(std::initializer_list<CObject*> objs)
    {
        for (CObject* obj : objs) {
            obj->Select(1);
            pChart->GetSelection()->AddLast(obj);
        }
    }
    // The objects replaced by their twins in a new step; the list of twins is the caller's.
    CObjContainer* Replace(std::initializer_list<CObject*> objs, BOOL withAttached)
    {
        CObjContainer list;
        for (CObject* obj : objs) list.AddLast(obj);
        CObjContainer* twins = pChart->ReplaceByTwins(list, CChart::rpINPLACE, withAttached);
        list.RemoveAll();
        EXPECT_NE(twins, nullptr);
        return twins;
    }
    // The twin standing for obj in the current step, or obj itself.
    template <class T> static T* Now(T* obj)
    {
        return obj->GetState() == stsDEAD && obj->twinAddr ? static_cast<T*>(obj->twinAddr) : obj;
    }

private:
    SHORT savedUnits = 0;
};

} // namespace routetest
