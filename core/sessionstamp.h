// The stamp of this run of the program that chart and clip file headers carry, so that a file
// this run holds is recognised as its own.
#pragma once
#include "platform/kernel/wintypes.h"

class CPreferences;

class CSessionStamp {
public:
    // Fixed for the run: the first call sums the time of day and the user name.
    LONG Get();
    // The preferences whose user name goes into the stamp (set by the settings object).
    void SetPreferences(const CPreferences* pPrefs) { pPreferences = pPrefs; }

    LONG sessionStamp = 0;

private:
    BOOL16 fStampMade = 0;
    const CPreferences* pPreferences = nullptr;
};

extern CSessionStamp gSessionStamp;
