// A text port with fixed widths for the rich text tests and benchmark: no font files and no
// screen, so layouts are the same everywhere. Reference units are chart units unless a test sets
// a scale. Plain characters advance 10 (A 1, B 8, C 1), bold ones 12; a blank advances 5; 'f'
// has a negative C width (0, 9, -2) and 'j' a negative A width (-2, 9, 1). Ascent is the point
// size, descent 3, and the line gap 3.
#pragma once
#include <string>
#include <vector>

#include "core/fonttable.h"
#include "core/sfont.h"
#include "core/textport.h"
#include "core/textrgn.h"

class CFakeTextPort : public CTextPort {
public:
    CFontTable table;
    SHORT cur = -1;
    int scale = 1;             // chart units per reference unit
    BOOL16 fTables = 1;        // answers WidthTable: the widths of a run in one table
    BOOL16 fDevice = 0;
    BOOL16 fOutline = 0;
    std::vector<std::string> log;   // drawing calls
    std::vector<std::string> runs;  // the runs drawn
    CRect16 inverted{0, 0, 0, 0};   // bounds of the last inverted region
    int inversions = 0;
    std::vector<std::vector<CCharABC>> tables;   // by font, made on first use

    CFakeTextPort()
    {
        CStoredFont plain;
        plain.SetFace("Arial", 34);
        plain.height = -100;
        table.AddUnique(plain);
        CStoredFont bold(plain);
        bold.style = fsBOLD;
        table.AddUnique(bold);
        CStoredFont big(plain);
        big.height = -200;
        table.AddUnique(big);
    }

    CFontTable* GetFontTable() override { return &table; }
    WORD AddFont(const CStoredFont& f) override
    {
        WORD i = table.AddUnique(f);
        SelectFont(SHORT(i));
        return i;
    }
    void SelectFont(SHORT index) override
    {
        cur = index;
        if (fDevice) log.push_back("font " + std::to_string(index));
    }
    const CStoredFont* Cur() const
    {
        return cur >= 0 && cur < table.ItemQty() ? table[cur] : nullptr;
    }
    SHORT GetAscent() override { return Cur() ? SHORT(-Cur()->height / 10) : 0; }
    SHORT GetDescent() override { return Cur() ? 3 : 0; }
    SHORT GetLineGap() override { return Cur() && !Cur()->lineSpacing ? 3 : 0; }
    void GetCharABC(BYTE ch, CCharABC& abc) override
    {
        abc = CCharABC();
        if (!Cur()) return;
        if (ch == ' ') abc = {0, 5, 0};
        else if (ch == 'f') abc = {0, 9, -2};
        else if (ch == 'j') abc = {-2, 9, 1};
        else abc = {1, SHORT(Cur()->style & fsBOLD ? 10 : 8), 1};
        SHORT grow = SHORT(-Cur()->height / 100 - 1);   // larger sizes are wider
        abc.b = SHORT(abc.b + grow * 2);
    }
    const CCharABC* WidthTable() override
    {
        if (!fTables || !Cur()) return nullptr;
        if (tables.size() <= size_t(cur)) tables.resize(size_t(cur) + 1);
        std::vector<CCharABC>& t = tables[size_t(cur)];
        if (t.empty()) {
            t.resize(256);
            for (int c = 0; c < 256; c++) GetCharABC(BYTE(c), t[size_t(c)]);
        }
        return t.data();
    }
    CPoint16 RefToWorld(CPoint16 p) override { return CPoint16(SHORT(p.x * scale), SHORT(p.y * scale)); }
    CPoint16 WorldToRef(CPoint16 p) override
    {
        auto f = [&](int v) { return SHORT(v >= 0 ? v / scale : -((-v + scale - 1) / scale)); };
        return CPoint16(f(p.x), f(p.y));
    }

    BOOL HasDevice() override { return fDevice; }
    BOOL IsOutline() override { return fOutline; }
    void SetOrigin(const CVirtPoint& p) override
    {
        log.push_back("origin " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void MoveTo(SHORT x, SHORT y) override { log.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    void MoveToWorld(CPoint16 p) override
    {
        log.push_back("moveworld " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void SetTextColor(BYTE c) override { log.push_back("color " + std::to_string(c)); }
    void ClearRect(const CRect16& r) override
    {
        log.push_back("clear " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                      std::to_string(r.right) + "," + std::to_string(r.bottom));
    }
    void DrawRun(const char* run) override
    {
        runs.push_back(run);
        log.push_back(std::string("run ") + run);
    }
    void InvertRegion(const CTextRegion& r) override
    {
        ++inversions;
        inverted = r.Bounds();
    }
};

// Installs a fake port for the life of a test.
class CFakePortScope {
public:
    CFakeTextPort port;
    CFakePortScope() { SetTextPort(&port); }
    ~CFakePortScope() { SetTextPort(nullptr); }
};
