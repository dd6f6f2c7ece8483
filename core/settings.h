// The program's settings: everything that outlives a chart (preferences, the default chart
// setup and printer, default attributes, print options, recent files, the template to load and
// its window's place, the typing mode) and the small key-value store of the sections
// "SnapShotSymbols" and "ColorCache", all kept in OSTREL.INI.
//
// The one object gSession is built during static start-up: its constructor only obtains memory for
// its paths. Everything that asks the system (the configuration folder, the default printer) and
// the printer setups, which the printing layer makes, wait for LoadAll or for the first call of
// GetDefaultPInfo.
#pragma once
#include "core/attr.h"
#include "core/prefs.h"
#include "core/sfixed.h"
#include "core/vector.h"
#include "platform/kernel/wintypes.h"

class CChartSetup;
class CPrinterSetup;

class CSettings {
public:
    enum { kPathSize = 1024, kRecentSize = 131, kMaxRecent = 5, kColorQty = 9 };
    enum { svPREFERENCES = 1, svCHARTSETUP = 2, svATTRIBUTES = 3, svPRINTCONFIG = 4 };
    enum { atSHAPEPEN = 1, atLINEPEN = 2, atTEXT = 4 };
    enum { ccTEXT = 1, ccSHAPEFILL = 2, ccSHAPELINE = 3, ccLINE = 4 };

    CSettings();
    ~CSettings();
    CSettings(const CSettings&) = delete;
    CSettings& operator=(const CSettings&) = delete;

    void LoadAll();
    void SaveAll();
    void Save(int kind);
    void SetDefaultAttributes(const CAttrBlock& block, int kind);
    void SetDefaultChartSetup(const CChartSetup& setup);
    void SetTemplatePath(const char* path);
    void SetTemplatePos(SHORT x, SHORT y);
    sfixed GetGridStep() const;

    void WriteSnapShot(const char* key, const char* text);
    void ReadSnapShot(const char* key, char* buffer, int size);
    void SetTextFrameWidth(int n);
    int GetTextFrameWidth();

    void SaveColorCache(const BYTE indexes[kColorQty], int kind);
    void LoadColorCache(BYTE indexes[kColorQty], int kind);
    void ResetColorCache(BYTE indexes[kColorQty], int kind);

    // The default printer information: the system's default printer, taken at the first call.
    CPrinterSetup& GetDefaultPInfo();
    BOOL IsDefaultPInfo(const CPrinterSetup* p) const;

    CChartSetup* pChartSetup;     // made by LoadAll
    CPrinterSetup* pPrintInfo;    // made by the first GetDefaultPInfo
    CPreferences prefs;
    CAttrBlock defaultAttr;
    CPrintConfig printConfig;
    // Each entry is a string of its own from BCAllocMem, freed with BCFreeMem by whoever
    // removes it; the lists do not own them.
    CPtrVector<char> recentCharts;
    CPtrVector<char> recentTemplates;
    char* pTemplatePath;   // kPathSize bytes each
    char* pProgramDir;
    char* pWindowsDir;
    SHORT fInsertMode;
    SHORT templateX;
    SHORT templateY;
    SHORT fTemplateVisible;

private:
    void ReadHistory(const char* section, CPtrVector<char>& list);
    void WriteHistory(const char* section, CPtrVector<char>& list);
    void ClearHistory(CPtrVector<char>& list);
    void WriteTemplatePos();

    BOOL16 fPrinterReset;
};

extern CSettings gSession;

// The preference for metric units of measure.
BOOL IsMetricUnits();
