// The menu compiler (see rcwindow.h).
#include "tools/rcwindow.h"
#include "tools/rctext.h"

#include <fstream>
#include <map>

namespace {
struct TItem { unsigned flags; unsigned id; int depth; std::string text; };

bool Flags(const std::vector<TRcToken>& t, size_t from, unsigned* flags)
{
    static const std::map<std::string, unsigned> kFlags = {
        {"grayed", 0x1}, {"disabled", 0x2}, {"checked", 0x8}, {"menubarbreak", 0x20},
        {"menubreak", 0x40}, {"help", 0x4000}};
    for (size_t i = from; i < t.size(); ++i) {
        auto it = kFlags.find(t[i].text);
        if (t[i].fQuoted || it == kFlags.end()) return false;
        *flags |= it->second;
    }
    return true;
}
}

int RcMenus(const char* outName, int argc, char** argv)
{
    std::map<long, std::vector<TItem>> menus;
    for (int f = 0; f < argc; ++f) {
        std::ifstream in(argv[f]);
        if (!in) return RcFail(argv[f], 0, "cannot open");
        std::string line;
        int n = 0, depth = 0;
        std::vector<TItem>* cur = nullptr;
        std::vector<TRcToken> t;
        while (std::getline(in, line)) {
            ++n;
            if (!RcTokens(line, t)) return RcFail(argv[f], n, "bad quoted text");
            if (t.empty() || t[0].text[0] == '#') continue;
            const std::string& k = t[0].text;
            long v;
            if (k == "menu") {
                if (cur && depth) return RcFail(argv[f], n, "pop-up not ended");
                if (t.size() != 2 || !RcNumber(t[1].text, 1, 32767, &v)) return RcFail(argv[f], n, "menu needs a number");
                if (menus.count(v)) return RcFail(argv[f], n, "menu given twice");
                cur = &menus[v];
                depth = 0;
            } else if (!cur) {
                return RcFail(argv[f], n, "'menu ID' must come first");
            } else if (k == "popup") {
                unsigned fl = 0x10;
                if (t.size() < 2 || !t[1].fQuoted || !Flags(t, 2, &fl)) return RcFail(argv[f], n, "popup \"TEXT\" [flags]");
                if (depth > 7) return RcFail(argv[f], n, "pop-ups nested too deep");
                cur->push_back(TItem {fl, 0, depth, t[1].text});
                ++depth;
            } else if (k == "end") {
                if (depth == 0 || t.size() != 1) return RcFail(argv[f], n, "end without pop-up");
                --depth;
            } else if (k == "item") {
                unsigned fl = 0;
                if (t.size() < 3 || !RcNumber(t[1].text, 1, 65535, &v) || !t[2].fQuoted || !Flags(t, 3, &fl))
                    return RcFail(argv[f], n, "item ID \"TEXT\" [flags]");
                cur->push_back(TItem {fl, unsigned(v), depth, t[2].text});
            } else if (k == "separator") {
                unsigned fl = 0x800;
                if (!Flags(t, 1, &fl)) return RcFail(argv[f], n, "separator [flags]");
                cur->push_back(TItem {fl, 0, depth, ""});
            } else {
                return RcFail(argv[f], n, "unknown word '" + k + "'");
            }
        }
        if (depth) return RcFail(argv[f], n, "pop-up not ended at the end of the file");
    }
    std::ofstream out(outName);
    out << "// Generated from resources/ by rcgen; do not edit.\n#include <cstdint>\n"
           "struct TResMenuItem { uint16_t flags; uint16_t id; uint8_t depth; const char* text; };\n"
           "struct TResMenu { int32_t id; const TResMenuItem* items; int32_t count; };\n"
           "extern const TResMenu gResMenus[];\nextern const int gResMenuCount;\n";
    for (auto& [id, items] : menus) {
        out << "static const TResMenuItem kMenu" << id << "[] = {\n";
        for (const TItem& it : items)
            out << "    {" << it.flags << ", " << it.id << ", " << it.depth << ", " << CLiteral(it.text) << "},\n";
        if (items.empty()) out << "    {0, 0, 0, \"\"},\n";
        out << "};\n";
    }
    out << "const TResMenu gResMenus[] = {\n";
    for (auto& [id, items] : menus) out << "    {" << id << ", kMenu" << id << ", " << items.size() << "},\n";
    if (menus.empty()) out << "    {-1, nullptr, 0},\n";
    out << "};\nconst int gResMenuCount = " << menus.size() << ";\n";
    return out ? 0 : 1;
}
