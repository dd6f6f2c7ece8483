// Builders for primitive records, coordinate expressions and symbols (a fixed box, a parametric
// diamond), and a tray port that records what the dictionary tells the shape tray. No test
// framework here: the fuzz targets build their symbols with it too.
#pragma once
#include <algorithm>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/poly.h"
#include "core/symbol.h"
#include "core/trayport.h"

#include <cstdlib>

typedef std::vector<unsigned char> TBytes;

inline void Put16(TBytes& b, int v)
{
    b.push_back((unsigned char)(v & 0xFF));
    b.push_back((unsigned char)((unsigned(v) >> 8) & 0xFF));
}

struct TVect {
    int index;
    int tag;
};

// Pen {fill 253, pen 0, width 1, style 0}.
inline TBytes PathBytes(std::initializer_list<std::pair<int, int>> points, std::initializer_list<TVect> vects,
                        CRect16 bounds = CRect16(0, 0, 0, 0))
{
    TBytes b{ptPATH, 253, 0, 1, 0};
    Put16(b, bounds.left);
    Put16(b, bounds.top);
    Put16(b, bounds.right);
    Put16(b, bounds.bottom);
    Put16(b, int(points.size()));
    Put16(b, int(vects.size()));
    for (auto& p : points) {
        Put16(b, p.first);
        Put16(b, p.second);
    }
    for (auto& v : vects) {
        Put16(b, v.index);
        b.push_back((unsigned char)v.tag);
    }
    return b;
}

inline TBytes ParamBytes(int pointQty, const TBytes& exprs, std::initializer_list<TVect> vects)
{
    TBytes b{ptPARAMETRIC, 253, 0, 1, 0, 1, 0, 2, 0, 3, 0, 4, 0};
    Put16(b, pointQty);
    Put16(b, int(vects.size()));
    Put16(b, int(exprs.size()));
    b.insert(b.end(), exprs.begin(), exprs.end());
    for (auto& v : vects) {
        Put16(b, v.index);
        b.push_back((unsigned char)v.tag);
    }
    return b;
}

// A record from the memory manager, as symbols own them.
inline BYTE* NewRecord(const TBytes& b)
{
    BYTE* p = static_cast<BYTE*>(BCAllocMem(uint32_t(b.size())));
    std::copy(b.begin(), b.end(), p);
    return p;
}

// A closed square of side s at (x, y), clockwise.
inline TBytes SquareBytes(int x, int y, int s)
{
    return PathBytes({{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}},
                     {{0, MOVEVECT}, {1, 0}, {2, 0}, {3, 0}, {0, 0}});
}

inline CSymbol* MakeSymbol(const char* name, int version = 0, std::initializer_list<TBytes> prims = {})
{
    CSymbol* s = new CSymbol;
    s->SetName(name);
    s->SetVersion(version);
    for (auto& p : prims)
        if (!s->AddPrimitive(NewRecord(p))) abort();   // tests run with memory to spare
    return s;
}

// ---- coordinate expressions over the frame ----
inline TBytes ExL() { return {0xF2}; }
inline TBytes ExT() { return {0xF0}; }
inline TBytes ExR() { return {0xF3}; }
inline TBytes ExB() { return {0xF1}; }
inline TBytes ExOp(BYTE op, const TBytes& a, const TBytes& b)
{
    TBytes e{op};
    e.insert(e.end(), a.begin(), a.end());
    e.insert(e.end(), b.begin(), b.end());
    return e;
}
inline TBytes ExAdd(const TBytes& a, const TBytes& b) { return ExOp(0xE0, a, b); }
inline TBytes ExSub(const TBytes& a, const TBytes& b) { return ExOp(0xE1, a, b); }
inline TBytes ExHalf(const TBytes& a, const TBytes& b) { return ExOp(0xE3, ExAdd(a, b), {2}); }
inline TBytes ExCx() { return ExHalf(ExL(), ExR()); }
inline TBytes ExCy() { return ExHalf(ExT(), ExB()); }
inline TBytes ExJoin(std::initializer_list<TBytes> parts)
{
    TBytes all;
    for (const TBytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A box of design {-50, -25, 50, 25} with fixed points: wrap {-40, -15, 40, 15}, attach points at
// the side middles, every primitive a closed rectangle.
inline CSymbol* BoxSymbol(const char* name = "Box", int shadow = 0)
{
    CSymbol* s = MakeSymbol(name, 0, {PathBytes({{-50, -25}, {50, -25}, {50, 25}, {-50, 25}},
                                                {{0, MOVEVECT}, {1, 0}, {2, 0}, {3, 0}, {0, 0}})});
    s->SetDesignRect(CRect16(-50, -25, 50, 25));
    s->header.fixedPoints = 1;
    s->header.shadowMode = int16_t(shadow);
    TBytes wrap, attach;
    Put16(wrap, -40), Put16(wrap, -15), Put16(wrap, 40), Put16(wrap, 15);
    for (int p : {0, -25, 50, 0, 0, 25, -50, 0}) Put16(attach, p);
    if (!s->SetWrapData(wrap.data(), uint16_t(wrap.size()), 1) ||
        !s->SetAttachData(attach.data(), uint16_t(attach.size()), 4))
        abort();
    return s;
}

// A diamond through the side middles of its frame, parametric, design {-100, -50, 100, 50}, wrap
// the middle half of the frame, attach points at the top and right tips.
inline CSymbol* DiamondSymbol(const char* name = "Diamond")
{
    TBytes points = ExJoin({ExCx(), ExT(), ExR(), ExCy(), ExCx(), ExB(), ExL(), ExCy()});
    CSymbol* s = MakeSymbol(name, 0, {ParamBytes(4, points, {{0, MOVEVECT}, {1, 0}, {2, 0}, {3, 0}, {0, 0}})});
    s->SetDesignRect(CRect16(-100, -50, 100, 50));
    TBytes quarterW = ExOp(0xE3, ExSub(ExR(), ExL()), {4}), quarterH = ExOp(0xE3, ExSub(ExB(), ExT()), {4});
    TBytes wrap = ExJoin({ExAdd(ExL(), quarterW), ExAdd(ExT(), quarterH), ExSub(ExR(), quarterW),
                          ExSub(ExB(), quarterH)});
    TBytes attach = ExJoin({ExCx(), ExT(), ExR(), ExCy()});
    if (!s->SetWrapData(wrap.data(), uint16_t(wrap.size()), 1) ||
        !s->SetAttachData(attach.data(), uint16_t(attach.size()), 2))
        abort();
    return s;
}

// Keeps a log of the shape tray's calls: "+name", "-name", "=name" (current; "=" for none).
class CLogTrayPort : public CTrayPort {
public:
    std::vector<std::string> log;
    void AddShape(CSymbol* s) override { log.push_back("+" + std::string(s->GetName())); }
    void RemoveShape(CSymbol* s) override { log.push_back("-" + std::string(s->GetName())); }
    void SetCurrentSymbol(CSymbol* s) override { log.push_back("=" + std::string(s ? s->GetName() : "")); }
};
