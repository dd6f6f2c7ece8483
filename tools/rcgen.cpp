// Resource compiler: turns the text resources under resources/ into C++ tables.
//
//   rcgen strings OUT.cpp [--ids IDS.h] FILE...
//   rcgen menus|accels|pictures|dialogs OUT.cpp FILE...   (see rcwindow.h)
//   rcgen endcaps DATA.cpp PICTURES.txt FILE...     (see rcendcaps.h)
//
// A strings file holds one entry a line: a decimal number, blanks, then the text to the end of
// the line. The escapes \t \n \r \\ and \xHH are understood. Lines that are empty or begin
// with '#' are skipped. Texts are written as Windows-1252 bytes; the files are UTF-8.
// An entry may begin with a name (a C identifier and blanks before the number); with --ids the
// named numbers also go into a header, so that the code names them instead of writing numbers.
#include "tools/rcendcaps.h"
#include "tools/rctext.h"
#include "tools/rcwindow.h"

#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

namespace {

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
    if (argc >= 3 && std::string(argv[1]) == "menus") return RcMenus(argv[2], argc - 3, argv + 3);
    if (argc >= 3 && std::string(argv[1]) == "accels") return RcAccels(argv[2], argc - 3, argv + 3);
    if (argc >= 3 && std::string(argv[1]) == "pictures") return RcPictures(argv[2], argc - 3, argv + 3);
    if (argc >= 3 && std::string(argv[1]) == "png") return RcPng(argv[2], argc - 3, argv + 3);
    if (argc >= 3 && std::string(argv[1]) == "dialogs") return RcDialogs(argv[2], argc - 3, argv + 3);
    if (argc >= 4 && std::string(argv[1]) == "endcaps") return RcEndCaps(argv[2], argv[3], argc - 4, argv + 4);
    std::cerr << "usage: rcgen strings OUT.cpp [--ids IDS.h] FILE... | rcgen menus|accels|pictures|dialogs OUT.cpp FILE...\n"
                 "       rcgen endcaps DATA.cpp PICTURES.txt FILE...\n"
                 "       rcgen png PREFIX FILE...\n";
    return 2;
}
