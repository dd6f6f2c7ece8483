#include "core/objbitm.h"
#include "core/lebytes.h"

#include "core/binfile.h"
#include "core/devtables.h"
#include "core/drawport.h"
#include "core/message.h"
#include "core/tassert.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/objects.h"
#include "resources/strids.h"

namespace {

enum { kBitmapFieldsSize = 14, kFixedPartSize = kBitmapFieldsSize + 4 };

// Without a current device (a paste, an import) a pixel is measured on a 96-dpi screen at 100 %.
enum { kDefaultDpi = 96 };

void PutBitmap(BYTE* p, const BITMAP& bm)
{
    PutWord(p, WORD(bm.bmType));
    PutWord(p + 2, WORD(bm.bmWidth));
    PutWord(p + 4, WORD(bm.bmHeight));
    PutWord(p + 6, WORD(bm.bmWidthBytes));
    p[8] = bm.bmPlanes;
    p[9] = bm.bmBitsPixel;
    PutDword(p + 10, 0);   // bmBits is a pointer in memory only
}

BITMAP GetBitmap(const BYTE* p)
{
    BITMAP bm = {};
    bm.bmType = GetShort(p);
    bm.bmWidth = GetShort(p + 2);
    bm.bmHeight = GetShort(p + 4);
    bm.bmWidthBytes = GetShort(p + 6);
    bm.bmPlanes = p[8];
    bm.bmBitsPixel = p[9];
    return bm;
}

// The bitmap's description and a new block with its bits; null when either cannot be had.
BYTE* TakeBits(HBITMAP h, BITMAP& info, DWORD& size)
{
    if (!h || GetObject(h, sizeof info, &info) != int(sizeof info)) return nullptr;
    uint64_t n = BitmapBitsSize(info);
    if (!n || n > 0xFFFFFFFFu) return nullptr;
    size = DWORD(n);
    BYTE* block = static_cast<BYTE*>(BCAllocMem(size));
    if (block && GetBitmapBits(h, LONG(size), block) != LONG(size)) {
        BCFreeMem(block);
        block = nullptr;
    }
    return block;
}

}  // namespace

uint64_t BitmapBitsSize(const BITMAP& bm)
{
    if (bm.bmWidthBytes <= 0 || bm.bmHeight <= 0) return 0;
    return uint64_t(bm.bmWidthBytes) * bm.bmPlanes * uint64_t(bm.bmHeight);
}

CBitmapObj::CBitmapObj() : bmInfo{}, hBitmap(0) {}

CBitmapObj::CBitmapObj(HBITMAP bm) : CBitmapObj()
{
    hBitmap = CopyBitmap(bm);
    if (!hBitmap) return;
    fHasPicture = 1;
    CVirtPoint size;
    if (gpDevice) {
        // The zoom cancels against the device's window extent: the chart size is the pixel
        // size at the device's resolution at 100 %.
        sfixed z = gpDevice->GetZoom();
        SHORT dx = FixedRound(sfixed(bmInfo.bmWidth) * z);
        SHORT dy = FixedRound(sfixed(bmInfo.bmHeight) * z);
        size = gpDevice->DeviceToWorldSize(dx, dy);
    } else {
        // Rounded as every device conversion is, halves away from zero.
        size = CVirtPoint((bmInfo.bmWidth * UNITS_PER_INCH + kDefaultDpi / 2) / kDefaultDpi,
                          (bmInfo.bmHeight * UNITS_PER_INCH + kDefaultDpi / 2) / kDefaultDpi);
    }
    localBounds = CRect16(0, 0, SHORT(HoldPictureSize(size.x) - 1), SHORT(HoldPictureSize(size.y) - 1));
    imageRect = localBounds;
}

CBitmapObj::~CBitmapObj()
{
    if (fHasPicture && hBitmap) DeleteObject(hBitmap);
}

HBITMAP CBitmapObj::CopyBitmap(HBITMAP bm)
{
    DWORD size = 0;
    BYTE* bits = TakeBits(bm, bmInfo, size);
    if (!bits) return 0;
    bmInfo.bmBits = bits;
    HBITMAP copy = CreateBitmapIndirect(&bmInfo);
    bmInfo.bmBits = nullptr;
    BCFreeMem(bits);
    return copy;
}

BOOL CBitmapObj::Assign(const CObject& src)
{
    RequireSameKind(src);
    TASSERT(hBitmap == 0);
    const CBitmapObj& from = static_cast<const CBitmapObj&>(src);
    // A copy without its picture would lose it once the copied object is gone.
    hBitmap = CopyBitmap(from.hBitmap);
    if (!hBitmap) return 0;
    fHasPicture = 1;
    imageRect = from.imageRect;
    return AssignBase(src);
}

BOOL CBitmapObj::Read(CBinaryFile& file)
{
    if (!ReadHead(file)) return 0;
    BYTE fixed[kFixedPartSize];
    if (!file.Read(fixed, kFixedPartSize)) return 0;
    BITMAP info = GetBitmap(fixed);
    DWORD size = GetDword(fixed + kBitmapFieldsSize);
    // Nothing is made from a description the bitmap layer does not make or from bits that do
    // not fill it exactly.
    if (!IsBitmapDescription(&info) || BitmapBitsSize(info) != size) {
        file.Report(msgINVALID_FILE);
        return 0;
    }
    BYTE* bits = ReadPictureBits(file, size);
    if (!bits) return 0;
    info.bmBits = bits;
    HBITMAP made = CreateBitmapIndirect(&info);
    BCFreeMem(bits);
    info.bmBits = nullptr;
    if (!made) {
        gMessages.Message(msgNO_MEMORY, mbOK);
        return 0;
    }
    if (hBitmap) DeleteObject(hBitmap);
    hBitmap = made;
    bmInfo = info;
    // The record keeps no image rectangle: the bounds as read stand for it.
    imageRect = localBounds;
    fHasPicture = 1;
    return 1;
}

BOOL CBitmapObj::Write(CBinaryFile& file)
{
    if (!fHasPicture) return 0;
    DWORD size = 0;
    BYTE* bits = TakeBits(hBitmap, bmInfo, size);
    if (!bits) return 0;
    BYTE fixed[kFixedPartSize];
    PutBitmap(fixed, bmInfo);
    PutDword(fixed + kBitmapFieldsSize, size);
    BOOL ok = WriteHead(file) && file.Write(fixed, kFixedPartSize) && file.HugeWrite(bits, size);
    BCFreeMem(bits);
    return ok;
}

void CBitmapObj::Draw()
{
    if (gpDevice && fHasPicture) gpDevice->DrawBitmapPicture(origin, localBounds, hBitmap);
}

DWORD CBitmapObj::GetMemorySize()
{
    // The bitmap layer's largest bitmap holds well below 4 GB.
    return DWORD(sizeof(*this) + (fHasPicture ? BitmapBitsSize(bmInfo) : 0));
}
