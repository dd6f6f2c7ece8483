// The picture compiler (see rcwindow.h): character pictures over named palettes.
#include "tools/rcwindow.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>

namespace {
const uint32_t kClear = 0x00000000u, kInvert = 0x00FFFFFFu;

bool Palette(const std::string& name, std::map<char, uint32_t>* p)
{
    if (name == "cursor") { *p = {{'.', kClear}, {'#', 0xFF000000u}, {'o', 0xFFFFFFFFu}, {'~', kInvert}}; return true; }
    if (name == "mono") { *p = {{'#', 0xFF000000u}, {'.', 0xFFFFFFFFu}}; return true; }
    if (name == "vga") {
        *p = {{'k', 0xFF000000u}, {'r', 0xFF800000u}, {'g', 0xFF008000u}, {'y', 0xFF808000u},
              {'b', 0xFF000080u}, {'m', 0xFF800080u}, {'c', 0xFF008080u}, {'s', 0xFFC0C0C0u},
              {'d', 0xFF808080u}, {'R', 0xFFFF0000u}, {'G', 0xFF00FF00u}, {'Y', 0xFFFFFF00u},
              {'B', 0xFF0000FFu}, {'M', 0xFFFF00FFu}, {'C', 0xFF00FFFFu}, {'W', 0xFFFFFFFFu},
              {'.', kClear}};
        return true;
    }
    return false;
}

std::pair<int, std::string> RcPictureKey(const TRcPicture& p)
{
    char number[16];
    std::snprintf(number, sizeof number, "%08ld", p.id);
    return std::make_pair(p.kind, p.id < 0 ? "~" + p.name : std::string(number));
}
} // namespace

int RcReadPictures(int argc, char** argv, TRcPictures* out)
{
    TRcPictures& pictures = *out;
    for (int f = 0; f < argc; ++f) {
        std::ifstream in(argv[f]);
        if (!in) return RcFail(argv[f], 0, "cannot open");
        std::string line;
        int n = 0;
        TRcPicture cur;
        std::map<char, uint32_t> pal;
        bool inRows = false, open = false;
        std::vector<TRcToken> t;
        while (std::getline(in, line)) {
            ++n;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (inRows) {
                if (line == "end") {
                    if (long(cur.pixels.size()) != cur.w * cur.h) return RcFail(argv[f], n, "fewer rows than the size says");
                    if (cur.kind != 3 && cur.hx >= cur.w) return RcFail(argv[f], n, "hotspot outside the picture");
                    auto key = RcPictureKey(cur);
                    if (pictures.count(key)) return RcFail(argv[f], n, "picture given twice");
                    pictures[key] = cur;
                    inRows = open = false;
                    continue;
                }
                if (long(line.size()) != cur.w) return RcFail(argv[f], n, "row is not " + std::to_string(cur.w) + " wide");
                if (long(cur.pixels.size()) >= cur.w * cur.h) return RcFail(argv[f], n, "more rows than the size says");
                for (char c : line) {
                    auto it = pal.find(c);
                    if (it == pal.end()) return RcFail(argv[f], n, std::string("'") + c + "' is not in the palette");
                    if (cur.kind == 3 && (it->second >> 24) != 0xFF) return RcFail(argv[f], n, "bitmaps have no clear pixels");
                    cur.pixels.push_back(it->second);
                }
                continue;
            }
            if (!RcTokens(line, t)) return RcFail(argv[f], n, "bad quoted text");
            if (t.empty() || t[0].text[0] == '#') continue;
            const std::string& k = t[0].text;
            long a, b;
            if (k == "cursor" || k == "icon" || k == "bitmap") {
                if (open) return RcFail(argv[f], n, "picture not ended");
                if (t.size() != 2) return RcFail(argv[f], n, k + " needs a number or a name");
                cur = TRcPicture();
                if (RcNumber(t[1].text, 1, 32767, &a)) {
                    cur.id = a;
                } else if (!t[1].text.empty() && !std::isdigit((unsigned char)t[1].text[0])
                           && t[1].text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos) {
                    cur.id = -1;
                    cur.name = t[1].text;
                    for (char& c : cur.name) c = char(std::toupper((unsigned char)c));
                } else {
                    return RcFail(argv[f], n, k + " needs a number (1 to 32767) or a name");
                }
                cur.kind = k == "cursor" ? 1 : k == "icon" ? 2 : 3;
                if (cur.kind != 3) cur.w = cur.h = 32;
                pal.clear();
                open = true;
            } else if (!open) {
                return RcFail(argv[f], n, "'cursor|icon|bitmap ID' must come first");
            } else if (k == "size") {
                if (t.size() != 3 || !RcNumber(t[1].text, 1, 1024, &a) || !RcNumber(t[2].text, 1, 1024, &b))
                    return RcFail(argv[f], n, "size W H (1 to 1024)");
                if (cur.kind != 3 && (a != 32 || b != 32)) return RcFail(argv[f], n, "cursors and icons are 32 x 32");
                cur.w = a;
                cur.h = b;
            } else if (k == "hotspot") {
                if (cur.kind != 1 || t.size() != 3 || !RcNumber(t[1].text, 0, 31, &a) || !RcNumber(t[2].text, 0, 31, &b))
                    return RcFail(argv[f], n, "hotspot X Y (cursors, 0 to 31)");
                cur.hx = a;
                cur.hy = b;
            } else if (k == "palette") {
                if (t.size() != 2 || !Palette(t[1].text, &pal)) return RcFail(argv[f], n, "palette cursor|mono|vga");
                cur.mono = t[1].text == "mono";
            } else if (k == "rows") {
                if (pal.empty() || cur.w == 0) return RcFail(argv[f], n, "size and palette come before the rows");
                inRows = true;
            } else {
                return RcFail(argv[f], n, "unknown word '" + k + "'");
            }
        }
        if (open) return RcFail(argv[f], n, "picture not ended at the end of the file");
    }
    return 0;
}

int RcPictures(const char* outName, int argc, char** argv)
{
    TRcPictures pictures;
    if (int failed = RcReadPictures(argc, argv, &pictures)) return failed;
    std::ofstream out(outName);
    out << "// Generated from resources/ by rcgen; do not edit.\n#include <cstdint>\n"
           "struct TResPicture { int32_t id; int32_t kind; int16_t width, height, hotX, hotY; int32_t mono; const uint32_t* pixels; const char* name; };\n"
           "extern const TResPicture gResPictures[];\nextern const int gResPictureCount;\n";
    char buf[16];
    int serial = 0;
    std::map<std::pair<int, std::string>, int> serials;
    for (auto& [key, p] : pictures) {
        serials[key] = ++serial;
        out << "static const uint32_t kPic" << serial << "[] = {";
        for (size_t i = 0; i < p.pixels.size(); ++i) {
            std::snprintf(buf, sizeof buf, "0x%08X,", p.pixels[i]);
            out << (i % 8 ? "" : "\n    ") << buf;
        }
        out << "\n};\n";
    }
    out << "const TResPicture gResPictures[] = {\n";
    for (auto& [key, p] : pictures)
        out << "    {" << p.id << ", " << p.kind << ", " << p.w << ", " << p.h << ", " << p.hx << ", " << p.hy
            << ", " << (p.mono ? 1 : 0) << ", kPic" << serials[key] << ", "
            << (p.name.empty() ? std::string("nullptr") : "\"" + p.name + "\"") << "},\n";
    if (pictures.empty()) out << "    {-1, 0, 0, 0, 0, 0, 0, nullptr, nullptr},\n";
    out << "};\nconst int gResPictureCount = " << pictures.size() << ";\n";
    return out ? 0 : 1;
}
