// Feeds bytes to the template reader; an accepted template is painted as the palette shows it,
// then written and read back the same.
#include "cedit/palette.h"
#include "core/symbol.h"
#include "core/symdict.h"
#include "core/tmplfile.h"
#include "fuzz/memfile.h"
#include "platform/gdi/gdi.h"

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

// The palette on a bitmap as large as the template window could be.
void PaintOnce(const CTemplateFile& t)
{
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bm = CreateCompatibleBitmap(dc, 64 * kPaletteCellWidth, 64 * kPaletteCellHeight + 22);
    HGDIOBJ old = SelectObject(dc, bm);
    PaintPalette(dc, &t, 0, 64 * kPaletteCellWidth);
    for (int i = -1; i <= PaletteShapeCount(&t); ++i) DrawPaletteCell(dc, &t, i, i & 1);
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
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
            PaintOnce(t);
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
