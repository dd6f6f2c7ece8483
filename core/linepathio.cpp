// The stored record of a path: version 3 is written; 1 (no sides) and 2 (no segment points) are
// read too. A failed read is reported by the file itself; what the reader finds wrong it
// reports as "Invalid file." or mends where the value only needs a default.
#include "core/linepath.h"

#include "core/binfile.h"
#include "core/endcapmgr.h"
#include "core/lebytes.h"
#include "core/message.h"
#include "resources/strids.h"

#include <cstring>

namespace {

enum : BYTE { kPathVersion = 3, kSegPointVersion = 1, kBadCapReplacement = 5 };

BOOL IsSide(SHORT side) { return side == 0 || side == sdLEFT || side == sdTOP || side == sdRIGHT || side == sdBOTTOM; }

} // namespace

BOOL CSegPoint::Read(CBinaryFile& file)
{
    if (!file.ReadVersion(kSegPointVersion)) return 0;
    BYTE b[6];
    if (!file.Read(b, 6)) return 0;
    segment = GetShort(b);
    x = GetShort(b + 2);
    y = GetShort(b + 4);
    return 1;
}

BOOL CSegPoint::Write(CBinaryFile& file) const
{
    BYTE b[7] = {kSegPointVersion};
    PutWord(b + 1, WORD(segment));
    PutWord(b + 3, WORD(x));
    PutWord(b + 5, WORD(y));
    return file.Write(b, 7);
}

BOOL CLinePath::Read(CBinaryFile& file)
{
    Clear();
    BYTE version = file.ReadVersion(kPathVersion);
    if (!version) return 0;
    if (ReadBody(file, version)) return 1;
    Clear();
    return 0;
}

BOOL CLinePath::ReadBody(CBinaryFile& file, BYTE version)
{
    BYTE b[10];
    if (!file.Read(b, 2)) return 0;
    WORD n = GetWord(b);
    if (n == 0) return 1;
    if (n > kMaxPointQty) {
        file.Report(msgINVALID_FILE);
        return 0;
    }
    pPoints = static_cast<CPoint16*>(BCAllocMem(uint32_t(n) * sizeof(CPoint16)));
    if (!pPoints) {
        gMessages.Message(msgNO_MEMORY, mbOK);
        return 0;
    }
    pointQty = SHORT(n);
    for (WORD i = 0; i < n; ++i) {
        if (!file.Read(b, 4)) return 0;
        pPoints[i] = CPoint16(GetShort(b), GetShort(b + 2));
    }
    if (!file.Read(b, 8)) return 0;
    std::memcpy(&pen, b, 4);
    startCap = b[4];
    endCap = b[5];
    pathType = GetShort(b + 6);
    // 39 is the hop mark, never a cap.
    if (startCap > kLastEndCap) startCap = kBadCapReplacement;
    if (endCap > kLastEndCap) endCap = kBadCapReplacement;
    if (pathType != ptSTRAIGHT && pathType != ptSQUARED && pathType != ptCURVED) pathType = ptSTRAIGHT;
    startSide = endSide = 0;
    if (version >= 2) {
        if (!file.Read(b, 4)) return 0;
        startSide = GetShort(b);
        endSide = GetShort(b + 2);
        // A side that names no side is worked out again from its end segment.
        if (!IsSide(startSide)) UpdateStartSide();
        if (!IsSide(endSide)) UpdateEndSide();
    } else if (pathType == ptSQUARED) {
        UpdateStartSide();
        UpdateEndSide();
    }
    if (version < 3) return 1;
    if (!file.Read(b, 2)) return 0;
    WORD m = GetWord(b);
    if (!m) return 1;
    if (!MakeSegPoints(m)) {
        gMessages.Message(msgNO_MEMORY, mbOK);
        return 0;
    }
    for (WORD i = 0; i < m; ++i) {
        CSegPoint sp;
        if (!sp.Read(file)) return 0;
        // Drawing copies the points up to each segment point's segment: only real segments count.
        if (sp.segment >= 1 && sp.segment < pointQty) pSegPoints->Add(sp);
    }
    if (!SegPointQty()) ClearSegPoints();
    if (!OrderSegPoints()) {
        gMessages.Message(msgNO_MEMORY, mbOK);
        return 0;
    }
    return 1;
}

BOOL CLinePath::Write(CBinaryFile& file)
{
    if (pathType == ptSQUARED && pointQty > 0) {
        if (!startSide) UpdateStartSide();
        if (!endSide) UpdateEndSide();
    }
    BYTE b[10] = {kPathVersion};
    PutWord(b + 1, WORD(pointQty));
    if (!file.Write(b, 3)) return 0;
    if (pointQty <= 0) return 1;
    for (SHORT i = 0; i < pointQty; ++i) {
        PutWord(b, WORD(pPoints[i].x));
        PutWord(b + 2, WORD(pPoints[i].y));
        file.Write(b, 4);
    }
    std::memcpy(b, &pen, 4);
    b[4] = startCap;
    b[5] = endCap;
    PutWord(b + 6, WORD(pathType));
    file.Write(b, 8);
    PutWord(b, WORD(startSide));
    PutWord(b + 2, WORD(endSide));
    PutWord(b + 4, SegPointQty());
    BOOL ok = file.Write(b, 6);
    for (WORD i = 0; i < SegPointQty(); ++i) ok = GetSegPoint(i).Write(file);
    return ok;
}
