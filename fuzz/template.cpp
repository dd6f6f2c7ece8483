// Feeds bytes to the template reader; an accepted template is written and read back the same.
#include "core/symbol.h"
#include "core/symdict.h"
#include "core/tmplfile.h"
#include "fuzz/memfile.h"

#include <cstring>
#include <string>
#include <unistd.h>

namespace {
const std::string gIn = MemoryFile("in");

// Templates are written aside and renamed into place, so the copy goes to a real folder.
const std::string& OutPath()
{
    static const std::string path = RunFolder("template") + "/out.tdt";
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetMessagePresenter(SilentPresenter);
    FillMemoryFile(gIn, data, size);
    {
        CTemplateFile t;
        BOOL ok = t.Read(gIn.c_str());
        if (t.HeldCount() > t.pHeader->symbolCount || t.HeldCount() > TEMPLATE_MAX_SLOTS)
            abort();
        if (ok) {
            CSymbolEntry* slots[TEMPLATE_MAX_SLOTS];
            for (int i = 0; i < t.HeldCount(); ++i)
                slots[i] = t.GetEntry(i);
            if (!t.Write(OutPath().c_str(), slots))
                abort();   // an accepted template must be written
            CTemplateFile again;
            if (!again.Read(OutPath().c_str()) || again.HeldCount() != t.HeldCount() ||
                std::memcmp(again.pHeader, t.pHeader, sizeof *t.pHeader) != 0)
                abort();
            for (int i = 0; i < t.HeldCount(); ++i)
                if (again.GetEntry(i) != t.GetEntry(i))
                    abort();   // the same dictionary entries
            unlink(OutPath().c_str());
        }
    }
    if (gSymbolDict.Count() != 0)
        abort();   // every use given back
    return 0;
}
