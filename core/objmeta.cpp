#include "core/objmeta.h"
#include "core/lebytes.h"

#include <cstring>

#include "core/binfile.h"
#include "core/drawport.h"
#include "core/message.h"
#include "core/tassert.h"
#include "platform/gdi/metafile.h"
#include "resources/strids.h"

namespace {

// imageRect, aspectScale, the METAFILEPICT, the byte count.
enum { kFixedPartSize = 8 + 4 + 8 + 4 };

// A picture without a size of its own is 2 inches each way.
enum { kDefaultSide = 600 };

void PutFloat(BYTE* p, float f)
{
    DWORD d;
    std::memcpy(&d, &f, 4);
    PutDword(p, d);
}

float GetFloat(const BYTE* p)
{
    DWORD d = GetDword(p);
    float f;
    std::memcpy(&f, &d, 4);
    return f;
}

long Truncated(float v) { return long(v); }

}  // namespace

HMETAFILE DuplicateMetaFile(const METAFILEPICT& pict) { return CopyMetaFile(pict.hMF, nullptr); }

CPoint16 PictureChartSize(SHORT mm, SHORT xExt, SHORT yExt, float& aspectScale)
{
    long w = xExt, h = yExt;
    // A physical unit to chart units: v x 0.03937 (millimetres to inches) x 300 / divisor.
    auto physical = [&](bool metric, float divisor) {
        auto one = [&](SHORT v) { return Truncated((metric ? float(v) * 0.03937f : float(v)) * 300 / divisor); };
        w = one(xExt);
        h = one(yExt);
    };
    switch (mm) {
    case MM_LOMETRIC: physical(true, 10); break;
    case MM_HIMETRIC: physical(true, 100); break;
    case MM_LOENGLISH: physical(false, 100); break;
    case MM_HIENGLISH: physical(false, 1000); break;
    case MM_TWIPS: physical(false, 1440); break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        if (xExt == 0 || yExt == 0) {
            w = h = kDefaultSide;   // no size given, or only one side of it
        } else if (xExt > 0) {
            // 0.01 mm with 2539, not 2540, to the inch.
            w = Truncated(float(long(xExt) * 300) / 2539.0f);
            h = Truncated(float(long(yExt) * 300) / 2539.0f);
        } else {
            // Only the aspect ratio is given: the longer side becomes 2 inches.
            long ax = -long(xExt), ay = yExt < 0 ? -long(yExt) : long(yExt);
            float fx = 2.0f / (float(ax) * 0.03937f / 100);
            float fy = 2.0f / (float(ay) * 0.03937f / 100);
            if (fx >= fy) {
                w = kDefaultSide * ax / ay;
                h = kDefaultSide;
                aspectScale = fy;
            } else {
                w = kDefaultSide;
                h = kDefaultSide * ay / ax;
                aspectScale = fx;
            }
        }
        break;
    default:   // MM_TEXT and modes without a unit: chart units as they are
        break;
    }
    return CPoint16(HoldPictureSize(w), HoldPictureSize(h));
}

CMetafileObj::CMetafileObj() : mfp{}, aspectScale(1.0f) {}

CMetafileObj::CMetafileObj(const METAFILEPICT& pict) : CMetafileObj()
{
    mfp = pict;
    mfp.hMF = DuplicateMetaFile(pict);
    if (!mfp.hMF) return;
    fHasPicture = 1;
    CPoint16 size = PictureChartSize(pict.mm, pict.xExt, pict.yExt, aspectScale);
    localBounds = CRect16(0, 0, SHORT(size.x - 1), SHORT(size.y - 1));
    imageRect = localBounds;
}

CMetafileObj::~CMetafileObj()
{
    if (fHasPicture && mfp.hMF) DeleteMetaFile(mfp.hMF);
}

BOOL CMetafileObj::Assign(const CObject& src)
{
    RequireSameKind(src);
    TASSERT(mfp.hMF == 0);
    const CMetafileObj& from = static_cast<const CMetafileObj&>(src);
    // A copy without its picture would lose it once the copied object is gone.
    HMETAFILE copy = DuplicateMetaFile(from.mfp);
    if (!copy) return 0;
    mfp = from.mfp;
    mfp.hMF = copy;
    imageRect = from.imageRect;
    aspectScale = from.aspectScale;
    fHasPicture = 1;
    return AssignBase(src);
}

BOOL CMetafileObj::Read(CBinaryFile& file)
{
    if (!ReadHead(file)) return 0;
    BYTE fixed[kFixedPartSize];
    if (!file.Read(fixed, kFixedPartSize)) return 0;
    DWORD size = GetDword(fixed + 20);
    BYTE* bits = ReadPictureBits(file, size);
    if (!bits) return 0;
    // Only a whole metafile is taken: its records are walked by their own sizes later.
    HMETAFILE made = 0;
    BOOL whole = IsWholeMetaFile(bits, size);
    if (whole) made = SetMetaFileBits(bits, size);
    BCFreeMem(bits);
    if (!whole) {
        file.Report(msgINVALID_FILE);
        return 0;
    }
    if (!made) {
        gMessages.Message(msgNO_MEMORY, mbOK);
        return 0;
    }
    if (mfp.hMF) DeleteMetaFile(mfp.hMF);
    imageRect = GetRect16(fixed);
    aspectScale = GetFloat(fixed + 8);
    mfp.mm = GetShort(fixed + 12);
    mfp.xExt = GetShort(fixed + 14);
    mfp.yExt = GetShort(fixed + 16);
    mfp.hMF = made;   // the stored handle field means nothing
    fHasPicture = 1;
    return 1;
}

BOOL CMetafileObj::Write(CBinaryFile& file)
{
    if (!fHasPicture || !mfp.hMF) return 0;
    DWORD size = GetMetaFileBits(mfp.hMF, nullptr, 0);
    if (!size) return 0;
    BYTE* bits = static_cast<BYTE*>(BCAllocMem(size));
    if (!bits) return 0;
    GetMetaFileBits(mfp.hMF, bits, size);
    BYTE fixed[kFixedPartSize];
    PutRect16(fixed, imageRect);
    PutFloat(fixed + 8, aspectScale);
    PutWord(fixed + 12, WORD(mfp.mm));
    PutWord(fixed + 14, WORD(mfp.xExt));
    PutWord(fixed + 16, WORD(mfp.yExt));
    PutWord(fixed + 18, 0);   // the handle is not stored
    PutDword(fixed + 20, size);
    BOOL ok = WriteHead(file) && file.Write(fixed, kFixedPartSize) && file.HugeWrite(bits, size);
    BCFreeMem(bits);
    return ok;
}

void CMetafileObj::Draw()
{
    if (gpDevice && fHasPicture)
        gpDevice->DrawMetafilePicture(origin, localBounds, imageRect, mfp, aspectScale);
}

DWORD CMetafileObj::GetMemorySize()
{
    DWORD bits = fHasPicture ? GetMetaFileBits(mfp.hMF, nullptr, 0) : 0;
    return DWORD(sizeof(*this)) + bits;
}
