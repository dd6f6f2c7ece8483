/*
 * Builds, copies, stores and loads symbols, and answers geometric questions about them on behalf
 * of one shape. A symbol owns its primitive records and its wrap, attach and detail blocks, and
 * the destructor frees them. The header holds the byte sizes of the wrap and attach blocks, and
 * those sizes bound later reads, so a block and its size have to change together. Save and
 * ReadBody must agree on the order of the parts. The outline queries leave the stored primitives
 * alone: they map one into a temporary record, ask CPoly about it and free it again.
 */
#include "core/symbol.h"

#include "core/binfile.h"
#include "core/lebytes.h"
#include "core/message.h"
#include "core/parampoly.h"
#include "core/shapeobj.h"
#include "core/switches.h"
#include "core/tassert.h"
#include "resources/strids.h"

#include <cstring>

namespace {

TAttachTolerance gpAttachTolerance = nullptr;

// 0xD7 lies among the accented capitals but is the multiplication sign, so it is left as it is.
// The four capitals in the switch do not follow the +32 pattern: 0x8A goes to 0x9A and 0x9F to
// 0xFF.
unsigned char LowerByte(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

const sfixed kDefaultMinProp = sfixed::FromRaw(0x8000);          // 0.5
const sfixed kDefaultMaxProp = sfixed::FromRaw(0x7FFF0000);      // 32767.0

// The caller owns the result and frees it with BCFreeMem. With a null source the block comes back
// as allocated, with nothing copied into it.
BYTE* CopyBlock(const BYTE* src, DWORD size)
{
    BYTE* p = static_cast<BYTE*>(BCAllocMem(size));
    if (p && src) std::memcpy(p, src, size);
    return p;
}

// Replaces `block` by a copy of `size` bytes (none for 0); out of memory, keeps it and answers 0.
BOOL ReplaceBlock(BYTE*& block, const BYTE* data, uint16_t size)
{
    // The copy is made before the old block is freed, so the data may lie inside that block, and a
    // failure leaves the symbol as it was.
    BYTE* p = size ? CopyBlock(data, size) : nullptr;
    if (size && !p) return 0;
    BCFreeMem(block);
    block = p;
    return 1;
}

// A record refused by its contents: the file is damaged.
BOOL Invalid(CBinaryFile& file)
{
    file.Report(msgINVALID_FILE);
    return 0;
}

BOOL NoMemory()
{
    gMessages.Message(msgNO_MEMORY, mbOK, 0);
    return 0;
}

} // namespace

void SetAttachToleranceSource(TAttachTolerance source) { gpAttachTolerance = source; }

// The offsets are those of the packed record, not of the struct: minPropRaw sits at 54, which is
// no multiple of 4, so a compiler normally pads the struct there and a plain memcpy of the whole
// would misplace what follows. The last field ends at 78, SYMBOL_HEADER_SIZE. A change here needs
// the same change in Put.
void CSymbolHeader::Get(const BYTE* p)
{
    wrapRectQty = GetShort(p);
    wrapSize = GetWord(p + 2);
    reserved4 = GetShort(p + 4);
    attachSize = GetWord(p + 6);
    attachQty = GetShort(p + 8);
    idWord = GetWord(p + 10);
    std::memcpy(name, p + 12, SYMBOL_NAME_SIZE);
    fixedPoints = GetShort(p + 52);
    minPropRaw = GetLong(p + 54);
    maxPropRaw = GetLong(p + 58);
    defaultWidth = GetShort(p + 62);
    defaultHeight = GetShort(p + 64);
    shadowMode = GetShort(p + 66);
    reserved68 = GetShort(p + 68);
    designLeft = GetShort(p + 70);
    designTop = GetShort(p + 72);
    designRight = GetShort(p + 74);
    designBottom = GetShort(p + 76);
}

void CSymbolHeader::Put(BYTE* p) const
{
    PutWord(p, WORD(wrapRectQty));
    PutWord(p + 2, wrapSize);
    PutWord(p + 4, WORD(reserved4));
    PutWord(p + 6, attachSize);
    PutWord(p + 8, WORD(attachQty));
    PutWord(p + 10, idWord);
    std::memcpy(p + 12, name, SYMBOL_NAME_SIZE);
    PutWord(p + 52, WORD(fixedPoints));
    PutDword(p + 54, DWORD(minPropRaw));
    PutDword(p + 58, DWORD(maxPropRaw));
    PutWord(p + 62, WORD(defaultWidth));
    PutWord(p + 64, WORD(defaultHeight));
    PutWord(p + 66, WORD(shadowMode));
    PutWord(p + 68, WORD(reserved68));
    PutWord(p + 70, WORD(designLeft));
    PutWord(p + 72, WORD(designTop));
    PutWord(p + 74, WORD(designRight));
    PutWord(p + 76, WORD(designBottom));
}

// The bytes are compared unsigned, so accented letters sort behind the ASCII ones. A name that is
// the beginning of another comes first, because its zero is the lowest byte: "Box" is less than
// "Box 2". The dictionary keeps its entries in this order and stops its searches by it.
int CompareSymbolNames(const char* a, const char* b)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    for (;; ++p, ++q) {
        unsigned char x = LowerByte(*p), y = LowerByte(*q);
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

CSymbol::CSymbol()
    : header(), pDetail(nullptr), pWrapData(nullptr), pAttachData(nullptr), prims(1, 1), nameText()
{
    header.minPropRaw = kDefaultMinProp.GetRaw();
    header.maxPropRaw = kDefaultMaxProp.GetRaw();
    header.defaultWidth = 1;
    header.defaultHeight = 1;
}

CSymbol::~CSymbol()
{
    BCFreeMem(pDetail);
    BCFreeMem(pWrapData);
    BCFreeMem(pAttachData);
    for (int i = 0; i < prims.ItemQty(); ++i) CPoly::Free(prims[i]);
}

// The stored name may fill its 40 bytes without a zero; the extra byte of nameText supplies one.
// Comparisons use nameText, so this has to follow a change of header.name.
void CSymbol::RefreshName()
{
    std::memcpy(nameText, header.name, SYMBOL_NAME_SIZE);
    nameText[SYMBOL_NAME_SIZE] = 0;
}

// The whole field is cleared first because MakeId also hashes the bytes behind the name; leftovers
// would give equal names different ids. A null name gives an empty one. The result of GetName may
// be passed in, since nameText is rewritten only after the copy.
void CSymbol::SetName(const char* name)
{
    std::memset(header.name, 0, SYMBOL_NAME_SIZE);
    if (name) {
        size_t len = strnlen(name, SYMBOL_NAME_SIZE - 1);
        std::memcpy(header.name, name, len);
    }
    RefreshName();
    MakeId();
}

int CSymbol::GetId() const
{
    int id = header.idWord & 0x0FFF;
    return id;
}

// The top four bits are a signed number: a stored 15 is version -1 and 7 is the highest. The
// dictionary compares these values to decide which outline is newer.
int CSymbol::GetVersion() const
{
    int v = (header.idWord >> 12) & 0xF;
    return v >= 8 ? v - 16 : v;
}

void CSymbol::SetVersion(int version)
{
    header.idWord = uint16_t((header.idWord & 0x0FFF) | ((unsigned(version) & 0xF) << 12));
}

CRect16 CSymbol::GetDesignRect() const
{
    return CRect16(header.designLeft, header.designTop, header.designRight, header.designBottom);
}

void CSymbol::SetDesignRect(const CRect16& r)
{
    header.designLeft = r.left;
    header.designTop = r.top;
    header.designRight = r.right;
    header.designBottom = r.bottom;
}

void CSymbol::MakeId()
{
    // Each step multiplies by 64, adds the byte as a signed value, cuts to 16 bits and takes the
    // remainder by 253. The cut matters for bytes from 0x80: a first byte of 0xE9 counts as -23,
    // becomes 65513 and gives 239. Trailing zeros still change the result: "A" gives 65 after its
    // first byte and 112 after the next. The version bits are kept.
    unsigned h = 0;
    for (int i = 0; i < SYMBOL_NAME_SIZE; ++i) {
        int byte = static_cast<signed char>(header.name[i]);
        h = unsigned(uint16_t(h * 64 + unsigned(byte))) % 253;
    }
    header.idWord = uint16_t((header.idWord & 0xF000) | h);
}

// Unlike CompareNames this respects case: "Box" and "box" are not the same here, though they share
// one entry in the dictionary. The ids are compared first, which spares most string compares.
BOOL CSymbol::IsSame(const CSymbol& other) const
{
    return GetId() == other.GetId() && std::strcmp(nameText, other.nameText) == 0;
}

int CSymbol::CompareNames(const CSymbol& other) const
{
    return CompareSymbolNames(nameText, other.nameText);
}

BOOL CSymbol::AddPrimitive(BYTE* rec)
{
    return prims.Add(rec);
}

// The size and count are changed only once the new block is in place, so after a failure the
// header still describes the old one. The count is not checked against the size; GetWrapRegion
// stops where the block ends.
BOOL CSymbol::SetWrapData(const BYTE* data, uint16_t size, int16_t rectQty)
{
    if (!ReplaceBlock(pWrapData, data, size)) return 0;
    header.wrapSize = size;
    header.wrapRectQty = rectQty;
    return 1;
}

// There is no size to pass: the data must hold SYMBOL_DETAIL_SIZE bytes. When memory is short the
// earlier picture stays.
BOOL CSymbol::SetDetail(const BYTE* data)
{
    BYTE* p = CopyBlock(data, SYMBOL_DETAIL_SIZE);
    if (!p) return 0;
    BCFreeMem(pDetail);
    pDetail = p;
    return 1;
}

BOOL CSymbol::SetAttachData(const BYTE* data, uint16_t size, int16_t pointQty)
{
    if (!ReplaceBlock(pAttachData, data, size)) return 0;
    header.attachSize = size;
    header.attachQty = pointQty;
    return 1;
}

CSymbol* CSymbol::Clone() const
{
    CSymbol* copy = new CSymbol;
    if (!copy) return nullptr;
    copy->header = header;
    std::memcpy(copy->nameText, nameText, sizeof nameText);
    // The first failed allocation stops the copying. What has been copied by then already belongs
    // to the new symbol, so deleting it gives everything back.
    bool ok = true;
    if (pDetail) ok = (copy->pDetail = CopyBlock(pDetail, SYMBOL_DETAIL_SIZE)) != nullptr;
    if (ok && header.wrapSize && pWrapData)
        ok = (copy->pWrapData = CopyBlock(pWrapData, header.wrapSize)) != nullptr;
    if (ok && header.attachSize && pAttachData)
        ok = (copy->pAttachData = CopyBlock(pAttachData, header.attachSize)) != nullptr;
    for (int i = 0; ok && i < prims.ItemQty(); ++i) {
        BYTE* p = CPoly::Clone(prims[i]);
        if (!p || !copy->prims.Add(p)) {
            CPoly::Free(p);
            ok = false;
        }
    }
    if (!ok) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// ---- Records ------------------------------------------------------------------------------

BOOL CSymbol::Load(CBinaryFile& file)
{
    BYTE version = file.ReadVersion(SYMBOL_VERSION);
    if (!version) return 0;
    if (!ReadBody(file)) return 0;
    // Records of format 1 and 2 count as symbol version 0 and those of format 3 as version 1,
    // whatever their version bits say; format 4 keeps its stored version.
    if (version <= 2) SetVersion(0);
    else if (version == 3) SetVersion(1);
    // The stored id is replaced by one computed from the name, so that equal names have equal ids
    // in IsSame.
    MakeId();
    return 1;
}

// Reads the header, the primitive count, the primitives, then the attach, wrap and detail blocks;
// attach comes before wrap although the header names wrap first. Primitives are added to those
// already present, so the symbol should have none. After a failure it is partly filled and fit
// only to be deleted, as the dictionary does.
BOOL CSymbol::ReadBody(CBinaryFile& file)
{
    BYTE stored[SYMBOL_HEADER_SIZE];
    if (!file.Read(stored, sizeof stored)) return 0;
    header.Get(stored);
    RefreshName();
    // Blocks that were set before belong to no header any more.
    BCFreeMem(pWrapData);
    BCFreeMem(pAttachData);
    pWrapData = pAttachData = nullptr;
    BYTE word[2];
    if (!file.Read(word, 2)) return 0;
    unsigned count = GetWord(word);
    for (unsigned i = 0; i < count; ++i) {
        BYTE tag;
        if (!file.ReadByte(tag)) return 0;
        if (tag != tagPOLY && tag != tagPARAMPOLY) {
            gMessages.Message(msgUNDEFINED_SHAPE, mbOK, 0);
            return 0;
        }
        if (!file.Read(word, 2)) return 0;
        WORD size = GetWord(word);
        // Checked before anything is allocated, so that the type byte and the other fixed fields
        // are not looked for in a shorter record.
        if (size < prPATHDATA) return Invalid(file);
        BYTE* rec = static_cast<BYTE*>(BCAllocMem(size));
        if (!rec) return NoMemory();
        if (!file.Read(rec, size)) {
            CPoly::Free(rec);
            return 0;
        }
        BYTE wantType = tag == tagPOLY ? ptPATH : ptPARAMETRIC;
        // Save derives the tag from the type byte, so a pair that disagrees cannot come from it. A
        // path record under tagPARAMPOLY is refused even if it is valid in itself.
        if (rec[prTYPE] != wantType || !CPoly::IsValid(rec, size)) {
            CPoly::Free(rec);
            return Invalid(file);
        }
        // Until Add succeeds the record belongs to this method, which is why the failure paths in
        // the loop free it.
        if (!prims.Add(rec)) {
            CPoly::Free(rec);
            return NoMemory();
        }
    }
    if (!pDetail) pDetail = static_cast<BYTE*>(BCAllocMem(SYMBOL_DETAIL_SIZE));
    if (!pDetail) return NoMemory();
    if (header.attachSize) {
        pAttachData = static_cast<BYTE*>(BCAllocMem(header.attachSize));
        if (!pAttachData) return NoMemory();
        if (!file.Read(pAttachData, header.attachSize)) return 0;
    }
    if (header.wrapSize) {
        pWrapData = static_cast<BYTE*>(BCAllocMem(header.wrapSize));
        if (!pWrapData) return NoMemory();
        if (!file.Read(pWrapData, header.wrapSize)) return 0;
    }
    return file.Read(pDetail, SYMBOL_DETAIL_SIZE);
}

BOOL CSymbol::Save(CBinaryFile& file) const
{
    // One version byte, 78 header bytes and the 16-bit primitive count make 81 bytes, written in
    // one go.
    BYTE head[1 + SYMBOL_HEADER_SIZE + 2];
    head[0] = SYMBOL_VERSION;
    header.Put(head + 1);
    PutWord(head + 1 + SYMBOL_HEADER_SIZE, WORD(prims.ItemQty()));
    if (!file.Write(head, sizeof head)) return 0;
    for (int i = 0; i < prims.ItemQty(); ++i) {
        const BYTE* rec = prims[i];
        BYTE tag;
        switch (CPoly::GetType(rec)) {
        case ptPATH: tag = tagPOLY; break;
        case ptPARAMETRIC: tag = tagPARAMPOLY; break;
        default: AssertFailed("!\"not a valid primitive type\"", "core/symbol.cpp", __LINE__);
        }
        // The size field has 16 bits, so a record can have at most 65535 bytes.
        WORD size = WORD(CPoly::GetSize(rec));
        BYTE primHead[3] = {tag, 0, 0};
        PutWord(primHead + 1, size);
        if (!file.Write(primHead, 3) || !file.Write(rec, size)) return 0;
    }
    // The same order as in ReadBody. A size other than 0 requires its block to be there.
    if (header.attachSize && !file.Write(pAttachData, header.attachSize)) return 0;
    if (header.wrapSize && !file.Write(pWrapData, header.wrapSize)) return 0;
    // ReadBody expects the picture in every record, so a symbol without one stores 68 zero bytes
    // to keep the next record in place.
    static const BYTE kNoDetail[SYMBOL_DETAIL_SIZE] = {};
    return file.Write(pDetail ? pDetail : kNoDetail, SYMBOL_DETAIL_SIZE);
}

// ---- Geometry for a shape -----------------------------------------------------------------

BYTE* CSymbol::MapPrimitive(int i, CShapeObj& shape) const
{
    return CPoly::MapToShape(prims[i], shape.xScale, shape.yScale, shape.GetLocalFrame());
}

CVirtPoint CSymbol::ShadowOrigin(const CVirtPoint& origin) const
{
    // Indexed by the shadow mode, with slot 0 unused. Mode 2 moves left and down: an origin of
    // (100, 100) gives (85, 115). Other modes are turned away before the lookup.
    static const int kDx[5] = {0, SHADOW_OFFSET, -SHADOW_OFFSET, -SHADOW_OFFSET, SHADOW_OFFSET};
    static const int kDy[5] = {0, SHADOW_OFFSET, SHADOW_OFFSET, -SHADOW_OFFSET, -SHADOW_OFFSET};
    int mode = header.shadowMode;
    if (mode < 1 || mode > 4) return origin;
    return origin + CVirtPoint(kDx[mode], kDy[mode]);
}

namespace {

// The product is formed in fixed point and rounded once at the end: 10 at a scale of 1.5 gives 15.
int16_t Scaled(int16_t c, sfixed f) { return FixedRound(sfixed(int32_t(c)) * f); }

// Reads the points of a wrap or attach block without leaving it.
class CBlockReader {
public:
    // The frame serves expression points only; plain points come back unscaled and the caller
    // applies the scales. Null data makes the first read fail.
    CBlockReader(const BYTE* data, uint16_t size, const CRect16& frame)
        : cursor(data), end(data ? data + size : nullptr), frame(frame)
    {
    }
    bool FixedPoint(CPoint16& p)
    {
        // A plain point takes 4 bytes, x before y. A shorter rest counts as the end and the cursor
        // stays put.
        if (!cursor || end - cursor < 4) return false;
        p = CPoint16(GetShort(cursor), GetShort(cursor + 2));
        cursor += 4;
        return true;
    }
    bool ExprPoint(CPoint16& p)
    {
        if (!cursor || cursor >= end) return false;
        p = CParamPoly::EvalPoint(cursor, end, frame);
        return true;
    }

private:
    const BYTE* cursor;
    const BYTE* end;
    CRect16 frame;
};

} // namespace

// Answers 0 only when there is no wrap block. A block that ends early still gives 1, with the
// region holding what was read until then. Plain points follow the scales and ignore the frame;
// expressions follow the frame and ignore the scales.
BOOL CSymbol::GetWrapRegion(sfixed sx, sfixed sy, const CRect16& frame, CWrapRegion& region) const
{
    if (header.wrapSize == 0 || !pWrapData) return 0;
    CBlockReader reader(pWrapData, header.wrapSize, frame);
    for (int i = 0; i < header.wrapRectQty; ++i) {
        CPoint16 a, b;
        CRect16 r;
        if (header.fixedPoints) {
            if (!reader.FixedPoint(a) || !reader.FixedPoint(b)) break;
            r = CRect16(Scaled(a.x, sx), Scaled(a.y, sy), Scaled(b.x, sx), Scaled(b.y, sy));
            // A negative scale mirrors the rectangle: left 10 and right 40 at scale -1 become -10
            // and -40, which are swapped to run from -40 to -10.
            if (r.right < r.left) { int16_t t = r.left; r.left = r.right; r.right = t; }
            if (r.bottom < r.top) { int16_t t = r.top; r.top = r.bottom; r.bottom = t; }
        } else {
            if (!reader.ExprPoint(a) || !reader.ExprPoint(b)) break;
            r = CRect16(a.x, a.y, b.x, b.y);
        }
        region.AddRect(r);   // holds one rectangle; a second one is ignored
    }
    return 1;
}

// The points are relative to the shape's origin, which the caller adds, and are appended to
// whatever the vector holds. The answer is 1 as soon as the symbol declares points, even if fewer
// could be read or stored.
BOOL CSymbol::GetAttachPoints(const CRect16& frame, CVector<CPoint16>& points, sfixed sx, sfixed sy) const
{
    if (header.attachQty <= 0) return 0;
    CBlockReader reader(pAttachData, header.attachSize, frame);
    for (int i = 0; i < header.attachQty; ++i) {
        CPoint16 p;
        if (header.fixedPoints) {
            if (!reader.FixedPoint(p)) break;
            p = CPoint16(Scaled(p.x, sx), Scaled(p.y, sy));
        } else if (!reader.ExprPoint(p)) {
            break;
        }
        if (!points.Add(p)) break;
    }
    return 1;
}

int CSymbol::Probe(const CSegment16& probe, CPoint16& out, CShapeObj& shape, BOOL hitMode) const
{
    CVirtPoint origin = shape.GetOrigin();
    CVirtPoint tol;
    // Snapping needs the switch, a crossing probe rather than a hit test, and a tolerance from the
    // installed source. If one is missing, only the outline counts.
    if (gSwitchUseAttach == 1 && !hitMode && gpAttachTolerance && gpAttachTolerance(tol)) {
        CVector<CPoint16> attach(8, 8);
        if (GetAttachPoints(shape.GetLocalFrame(), attach, shape.xScale, shape.yScale)) {
            for (int i = 0; i < attach.ItemQty(); ++i) {
                CVirtPoint c = origin + attach[i];
                // The box around the point: a tolerance of 5 at (100, 50) spans 95 to 105 and 45
                // to 55. When the probe crosses one of its edges, the attach point itself is the
                // answer. The first such point in stored order wins, not the nearest.
                CPoint16 lt(CVirtPoint(c.x - tol.x, c.y - tol.y));
                CPoint16 rb(CVirtPoint(c.x + tol.x, c.y + tol.y));
                CPoint16 rt(rb.x, lt.y), lb(lt.x, rb.y);
                if (probe.Intersects(lt, rt) || probe.Intersects(lt, lb) || probe.Intersects(lb, rb) ||
                    probe.Intersects(rt, rb)) {
                    out = CPoint16(c);
                    return 1;
                }
            }
        }
    }
    int hit = 0;
    for (int i = 0; i < prims.ItemQty(); ++i) {
        BYTE* mapped = MapPrimitive(i, shape);
        if (!mapped) continue;
        // The loop goes on after a hit, because a later primitive may have a crossing nearer to
        // the probe's end. A primitive that cannot be mapped is passed over.
        hit |= CPoly::Probe(mapped, probe, out, origin, hitMode) ? 1 : 0;
        CPoly::Free(mapped);
    }
    return hit;
}

// The first primitive that finds the position wins. Its index stays in pos, where
// PointAtOutlinePos needs it to choose the same primitive again.
int CSymbol::FindOutlinePos(CShapeObj& shape, COutlinePos& pos) const
{
    for (int i = 0; i < prims.ItemQty(); ++i) {
        pos.primIndex = int16_t(i);
        BYTE* mapped = MapPrimitive(i, shape);
        if (!mapped) continue;
        int found = CPoly::FindOutlinePos(mapped, pos, shape.GetOrigin());
        CPoly::Free(mapped);
        if (found) return 1;
    }
    // One past the last index marks a position that was not found; PointAtOutlinePos answers 0 for
    // it.
    pos.primIndex = int16_t(prims.ItemQty());
    return 0;
}

int CSymbol::PointAtOutlinePos(CShapeObj& shape, COutlinePos& pos) const
{
    if (pos.primIndex < 0 || pos.primIndex >= prims.ItemQty()) return 0;
    // Mapped anew with the shape's present frame and scales, so a remembered position follows the
    // shape when it is moved or resized.
    BYTE* mapped = MapPrimitive(pos.primIndex, shape);
    if (!mapped) return 0;
    int result = CPoly::PointAtOutlinePos(mapped, pos, shape.GetOrigin());
    CPoly::Free(mapped);
    return result;
}
