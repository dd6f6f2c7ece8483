// Compiles the import's rule tables from their text, at build time:
//   mkrules SHAPES REWRITE OUT.cpp OUT.h
// SHAPES holds the shape rules and REWRITE the rewriting rules (their notation is described at
// the top of each file); OUT.cpp gets them as constant tables, OUT.h the words of the tables and
// their declarations. A line that cannot be read fails the build with its file and line.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/rctext.h"

namespace {

// The words of a shape pattern.
enum {
    pwEND = 0, pwLEFT = 1, pwUP = 2, pwRIGHT = 3, pwDOWN = 4, pwREPEAT = 11, pwAGAIN = 12, pwSTART = 13,
    pwPOINT = 14, pwIS_POINT = 15, pwLEFT_IN = 16, pwTOP_IN = 17, pwRIGHT_IN = 18, pwBOTTOM_IN = 19, pwCODE = 32,
};
// The points a rule may record.
enum { kMaxPoints = 24, kMaxNameSize = 39 };
// The commands of a rewriting group: tests 0 to 8 (the neighbours row by row, the cell itself
// in the middle), writes 10 to 14.
enum { xcSET_UP = 10, xcSET_RIGHT = 11, xcSET_DOWN = 12, xcSET_LEFT = 13, xcSET_SELF = 14 };

// Why the last step failed; its caller adds where.
std::string gError;

bool Fail(const std::string& why)
{
    gError = why;
    return false;
}

std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r");
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool ParseHex(const std::string& s, size_t digits, unsigned& value)
{
    if (s.size() != digits) return false;
    value = 0;
    for (char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::islower(static_cast<unsigned char>(c))) return false;
        value = value * 16 + unsigned(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'A' + 10);
    }
    return true;
}

bool ParseNumber(const std::string& s, unsigned& value)
{
    if (s.empty() || s.size() > 5) return false;
    value = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + unsigned(c - '0');
    }
    return value <= 0xFFFF;
}

// Each line without its comment, numbered from 1; empty lines left out.
bool Lines(const std::string& path, std::vector<std::pair<int, std::string>>& lines)
{
    std::ifstream in(path);
    if (!in) return Fail(path + ": cannot be read");
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        line = Trim(line);
        if (!line.empty()) lines.emplace_back(n, line);
    }
    return true;
}

// ---- shape rules ----

struct CShapeRule {
    unsigned start = 0;
    unsigned id = 0;
    std::string name;
    std::vector<unsigned> words;
};

bool MoveWord(const std::string& token, unsigned& word)
{
    word = token == "L" ? pwLEFT : token == "U" ? pwUP : token == "R" ? pwRIGHT : token == "D" ? pwDOWN : 0;
    return word != 0;
}

bool ParsePattern(const std::string& text, std::vector<unsigned>& words)
{
    std::istringstream in(text);
    std::string token;
    bool inRepeat = false;
    int points = 0, dx = 0, dy = 0, moves = 0;
    while (in >> token) {
        while (!token.empty() && token[0] == '(') {
            if (inRepeat) return Fail("repetitions are not nested");
            words.push_back(pwREPEAT);
            inRepeat = true;
            dx = dy = moves = 0;
            token.erase(0, 1);
        }
        bool again = token.size() >= 2 && token.compare(token.size() - 2, 2, ")*") == 0;
        if (again) token.erase(token.size() - 2);
        if (!token.empty()) {
            unsigned move;
            if (MoveWord(token, move)) {
                words.push_back(move);
                dx += move == pwLEFT ? -1 : move == pwRIGHT ? 1 : 0;
                dy += move == pwUP ? -1 : move == pwDOWN ? 1 : 0;
                ++moves;
            } else if (token == "S") words.push_back(pwSTART);
            else if (token == "l+") words.push_back(pwLEFT_IN);
            else if (token == "t+") words.push_back(pwTOP_IN);
            else if (token == "r-") words.push_back(pwRIGHT_IN);
            else if (token == "b-") words.push_back(pwBOTTOM_IN);
            else if (token == "P") {
                // A point recorded in every pass would have no bound.
                if (inRepeat) return Fail("a point inside a repetition");
                if (points == kMaxPoints) return Fail("more than " + std::to_string(kMaxPoints) + " points");
                words.push_back(pwPOINT);
                ++points;
            } else if (token.size() >= 3 && token.compare(0, 2, "=P") == 0) {
                unsigned n;
                if (!ParseNumber(token.substr(2), n) || int(n) >= points)
                    return Fail("\"" + token + "\" names a point not recorded before it");
                words.push_back(pwIS_POINT);
                words.push_back(n);
            } else {
                unsigned code;
                if (!ParseHex(token, 3, code)) return Fail("\"" + token + "\" is neither a code nor a word of a pattern");
                if (code < pwCODE) return Fail("code " + token + " is below 020");
                words.push_back(code);
            }
        }
        if (again) {
            if (!inRepeat) return Fail(")* without its (");
            if (words.back() == pwREPEAT) return Fail("an empty repetition");
            // Every pass moves the walk the same way, so a repetition always ends.
            if (!moves || (dx == 0 && dy == 0)) return Fail("a repetition that does not move on");
            words.push_back(pwAGAIN);
            inRepeat = false;
        }
    }
    if (inRepeat) return Fail("a repetition without its )*");
    if (words.empty()) return Fail("an empty pattern");
    words.push_back(pwEND);
    return true;
}

// One line of the shape rules, the rule of that number.
bool ParseShapeRule(const std::string& line, size_t number, CShapeRule& r)
{
    size_t colon = line.find(':');
    if (colon == std::string::npos) return Fail("no ':' between the name and the pattern");
    std::istringstream head(line.substr(0, colon));
    std::string num, start, id;
    if (!(head >> num >> start >> id)) return Fail("NUMBER START ID NAME: PATTERN expected");
    std::string name;
    std::getline(head, name);
    name = Trim(name);
    unsigned n;
    if (!ParseNumber(num, n) || n != number) return Fail("rule " + num + " where rule " + std::to_string(number) + " was due");
    if (!ParseHex(start, 3, r.start) || r.start < pwCODE) return Fail("start code " + start);
    if (!ParseNumber(id, r.id)) return Fail("shape id " + id);
    if (name.empty() || name.size() > kMaxNameSize) return Fail("a symbol name of 1 to 39 bytes");
    if (!ToCp1252(name, r.name)) return Fail("the name is not Windows-1252");
    return ParsePattern(line.substr(colon + 1), r.words);
}

// Every rule of a file, each line parsed by `parse`; a failure names the file and the line.
template <class TRule, class TParse> bool ReadRules(const std::string& path, std::vector<TRule>& rules, TParse parse)
{
    std::vector<std::pair<int, std::string>> lines;
    if (!Lines(path, lines)) return false;
    for (const auto& [n, line] : lines) {
        TRule r;
        if (!parse(line, rules.size() + 1, r)) return Fail(path + ":" + std::to_string(n) + ": " + gError);
        rules.push_back(r);
    }
    return rules.empty() ? Fail(path + ": no rules") : true;
}

// ---- rewriting rules ----

struct CXlatRule {
    unsigned code = 0;
    std::vector<std::vector<std::pair<unsigned, unsigned>>> groups;
};

// Neighbour names with their offsets; the tests' commands are their places in this order.
struct TDirection {
    const char* name;
    int dx, dy;
};
const TDirection kTests[9] = {{"up-left", -1, -1}, {"up", 0, -1},   {"up-right", 1, -1},
                              {"left", -1, 0},     {"self", 0, 0},  {"right", 1, 0},
                              {"down-left", -1, 1}, {"down", 0, 1}, {"down-right", 1, 1}};
const TDirection kWrites[5] = {{"up", 0, -1}, {"right", 1, 0}, {"down", 0, 1}, {"left", -1, 0}, {"self", 0, 0}};

bool ParseValue(const std::string& s, unsigned& v)
{
    if (s.size() != 6 || s.compare(0, 2, "0x") != 0 || !ParseHex(s.substr(2), 4, v))
        return Fail("\"" + s + "\" is not a code 0xHHHH");
    return true;
}

template <size_t N> bool DirectionOf(const TDirection (&table)[N], const std::string& name, int& d)
{
    for (size_t i = 0; i < N; ++i)
        if (name == table[i].name) {
            d = int(i);
            return true;
        }
    return Fail("\"" + name + "\" is no neighbour");
}

bool ParseGroup(const std::string& text, std::vector<std::pair<unsigned, unsigned>>& pairs)
{
    size_t arrow = text.find("->");
    if (arrow == std::string::npos) return Fail("a group without \"->\"");
    std::vector<const TDirection*> tested;
    std::string tests = Trim(text.substr(0, arrow));
    if (tests != "always") {
        std::istringstream in(tests);
        std::string dir, eq, value, conj;
        while (in >> dir >> eq >> value) {
            if (eq != "=") return Fail("a test is \"NEIGHBOUR = 0xHHHH\"");
            int d;
            unsigned v;
            if (!DirectionOf(kTests, dir, d) || !ParseValue(value, v)) return false;
            pairs.emplace_back(unsigned(d), v);
            tested.push_back(&kTests[d]);
            if (!(in >> conj)) break;
            if (conj != "and") return Fail("tests are joined by \"and\"");
        }
        if (tested.empty()) return Fail("a group without tests that is not \"always\"");
    }
    std::string writes = text.substr(arrow + 2);
    std::istringstream in(writes);
    std::string piece;
    int written = 0;
    while (std::getline(in, piece, ',')) {
        std::istringstream w(piece);
        std::string dir, assign, value, rest;
        if (!(w >> dir >> assign >> value) || (w >> rest) || assign != ":=")
            return Fail("a write is \"NEIGHBOUR := 0xHHHH\"");
        int d;
        unsigned v;
        if (!DirectionOf(kWrites, dir, d) || !ParseValue(value, v)) return false;
        const TDirection& t = kWrites[d];
        bool inside = t.dx == 0 && t.dy == 0;
        for (const TDirection* p : tested) inside = inside || ((t.dx == 0 || p->dx == t.dx) && (t.dy == 0 || p->dy == t.dy));
        if (!inside) return Fail("the write " + dir + " may reach outside the grid: no test of its group reaches it");
        pairs.emplace_back(unsigned(xcSET_UP + d), v);
        ++written;
    }
    return written ? true : Fail("a group without writes");
}

// One line of the rewriting rules, the rule of that number; its code not among `codes`.
bool ParseXlatRule(const std::string& line, size_t number, CXlatRule& r, std::set<unsigned>& codes)
{
    size_t colon = line.find(':');
    if (colon == std::string::npos) return Fail("NUMBER CODE: GROUPS expected");
    std::istringstream head(line.substr(0, colon));
    std::string num, code, rest;
    if (!(head >> num >> code) || (head >> rest)) return Fail("NUMBER CODE: GROUPS expected");
    unsigned n;
    if (!ParseNumber(num, n) || n != number) return Fail("rule " + num + " where rule " + std::to_string(number) + " was due");
    if (!ParseValue(code, r.code)) return false;
    if (r.code == 0) return Fail("code 0x0000 ends the table");
    if (!codes.insert(r.code).second) return Fail("a second rule for " + code);
    std::istringstream groups(line.substr(colon + 1));
    std::string group;
    while (std::getline(groups, group, ';')) {
        group = Trim(group);
        std::string label = "(" + std::to_string(r.groups.size() + 1) + ")";
        if (group.compare(0, label.size(), label) != 0) return Fail("group " + label + " expected");
        r.groups.emplace_back();
        if (!ParseGroup(group.substr(label.size()), r.groups.back())) return false;
    }
    return r.groups.empty() ? Fail("a rule without groups") : true;
}

// ---- output ----

std::string Hex(unsigned v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%04X", v);
    return buf;
}

bool WriteHeader(const std::string& path)
{
    std::ofstream out(path);
    out << "// Generated from resources/import by mkrules; do not edit.\n"
           "// The import's rule tables: the shape rules, tried at every cell that may start a shape, and\n"
           "// the rewriting rules of the pass before the custom shapes.\n"
           "#pragma once\n"
           "#include <cstdint>\n\n"
           "// The words of a shape pattern; a word of pwCODE or above is a code the cell must hold.\n"
           "enum : uint16_t {\n"
           "    pwEND = " << pwEND << ", pwLEFT = " << pwLEFT << ", pwUP = " << pwUP << ", pwRIGHT = " << pwRIGHT
        << ", pwDOWN = " << pwDOWN << ",\n"
           "    pwREPEAT = " << pwREPEAT << ", pwAGAIN = " << pwAGAIN << ", pwSTART = " << pwSTART
        << ", pwPOINT = " << pwPOINT << ", pwIS_POINT = " << pwIS_POINT << ",\n"
           "    pwLEFT_IN = " << pwLEFT_IN << ", pwTOP_IN = " << pwTOP_IN << ", pwRIGHT_IN = " << pwRIGHT_IN
        << ", pwBOTTOM_IN = " << pwBOTTOM_IN << ", pwCODE = " << pwCODE << ",\n"
           "};\n"
           "// The most points a rule records.\n"
           "enum { SHAPE_MAX_POINTS = " << kMaxPoints << " };\n\n"
           "struct TShapeRule {\n"
           "    uint16_t startCode;\n"
           "    const uint16_t* pattern;   // ends with pwEND\n"
           "    uint16_t shapeId;\n"
           "    const char* symbolName;\n"
           "};\n"
           "// In the order they are tried, ended by an entry of start code 0.\n"
           "extern const TShapeRule ShapeRuleTable[];\n\n"
           "// The commands of a rewriting group: a test of the neighbour up-left, up, up-right, left, the\n"
           "// cell itself, right, down-left, down or down-right, or a write into the neighbour up, right,\n"
           "// down, left or the cell itself.\n"
           "enum : uint16_t {\n"
           "    xcUP_LEFT = 0, xcUP = 1, xcUP_RIGHT = 2, xcLEFT = 3, xcSELF = 4, xcRIGHT = 5, xcDOWN_LEFT = 6,\n"
           "    xcDOWN = 7, xcDOWN_RIGHT = 8, xcSET_UP = " << xcSET_UP << ", xcSET_RIGHT = " << xcSET_RIGHT
        << ", xcSET_DOWN = " << xcSET_DOWN << ",\n"
           "    xcSET_LEFT = " << xcSET_LEFT << ", xcSET_SELF = " << xcSET_SELF << ",\n"
           "};\n\n"
           "struct TXlatRule {\n"
           "    uint16_t code;\n"
           "    // Groups, each a count n and n pairs (command, value), all tests before the writes; a\n"
           "    // count of 0 ends them.\n"
           "    const uint16_t* groups;\n"
           "};\n"
           "// In the order they are tried, ended by an entry of code 0.\n"
           "extern const TXlatRule XlatRuleTable[];\n";
    out.close();
    return out ? true : Fail(path + ": cannot be written");
}

bool WriteTables(const std::string& path, const std::string& header, const std::vector<CShapeRule>& shapes,
                 const std::vector<CXlatRule>& xlat)
{
    std::ofstream out(path);
    out << "// Generated from resources/import by mkrules; do not edit.\n"
        << "#include \"resources/" << header << "\"\n\nnamespace {\n\n";
    for (size_t i = 0; i < shapes.size(); ++i) {
        out << "const uint16_t kPattern" << i + 1 << "[] = {";
        const std::vector<unsigned>& w = shapes[i].words;
        for (size_t k = 0; k < w.size(); ++k) {
            bool code = w[k] >= pwCODE && !(k && w[k - 1] == pwIS_POINT);
            out << (k ? ", " : "") << (code ? Hex(w[k]) : std::to_string(w[k]));
        }
        out << "};\n";
    }
    out << "\n";
    for (size_t i = 0; i < xlat.size(); ++i) {
        out << "const uint16_t kGroups" << i + 1 << "[] = {";
        for (const auto& g : xlat[i].groups) {
            out << g.size() << ", ";
            for (const auto& [cmd, value] : g) out << cmd << ", " << Hex(value) << ", ";
        }
        out << "0};\n";
    }
    out << "\n}  // namespace\n\nconst TShapeRule ShapeRuleTable[] = {\n";
    for (size_t i = 0; i < shapes.size(); ++i)
        out << "    {" << Hex(shapes[i].start) << ", kPattern" << i + 1 << ", " << shapes[i].id << ", "
            << CLiteral(shapes[i].name) << "},\n";
    out << "    {0, nullptr, 0, nullptr},\n};\n\nconst TXlatRule XlatRuleTable[] = {\n";
    for (size_t i = 0; i < xlat.size(); ++i) out << "    {" << Hex(xlat[i].code) << ", kGroups" << i + 1 << "},\n";
    out << "    {0, nullptr},\n};\n";
    out.close();
    return out ? true : Fail(path + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: mkrules SHAPES REWRITE OUT.cpp OUT.h\n");
        return 1;
    }
    std::vector<CShapeRule> shapes;
    std::vector<CXlatRule> xlat;
    std::set<unsigned> codes;
    std::string header = argv[4];
    size_t slash = header.find_last_of('/');
    if (!ReadRules(argv[1], shapes, ParseShapeRule) ||
        !ReadRules(argv[2], xlat,
                   [&codes](const std::string& line, size_t n, CXlatRule& r) { return ParseXlatRule(line, n, r, codes); }) ||
        !WriteHeader(argv[4]) ||
        !WriteTables(argv[3], slash == std::string::npos ? header : header.substr(slash + 1), shapes, xlat)) {
        std::fprintf(stderr, "mkrules: %s\n", gError.c_str());
        return 1;
    }
    return 0;
}
