#include "convert/template3.h"

#include <cstdio>
#include <cstring>

#include "core/symbol.h"
#include "core/symdict.h"
#include "platform/kernel/system.h"

namespace {

const char kTemplateName[] = "tand3.tdt";

}  // namespace

BOOL CDefaultTemplate3::Load()
{
    // Without a known program folder there is no place to look.
    if (!gProgramDir[0]) return 0;
    char path[sizeof gProgramDrive + sizeof gProgramDir + sizeof kTemplateName];
    int n = std::snprintf(path, sizeof path, "%s%s%s", gProgramDrive, gProgramDir, kTemplateName);
    if (n < 0 || size_t(n) >= sizeof path) return 0;
    // A template that cannot be read ends the import with its own message.
    fQuiet = 1;
    return Read(path);
}

CSymbol* CDefaultTemplate3::FindSymbol(const char* name) const
{
    if (!name) return nullptr;
    for (int i = 0; i < HeldCount(); ++i) {
        CSymbolEntry* e = GetEntry(i);
        if (e && e->pSymbol && std::strcmp(e->pSymbol->GetName(), name) == 0) return e->pSymbol;
    }
    return nullptr;
}
