// The dialog compiler (see rcwindow.h).
#include "tools/rcwindow.h"
#include "tools/rctext.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>

namespace {

struct TControl { long id; std::string cls; std::string text; unsigned long style; long x, y, cx, cy; };
struct TDialog {
    long id = -1;
    std::string name;
    unsigned long style = 0;
    long x = 0, y = 0, cx = 0, cy = 0;
    std::string caption, face, cls;
    long points = 0;
    std::vector<TControl> controls;
};

// Window styles every kind may take.
const std::map<std::string, unsigned long> kWindowStyles = {
    {"tabstop", 0x00010000}, {"group", 0x00020000}, {"disabled", 0x08000000},
    {"border", 0x00800000}, {"vscroll", 0x00200000}, {"hscroll", 0x00100000},
};

// A control kind: its class, its base style and the words of its own styles.
struct TKind { const char* cls; unsigned long base; std::map<std::string, unsigned long> words; };
const std::map<std::string, TKind>& Kinds()
{
    static const std::map<std::string, unsigned long> kStatic = {
        {"center", 0x1}, {"right", 0x2}, {"noprefix", 0x80}, {"nowrap", 0xC}};
    static const std::map<std::string, unsigned long> kButton = {{"lefttext", 0x20}};
    static const std::map<std::string, unsigned long> kEdit = {
        {"center", 0x1}, {"right", 0x2}, {"multiline", 0x4}, {"password", 0x20},
        {"autovscroll", 0x40}, {"autohscroll", 0x80}, {"nohidesel", 0x100}, {"readonly", 0x800}};
    static const std::map<std::string, unsigned long> kList = {
        {"sort", 0x2}, {"ownerdrawfixed", 0x10}, {"ownerdrawvariable", 0x20}, {"hasstrings", 0x40},
        {"tabstops", 0x80}, {"nointegralheight", 0x100}, {"wantkeys", 0x400},
        {"disablenoscroll", 0x1000}, {"nonotify", 0}};
    static const std::map<std::string, unsigned long> kCombo = {
        {"simple", 0x1}, {"dropdown", 0x2}, {"dropdownlist", 0x3}, {"ownerdrawfixed", 0x10},
        {"ownerdrawvariable", 0x20}, {"autohscroll", 0x40}, {"sort", 0x100}, {"hasstrings", 0x200},
        {"nointegralheight", 0x400}, {"disablenoscroll", 0x800}};
    static const std::map<std::string, unsigned long> kScroll = {{"vert", 0x1}};
    static const std::map<std::string, TKind> k = {
        {"ltext", {"Static", 0x00020000, kStatic}},
        {"ctext", {"Static", 0x00020001, kStatic}},
        {"rtext", {"Static", 0x00020002, kStatic}},
        {"icon", {"Static", 0x3, {}}},
        {"blackframe", {"Static", 0x7, {}}},
        {"grayframe", {"Static", 0x8, {}}},
        {"blackrect", {"Static", 0x4, {}}},
        {"grayrect", {"Static", 0x5, {}}},
        {"button", {"Button", 0x00010000, kButton}},
        {"defbutton", {"Button", 0x00010001, kButton}},
        {"check", {"Button", 0x00010003, kButton}},
        {"radio", {"Button", 0x9, kButton}},
        {"groupbox", {"Button", 0x7, {}}},
        {"edit", {"Edit", 0x00810000, kEdit}},
        {"listbox", {"ListBox", 0x00A10001, kList}},
        {"combobox", {"ComboBox", 0x00210000, kCombo}},
        {"scrollbar", {"ScrollBar", 0, kScroll}},
    };
    return k;
}

bool Styles(const std::vector<TRcToken>& t, size_t from, const std::map<std::string, unsigned long>& own,
            unsigned long* style, std::string* bad)
{
    for (size_t i = from; i < t.size(); ++i) {
        const std::string& w = t[i].text;
        if (t[i].fQuoted) { *bad = w; return false; }
        if (w == "hidden") { *style &= ~0x10000000ul; continue; }
        if (w == "notab") { *style &= ~0x00010000ul; continue; }
        if (w == "noborder") { *style &= ~0x00800000ul; continue; }
        auto o = own.find(w);
        if (o != own.end()) {
            if (o->first == "nonotify") *style &= ~1ul;
            else *style |= o->second;
            continue;
        }
        auto g = kWindowStyles.find(w);
        if (g == kWindowStyles.end()) { *bad = w; return false; }
        *style |= g->second;
    }
    return true;
}

bool Rect(const std::vector<TRcToken>& t, size_t at, long* v)
{
    for (int i = 0; i < 4; ++i)
        if (at + i >= t.size() || t[at + i].fQuoted || !RcNumber(t[at + i].text, 0, 4000, &v[i])) return false;
    return true;
}

bool IsIdent(const std::string& s)
{
    if (s.empty() || std::isdigit((unsigned char)s[0])) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

} // namespace

int RcDialogs(const char* outName, int argc, char** argv)
{
    std::vector<TDialog> dialogs;
    std::map<std::string, bool> seen;
    for (int f = 0; f < argc; ++f) {
        std::ifstream in(argv[f]);
        if (!in) return RcFail(argv[f], 0, "cannot open");
        std::string line;
        int n = 0;
        TDialog* cur = nullptr;
        std::vector<TRcToken> t;
        while (std::getline(in, line)) {
            ++n;
            if (!RcTokens(line, t)) return RcFail(argv[f], n, "bad quoted text");
            if (t.empty() || t[0].text[0] == '#') continue;
            const std::string& k = t[0].text;
            long v[4];
            std::string bad;
            if (k == "dialog") {
                if (cur) return RcFail(argv[f], n, "dialog not ended");
                TDialog d;
                long id;
                if (t.size() < 7 || t[1].fQuoted || !Rect(t, 2, v) || !t[6].fQuoted)
                    return RcFail(argv[f], n, "dialog ID|NAME X Y W H \"CAPTION\" [styles]");
                if (RcNumber(t[1].text, 1, 32767, &id)) d.id = id;
                else if (IsIdent(t[1].text)) d.name = t[1].text;
                else return RcFail(argv[f], n, "a dialog is named by a number or a name");
                std::string key = d.name.empty() ? "#" + t[1].text : d.name;
                for (char& c : key) c = char(std::toupper((unsigned char)c));
                if (seen[key]) return RcFail(argv[f], n, "dialog given twice");
                seen[key] = true;
                d.x = v[0]; d.y = v[1]; d.cx = v[2]; d.cy = v[3];
                d.caption = t[6].text;
                // Pop-up, caption, system menu and a modal frame unless the words say otherwise.
                d.style = 0x80000000ul | 0x00C00000ul | 0x00080000ul | 0x80ul;
                static const std::map<std::string, unsigned long> kDlg = {
                    {"visible", 0x10000000ul}, {"child", 0}, {"nocaption", 0}, {"nosysmenu", 0},
                    {"noframe", 0}, {"absalign", 0x1}};
                for (size_t i = 7; i < t.size(); ++i) {
                    const std::string& w = t[i].text;
                    auto it = kDlg.find(w);
                    if (t[i].fQuoted || it == kDlg.end()) return RcFail(argv[f], n, "unknown dialog style '" + w + "'");
                    if (w == "child") d.style = (d.style & ~0x80000000ul) | 0x40000000ul;
                    else if (w == "nocaption") d.style &= ~(0x00C00000ul | 0x00080000ul);
                    else if (w == "nosysmenu") d.style &= ~0x00080000ul;
                    else if (w == "noframe") d.style &= ~0x80ul;
                    else d.style |= it->second;
                }
                dialogs.push_back(d);
                cur = &dialogs.back();
            } else if (!cur) {
                return RcFail(argv[f], n, "'dialog' must come first");
            } else if (k == "font") {
                if (t.size() != 3 || !RcNumber(t[1].text, 1, 72, &v[0]) || !t[2].fQuoted)
                    return RcFail(argv[f], n, "font POINTS \"FACE\"");
                cur->points = v[0];
                cur->face = t[2].text;
            } else if (k == "class") {
                if (t.size() != 2 || !t[1].fQuoted) return RcFail(argv[f], n, "class \"NAME\"");
                cur->cls = t[1].text;
            } else if (k == "custom" || Kinds().count(k)) {
                // KIND ID "TEXT" X Y W H [styles] / custom ID "CLASS" "TEXT" X Y W H [styles]
                size_t at = k == "custom" ? 3 : 2;
                TControl c;
                long id;
                if (t.size() < at + 5 || t[1].fQuoted) return RcFail(argv[f], n, k + " ID \"TEXT\" X Y W H [styles]");
                if (t[1].text == "-1") id = 0xFFFF;
                else if (!RcNumber(t[1].text, 0, 65535, &id)) return RcFail(argv[f], n, "control id out of range");
                c.id = id;
                c.style = 0x50000000ul;   // child, visible
                static const std::map<std::string, unsigned long> kNone;
                const std::map<std::string, unsigned long>* own = &kNone;
                if (k == "custom") {
                    if (!t[2].fQuoted || t[2].text.empty()) return RcFail(argv[f], n, "custom needs a class name");
                    c.cls = t[2].text;
                } else {
                    const TKind& kind = Kinds().at(k);
                    c.cls = kind.cls;
                    c.style |= kind.base;
                    own = &kind.words;
                }
                if (!t[at].fQuoted || !Rect(t, at + 1, v)) return RcFail(argv[f], n, k + " ID \"TEXT\" X Y W H [styles]");
                c.text = t[at].text;
                c.x = v[0]; c.y = v[1]; c.cx = v[2]; c.cy = v[3];
                if (!Styles(t, at + 5, *own, &c.style, &bad)) return RcFail(argv[f], n, "unknown style '" + bad + "'");
                if (cur->controls.size() >= 255) return RcFail(argv[f], n, "too many controls");
                cur->controls.push_back(c);
            } else if (k == "end") {
                if (t.size() != 1) return RcFail(argv[f], n, "end takes nothing");
                cur = nullptr;
            } else {
                return RcFail(argv[f], n, "unknown word '" + k + "'");
            }
        }
        if (cur) return RcFail(argv[f], n, "dialog not ended at the end of the file");
    }
    std::ofstream out(outName);
    out << "// Generated from resources/ by rcgen; do not edit.\n#include <cstdint>\n"
           "struct TResControl { uint16_t id; uint32_t style; int16_t x, y, cx, cy; const char* cls; const char* text; };\n"
           "struct TResDialog { int32_t id; const char* name; uint32_t style; int16_t x, y, cx, cy;\n"
           "    const char* caption; int16_t points; const char* face; const char* cls;\n"
           "    const TResControl* controls; int32_t count; };\n"
           "extern const TResDialog gResDialogs[];\nextern const int gResDialogCount;\n";
    for (size_t i = 0; i < dialogs.size(); ++i) {
        out << "static const TResControl kDialog" << i << "[] = {\n";
        for (const TControl& c : dialogs[i].controls)
            out << "    {" << c.id << ", 0x" << std::hex << c.style << std::dec << "u, " << c.x << ", " << c.y << ", "
                << c.cx << ", " << c.cy << ", " << CLiteral(c.cls) << ", " << CLiteral(c.text) << "},\n";
        if (dialogs[i].controls.empty()) out << "    {0, 0, 0, 0, 0, 0, \"\", \"\"},\n";
        out << "};\n";
    }
    out << "const TResDialog gResDialogs[] = {\n";
    for (size_t i = 0; i < dialogs.size(); ++i) {
        const TDialog& d = dialogs[i];
        out << "    {" << d.id << ", " << (d.name.empty() ? std::string("nullptr") : CLiteral(d.name)) << ", 0x" << std::hex
            << d.style << std::dec << "u, " << d.x << ", " << d.y << ", " << d.cx << ", " << d.cy << ", "
            << CLiteral(d.caption) << ", " << d.points << ", " << CLiteral(d.face) << ", " << CLiteral(d.cls)
            << ", kDialog" << i << ", " << d.controls.size() << "},\n";
    }
    if (dialogs.empty()) out << "    {-1, nullptr, 0, 0, 0, 0, 0, \"\", 0, \"\", \"\", nullptr, 0},\n";
    out << "};\nconst int gResDialogCount = " << dialogs.size() << ";\n";
    return out ? 0 : 1;
}
