#include "convert/rewrite.h"

#include "convert/chartreader.h"

const CPoint16 gNeighbours[8] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

namespace {

// The cell a test command looks at: the neighbours row by row with the cell itself in the middle.
CPoint16 TestStep(uint16_t command) { return CPoint16(int16_t(command % 3 - 1), int16_t(command / 3 - 1)); }

CPoint16 WriteStep(uint16_t command)
{
    switch (command) {
    case xcSET_UP: return gNeighbours[0];
    case xcSET_RIGHT: return gNeighbours[2];
    case xcSET_DOWN: return gNeighbours[3];
    case xcSET_LEFT: return gNeighbours[1];
    default: return CPoint16(0, 0);
    }
}

}  // namespace

int xlatChar(CChartFileReader& reader, const TXlatRule& rule, int x, int y)
{
    for (const uint16_t* g = rule.groups; *g; g += 1 + 2 * *g) {
        const uint16_t* pair = g + 1;
        bool holds = true;
        for (uint16_t k = 0; k < *g && holds; ++k, pair += 2) {
            uint16_t command = pair[0], value = pair[1];
            if (command <= xcDOWN_RIGHT) {
                CPoint16 d = TestStep(command);
                holds = reader.InGrid(x + d.x, y + d.y) && reader.Cell(x + d.x, y + d.y) == value;
            } else {
                // The table was checked when it was built: a write reaches a cell in the grid.
                CPoint16 d = WriteStep(command);
                if (reader.InGrid(x + d.x, y + d.y)) reader.Cell(x + d.x, y + d.y) = value;
                if (k + 1 == *g) return 1;
            }
        }
    }
    return 0;
}

void CChartFileReader::RewriteCells()
{
    if (!pGrid) return;
    // The last row and the last column are never visited.
    for (int y = 0; y + 1 < int(height); ++y)
        for (int x = 0; x + 1 < int(width); ++x) {
            WORD cell = Cell(x, y);
            if (cell == CELL_BLANK) continue;
            for (const TXlatRule* rule = XlatRuleTable; rule->code; ++rule)
                if (rule->code == cell) {
                    if (xlatChar(*this, *rule, x, y)) break;
                }
        }
}
