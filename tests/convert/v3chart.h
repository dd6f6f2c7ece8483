// Charts of the predecessor for the import's tests, built from nothing: a grid drawn as rows of
// characters with a legend, written as a version-3 chart (.TDD, portrait or landscape, every
// header field settable, runs coded with repeat prefixes or cell by cell) or as a version I/II
// chart or image (.CHT, .IMG, blanks as skips or as cells), optionally cut short. The encoders
// are this file's own, written from the file layout, not from the reader. It also draws the
// smallest instance of each shape rule by walking its pattern on an empty grid, and tells by a
// walk of its own whether a rule matches a grid.
#pragma once
#include <cstdint>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "resources/importrules.h"

namespace v3chart {

enum : uint16_t { kBlank = 0x0020 };

struct CGrid {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> cells;   // row by row

    CGrid() = default;
    CGrid(int w, int h, uint16_t fill = kBlank) : width(w), height(h), cells(size_t(w) * size_t(h), fill) {}
    uint16_t& At(int x, int y) { return cells[size_t(y) * size_t(width) + size_t(x)]; }
    uint16_t At(int x, int y) const { return cells[size_t(y) * size_t(width) + size_t(x)]; }
    bool operator==(const CGrid&) const = default;
};

// Shown row by row: a blank as '.', a page-0 character as itself, any other cell as [hhhh].
inline void PrintTo(const CGrid& g, std::ostream* os)
{
    *os << g.width << " x " << g.height;
    for (int y = 0; y < g.height; ++y) {
        *os << "\n  ";
        for (int x = 0; x < g.width; ++x) {
            uint16_t c = g.At(x, y);
            if (c == kBlank) *os << '.';
            else if (c > 0x20 && c < 0x7F) *os << char(c);
            else {
                static const char hex[] = "0123456789ABCDEF";
                *os << '[' << hex[c >> 12] << hex[(c >> 8) & 15] << hex[(c >> 4) & 15] << hex[c & 15] << ']';
            }
        }
    }
}

// Rows of characters: a legend character stands for its cell, ' ' for the blank, any other
// character for itself on page 0. Short rows are filled with blanks.
inline CGrid FromArt(const std::vector<std::string>& rows, const std::map<char, uint16_t>& legend = {})
{
    size_t w = 0;
    for (const std::string& r : rows) w = r.size() > w ? r.size() : w;
    CGrid g(int(w), int(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            char c = rows[y][x];
            auto it = legend.find(c);
            g.At(int(x), int(y)) = it != legend.end() ? it->second : c == ' ' ? uint16_t(kBlank) : uint16_t(uint8_t(c));
        }
    return g;
}

// The header fields of a version-3 chart; width and height 0 take the grid's.
struct CHeader {
    std::string identifier = "TANCHT3";
    int16_t cellSize = 0;
    uint8_t orientation = 0;
    int8_t paper = 1;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t subtype = 0;
    std::string printer = "C:\\TAND3\\HPLJ.TPD";
    uint32_t gridOffset = 572;
};

inline void PutWord(std::string& s, size_t at, uint16_t w)
{
    s[at] = char(w & 0xFF);
    s[at + 1] = char(w >> 8);
}
inline void AddWord(std::string& s, uint16_t w)
{
    s += char(w & 0xFF);
    s += char(w >> 8);
}

inline std::string HeaderBytes(const CHeader& h, int gridWidth, int gridHeight)
{
    std::string s(572, '\0');
    for (size_t i = 0; i < h.identifier.size() && i < 8; ++i) s[4 + i] = h.identifier[i];
    PutWord(s, 14, uint16_t(h.cellSize));
    s[18] = char(h.orientation);
    s[23] = char(h.paper);
    PutWord(s, 28, h.width ? h.width : uint16_t(gridWidth));
    PutWord(s, 30, h.height ? h.height : uint16_t(gridHeight));
    PutWord(s, 36, h.subtype);
    for (size_t i = 0; i < h.printer.size() && i < 79; ++i) s[118 + i] = h.printer[i];
    PutWord(s, 198, uint16_t(h.gridOffset & 0xFFFF));
    PutWord(s, 200, uint16_t(h.gridOffset >> 16));
    return s;
}

// The words of one line of cells: equal neighbours as a repeat prefix and one value when
// `repeats` is set, every cell its own word otherwise; blanks at the end are left out.
inline std::vector<uint16_t> LineWords(const std::vector<uint16_t>& line, bool repeats)
{
    size_t n = line.size();
    while (n && line[n - 1] == kBlank) --n;
    std::vector<uint16_t> words;
    for (size_t i = 0; i < n;) {
        size_t k = 1;
        while (repeats && i + k < n && line[i + k] == line[i] && k < 0x7FFF) ++k;
        if (k > 1) words.push_back(uint16_t(0x8000 | k));
        words.push_back(line[i]);
        i += k;
    }
    return words;
}

// A version-3 chart of the grid: the header, then from the grid offset each row (portrait) or
// each column from its bottom cell up (landscape) as a count and its words.
inline std::string Tdd(const CGrid& g, const CHeader& h = {}, bool repeats = true)
{
    std::string s = HeaderBytes(h, g.width, g.height);
    if (s.size() < h.gridOffset) s.resize(h.gridOffset, '\0');
    bool byColumns = h.orientation != 0;
    int lines = byColumns ? g.width : g.height, length = byColumns ? g.height : g.width;
    for (int l = 0; l < lines; ++l) {
        std::vector<uint16_t> line;
        for (int k = 0; k < length; ++k) line.push_back(byColumns ? g.At(l, g.height - 1 - k) : g.At(k, l));
        std::vector<uint16_t> words = LineWords(line, repeats);
        AddWord(s, uint16_t(words.size()));
        for (uint16_t w : words) AddWord(s, w);
    }
    return s;
}

// A version-3 chart whose lines are given word by word (each line's count is added).
inline std::string TddOfLines(const CHeader& h, const std::vector<std::vector<uint16_t>>& lines)
{
    std::string s = HeaderBytes(h, h.width, h.height);
    for (const auto& line : lines) {
        AddWord(s, uint16_t(line.size()));
        for (uint16_t w : line) AddWord(s, w);
    }
    return s;
}

// A version I/II chart or image: width, height, then the cells row by row, runs of blanks as
// skip words when `skips` is set.
inline std::string Cht(const CGrid& g, bool skips = true)
{
    std::string s;
    AddWord(s, uint16_t(g.width));
    AddWord(s, uint16_t(g.height));
    for (size_t i = 0; i < g.cells.size();) {
        if (skips && g.cells[i] == kBlank) {
            size_t k = 1;
            while (i + k < g.cells.size() && g.cells[i + k] == kBlank && k < 0x7FFF) ++k;
            AddWord(s, uint16_t(0x8000 | k));
            i += k;
        } else {
            AddWord(s, g.cells[i++]);
        }
    }
    return s;
}

inline std::string ChtOfWords(uint16_t width, uint16_t height, const std::vector<uint16_t>& words)
{
    std::string s;
    AddWord(s, width);
    AddWord(s, height);
    for (uint16_t w : words) AddWord(s, w);
    return s;
}

inline bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

// Whether the rule's walk from (x0, y0) matches the grid, as the documented matching reads a
// pattern: codes compared in all 16 bits, a repetition taken while its body matches and left
// where its last whole pass ended, moves kept inside the grid, S and =Pn checked.
inline bool WalkMatches(const CGrid& g, const TShapeRule& rule, int x0, int y0)
{
    const uint16_t* p = rule.pattern;
    int x = x0, y = y0, savedX = x, savedY = y;
    size_t body = 0;
    bool inRepeat = false;
    std::vector<std::pair<int, int>> points;
    for (size_t i = 0; p[i] != pwEND;) {
        uint16_t w = p[i];
        if (w >= pwCODE) {
            if (g.At(x, y) == w) {
                ++i;
                continue;
            }
            if (!inRepeat) return false;
            x = savedX;
            y = savedY;
            inRepeat = false;
            while (p[i] != pwAGAIN) i += p[i] == pwIS_POINT ? 2 : 1;
            ++i;
            continue;
        }
        switch (w) {
        case pwLEFT: --x; break;
        case pwRIGHT: ++x; break;
        case pwUP: --y; break;
        case pwDOWN: ++y; break;
        case pwREPEAT:
            body = i + 1;
            inRepeat = true;
            savedX = x;
            savedY = y;
            break;
        case pwAGAIN:
            savedX = x;
            savedY = y;
            i = body;
            continue;
        case pwSTART:
            if (x != x0 || y != y0) return false;
            break;
        case pwPOINT: points.emplace_back(x, y); break;
        case pwIS_POINT:
            if (p[i + 1] >= points.size() || points[p[i + 1]] != std::make_pair(x, y)) return false;
            ++i;
            break;
        default: break;
        }
        if (x < 0 || y < 0 || x >= g.width || y >= g.height) return false;
        ++i;
    }
    return true;
}

// A drawing of a shape rule: its pattern walked on an empty grid, each code written where the walk
// meets it, with `margin` blank cells around it. Each repetition passes once where that can be
// (the smallest drawing); where the outline must close (an edge as long as the one across, a bar
// reaching the point it ends on) it passes as often as that takes. ok is false when no drawing of up to
// sixteen passes a repetition matches.
struct CDrawing {
    CGrid grid;
    int x0 = 0, y0 = 0;   // the start cell
    bool ok = false;
};

namespace detail {

struct CWalk {
    int x = 0, y = 0;
    std::map<std::pair<int, int>, uint16_t> codes;
    std::vector<std::pair<int, int>> points;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;

    // One word of the walk; false when it contradicts what is drawn or recorded.
    bool Step(const uint16_t*& w)
    {
        switch (*w) {
        case pwLEFT: --x; break;
        case pwRIGHT: ++x; break;
        case pwUP: --y; break;
        case pwDOWN: ++y; break;
        case pwSTART:
            if (x != 0 || y != 0) return false;
            break;
        case pwPOINT: points.emplace_back(x, y); break;
        case pwIS_POINT:
            ++w;
            if (*w >= points.size() || points[*w] != std::make_pair(x, y)) return false;
            break;
        default:
            if (*w >= pwCODE) {
                auto [it, added] = codes.emplace(std::make_pair(x, y), *w);
                if (!added && it->second != *w) return false;
            }
            break;
        }
        minX = x < minX ? x : minX;
        minY = y < minY ? y : minY;
        maxX = x > maxX ? x : maxX;
        maxY = y > maxY ? y : maxY;
        return true;
    }
};

inline CDrawing Picture(const CWalk& walk, int margin)
{
    CDrawing d;
    d.grid = CGrid(walk.maxX - walk.minX + 1 + 2 * margin, walk.maxY - walk.minY + 1 + 2 * margin);
    for (const auto& [at, code] : walk.codes) d.grid.At(at.first - walk.minX + margin, at.second - walk.minY + margin) = code;
    d.x0 = margin - walk.minX;
    d.y0 = margin - walk.minY;
    d.ok = true;
    return d;
}

enum { kMostPasses = 16 };

// Whether the walk from w on can still come back to the start cell where it checks it next:
// its moves and repetitions bound where it can reach.
inline bool CanReachStart(const uint16_t* w, int x, int y)
{
    int lowX = x, highX = x, lowY = y, highY = y;
    for (; *w != pwEND; ++w) {
        if (*w == pwSTART) return lowX <= 0 && 0 <= highX && lowY <= 0 && 0 <= highY;
        if (*w == pwIS_POINT) {
            ++w;
            continue;
        }
        int dx = *w == pwLEFT ? -1 : *w == pwRIGHT ? 1 : 0, dy = *w == pwUP ? -1 : *w == pwDOWN ? 1 : 0;
        if (*w == pwREPEAT) {
            for (++w; *w != pwAGAIN; ++w) {
                if (*w == pwIS_POINT) {
                    ++w;
                    continue;
                }
                dx += *w == pwLEFT ? -1 : *w == pwRIGHT ? 1 : 0;
                dy += *w == pwUP ? -1 : *w == pwDOWN ? 1 : 0;
            }
            (dx < 0 ? lowX : highX) += kMostPasses * dx;
            (dy < 0 ? lowY : highY) += kMostPasses * dy;
            continue;
        }
        lowX += dx;
        highX += dx;
        lowY += dy;
        highY += dy;
    }
    return true;
}

inline bool Search(const TShapeRule& rule, const uint16_t* w, CWalk walk, int margin, int prefer, CDrawing& out)
{
    for (; *w != pwEND; ++w) {
        if (*w == pwREPEAT) {
            const uint16_t* body = w + 1;
            const uint16_t* after = body;
            while (*after != pwAGAIN) after += *after == pwIS_POINT ? 2 : 1;
            for (int k = -1; k <= kMostPasses; ++k) {
                // The preferred count first, then the others from 0 up.
                int passes = k < 0 ? prefer : k;
                if (k == prefer) continue;
                CWalk tried = walk;
                bool fine = true;
                for (int k = 0; k < passes && fine; ++k)
                    for (const uint16_t* b = body; b != after && fine; ++b) fine = tried.Step(b);
                if (fine && CanReachStart(after + 1, tried.x, tried.y) &&
                    Search(rule, after + 1, tried, margin, prefer, out))
                    return true;
            }
            return false;
        }
        if (!walk.Step(w)) return false;
    }
    CDrawing d = Picture(walk, margin);
    if (!WalkMatches(d.grid, rule, d.x0, d.y0)) return false;
    out = d;
    return true;
}

}  // namespace detail

// `prefer` passes of each repetition are tried first (1 for the smallest drawing, more for a
// larger one).
inline CDrawing DrawRule(const TShapeRule& rule, int margin = 2, int prefer = 1)
{
    CDrawing d;
    detail::Search(rule, rule.pattern, detail::CWalk(), margin, prefer, d);
    return d;
}

// The drawings of all rules in table order, made once.
inline const std::vector<CDrawing>& RuleDrawings()
{
    static const std::vector<CDrawing> drawings = [] {
        std::vector<CDrawing> d;
        for (const TShapeRule* r = ShapeRuleTable; r->startCode; ++r) d.push_back(DrawRule(*r));
        return d;
    }();
    return drawings;
}

// The rules in table order.
inline std::vector<const TShapeRule*> ShapeRules()
{
    std::vector<const TShapeRule*> rules;
    for (const TShapeRule* r = ShapeRuleTable; r->startCode; ++r) rules.push_back(r);
    return rules;
}

}  // namespace v3chart
