#include "convert/shaperows.h"

#include "platform/kernel/memory.h"

#include <initializer_list>

namespace {

// A column where a cursor starts: the box's left or right edge, or a recorded point's column,
// plus an offset.
enum { baseLEFT = -1, baseRIGHT = -2 };
struct TColumn {
    int base;   // baseLEFT, baseRIGHT or the number of a point
    int offset;
};

// After the row of point `point` (shifted by `rowOffset`) has been stored, the cursor's step
// becomes `step`.
struct TSwitch {
    int point = -1;
    int rowOffset = 0;
    int step = 0;
};

// A cursor: its start, its first step and up to two switches; or, for kinds of fixed height, the
// change after each row.
struct TCursorRule {
    TColumn start;
    int step = 0;
    TSwitch switches[2] = {};
    int changeQty = 0;
    int changes[6] = {};
};

enum : unsigned {
    rfRIGHT_BACK_AT_P3 = 1,     // the right cursor moves 7 columns left once, for P3's row
    rfLEFT_THEN_P0 = 2,         // the first row starts at P1.x + 1, the others at P0.x + 1
    rfALTERNATE = 4,            // both cursors step inward after the first row and every second one after
    rfLAST_ROW_ONE_CELL = 8,    // the last row starts at the right cursor
};

struct TRowRule {
    WORD ids[7];
    int fixedRows;    // > 0: that many rows; < 0: none
    int rowsLess;     // otherwise H - rowsLess rows
    int firstPoint;   // -1: the first row is the one below the box's top; else the one below this point
    TCursorRule left;
    TCursorRule right;
    unsigned flags = 0;
};

constexpr TColumn L(int offset = 0) { return {baseLEFT, offset}; }
constexpr TColumn R(int offset = 0) { return {baseRIGHT, offset}; }
constexpr TColumn P(int point, int offset = 0) { return {point, offset}; }
constexpr TCursorRule Steady(TColumn c, int step = 0) { return {c, step, {}, 0, {}}; }
constexpr TCursorRule Switching(TColumn c, int step, TSwitch a, TSwitch b = {})
{
    return {c, step, {a, b}, 0, {}};
}
constexpr TCursorRule Spelled(TColumn c, int qty, int c0, int c1 = 0, int c2 = 0, int c3 = 0, int c4 = 0, int c5 = 0)
{
    return {c, 0, {}, qty, {c0, c1, c2, c3, c4, c5}};
}
constexpr TSwitch After(int point, int rowOffset, int step) { return {point, rowOffset, step}; }

const TRowRule kRowRules[] = {
    {{100, 1100, 1300, 1400, 2900, 3000, 3100}, 0, 2, -1, Steady(L(1)), Steady(R(-1))},
    {{200, 2600}, 1, 0, -1, Steady(L(1)), Steady(R(-1))},
    {{201, 2601}, 5, 0, -1, Spelled(L(3), 4, -2, 0, 0, 2), Spelled(R(-3), 4, 2, 0, 0, -2)},
    {{202}, 7, 0, -1, Spelled(L(4), 6, -2, -1, 0, 0, 1, 2), Spelled(R(-4), 6, 2, 1, 0, 0, -1, -2)},
    {{300}, 0, 2, 0, Switching(P(0), -1, After(3, 0, 1)), Switching(P(0), 1, After(1, 0, -1))},
    {{350}, 0, 2, 0, Switching(P(0, -1), -2, After(3, 0, 2)), Switching(P(0, 1), 2, After(1, 0, -2))},
    {{400}, 0, 2, -1, Steady(P(0, 1), -1), Steady(P(1, -1), -1)},
    {{500}, 0, 2, -1, Switching(P(0), -1, After(5, 0, 1)), Switching(P(1), 1, After(2, 0, -1))},
    {{600}, 3, 0, -1, Steady(P(0)), Steady(P(1, -2))},
    {{601}, 5, 0, -1, Spelled(P(0), 4, -1, 0, 0, 1), Steady(P(1, -3))},
    {{700}, 0, 2, -1, Steady(P(0, 1)), Steady(P(2, -1))},
    {{701}, 0, 2, -1, Switching(P(0, -1), -3, After(4, 1, 0)), Steady(P(1, -1))},
    {{800}, 0, 2, -1, Steady(P(0), -1), Steady(P(0), 1)},
    {{900}, 0, 2, -1, Steady(P(0, 3), 1), Steady(P(1, -3), -1)},
    {{1000}, 3, 0, -1, Steady(P(0)), Steady(P(1))},
    {{1001}, 5, 0, -1, Spelled(P(0), 4, -1, 0, 0, 1), Spelled(P(1), 4, 1, 0, 0, -1)},
    {{1101}, 0, 3, 3, Steady(P(3, 1)), Steady(P(0, -1))},
    {{1102}, 0, 2, 0, Switching(P(0, -6), -8, After(3, 0, -7), After(3, 1, 0)), Steady(P(0, -1))},
    {{1500, 3201, 3301}, -1, 0, -1, Steady(L()), Steady(R())},
    {{1600}, 0, 2, -1, Steady(P(0, 1)), Steady(P(1, -1)), rfRIGHT_BACK_AT_P3},
    {{1700}, 0, 2, -1, Steady(P(1, 1)), Steady(P(2, -1)), rfRIGHT_BACK_AT_P3 | rfLEFT_THEN_P0},
    {{1800}, 1, 0, -1, Steady(P(0)), Steady(P(1))},
    {{1801}, 5, 0, -1, Spelled(P(0, 1), 4, -2, 0, 0, 2), Spelled(P(1, 1), 4, 2, 0, 0, -2)},
    {{1802}, 7, 0, -1, Spelled(P(0, 1), 6, -2, -1, 0, 0, 1, 2), Spelled(P(1, 2), 6, 2, 1, 0, 0, -1, -2)},
    {{1900}, 0, 2, -1, Steady(P(0, 1)), Steady(P(1))},
    {{2000}, 3, 0, -1, Spelled(P(0), 2, -1, 1), Steady(P(1))},
    {{2001}, 5, 0, -1, Spelled(P(0), 4, -1, -1, 1, 1), Spelled(P(1), 4, 1, 0, 0, -1)},
    {{2002}, 3, 0, -1, Steady(P(0, 1)), Spelled(P(1), 2, 1, -1)},
    {{2003}, 5, 0, -1, Spelled(P(0), 4, 0, -1, 0, 1), Spelled(P(1), 4, 1, 1, -1, -1)},
    {{2100, 2101}, 0, 2, -1, Steady(P(0, 1)), Steady(P(1, -1)), rfALTERNATE},
    {{2200}, 0, 2, -1, Steady(P(0, 1)), Steady(P(1, -1))},
    {{2201}, 0, 3, -1, Steady(P(0, 1)), Steady(P(1, -1)), rfLAST_ROW_ONE_CELL},
    {{2300}, 0, 2, -1, Steady(P(0, 1)), Switching(P(1), 1, After(2, 0, -1))},
    {{2301}, 0, 2, -1, Switching(P(0, 1), 0, After(4, 0, 1)), Switching(P(1, -1), 0, After(2, 0, -1))},
    {{2302}, 0, 2, -1, Switching(P(0), -1, After(4, 0, 1)), Steady(P(1, -1))},
    {{2303}, 0, 2, -1, Switching(P(0, -1), -1, After(4, 0, 0)), Switching(P(0, 1), 1, After(1, 0, 0))},
    {{2400}, 3, 0, -1, Steady(P(0)), Steady(P(1, -3))},
    {{2401}, 5, 0, -1, Spelled(P(0), 4, -1, 0, 0, 1), Steady(P(1, -4))},
    {{2500}, 0, 4, 2, Steady(P(0, 1)), Steady(P(2, -1))},
    {{3200}, 0, 2, -1, Steady(P(2, 1)), Steady(P(1, -1))},
    {{3300}, 0, 2, -1, Steady(P(1, 1)), Steady(P(2, -1))},
    {{3400}, 5, 0, -1, Steady(P(0, 1)), Spelled(P(1, 1), 4, 2, 0, 0, -2)},
    {{3401}, 7, 0, -1, Steady(P(0, 1)), Spelled(P(1, 2), 6, 2, 1, 0, 0, -1, -2)},
    {{3500}, 0, 4, 4, Steady(P(4, 1)), Switching(P(5, 1), 1, After(0, 0, -1))},
    {{3501}, 0, 4, 1, Switching(P(1, -1), -1, After(0, 0, 1)), Steady(P(2, -1))},
    {{3502}, 0, 4, 3, Switching(P(3, 1), 0, After(2, 1, 1)), Switching(P(4, -1), 0, After(5, 1, -1))},
    {{3503}, 0, 4, 0, Switching(P(0), -1, After(6, -1, 0)), Switching(P(0), 1, After(1, -1, 0))},
};

const TRowRule* FindRule(WORD id)
{
    if (id == 0) return nullptr;
    for (const TRowRule& r : kRowRules)
        for (WORD i : r.ids)
            if (i == id) return &r;
    return nullptr;
}

// Every point the rule reads was recorded.
bool HasPoints(const TRowRule& r, int pointQty)
{
    auto ok = [pointQty](int p) { return p < pointQty; };
    bool fine = ok(r.firstPoint) && ok(r.left.start.base) && ok(r.right.start.base);
    for (const TCursorRule* c : {&r.left, &r.right})
        for (const TSwitch& s : c->switches) fine = fine && ok(s.point);
    if (r.flags & rfRIGHT_BACK_AT_P3) fine = fine && ok(3);
    if (r.flags & rfLEFT_THEN_P0) fine = fine && ok(0);
    return fine;
}

int ColumnOf(const TColumn& c, const CRect16& box, const CPoint16* points)
{
    int base = c.base == baseLEFT ? box.left : c.base == baseRIGHT ? box.right : points[c.base].x;
    return base + c.offset;
}

// The cursor's step after row `row` (the i-th, from 0) was stored.
void Advance(const TCursorRule& c, int& step, int i, int row, const CPoint16* points)
{
    if (c.changeQty) {
        step = i < c.changeQty ? c.changes[i] : 0;
        return;
    }
    for (const TSwitch& s : c.switches)
        if (s.point >= 0 && row == points[s.point].y + s.rowOffset) step = s.step;
}

}  // namespace

int ShapeTextRows(const CRect16& box, const CPoint16* points, int pointQty, WORD shapeId, CTextRange** ppRows)
{
    *ppRows = nullptr;
    const TRowRule* rule = FindRule(shapeId);
    if (!rule || !HasPoints(*rule, pointQty)) return 0;
    int h = box.bottom - box.top + 1;
    if (h < 0) h = -h;
    int capacity = h - 2;
    int n = rule->fixedRows > 0 ? rule->fixedRows : rule->fixedRows < 0 ? 0 : h - rule->rowsLess;
    if (n > capacity) n = capacity;
    if (n <= 0) return 0;
    CTextRange* rows = static_cast<CTextRange*>(BCAllocMem(uint32_t(sizeof(CTextRange) * size_t(capacity))));
    if (!rows) return 0;

    int y = rule->firstPoint < 0 ? box.top + 1 : points[rule->firstPoint].y + 1;
    int left = ColumnOf(rule->left.start, box, points);
    int right = ColumnOf(rule->right.start, box, points);
    int leftStep = rule->left.step, rightStep = rule->right.step;
    bool backDone = false;
    for (int i = 0; i < n; ++i) {
        if ((rule->flags & rfRIGHT_BACK_AT_P3) && !backDone && y == points[3].y) {
            right -= 7;
            backDone = true;
        }
        int start = (rule->flags & rfLAST_ROW_ONE_CELL) && i == n - 1 ? right : left;
        // A row never reaches past the shape's box: cut to it, or empty below it.
        int x0 = start < box.left ? box.left : start, x1 = right > box.right ? box.right : right;
        if (y > box.bottom) x0 = x1 + 1;
        rows[i].start = CPoint16(int16_t(x0), int16_t(y));
        rows[i].end = CPoint16(int16_t(x1), int16_t(y));
        Advance(rule->left, leftStep, i, y, points);
        Advance(rule->right, rightStep, i, y, points);
        if (rule->flags & rfALTERNATE) {
            leftStep = i % 2 == 0 ? 1 : 0;
            rightStep = -leftStep;
        }
        if ((rule->flags & rfLEFT_THEN_P0) && i == 0) {
            left = points[0].x + 1;
            leftStep = 0;
        } else {
            left += leftStep;
        }
        right += rightStep;
        ++y;
    }
    *ppRows = rows;
    return n;
}
