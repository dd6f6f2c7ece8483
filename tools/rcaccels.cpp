// The accelerator compiler (see rcwindow.h).
#include "tools/rcwindow.h"

#include <cctype>
#include <fstream>
#include <map>

namespace {
struct TAccel { unsigned fVirt, key, cmd; };

bool VirtualKey(const std::string& s, long* vk)
{
    static const std::map<std::string, long> kNames = {
        {"VK_BACK", 0x08}, {"VK_TAB", 0x09}, {"VK_RETURN", 0x0D}, {"VK_ESCAPE", 0x1B},
        {"VK_SPACE", 0x20}, {"VK_PRIOR", 0x21}, {"VK_NEXT", 0x22}, {"VK_END", 0x23},
        {"VK_HOME", 0x24}, {"VK_LEFT", 0x25}, {"VK_UP", 0x26}, {"VK_RIGHT", 0x27},
        {"VK_DOWN", 0x28}, {"VK_INSERT", 0x2D}, {"VK_DELETE", 0x2E}, {"VK_MULTIPLY", 0x6A},
        {"VK_ADD", 0x6B}, {"VK_SUBTRACT", 0x6D}, {"VK_DECIMAL", 0x6E}, {"VK_DIVIDE", 0x6F},
        {"VK_OEM_PLUS", 0xBB}, {"VK_OEM_PERIOD", 0xBE}, {"VK_OEM_2", 0xBF}};
    auto it = kNames.find(s);
    if (it != kNames.end()) { *vk = it->second; return true; }
    if (s.size() >= 4 && s.compare(0, 4, "VK_F") == 0 && RcNumber(s.substr(4), 1, 24, vk)) { *vk += 0x6F; return true; }
    if (s.size() == 4 && s.compare(0, 3, "VK_") == 0 && std::isalnum((unsigned char)s[3])) { *vk = std::toupper((unsigned char)s[3]); return true; }
    return RcNumber(s, 1, 255, vk);
}
}

int RcAccels(const char* outName, int argc, char** argv)
{
    std::map<long, std::vector<TAccel>> tables;
    for (int f = 0; f < argc; ++f) {
        std::ifstream in(argv[f]);
        if (!in) return RcFail(argv[f], 0, "cannot open");
        std::string line;
        int n = 0;
        std::vector<TAccel>* cur = nullptr;
        std::vector<TRcToken> t;
        while (std::getline(in, line)) {
            ++n;
            if (!RcTokens(line, t)) return RcFail(argv[f], n, "bad quoted text");
            if (t.empty() || (!t[0].fQuoted && t[0].text[0] == '#')) continue;
            long v;
            if (!t[0].fQuoted && t[0].text == "accel") {
                if (t.size() != 2 || !RcNumber(t[1].text, 1, 32767, &v)) return RcFail(argv[f], n, "accel needs a number");
                if (tables.count(v)) return RcFail(argv[f], n, "table given twice");
                cur = &tables[v];
                continue;
            }
            if (!cur) return RcFail(argv[f], n, "'accel ID' must come first");
            if (t.size() < 2) return RcFail(argv[f], n, "KEY COMMAND [shift] [ctrl] [alt]");
            TAccel a {0, 0, 0};
            if (t[0].fQuoted) {
                const std::string& k = t[0].text;
                if (k.size() == 2 && k[0] == '^' && std::isalpha((unsigned char)k[1])) a.key = unsigned(std::toupper((unsigned char)k[1]) - 'A' + 1);
                else if (k.size() == 1) a.key = (unsigned char)k[0];
                else return RcFail(argv[f], n, "a character key is \"^X\" or \"x\"");
            } else {
                if (!VirtualKey(t[0].text, &v)) return RcFail(argv[f], n, "unknown key '" + t[0].text + "'");
                a.key = unsigned(v);
                a.fVirt = 0x1;
            }
            if (!RcNumber(t[1].text, 1, 65535, &v)) return RcFail(argv[f], n, "command must be a number");
            a.cmd = unsigned(v);
            for (size_t i = 2; i < t.size(); ++i) {
                const std::string& m = t[i].text;
                unsigned bit = m == "shift" ? 0x4 : m == "ctrl" ? 0x8 : m == "alt" ? 0x10 : 0;
                if (!bit || t[i].fQuoted) return RcFail(argv[f], n, "unknown modifier '" + m + "'");
                if (!(a.fVirt & 0x1) && bit != 0x10) return RcFail(argv[f], n, "a character key takes only alt");
                a.fVirt |= bit;
            }
            cur->push_back(a);
        }
    }
    std::ofstream out(outName);
    out << "// Generated from resources/ by rcgen; do not edit.\n#include <cstdint>\n"
           "struct TResAccel { uint8_t fVirt; uint16_t key; uint16_t cmd; };\n"
           "struct TResAccelTable { int32_t id; const TResAccel* entries; int32_t count; };\n"
           "extern const TResAccelTable gResAccels[];\nextern const int gResAccelCount;\n";
    for (auto& [id, v] : tables) {
        out << "static const TResAccel kAccel" << id << "[] = {\n";
        for (const TAccel& a : v) out << "    {" << a.fVirt << ", " << a.key << ", " << a.cmd << "},\n";
        if (v.empty()) out << "    {0, 0, 0},\n";
        out << "};\n";
    }
    out << "const TResAccelTable gResAccels[] = {\n";
    for (auto& [id, v] : tables) out << "    {" << id << ", kAccel" << id << ", " << v.size() << "},\n";
    if (tables.empty()) out << "    {-1, nullptr, 0},\n";
    out << "};\nconst int gResAccelCount = " << tables.size() << ";\n";
    return out ? 0 : 1;
}
