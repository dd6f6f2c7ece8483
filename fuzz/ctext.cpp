// Feeds bytes to the text reader through a file; an accepted text is parsed into a stream, laid
// out, edited a little and written back, and what MakeText writes must parse to the same bytes.
#include <memory>

#include "core/binfile.h"
#include "core/ctext.h"
#include "core/fonttable.h"
#include "core/textstream.h"
#include "fuzz/memfile.h"
#include "tests/core/textfake.h"

namespace {
const std::string gIn = MemoryFile("in");
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetMessagePresenter(SilentPresenter);
    static CFakeTextPort port;
    SetTextPort(&port);
    FillMemoryFile(gIn, data, size);

    CFontTable fileTable;
    CStoredFont f;
    f.SetFace("Arial", 34);
    f.height = -120;
    fileTable.AddUnique(f);
    gpFileFontTable = &fileTable;
    CText text(2);
    BOOL ok;
    {
        CBinaryFile file;
        if (!file.Open(gIn.c_str(), DOS_O_BINARY | DOS_O_RDONLY)) abort();
        ok = text.Load(file);
    }
    gpFileFontTable = nullptr;
    if (!ok) {
        if (text.used != 2) abort();   // a refused text is left as it was
        return 0;
    }
    if (!text.IsWellFormed()) abort();
    CTextAttr attr;
    text.GetAttributes(attr);
    port.fDevice = 1;
    text.Draw(CVirtPoint(0, 0));

    // Keep the layout small enough for the fuzzer's pace.
    if (text.formatRect.right - text.formatRect.left > 4000) text.formatRect.right = text.formatRect.left;
    CTextStream s(CVirtPoint(0, 0), text);
    if (!s.IsValid()) return 0;
    s.Draw(1, 0);
    std::unique_ptr<CText> made(s.MakeText());
    s.InsertChar('x', 1);
    s.MoveTextEnd();
    s.DeleteBack();
    if (!made) return 0;
    CTextStream again(CVirtPoint(0, 0), *made);
    std::unique_ptr<CText> twice(again.MakeText());
    if (!twice || twice->used != made->used ||
        memcmp(twice->pstream, made->pstream, made->used) != 0)
        abort();   // what MakeText writes reads back to the same bytes
    port.fDevice = 0;
    port.log.clear();
    port.runs.clear();
    return 0;
}
