// The shape stage: finds the old program's shape drawings in the grid by the shape rules and
// replaces each by a shape of the version-3 template's symbol, with the text of the cells inside
// it. The first rule that matches a cell wins; its cells are marked as used, so that the later
// stages no longer see them.
#pragma once
#include "core/virtual.h"
#include "platform/kernel/memory.h"
#include "resources/importrules.h"

class CChart;
class CChartFileReader;

class CShapeFinder : public CMemObject {
public:
    enum { kPageQty = 9 };

    // Shapes may start on the pages 2, 3, 4, 5 and 8.
    CShapeFinder();
    ~CShapeFinder();
    CShapeFinder(const CShapeFinder&) = delete;
    CShapeFinder& operator=(const CShapeFinder&) = delete;

    void Scan(CChartFileReader& reader, CChart& chart);
    // 1 when the rule matches from the cell (x0, y0): the points it recorded and the box of cells
    // it walked (left, top, right, bottom). The cells whose codes it met are kept for Consume.
    BOOL Match(const TShapeRule& rule, int x0, int y0, CPoint16* points, int& pointQty, CRect16& box);
    // Marks as used the cells whose codes the last successful Match met.
    void Consume();
    BOOL IsStartCode(WORD cell) const;
    BOOL InGrid(int x, int y) const { return unsigned(x) < width && unsigned(y) < height; }
    // 1 when a shape of the rule's symbol was made over the box and added to the chart.
    BOOL CreateShape(const TShapeRule& rule, const CRect16& box, const CPoint16* points, int pointQty);

    CChartFileReader* pReader;
    CChart* pChart;
    WORD width;
    WORD height;
    SHORT pageFlags[kPageQty];

private:
    // Keeps the cell as met; 0 when memory is short.
    BOOL Meet(int x, int y);

    CPoint16* pMet;
    uint32_t metQty;
    uint32_t metCapacity;
};
