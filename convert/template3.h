// The version-3 template tand3.tdt, which lies in the program's own folder: the outlines of the
// shapes the import recognises, found by their names while an import runs.
#pragma once
#include "core/tmplfile.h"

class CSymbol;

class CDefaultTemplate3 : public CTemplateFile {
public:
    CDefaultTemplate3() = default;

    // Reads tand3.tdt from the program's folder, never from elsewhere; 0 when it cannot.
    BOOL Load();
    // The symbol of the first entry named exactly so (case counts); null when none is.
    CSymbol* FindSymbol(const char* name) const;
};
