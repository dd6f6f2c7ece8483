/*
 * Turns a file's version resource into labelled text lines and shows them in a list box.
 * VersionInfoLines queries the resource through gVer, whose entry points must be bound beforehand,
 * and its result tells how much was found. ListVersionInfo fills the list from those lines and,
 * for a full set, measures the labels to place the tab stop. The tab that Line puts between label
 * and value is what ties the two together.
 */
#include "setup/verlist.h"

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/install/elfnote.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/resstr.h"
#include "platform/user/user.h"
#include "setup/setupglob.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// Runs parallel to kVersionKeys: both are read with the same index, so their order must agree.
const char* const kLabels[kVersionKeyQty] = {
    "Comments",      "Company",       "Description",   "File version", "Internal name",   "Copyright",
    "Trademarks",    "Original name", "Private build", "Product name", "Product version", "Special build"};

// `values` and `names` are parallel and must both hold at least `qty` entries.
const char* Named(DWORD value, const DWORD* values, const char* const* names, int qty)
{
    for (int i = 0; i < qty; ++i)
        if (values[i] == value) return names[i];
    return "Unknown";
}

std::string Version(DWORD ms, DWORD ls)
{
    char text[48];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", HIWORD(ms), LOWORD(ms), HIWORD(ls), LOWORD(ls));
    return text;
}

// Bit i selects word i, so 0x21 gives "Debug Special "; each word brings its own trailing blank.
// Bits above the sixth are ignored, and with none of the six set the text is "No flags".
std::string Flags(DWORD flags)
{
    static const char* const kWords[] = {"Debug ", "Pre-release ", "Patched ", "Private ", "Info ", "Special "};
    std::string s;
    for (int i = 0; i < 6; ++i)
        if (flags & (1u << i)) s += kWords[i];
    return s.empty() ? "No flags" : s;
}

std::string FileType(DWORD type, DWORD subtype)
{
    // The values skip 6, which is why names are found by search and not by index. The subtype's
    // meaning depends on the type: type 3 with subtype 4 reads "Device driver (Display)", while
    // type 5 shows the bare number.
    static const DWORD kTypes[] = {1, 2, 3, 4, 5, 7};
    static const char* const kTypeNames[] = {"Application", "Dynamic-link library", "Device driver", "Font",
                                             "Virtual device", "Static-link library"};
    std::string s = Named(type, kTypes, kTypeNames, 6);
    if (type == 3) {
        static const DWORD kSubs[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        static const char* const kDrivers[] = {"Printer", "Keyboard", "Language", "Display", "Mouse",
                                               "Network", "System", "Installable", "Sound", "Communication"};
        s += std::string(" (") + Named(subtype, kSubs, kDrivers, 10) + ")";
    } else if (type == 4) {
        static const DWORD kSubs[] = {1, 2, 3};
        static const char* const kFonts[] = {"Raster", "Vector", "TrueType"};
        s += std::string(" (") + Named(subtype, kSubs, kFonts, 3) + ")";
    } else if (type == 5) {
        s += " (" + std::to_string(subtype) + ")";
    }
    return s;
}

void Line(std::vector<std::string>* lines, const char* label, const std::string& value)
{
    lines->push_back(std::string(label) + ":\t" + value);
}
} // namespace

int VersionInfoLines(const char* path, std::vector<std::string>* lines)
{
    lines->clear();
    DWORD handle = 0;
    DWORD size = gVer.pGetFileVersionInfoSize(path, &handle);
    // With vlNONE the list of lines stays empty, also when the block cannot be allocated.
    if (size == 0) return vlNONE;
    void* block = BCAllocMem(size);
    if (!block) return vlNONE;
    void* p = nullptr;
    UINT len = 0;
    // The root query "\" yields the fixed part. Its length is checked before the copy below so
    // that no bytes past a short value are read. On failure the single line is message 1029.
    if (!gVer.pGetFileVersionInfo(path, handle, size, block) || !gVer.pVerQueryValue(block, "\\", &p, &len) ||
        len < sizeof(VS_FIXEDFILEINFO)) {
        char text[200];
        LoadString(1029, text, sizeof text);
        lines->push_back(text);
        BCFreeMem(block);
        return vlNOFIXED;
    }
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, p, sizeof fixed);
    static const DWORD kSystems[] = {0x10000, 0x10001, 0x10004, 0x20000, 0x20002, 0x30000, 0x30003, 0x40000, 0x40004};
    static const char* const kSystemNames[] = {"DOS",     "Windows 3.0 or later under DOS", "Windows-32 under DOS",
                                               "OS/2-16", "OS/2-16 PM-16", "OS/2-32", "OS/2-32 PM-32",
                                               "Windows NT", "Windows-32 under Windows-NT"};
    Line(lines, "File version", Version(fixed.dwFileVersionMS, fixed.dwFileVersionLS));
    Line(lines, "Product version", Version(fixed.dwProductVersionMS, fixed.dwProductVersionLS));
    Line(lines, "File flags", Flags(fixed.dwFileFlags));
    Line(lines, "Operating sys", Named(fixed.dwFileOS, kSystems, kSystemNames, 9));
    Line(lines, "File type", FileType(fixed.dwFileType, fixed.dwFileSubtype));

    WORD lang = 0, codePage = 0;
    // Only the first language and code page pair is used, read byte by byte as little-endian: 09
    // 04 E4 04 gives 0x0409 and 0x04E4, so the strings are sought under "040904E4". Without a pair
    // both stay 0 and the key is "00000000".
    if (gVer.pVerQueryValue(block, "\\VarFileInfo\\Translation", &p, &len) && len >= 4) {
        const unsigned char* t = static_cast<const unsigned char*>(p);
        lang = WORD(t[0] | t[1] << 8);
        codePage = WORD(t[2] | t[3] << 8);
    }
    char name[80];
    gVer.pVerLanguageName(lang, name, sizeof name);
    Line(lines, "Language", name);
    for (int k = 0; k < kVersionKeyQty; ++k) {
        char sub[80];
        std::snprintf(sub, sizeof sub, "\\StringFileInfo\\%04X%04X\\%s", lang, codePage, kVersionKeys[k]);
        bool found = gVer.pVerQueryValue(block, sub, &p, &len) && len > 0;
        // strnlen stops at the value's NUL or at len, so a value without a terminator is not read
        // past its end.
        Line(lines, kLabels[k], found ? std::string(static_cast<const char*>(p), strnlen(static_cast<const char*>(p), len)) : "Unknown");
    }
    // The lines hold their own copies of the strings, so the block can go.
    BCFreeMem(block);
    return vlFULL;
}

void ListVersionInfo(const char* path, HWND list)
{
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    std::vector<std::string> lines;
    int kind = VersionInfoLines(path, &lines);
    // These results carry at most a message without a tab, so there is no label to measure.
    if (kind != vlFULL) {
        for (const std::string& line : lines) SendMessage(list, LB_ADDSTRING, 0, LPARAM(line.c_str()));
        return;
    }
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    HDC dc = GetDC(list);
    // The list's own font is selected so that the widths match what it draws; the old one goes
    // back before the DC is released.
    HGDIOBJ old = SelectObject(dc, HFONT(SendMessage(list, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const std::string& line : lines) {
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(line.c_str()));
        // Measures up to the tab only, colon included, so long values do not push the column out.
        int label = int(line.find('\t'));
        widest = std::max(widest, int(LOWORD(GetTextExtent(dc, line.c_str(), label))));
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    // The values start one column past the widest label, in dialog units.
    int tab = widest * 4 / std::max(1, int(LOWORD(GetDialogBaseUnits()))) + 6;
    // A horizontal dialog unit is a quarter of the base width: a widest label of 96 pixels with a
    // base of 8 gives 96 * 4 / 8 + 6 = 54.
    SendMessage(list, LB_SETTABSTOPS, 1, LPARAM(&tab));
    // Twice the screen's width lets the user scroll sideways to the end of long values.
    SendMessage(list, LB_SETHORIZONTALEXTENT, WPARAM(2 * GetSystemMetrics(SM_CXSCREEN)), 0);
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}
