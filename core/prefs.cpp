/*
 * Loads and saves two groups of options as keys of an ini file, each group under its own section.
 * Reading supplies a default for a key that is absent and folds flags to 0 or 1, while writing
 * stores the fields as they stand. The end-cap order travels as text of digit pairs: ParseEndcaps
 * turns both stored and built-in text into the list, and Write produces the same form again.
 */
#include "core/prefs.h"

#include "platform/kernel/lstring.h"
#include "platform/kernel/profile.h"

#include <cstdio>
#include <cstring>

const char kPrefsIniFile[] = "OSTREL.INI";

namespace {

const char kPrefsSection[] = "PREFERENCES";
const char kPrintSection[] = "PrintConfig";
// Two digits per end cap, in order: 00, 01, 16, 05 and so on, eleven entries in all.
const char kDefaultEndcaps[] = "0001160517120704081819";

// A flag is 0 or 1; any other stored number counts as set.
SHORT ReadFlag(const char* section, const char* key, int def, const char* file)
{
    return GetPrivateProfileInt(section, key, def, file) ? 1 : 0;
}

} // namespace

// These values repeat the defaults that Read passes for absent keys, so a change to one belongs in
// both places. The end-cap order is filled in by Read or SetDefaultEndcaps.
CPreferences::CPreferences()
    : OverwriteText(1), StickyLines(0), SnappyLines(1), ShowGrid(0), SnapToGrid(1), ShowRulers(1),
      ShowPerforations(1), ShowStatusLine(1), ReflectiveResize(0), SensibleScroll(1),
      textAlign(kDefaultTextAlign), UnitsOfMeasure(0), UserName{}, CompanyName{},
      Endcaps(kMaxEndcaps, 8)
{
}

void CPreferences::Read(const char* file)
{
    const char* s = kPrefsSection;
    OverwriteText = ReadFlag(s, "OverwriteText", 1, file);
    StickyLines = ReadFlag(s, "StickyLines", 0, file);
    SnappyLines = ReadFlag(s, "SnappyLines", 1, file);
    ShowGrid = ReadFlag(s, "ShowGrid", 0, file);
    SnapToGrid = ReadFlag(s, "SnapToGrid", 1, file);
    ShowRulers = ReadFlag(s, "ShowRulers", 1, file);
    ShowPerforations = ReadFlag(s, "ShowPerforations", 1, file);
    ShowStatusLine = ReadFlag(s, "ShowStatusLine", 1, file);
    // This key has a space in it, unlike the field; Write must spell it the same way or the
    // setting is lost between runs.
    ReflectiveResize = ReadFlag(s, "Reflective Resize", 0, file);
    SensibleScroll = ReadFlag(s, "SensibleScroll", 1, file);
    // The units select the rulers' and dialogs' tables: anything but 0 or 1 is the default.
    int units = GetPrivateProfileInt(s, "UnitsOfMeasure", 0, file);
    UnitsOfMeasure = SHORT(units == 1 ? 1 : 0);
    GetPrivateProfileString(s, "UserName", "", UserName, kNameSize, file);
    GetPrivateProfileString(s, "CompanyName", "", CompanyName, kNameSize, file);
    char text[299];
    GetPrivateProfileString(s, "Endcaps", kDefaultEndcaps, text, sizeof text, file);
    ParseEndcaps(text, Endcaps);
}

void CPreferences::Write(const char* file) const
{
    const char* s = kPrefsSection;
    WritePrivateProfileInt(s, "ShowGrid", ShowGrid, file);
    WritePrivateProfileInt(s, "OverwriteText", OverwriteText, file);
    WritePrivateProfileInt(s, "StickyLines", StickyLines, file);
    WritePrivateProfileInt(s, "SnappyLines", SnappyLines, file);
    WritePrivateProfileInt(s, "SnapToGrid", SnapToGrid, file);
    WritePrivateProfileInt(s, "ShowRulers", ShowRulers, file);
    WritePrivateProfileInt(s, "ShowPerforations", ShowPerforations, file);
    WritePrivateProfileInt(s, "ShowStatusLine", ShowStatusLine, file);
    WritePrivateProfileInt(s, "UnitsOfMeasure", UnitsOfMeasure, file);
    WritePrivateProfileString(s, "UserName", UserName, file);
    WritePrivateProfileString(s, "CompanyName", CompanyName, file);
    // Two digits for each of 39 entries and the NUL make 79 bytes; the loop's test still admits
    // the last pair at n = 76 and keeps the NUL's place.
    char text[2 * kMaxEndcaps + 1];
    int n = 0;
    for (int i = 0; i < Endcaps.ItemQty() && n + 2 < int(sizeof text); ++i) {
        BYTE b = Endcaps[i];
        // The leading zero matters because ParseEndcaps reads fixed pairs: 7 becomes "07" and 16
        // becomes "16".
        text[n++] = char('0' + b / 10 % 10);
        text[n++] = char('0' + b % 10);
    }
    text[n] = 0;
    WritePrivateProfileString(s, "Endcaps", text, file);
    WritePrivateProfileInt(s, "Reflective Resize", ReflectiveResize, file);
    WritePrivateProfileInt(s, "SensibleScroll", SensibleScroll, file);
}

// Null gives an empty name; a longer text is cut to 79 characters and the NUL.
void CPreferences::SetUserName(const char* text) { lstrcpyn(UserName, text ? text : "", kNameSize); }

void CPreferences::SetDefaultEndcaps(CVector<BYTE>& endcaps) { ParseEndcaps(kDefaultEndcaps, endcaps); }

void CPreferences::ParseEndcaps(const char* text, CVector<BYTE>& endcaps)
{
    // The old order goes first, so a text without a valid pair leaves the list empty.
    endcaps.Flush();
    // A bad pair is stepped over whole, which keeps later pairs aligned: "x105" gives 5. A single
    // character left at the end stops the loop.
    for (const char* p = text; p[0] && p[1] && endcaps.ItemQty() < kMaxEndcaps; p += 2) {
        if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') continue;
        int cap = (p[0] - '0') * 10 + (p[1] - '0');
        // The first occurrence of a cap fixes its place: "011601" gives 1, 16.
        if (cap > kLastEndcap || endcaps.Find(BYTE(cap)) >= 0) continue;
        endcaps.Add(BYTE(cap));
    }
}

void CPrintConfig::Read(const char* file)
{
    Collate = GetPrivateProfileInt(kPrintSection, "Collate", 0, file) ? 1 : 0;
    // An absent key keeps the quality already set, whereas the two flags fall back to 0.
    Quality = SHORT(GetPrivateProfileInt(kPrintSection, "Quality", Quality, file));
    PrintBlankPages = GetPrivateProfileInt(kPrintSection, "PrintBlankPages", 0, file) ? 1 : 0;
}

void CPrintConfig::Write(const char* file) const
{
    WritePrivateProfileInt(kPrintSection, "Collate", Collate, file);
    WritePrivateProfileInt(kPrintSection, "Quality", Quality, file);
    WritePrivateProfileInt(kPrintSection, "PrintBlankPages", PrintBlankPages, file);
}
