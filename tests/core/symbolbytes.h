// Builders for primitive records and symbols, and a tray port that records what the dictionary
// tells the shape tray.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/poly.h"
#include "core/symbol.h"
#include "core/trayport.h"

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
        EXPECT_TRUE(s->AddPrimitive(NewRecord(p)));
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
