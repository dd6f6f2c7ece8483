// Resource compiler: turns the text resources under resources/ into C++ tables.
//
//   rcgen strings OUT.cpp [--ids IDS.h] FILE...
//
// A strings file holds one entry a line: a decimal number, blanks, then the text to the end of
// the line. The escapes \t \n \r \\ and \xHH are understood. Lines that are empty or begin
// with '#' are skipped. Texts are written as Windows-1252 bytes; the files are UTF-8.
// An entry may begin with a name (a C identifier and blanks before the number); with --ids the
// named numbers also go into a header, so that the code names them instead of writing numbers.
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

namespace {

// UTF-8 to Windows-1252; returns false for a character the code page lacks.
bool ToCp1252(const std::string& in, std::string& out)
{
    static const struct { unsigned cp; unsigned char b; } kHigh[] = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
        {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
        {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
        {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
        {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
        {0x017E, 0x9E}, {0x0178, 0x9F}};
    out.clear();
    for (size_t i = 0; i < in.size();) {
        unsigned char c = in[i];
        unsigned cp;
        size_t n;
        if (c < 0x80) { cp = c; n = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; n = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; n = 3; }
        else return false;
        if (i + n > in.size()) return false;
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (in[i + k] & 0x3F);
        i += n;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) { out += char(cp); continue; }
        bool found = false;
        for (auto& h : kHigh)
            if (h.cp == cp) { out += char(h.b); found = true; break; }
        if (!found) return false;
    }
    return true;
}

bool Unescape(const std::string& in, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') { out += in[i]; continue; }
        if (++i >= in.size()) return false;
        switch (in[i]) {
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        case 'x':
            if (i + 2 >= in.size()) return false;
            out += char(std::strtol(in.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
            break;
        default: return false;
        }
    }
    return true;
}

std::string CLiteral(const std::string& bytes)
{
    std::string s = "\"";
    char buf[8];
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') { s += '\\'; s += char(c); }
        else if (c >= 0x20 && c < 0x7F) s += char(c);
        else { std::snprintf(buf, sizeof buf, "\\%03o", c); s += buf; }
    }
    return s + "\"";
}

bool IsName(const std::string& s)
{
    if (s.empty() || std::isdigit((unsigned char)s[0])) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

// The header of the named numbers.
bool WriteIds(const char* idsName, const std::map<std::string, int>& names)
{
    std::ofstream out(idsName);
    out << "// Generated from resources/strings by rcgen; do not edit.\n"
           "// The string table's named numbers: messages (msg) and other texts (str).\n"
           "#pragma once\n\n"
           "enum : unsigned short {\n";
    std::map<int, std::string> byId;
    for (auto& [name, id] : names) byId[id] = name;
    for (auto& [id, name] : byId) out << "    " << name << " = " << id << ",\n";
    out << "};\n";
    return bool(out);
}

int Strings(const char* outName, const char* idsName, int argc, char** argv)
{
    std::map<int, std::string> table;
    std::map<std::string, int> names;
    for (int f = 0; f < argc; ++f) {
        std::ifstream in(argv[f]);
        if (!in) { std::cerr << argv[f] << ": cannot open\n"; return 1; }
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            std::string name;
            size_t n = 0;
            while (n < line.size() && line[n] != ' ' && line[n] != '\t') ++n;
            if (IsName(line.substr(0, n))) {
                name = line.substr(0, n);
                while (n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
                line = line.substr(n);
            }
            size_t p = 0;
            while (p < line.size() && std::isdigit((unsigned char)line[p])) ++p;
            size_t q = p;
            while (q < line.size() && (line[q] == ' ' || line[q] == '\t')) ++q;
            std::string raw, text;
            if (p == 0 || q == p || !Unescape(line.substr(q), raw) || !ToCp1252(raw, text)) {
                std::cerr << argv[f] << ":" << lineNo << ": bad entry\n";
                return 1;
            }
            int id = std::atoi(line.substr(0, p).c_str());
            if (table.count(id)) {
                std::cerr << argv[f] << ":" << lineNo << ": string " << id << " given twice\n";
                return 1;
            }
            if (!name.empty() && !names.emplace(name, id).second) {
                std::cerr << argv[f] << ":" << lineNo << ": name " << name << " given twice\n";
                return 1;
            }
            table[id] = text;
        }
    }
    std::ofstream out(outName);
    out << "// Generated from resources/strings by rcgen; do not edit.\n"
           "#include <cstdint>\n"
           "struct TResString { int32_t id; const char* text; };\n"
           "extern const TResString gResStrings[];\n"
           "extern const int gResStringCount;\n"
           "const TResString gResStrings[] = {\n";
    for (auto& [id, text] : table) out << "    {" << id << ", " << CLiteral(text) << "},\n";
    if (table.empty()) out << "    {-1, \"\"},\n";
    out << "};\nconst int gResStringCount = " << table.size() << ";\n";
    if (!out) return 1;
    return !idsName || WriteIds(idsName, names) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::string(argv[1]) == "strings" && std::string(argv[3]) == "--ids")
        return Strings(argv[2], argv[4], argc - 5, argv + 5);
    if (argc >= 3 && std::string(argv[1]) == "strings") return Strings(argv[2], nullptr, argc - 3, argv + 3);
    std::cerr << "usage: rcgen strings OUT.cpp [--ids IDS.h] FILE...\n";
    return 2;
}
