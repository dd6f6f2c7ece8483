// Feeds bytes to the object-list reader through a file, with the program's object kinds
// registered; a list it accepts must be written and read back whole.
#include "core/binfile.h"
#include "core/fonttable.h"
#include "core/physcont.h"
#include "core/objkinds.h"
#include "core/objline.h"
#include "fuzz/memfile.h"
#include "tests/core/textfake.h"

namespace {
const std::string gIn = MemoryFile("in");
const std::string gOut = MemoryFile("out");

// The kinds of each object, bottom to top, with the line ends as places in the list.
std::string Shape(CPhysContainer& list)
{
    std::string s;
    int place = 0;
    for (CObjIter it(list); CObject* obj = it.Next();) {
        place++;
        s += char('0' + obj->GetClassId());
        if (obj->GetType() == otLINE) {
            CLineObj* line = obj->AsLine();
            for (CObject* end : {line->GetSourceObject(), line->GetDestObject()}) {
                int at = 0, i = 0;
                for (CObjIter find(list); CObject* other = find.Next();) {
                    i++;
                    if (other == end) at = i;
                }
                s += ':' + std::to_string(at);
            }
        }
        s += ' ';
    }
    (void)place;
    return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetMessagePresenter(SilentPresenter);
    static CFakeTextPort fonts;   // texts map their fonts through a program font table
    SetTextPort(&fonts);
    RegisterChartObjectKinds();
    FillMemoryFile(gIn, data, size);

    CPhysContainer list, again;
    if (!RoundTrip(gIn, gOut, list, again, [](CPhysContainer& l, CBinaryFile& f) { return l.Read(f); },
                   [](CPhysContainer& l, CBinaryFile& f) { return l.Write(f); })) {
        if (!list.IsEmpty() || gpFileFontTable) abort();   // a failed read leaves nothing
        return 0;
    }
    if (gpFileFontTable) abort();
    if (Shape(again) != Shape(list))
        abort();   // read back whole
    return 0;
}
