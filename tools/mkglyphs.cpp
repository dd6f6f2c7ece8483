// Compiles the custom characters' glyphs from their text, at build time:
//   mkglyphs GLYPHS OUT.cpp OUT.h
// GLYPHS holds one glyph a line, the composite characters' table and the pairs of neighbours that
// meet without joining (the notation is described at the top of the file); OUT.cpp gets them as
// the page indexes and constant tables, OUT.h their types and declarations. A line that cannot be
// read, or a glyph that breaks the joint rules' assumptions, fails the build with its file, line
// and code.
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/rctext.h"

namespace {

enum { kCellRight = 18, kCellBottom = 30 };
enum { sideNONE, sideLEFT, sideTOP, sideRIGHT, sideBOTTOM };

struct TPage {
    unsigned page, first, last;
};
const TPage kPages[] = {{2, 0x270, 0x27A}, {3, 0x320, 0x37F}, {4, 0x420, 0x47F}, {5, 0x520, 0x57F}, {8, 0x820, 0x88C}};
const char* const kSides[] = {"none", "left", "top", "right", "bottom"};
const std::set<int> kKinds = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17};
const std::set<int> kGroups = {1, 2, 3};

struct CGlyph {
    unsigned code = 0;
    int line = 0;
    int entrySide = 0, entryKind = 0, exitSide = 0, exitKind = 0, group = 0;
    bool composite = false, alone = false;   // alone: composite without a row of its own
    std::vector<std::pair<int, int>> points;   // (-1, -1) breaks
};
struct CRow {
    unsigned code, first, second;
    int line;
};
struct CApart {
    unsigned a, b;
    std::string reason;
    int line;
};

std::string gError;

bool Fail(const std::string& why)
{
    gError = why;
    return false;
}

std::string Hex(unsigned v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%04X", v);
    return buf;
}

bool ParseCode(const std::string& s, unsigned& v)
{
    if (s.size() != 6 || s[0] != '0' || s[1] != 'x') return Fail("a code is written 0xHHHH: \"" + s + "\"");
    v = 0;
    for (size_t i = 2; i < s.size(); ++i) {
        char c = s[i];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return Fail("a code is written 0xHHHH: \"" + s + "\"");
        v = v * 16 + unsigned(d);
    }
    return true;
}

bool ParseInt(const std::string& s, int& v)
{
    if (s.empty() || s.size() > 4) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    if (s[0] == '-') v = -v;
    return true;
}

bool ParseSide(const std::string& s, int& side)
{
    for (int i = 0; i < 5; ++i)
        if (s == kSides[i]) {
            side = i;
            return true;
        }
    return Fail("not a side: \"" + s + "\"");
}

bool ParseKind(const std::string& s, int& kind)
{
    if (!ParseInt(s, kind) || !kKinds.count(kind)) return Fail("a kind not listed: \"" + s + "\"");
    return true;
}

const TPage* PageOf(unsigned code)
{
    for (const TPage& p : kPages)
        if (code >= p.first && code <= p.last) return &p;
    return nullptr;
}

bool OnSide(const std::pair<int, int>& p, int side)
{
    switch (side) {
    case sideLEFT: return p.first == 0;
    case sideTOP: return p.second == 0;
    case sideRIGHT: return p.first == kCellRight;
    case sideBOTTOM: return p.second == kCellBottom;
    default: return true;
    }
}

// "CODE ENTRY KIND EXIT KIND GROUP [composite|alone] : x,y x,y | x,y ..."
bool ParseGlyph(const std::string& line, CGlyph& g)
{
    size_t colon = line.find(':');
    if (colon == std::string::npos) return Fail("no colon before the points");
    std::istringstream head(line.substr(0, colon));
    std::string code, es, ek, xs, xk, group, flag, more;
    if (!(head >> code >> es >> ek >> xs >> xk >> group)) return Fail("a glyph is CODE ENTRY KIND EXIT KIND GROUP: POINTS");
    if (!ParseCode(code, g.code)) return false;
    if (!PageOf(g.code)) return Fail(Hex(g.code) + ": not a code of a custom page's index");
    const std::string at = Hex(g.code) + ": ";
    if (!ParseSide(es, g.entrySide) || !ParseKind(ek, g.entryKind) || !ParseSide(xs, g.exitSide) ||
        !ParseKind(xk, g.exitKind))
        return Fail(at + gError);
    if (!ParseInt(group, g.group) || !kGroups.count(g.group)) return Fail(at + "a group not listed: \"" + group + "\"");
    if (head >> flag) {
        if (flag == "composite") g.composite = true;
        else if (flag == "alone") g.composite = g.alone = true;
        else return Fail(at + "unknown word \"" + flag + "\"");
        if (head >> more) return Fail(at + "unknown word \"" + more + "\"");
    }
    std::istringstream tail(line.substr(colon + 1));
    std::string word;
    int real = 0;
    while (tail >> word) {
        if (word == "|") {
            if (g.points.empty() || g.points.back().first < 0) return Fail(at + "a break without a point before it");
            g.points.push_back({-1, -1});
            continue;
        }
        size_t comma = word.find(',');
        int x, y;
        if (comma == std::string::npos || !ParseInt(word.substr(0, comma), x) || !ParseInt(word.substr(comma + 1), y))
            return Fail(at + "not a point: \"" + word + "\"");
        if (x < 0 || x > kCellRight || y < 0 || y > kCellBottom) return Fail(at + "a point outside the cell: " + word);
        g.points.push_back({x, y});
        ++real;
    }
    if (real < 2) return Fail(at + "fewer than two points");
    if (g.points.back().first < 0) return Fail(at + "a break without a point after it");
    for (size_t i = 0, run = 0; i <= g.points.size(); ++i) {
        if (i < g.points.size() && g.points[i].first >= 0) {
            ++run;
            continue;
        }
        if (run < 2) return Fail(at + "a stroke of fewer than two points");
        run = 0;
    }
    if (g.points.size() > 255) return Fail(at + "more than 255 points");
    if (!OnSide(g.points.front(), g.entrySide)) return Fail(at + "the first point is off the entry side");
    if (!OnSide(g.points.back(), g.exitSide)) return Fail(at + "the last point is off the exit side");
    return true;
}

// "pair CODE FIRST SECOND"
bool ParseRow(std::istringstream& in, CRow& r)
{
    std::string a, b, c, more;
    if (!(in >> a >> b >> c) || (in >> more)) return Fail("a row is pair CODE FIRST SECOND");
    return ParseCode(a, r.code) && ParseCode(b, r.first) && ParseCode(c, r.second);
}

// "apart CODE CODE : REASON"
bool ParseApart(const std::string& rest, CApart& p)
{
    size_t colon = rest.find(':');
    if (colon == std::string::npos) return Fail("a pair apart is apart CODE CODE: REASON");
    std::istringstream in(rest.substr(0, colon));
    std::string a, b, more;
    if (!(in >> a >> b) || (in >> more)) return Fail("a pair apart is apart CODE CODE: REASON");
    p.reason = rest.substr(colon + 1);
    size_t s = p.reason.find_first_not_of(' ');
    p.reason = s == std::string::npos ? std::string() : p.reason.substr(s);
    if (p.reason.empty()) return Fail("a pair apart without its reason");
    return ParseCode(a, p.a) && ParseCode(b, p.b);
}

bool Read(const std::string& path, std::map<unsigned, CGlyph>& glyphs, std::vector<CRow>& rows,
          std::vector<CApart>& apart)
{
    std::ifstream in(path);
    if (!in) return Fail(path + ": cannot be read");
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t s = line.find_first_not_of(" \t");
        if (s == std::string::npos || line[s] == '#') continue;
        line = line.substr(s);
        const std::string where = path + ":" + std::to_string(n) + ": ";
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "pair") {
            CRow r{0, 0, 0, n};
            if (!ParseRow(words, r)) return Fail(where + gError);
            rows.push_back(r);
        } else if (first == "apart") {
            CApart p{0, 0, {}, n};
            if (!ParseApart(line.substr(5), p)) return Fail(where + gError);
            apart.push_back(p);
        } else {
            CGlyph g;
            g.line = n;
            if (!ParseGlyph(line, g)) return Fail(where + gError);
            if (!glyphs.emplace(g.code, g).second) return Fail(where + Hex(g.code) + ": a second glyph");
        }
    }
    return glyphs.empty() ? Fail(path + ": no glyphs") : true;
}

// The composite bits against the table's rows, the rows' components against the glyphs.
bool Check(const std::string& path, const std::map<unsigned, CGlyph>& glyphs, const std::vector<CRow>& rows,
           const std::vector<CApart>& apart)
{
    std::set<unsigned> withRow;
    for (const CRow& r : rows) {
        const std::string where = path + ":" + std::to_string(r.line) + ": " + Hex(r.code) + ": ";
        auto g = glyphs.find(r.code);
        if (g == glyphs.end() || !g->second.composite)
            return Fail(where + "a composite row for a glyph without the composite bit");
        if (g->second.alone) return Fail(where + "a composite row for a glyph marked alone");
        if (!withRow.insert(r.code).second) return Fail(where + "a second composite row");
        if (!glyphs.count(r.first) || !glyphs.count(r.second)) return Fail(where + "a component without a glyph");
        if (glyphs.at(r.first).composite || glyphs.at(r.second).composite)
            return Fail(where + "a component that is composite itself");
    }
    for (const auto& [code, g] : glyphs)
        if (g.composite && !g.alone && !withRow.count(code))
            return Fail(path + ":" + std::to_string(g.line) + ": " + Hex(code) + ": a composite bit without a composite row");
    for (const CApart& p : apart)
        if (!glyphs.count(p.a) || !glyphs.count(p.b))
            return Fail(path + ":" + std::to_string(p.line) + ": " + Hex(glyphs.count(p.a) ? p.b : p.a) +
                        ": a code without a glyph");
    return true;
}

bool WriteHeader(const std::string& path)
{
    std::ofstream out(path);
    out << "// Generated from resources/import/glyphs.txt by mkglyphs; do not edit.\n"
           "// The custom characters' glyphs by page, the composite characters and the neighbours that\n"
           "// meet without joining.\n"
           "#pragma once\n"
           "#include <cstdint>\n\n"
           "struct TGlyphPoint {\n"
           "    int16_t x, y;   // (-1, -1) is a break\n"
           "};\n"
           "struct TGlyphRecord {\n"
           "    uint16_t code;\n"
           "    int8_t entrySide, entryKind;   // sides 0 none, 1 left, 2 top, 3 right, 4 bottom\n"
           "    int8_t exitSide, exitKind;     // kinds 16 and 17 stored as -16 and -15\n"
           "    uint8_t fComposite;\n"
           "    uint8_t group;      // 1 filled blocks, 2 big-letter halves, 3 line figures\n"
           "    uint8_t pointQty;   // breaks included\n"
           "    const TGlyphPoint* points;\n"
           "};\n"
           "struct TGlyphIndexEntry {\n"
           "    uint16_t code;\n"
           "    const TGlyphRecord* glyph;   // null: no glyph\n"
           "};\n"
           "struct TGlyphPage {\n"
           "    uint8_t page;\n"
           "    uint16_t first, last;\n"
           "    const TGlyphIndexEntry* index;   // first to last\n"
           "};\n"
           "// Ended by page 0.\n"
           "extern const TGlyphPage GlyphPages[];\n\n"
           "struct TCompositeRow {\n"
           "    uint16_t code, first, second;\n"
           "};\n"
           "// Searched in order, ended by code 0.\n"
           "extern const TCompositeRow CompositeTable[];\n\n"
           "struct TGlyphApart {\n"
           "    uint16_t a, b;\n"
           "    const char* reason;\n"
           "};\n"
           "// Neighbours in the shapes' drawings whose glyphs meet without joining; ended by a 0.\n"
           "extern const TGlyphApart GlyphApartTable[];\n";
    out.close();
    return out ? true : Fail(path + ": cannot be written");
}

int Packed(int kind) { return kind >= 16 ? kind - 32 : kind; }

bool WriteTables(const std::string& path, const std::string& header, const std::map<unsigned, CGlyph>& glyphs,
                 const std::vector<CRow>& rows, const std::vector<CApart>& apart)
{
    std::ofstream out(path);
    out << "// Generated from resources/import/glyphs.txt by mkglyphs; do not edit.\n"
        << "#include \"resources/" << header << "\"\n\nnamespace {\n\n";
    for (const auto& [code, g] : glyphs) {
        out << "const TGlyphPoint kPoints" << Hex(code).substr(2) << "[] = {";
        for (size_t i = 0; i < g.points.size(); ++i)
            out << (i ? ", " : "") << "{" << g.points[i].first << ", " << g.points[i].second << "}";
        out << "};\n";
    }
    out << "\nconst TGlyphRecord kGlyphs[] = {\n";
    std::map<unsigned, size_t> at;
    for (const auto& [code, g] : glyphs) {
        at[code] = at.size();
        out << "    {" << Hex(code) << ", " << g.entrySide << ", " << Packed(g.entryKind) << ", " << g.exitSide << ", "
            << Packed(g.exitKind) << ", " << int(g.composite) << ", " << g.group << ", " << g.points.size()
            << ", kPoints" << Hex(code).substr(2) << "},\n";
    }
    out << "};\n\n";
    for (const TPage& p : kPages) {
        out << "const TGlyphIndexEntry kIndex" << p.page << "[] = {\n";
        for (unsigned c = p.first; c <= p.last; ++c) {
            auto g = at.find(c);
            out << "    {" << Hex(c) << ", "
                << (g == at.end() ? std::string("nullptr") : "&kGlyphs[" + std::to_string(g->second) + "]") << "},\n";
        }
        out << "};\n";
    }
    out << "\n}  // namespace\n\nconst TGlyphPage GlyphPages[] = {\n";
    for (const TPage& p : kPages)
        out << "    {" << p.page << ", " << Hex(p.first) << ", " << Hex(p.last) << ", kIndex" << p.page << "},\n";
    out << "    {0, 0, 0, nullptr},\n};\n\nconst TCompositeRow CompositeTable[] = {\n";
    for (const CRow& r : rows) out << "    {" << Hex(r.code) << ", " << Hex(r.first) << ", " << Hex(r.second) << "},\n";
    out << "    {0, 0, 0},\n};\n\nconst TGlyphApart GlyphApartTable[] = {\n";
    for (const CApart& p : apart) out << "    {" << Hex(p.a) << ", " << Hex(p.b) << ", " << CLiteral(p.reason) << "},\n";
    out << "    {0, 0, nullptr},\n};\n";
    out.close();
    return out ? true : Fail(path + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: mkglyphs GLYPHS OUT.cpp OUT.h\n");
        return 1;
    }
    std::map<unsigned, CGlyph> glyphs;
    std::vector<CRow> rows;
    std::vector<CApart> apart;
    std::string header = argv[3];
    size_t slash = header.find_last_of('/');
    if (!Read(argv[1], glyphs, rows, apart) || !Check(argv[1], glyphs, rows, apart) || !WriteHeader(argv[3]) ||
        !WriteTables(argv[2], slash == std::string::npos ? header : header.substr(slash + 1), glyphs, rows, apart)) {
        std::fprintf(stderr, "mkglyphs: %s\n", gError.c_str());
        return 1;
    }
    return 0;
}
