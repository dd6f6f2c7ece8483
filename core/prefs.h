// The program-wide preferences and print options, each kept in its own section of OSTREL.INI.
#pragma once
#include "core/vector.h"
#include "platform/kernel/wintypes.h"

extern const char kPrefsIniFile[];   // "OSTREL.INI", in the configuration folder

class CPreferences : public CMemObject {
public:
    enum { kNameSize = 80, kMaxEndcaps = 39, kLastEndcap = 38, kDefaultTextAlign = 2 };

    CPreferences();
    CPreferences(const CPreferences&) = delete;
    CPreferences& operator=(const CPreferences&) = delete;

    void Read(const char* iniFile = kPrefsIniFile);
    void Write(const char* iniFile = kPrefsIniFile) const;
    void SetUserName(const char* text);
    static void SetDefaultEndcaps(CVector<BYTE>& endcaps);
    // Replaces the order by the entries of an "Endcaps" text: two digits each; entries that are
    // not end-cap numbers, repeats and entries beyond the 32nd are left out.
    static void ParseEndcaps(const char* text, CVector<BYTE>& endcaps);

    SHORT OverwriteText;
    SHORT StickyLines;
    SHORT SnappyLines;
    SHORT ShowGrid;
    SHORT SnapToGrid;
    SHORT ShowRulers;
    SHORT ShowPerforations;
    SHORT ShowStatusLine;
    SHORT ReflectiveResize;
    SHORT SensibleScroll;
    SHORT textAlign;        // kept for the record; nothing uses or stores it
    SHORT UnitsOfMeasure;   // 0 inches, 1 metric
    char UserName[kNameSize];   // NUL-terminated
    char CompanyName[kNameSize];
    CVector<BYTE> Endcaps;
};

class CPrintConfig {
public:
    void Read(const char* iniFile = kPrefsIniFile);
    void Write(const char* iniFile = kPrefsIniFile) const;

    SHORT Collate = 0;
    SHORT Quality = 0;
    SHORT PrintBlankPages = 0;
};
