/*
 * Checks printer settings and names blocks held as raw bytes, and builds names blocks in the same
 * layout. Both checks test the size first, copy the fixed header out, and only then follow its
 * offsets or test the fields it marks. A block from PrnMakeDevNames passes PrnCheckDevNames,
 * because both apply the same length limit and the names lie behind the header. Nothing is kept
 * between calls.
 */
#include "platform/print/devmode.h"

#include <cstring>

namespace {

bool InRange(SHORT v, int lo, int hi) { return v >= lo && v <= hi; }

// Each named field that dmFields marks must hold a value the codes allow.
bool FieldsInRange(const DEVMODE& dm)
{
    DWORD f = dm.dmFields;
    if ((f & DM_ORIENTATION) && !InRange(dm.dmOrientation, DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE))
        return false;
    // Codes 1 to 41 and those from 256 up pass; 42 to 255, 0 and negative codes fail.
    if ((f & DM_PAPERSIZE) && !InRange(dm.dmPaperSize, DMPAPER_FIRST, DMPAPER_LAST)
        && dm.dmPaperSize < DMPAPER_USER)
        return false;
    if ((f & DM_PAPERLENGTH) && dm.dmPaperLength <= 0) return false;
    if ((f & DM_PAPERWIDTH) && dm.dmPaperWidth <= 0) return false;
    if ((f & DM_SCALE) && dm.dmScale <= 0) return false;
    if ((f & DM_COPIES) && dm.dmCopies <= 0) return false;
    if ((f & DM_DEFAULTSOURCE) && !InRange(dm.dmDefaultSource, DMBIN_UPPER, DMBIN_LAST)
        && dm.dmDefaultSource < DMBIN_USER)
        return false;
    // Accepts the codes -4 to -1 or a positive number of dots per inch, so 0 and -5 fail.
    if ((f & DM_PRINTQUALITY) && !InRange(dm.dmPrintQuality, DMRES_HIGH, DMRES_DRAFT)
        && dm.dmPrintQuality <= 0)
        return false;
    if ((f & DM_COLOR) && !InRange(dm.dmColor, DMCOLOR_MONOCHROME, DMCOLOR_COLOR)) return false;
    if ((f & DM_DUPLEX) && !InRange(dm.dmDuplex, DMDUP_SIMPLEX, DMDUP_HORIZONTAL)) return false;
    if ((f & DM_YRESOLUTION) && dm.dmYResolution <= 0) return false;
    if ((f & DM_TTOPTION) && !InRange(dm.dmTTOption, DMTT_BITMAP, DMTT_SUBDEV)) return false;
    return true;
}

// Length of the NUL-terminated name at `offset`, or -1 when it runs past the block.
long NameLength(const BYTE* p, size_t size, size_t offset)
{
    // An offset below 8 would read the header as a name, and one past size would make the
    // subtraction in the memchr call wrap.
    if (offset < sizeof(DEVNAMES) || offset >= size) return -1;
    const void* end = std::memchr(p + offset, 0, size - offset);
    if (!end) return -1;
    return long(static_cast<const BYTE*>(end) - (p + offset));
}

}  // namespace

BOOL PrnCheckDevMode(const void* block, size_t size)
{
    if (!block || size < sizeof(DEVMODE)) return FALSE;
    DEVMODE dm;
    std::memcpy(&dm, block, sizeof dm);   // the block need not be aligned
    if (dm.dmSize < sizeof(DEVMODE)) return FALSE;
    // Summed as size_t, so 68 + 65535 gives 65603 instead of wrapping to a small 16-bit value.
    if (size_t(dm.dmSize) + dm.dmDriverExtra > size) return FALSE;
    if (!std::memchr(dm.dmDeviceName, 0, sizeof dm.dmDeviceName)) return FALSE;
    return FieldsInRange(dm) ? TRUE : FALSE;
}

BOOL PrnCheckDevNames(const void* block, size_t size, TDevNamesView* out)
{
    if (!block || size < sizeof(DEVNAMES)) return FALSE;
    const BYTE* p = static_cast<const BYTE*>(block);
    DEVNAMES dn;
    std::memcpy(&dn, p, sizeof dn);
    const WORD offsets[3] = { dn.wDriverOffset, dn.wDeviceOffset, dn.wOutputOffset };
    for (WORD off : offsets) {
        long len = NameLength(p, size, off);
        if (len < 0 || len > PRN_MAXNAME) return FALSE;
    }
    if (out) {
        // The view points into the block, so it is valid only as long as the block stays in place
        // unchanged.
        out->pDriver = reinterpret_cast<const char*>(p + dn.wDriverOffset);
        out->pDevice = reinterpret_cast<const char*>(p + dn.wDeviceOffset);
        out->pOutput = reinterpret_cast<const char*>(p + dn.wOutputOffset);
        out->wDefault = dn.wDefault;
    }
    return TRUE;
}

size_t PrnMakeDevNames(void* buf, size_t size, const char* device, const char* driver,
                       const char* port, WORD wDefault)
{
    if (!buf || !device || !driver || !port) return 0;
    const char* names[3] = { device, driver, port };
    size_t lens[3];
    size_t total = sizeof(DEVNAMES);
    for (int i = 0; i < 3; i++) {
        // Looks at no more than 80 bytes, enough to tell that a name is too long.
        lens[i] = strnlen(names[i], PRN_MAXNAME + 1);
        if (lens[i] > PRN_MAXNAME) return 0;
        total += lens[i] + 1;
    }
    if (total > size) return 0;
    BYTE* p = static_cast<BYTE*>(buf);
    DEVNAMES dn;
    // With the names LP, drv and p the offsets are 8, 11 and 15 and the total is 17. The total is
    // at most 8 + 3 * 80 = 248, so the WORD casts lose nothing.
    dn.wDeviceOffset = WORD(sizeof(DEVNAMES));
    dn.wDriverOffset = WORD(dn.wDeviceOffset + lens[0] + 1);
    dn.wOutputOffset = WORD(dn.wDriverOffset + lens[1] + 1);
    dn.wDefault = wDefault;
    std::memcpy(p, &dn, sizeof dn);
    std::memcpy(p + dn.wDeviceOffset, device, lens[0] + 1);
    std::memcpy(p + dn.wDriverOffset, driver, lens[1] + 1);
    std::memcpy(p + dn.wOutputOffset, port, lens[2] + 1);
    return total;
}
