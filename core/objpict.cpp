/*
 * Keeps the geometry of a picture that behaves as a plain rectangle, and the parts its file
 * records share. ResizeCorner edits the frame and hands it to SetFrame, which moves origin to the
 * left top corner and restarts localBounds at 0, 0; ScaleStep instead scales the existing
 * localBounds and the distance of origin from a centre. ReadHead and WriteHead mirror each other,
 * version byte first and then the base record, so a change to one needs the same change in the
 * other.
 */
#include "core/objpict.h"

#include "core/binfile.h"
#include "core/chartsetup.h"
#include "core/message.h"
#include "core/objbitm.h"
#include "core/objmeta.h"
#include "core/tassert.h"
#include "resources/strids.h"

SHORT HoldPictureSize(long v)
{
    // The limit is applied before the narrowing to SHORT, so 40000 gives 31800 and not a wrapped
    // negative number; 0 and negative sizes give 1.
    const long most = CChartSetup::kMaxCanvas;
    return SHORT(v < 1 ? 1 : v > most ? most : v);
}

CPictureObj::CPictureObj() : imageRect(0, 0, 0, 0), fHasPicture(0) {}

void CPictureObj::RequireSameKind(const CObject& src)
{
    // The kind of an object is a question its class answers; asking does not change it.
    if (GetType() != const_cast<CObject&>(src).GetType())
        AssertFailed("GetType() == src.GetType()", __FILE__, __LINE__);
}

CVirtPoint CPictureObj::GetCenter() { return origin + localBounds.Centre(); }

CRect16 CPictureObj::GetImageRect() { return imageRect; }

BOOL CPictureObj::IntersectSegment(const CSegment16& seg, CPoint16& out)
{
    // The base class decides whether there is a meeting; the box tests below just replace its
    // point. The start is tested first, so a segment wholly inside reports its start.
    if (seg.start == seg.end || !CObject::IntersectSegment(seg, out)) return 0;
    CVirtRect bounds;
    GetBounds(bounds, 0);
    if (bounds.Contains(CVirtPoint(seg.start.x, seg.start.y)))
        out = seg.start;
    else if (bounds.Contains(CVirtPoint(seg.end.x, seg.end.y)))
        out = seg.end;
    return 1;
}

void CPictureObj::ScaleStep(const CVirtPoint& centre, int step)
{
    int32_t num, den;
    if (step == 0) {
        num = 8;
        den = 10;
    } else if (step == 1) {
        num = 125;
        den = 100;
    } else {
        return;
    }
    // Products in 64 bits, quotients truncated toward zero; bounds beyond 16 bits are held
    // there rather than wrapped to the other side.
    auto scale = [&](int64_t v) { return v * num / den; };
    // At step 1 an edge at 30000 would become 37500 and is held at 32767.
    auto bound = [&](SHORT v) {
        int64_t s = scale(v);
        return SHORT(s > 32767 ? 32767 : s < -32768 ? -32768 : s);
    };
    // Taken before origin is replaced. At step 0 an offset of 100, -15 becomes 80, -12.
    CVirtPoint d = origin - centre;
    localBounds = CRect16(bound(localBounds.left), bound(localBounds.top), bound(localBounds.right),
                          bound(localBounds.bottom));
    origin = centre + CVirtPoint(int32_t(scale(d.x)), int32_t(scale(d.y)));
}

void CPictureObj::ResizeCorner(int corner, const CVirtPoint& pt)
{
    CVirtRect f;
    GetFrame(f);
    switch (corner) {
    case 0: f.left = pt.x; f.top = pt.y; break;
    case 1: f.right = pt.x; f.top = pt.y; break;
    case 2: f.left = pt.x; f.bottom = pt.y; break;
    case 3: f.right = pt.x; f.bottom = pt.y; break;
    default: break;
    }
    SetFrame(f);
}

void CPictureObj::SetFrame(const CVirtRect& r)
{
    origin = CVirtPoint(r.left, r.top);
    localBounds = CRect16(0, 0, SHORT(WrapSub32(r.right, r.left)), SHORT(WrapSub32(r.bottom, r.top)));
}

BOOL CPictureObj::ReadHead(CBinaryFile& file)
{
    // A newer version is refused by the file with its message.
    if (!file.ReadVersion(kPictureRecordVersion)) {
        objState = stsNORMAL;
        return 0;
    }
    return ReadBase(file);
}

BOOL CPictureObj::WriteHead(CBinaryFile& file)
{
    BYTE version = kPictureRecordVersion;
    file.Write(&version, 1);
    return WriteBase(file);
}

BYTE* CPictureObj::ReadPictureBits(CBinaryFile& file, DWORD size)
{
    // A damaged count must not claim more than the file holds, or it would allocate for nothing.
    LONG here = file.Tell();
    LONG end = file.Size();
    if (here < 0 || end < here || size > DWORD(end - here)) {
        file.Report(msgINVALID_FILE);
        return nullptr;
    }
    // A size of 0 still gets one byte, so null stands for failure alone. The block passes to the
    // caller.
    BYTE* block = static_cast<BYTE*>(BCAllocMem(size ? size : 1));
    if (!block) {
        gMessages.Message(msgNO_MEMORY, mbOK);
        return nullptr;
    }
    if (!file.HugeRead(block, size)) {
        BCFreeMem(block);
        return nullptr;
    }
    return block;
}
