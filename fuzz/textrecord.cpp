// Plays arbitrary words as one text record (TEXTOUT when the first byte is even, EXTTEXTOUT
// when odd) onto a raster DC with a font selected: the record's size is exactly what is there.
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "tests/pixeldc.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    std::vector<WORD> rec(3 + (size - 1 + 1) / 2);
    std::memcpy(rec.data() + 3, data + 1, size - 1);
    rec[0] = WORD(rec.size());
    rec[1] = WORD(rec.size() >> 16);
    rec[2] = (data[0] & 1) ? META_EXTTEXTOUT : META_TEXTOUT;

    CPixelDC surface(96, 64);
    HDC hdc = surface.hdc;
    LOGFONT lf {};
    lf.lfHeight = SHORT(-(data[0] >> 2));
    std::strcpy(lf.lfFaceName, (data[0] & 2) ? "Symbol" : "Arial");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(hdc, font);
    SetTextAlign(hdc, (data[0] & 0x80) ? TA_BASELINE | TA_CENTER : TA_TOP);
    SetBkMode(hdc, (data[0] & 0x40) ? OPAQUE : TRANSPARENT);
    HANDLETABLE table {};
    PlayMetaFileRecord(hdc, &table, reinterpret_cast<METARECORD*>(rec.data()), 1);
    SelectObject(hdc, old);
    DeleteObject(font);
    return 0;
}
