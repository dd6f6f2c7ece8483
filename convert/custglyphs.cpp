// The glyphs of the custom characters and the composite characters' table.
#include "convert/custoutline.h"

namespace {

#define P(x, y) CPoint16(x, y)
const CPoint16 kBreak(-1, -1);

// Edges 3 units inside the cell: top, bottom, left, right, and the four corners.
const CPoint16 k320[] = {P(0, 3), P(18, 3)};
const CPoint16 k321[] = {P(0, 27), P(18, 27)};
const CPoint16 k322[] = {P(3, 30), P(3, 0)};
const CPoint16 k323[] = {P(15, 30), P(15, 0)};
const CPoint16 k324[] = {P(3, 30), P(3, 3), P(18, 3)};
const CPoint16 k325[] = {P(0, 3), P(15, 3), P(15, 30)};
const CPoint16 k326[] = {P(3, 0), P(3, 27), P(18, 27)};
const CPoint16 k327[] = {P(15, 0), P(15, 27), P(0, 27)};
const CPoint16 k32C[] = {P(6, 30), P(9, 24), P(11, 21), P(13, 19), P(15, 16), P(18, 13)};
const CPoint16 k270[] = {P(3, 30), P(3, 0), kBreak, P(3, 0), P(3, 1), P(5, 6), P(9, 9), P(12, 11), P(15, 13), P(18, 15)};
const CPoint16 k520[] = {P(18, 4), P(7, 4), P(7, 26), P(18, 26)};
const CPoint16 k521[] = {P(0, 4), P(12, 4), P(12, 26), P(0, 26)};
const CPoint16 k570[] = {P(0, 0), P(0, 30), P(18, 30), P(18, 0), P(0, 0)};
#undef P

#define G(code, es, ek, xs, xk, comp, group, pts) {code, es, ek, xs, xk, comp, group, BYTE(sizeof pts / sizeof pts[0]), pts}
const TCustGlyph kGlyphs[] = {
    G(0x270, csBOTTOM, 1, csRIGHT, 2, 1, 3, k270),
    G(0x320, csLEFT, 0, csRIGHT, 0, 0, 3, k320),   G(0x321, csLEFT, 0, csRIGHT, 0, 0, 3, k321),
    G(0x322, csBOTTOM, 1, csTOP, 1, 0, 3, k322),   G(0x323, csBOTTOM, 1, csTOP, 1, 0, 3, k323),
    G(0x324, csBOTTOM, 1, csRIGHT, 0, 0, 3, k324), G(0x325, csLEFT, 0, csBOTTOM, 1, 0, 3, k325),
    G(0x326, csTOP, 1, csRIGHT, 0, 0, 3, k326),    G(0x327, csTOP, 1, csLEFT, 0, 0, 3, k327),
    G(0x32C, csBOTTOM, 2, csRIGHT, 2, 0, 3, k32C),
    G(0x520, csRIGHT, 15, csRIGHT, 15, 0, 2, k520), G(0x521, csLEFT, 15, csLEFT, 15, 0, 2, k521),
    G(0x570, csNONE, -15, csNONE, -15, 0, 1, k570),
};
#undef G

struct TPageRange {
    BYTE page;
    WORD first, last;
};
const TPageRange kPages[] = {
    {2, 0x270, 0x27A}, {3, 0x320, 0x37F}, {4, 0x420, 0x47F}, {5, 0x520, 0x57F}, {8, 0x820, 0x88C},
};

struct TComposite {
    WORD code, first, second;
};
const TComposite kComposites[] = {
    {0x270, 0x322, 0x838}, {0x271, 0x323, 0x83F}, {0x272, 0x322, 0x882}, {0x273, 0x323, 0x881},
    {0x274, 0x320, 0x35A}, {0x276, 0x321, 0x36C}, {0x278, 0x323, 0x35F}, {0x279, 0x83D, 0x83E},
    {0x424, 0x321, 0x421}, {0x47C, 0x320, 0x33C}, {0x83A, 0x320, 0x860}, {0x885, 0x320, 0x887},
    {0x425, 0x321, 0x422}, {0x428, 0x320, 0x420}, {0x429, 0x320, 0x37E}, {0x462, 0x321, 0x332},
    {0x463, 0x321, 0x333}, {0x464, 0x321, 0x34D}, {0x465, 0x321, 0x34E}, {0x466, 0x321, 0x34F},
    {0x479, 0x322, 0x469}, {0x47E, 0x321, 0x344}, {0x83B, 0x321, 0x867}, {0x886, 0x321, 0x888},
    {0x556, 0x323, 0x88B}, {0x822, 0x821, 0x823}, {0x826, 0x824, 0x825}, {0x827, 0x336, 0x863},
    {0x828, 0x337, 0x824}, {0x829, 0x33A, 0x825}, {0x82A, 0x33B, 0x864}, {0x82B, 0x34A, 0x865},
    {0x82C, 0x34F, 0x866}, {0x554, 0x322, 0x88A}, {0x850, 0x321, 0x847}, {0, 0, 0},
};

}  // namespace

const TCustGlyph* FindCustGlyph(WORD code)
{
    for (const TCustGlyph& g : kGlyphs)
        if (g.code == code) return &g;
    return nullptr;
}

BOOL InCustPage(WORD code, BOOL& inRange)
{
    for (const TPageRange& r : kPages)
        if ((code >> 8) == r.page) {
            inRange = code >= r.first && code <= r.last;
            return 1;
        }
    return 0;
}

BOOL CCustCodePair::Lookup()
{
    for (const TComposite* c = kComposites; c->code; ++c)
        if (c->code == code) {
            code = c->first;
            other = c->second;
            return 1;
        }
    return 0;
}

void CCustCodePair::Swap()
{
    WORD c = code;
    code = other;
    other = c;
}
