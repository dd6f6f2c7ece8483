// A chart of the predecessor with a dozen shapes of different kinds, each with its text in the
// rows where its kind keeps it, and a few words outside the shapes.
#pragma once
#include <string>
#include <vector>

#include "convert/shapefind.h"
#include "convert/shaperows.h"
#include "tests/convert/gridreader.h"
#include "tests/convert/v3chart.h"

namespace sample {

using namespace v3chart;

// A shape of rule `number` (from 1), each repetition preferring `prefer` passes, with the texts
// of its rows.
struct CSampleShape {
    int number;
    int prefer;
    std::vector<std::string> texts;
};

// The shape drawn with its top-left cell at (x, y), its rows holding the texts, each centred on
// its row; a text beginning with '*' is bold. The drawing's size goes to w and h.
inline void PutShape(CGrid& g, const CSampleShape& sample, int x, int y, int& w, int& h)
{
    const TShapeRule& rule = ShapeRuleTable[sample.number - 1];
    CDrawing d = DrawRule(rule, 0, sample.prefer);
    w = d.grid.width;
    h = d.grid.height;
    CRuleMatch m(rule, d);
    const CTextRange* rows = m.rows;
    CGrid drawn = d.grid;
    for (int k = 0; k < m.rowQty && k < int(sample.texts.size()); ++k) {
        std::string text = sample.texts[k];
        bool bold = !text.empty() && text[0] == '*';
        if (bold) text.erase(0, 1);
        int width = rows[k].end.x - rows[k].start.x + 1;
        int at = rows[k].start.x + (width - int(text.size())) / 2;
        for (size_t c = 0; c < text.size(); ++c)
            if (text[c] != ' ') drawn.At(at + int(c), rows[k].start.y) = uint16_t((bold ? 0x0100 : 0) | uint8_t(text[c]));
    }
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            if (drawn.At(xx, yy) != kBlank) g.At(x + xx, y + yy) = drawn.At(xx, yy);
}

// The shapes laid out left to right in rows, two cells apart.
inline CGrid Chart()
{
    const CSampleShape shapes[] = {
        {32, 4, {"Start"}},          {8, 8, {"", "*Read", "orders"}}, {12, 3, {"", "", "Paid?"}},
        {27, 6, {"Key"}},         {30, 1, {"Invoice"}},              {16, 3, {"", "Set up"}},
        {2, 1, {"", "", "A"}},       {51, 1, {"", "", "Wait"}},         {64, 1, {"Go"}},
        {11, 6, {"Print", "it"}},    {46, 3, {"", "P2"}},               {25, 3, {"", "Type"}},
        {9, 4, {"Check", "", "twice"}}, {33, 1, {"", "", "End"}},
    };
    CGrid g(80, 44);
    int x = 1, y = 1, rowHeight = 0;
    for (const CSampleShape& sample : shapes) {
        CDrawing d = DrawRule(ShapeRuleTable[sample.number - 1], 0, sample.prefer);
        if (x + d.grid.width > g.width - 1) {
            x = 1;
            y += rowHeight + 2;
            rowHeight = 0;
        }
        int w, h;
        PutShape(g, sample, x, y, w, h);
        x += w + 3;
        rowHeight = h > rowHeight ? h : rowHeight;
    }
    // Words outside any shape.
    const char* note = "see page 2";
    for (int i = 0; note[i]; ++i)
        if (note[i] != ' ') g.At(2 + i, g.height - 2) = uint16_t(uint8_t(note[i]));
    return g;
}

}  // namespace sample
