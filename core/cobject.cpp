/*
 * Implements what the kinds of chart object share: creation through a table of registered kinds,
 * links to named charts, chains of attached lines, default geometry and the stored base record.
 * Undo rests on the object states: ReplaceByTwin leaves the original dead and adds a pending copy,
 * FlipState swaps the two, and Commit makes the pending one normal. Both halves of such a pair
 * point at one attachment chain, so Attach, Detach and Commit must treat it as shared. Objects
 * have to be committed before WriteBase stores them.
 */
#include "core/cobject.h"
#include "core/lebytes.h"

#include <cstring>

#include "core/binfile.h"
#include "core/handle.h"
#include "core/linepath.h"
#include "core/message.h"
#include "core/objlist.h"
#include "core/settings.h"
#include "core/tassert.h"
#include "resources/strids.h"

namespace {

enum : BYTE { kBaseVersion = 5, kLinkVersion = 2 };

// The five kinds, indexed by the bit of their kind code.
CObjKind sKinds[5];

// A kind code is exactly one of the five lowest bits: 4 gives index 2, while 0, 3 and 32 give -1.
int KindIndex(WORD type)
{
    for (int i = 0; i < 5; i++) {
        if (type == WORD(1u << i)) return i;
    }
    return -1;
}

char* CopyText(const char* text)
{
    size_t n = std::strlen(text) + 1;
    char* p = static_cast<char*>(BCAllocMem(uint32_t(n)));
    if (p) std::memcpy(p, text, n);
    return p;
}

}  // namespace

// ---- the factory ----

BOOL RegisterObjectKind(const CObjKind& kind)
{
    int i = KindIndex(kind.type);
    if (i < 0) return 0;
    // Registering a code again overwrites its entry. FindObjectKind counts a kind as known when
    // its create function is set.
    sKinds[i] = kind;
    return 1;
}

void UnregisterObjectKind(WORD type)
{
    int i = KindIndex(type);
    if (i >= 0) sKinds[i] = CObjKind{};
}

const CObjKind* FindObjectKind(WORD type)
{
    int i = KindIndex(type);
    return (i >= 0 && sKinds[i].create) ? &sKinds[i] : nullptr;
}

WORD TypeOfSignature(BYTE signature)
{
    // Signatures run in the order of the bits, so the distance from sigSHAPE is the shift: two
    // past it gives 1 << 2 = 4. The 0 for a signature out of range matches no kind.
    if (signature < sigSHAPE || signature > sigMETAFILE) return 0;
    return WORD(1u << (signature - sigSHAPE));
}

BYTE SignatureOfType(WORD type)
{
    int i = KindIndex(type);
    return i < 0 ? 0 : BYTE(sigSHAPE + i);
}

// An unknown or unregistered signature gives null, which the caller has to check. CreateByType
// treats the same case as a programming error and asserts.
CObject* CObject::CreateBySignature(BYTE signature)
{
    const CObjKind* kind = FindObjectKind(TypeOfSignature(signature));
    return kind ? kind->create() : nullptr;
}

CObject* CObject::CreateByType(WORD type)
{
    const CObjKind* kind = FindObjectKind(type);
    if (!kind) AssertFailed("!\"Unrecognized object type!\"", __FILE__, __LINE__);
    return kind->create();
}

// ---- links ----

CLink::CLink() : chartName(nullptr), viewRect(0, 0, 0, 0) {}

// A constructor has no result, so a copy whose name could not be allocated keeps a null chartName;
// AssignBase tests for it.
CLink::CLink(const CLink& src) : chartName(nullptr), viewRect(src.viewRect)
{
    if (src.chartName) chartName = CopyText(src.chartName);
}

CLink::~CLink() { BCFreeMem(chartName); }

BOOL CLink::SetName(const char* name)
{
    // The copy is made before the old name is freed, so a failure keeps the old name, and the
    // link's own name may be passed in.
    char* p = CopyText(name ? name : "");
    if (!p) return 0;
    BCFreeMem(chartName);
    chartName = p;
    return 1;
}

// The record is a version byte, a 16-bit length, the name with its NUL and eight bytes of
// rectangle. The link must not have a name yet, because the new pointer is stored without freeing
// an earlier one.
BOOL CLink::Read(CBinaryFile& file)
{
    TASSERT(chartName == 0);
    BYTE head[3];
    // A newer version or a stored 0 is refused by the file itself; older ones are not read.
    head[0] = file.ReadVersion(kLinkVersion);
    if (!head[0]) return 0;
    if (head[0] != kLinkVersion) {
        file.Report(msgUNSUPPORTED_VERSION);
        return 0;
    }
    if (!file.ReadBytes(head + 1, 2)) {
        file.Report(msgUNSUPPORTED_VERSION);
        return 0;
    }
    WORD length = GetWord(head + 1);
    if (length == 0) {   // the name's NUL is counted, so at least 1
        file.Report(msgINVALID_FILE);
        return 0;
    }
    char* name = static_cast<char*>(BCAllocMem(length));
    if (!name) {
        file.Report(msgUNSUPPORTED_VERSION);
        return 0;
    }
    if (!file.Read(name, length)) {
        BCFreeMem(name);
        file.Report(msgUNSUPPORTED_VERSION);
        return 0;
    }
    // Later code runs strlen on the name, which would read past the block if the NUL were not
    // there.
    if (name[length - 1] != 0) {
        BCFreeMem(name);
        file.Report(msgINVALID_FILE);
        return 0;
    }
    // The link owns the name from here on, so a failed read of the rectangle leaves the freeing to
    // the destructor.
    chartName = name;
    BYTE rect[8];
    if (!file.ReadBytes(rect, 8)) return 0;
    viewRect = GetRect16(rect);
    return 1;
}

BOOL CLink::Write(CBinaryFile& file) const
{
    const char* name = chartName ? chartName : "";
    size_t length = std::strlen(name) + 1;
    // A name of 70000 characters is stored as 65534 characters and the NUL.
    if (length > 0xFFFF) length = 0xFFFF;   // the stored length is 16-bit; the name is cut there
    BYTE head[3] = {kLinkVersion, 0, 0};
    PutWord(head + 1, WORD(length));
    BYTE rect[8];
    PutRect16(rect, viewRect);
    BYTE nul = 0;
    file.WriteBytes(head, 3);
    file.Write(name, UINT(length - 1));
    file.WriteBytes(&nul, 1);
    return file.WriteBytes(rect, 8);
}

// ---- attachment nodes ----

CAttachNode::CAttachNode(CObject* line, CObject* owner)
    : prev(nullptr), next(nullptr), pAttached(line), pOwner(owner)
{
}

// Closes the gap between the neighbours and lets the line's kind drop its pointer to this node.
// The owner's pAttach is not touched, so whoever deletes the first node must move that head first,
// as Commit and Detach do.
CAttachNode::~CAttachNode()
{
    if (prev) prev->next = next;
    if (next) next->prev = prev;
    if (pAttached) {
        if (const CObjKind* kind = FindObjectKind(pAttached->GetType())) {
            if (kind->forgetNode) kind->forgetNode(*pAttached, this);
        }
    }
}

void CAttachNode::SetChainOwner(CAttachNode* node, CObject* obj)
{
    for (; node; node = node->next) node->pOwner = obj;
}

// ---- the object ----

CObject::CObject()
    : origin(0, 0), localBounds(0, 0, 0, 0), twinAddr(nullptr), pAttach(nullptr), objState(stsPENDING),
      fSelected(0), fCannotDelete(0), fIsTwin(0), pLink(nullptr), listNumber(0)
{
}

CObject::~CObject()
{
    delete pLink;
    // The nodes of a chain point back to their owner, so the chain must be gone before the object
    // is. Commit on a dead object sees to that.
    TASSERT(fCannotDelete == FALSE);
    TASSERT(pAttach == 0);
}

void CObject::Relayout() {}
CVirtPoint CObject::GetOrigin() { return origin; }
CVirtPoint CObject::GetCenter() { return origin; }
CRect16 CObject::GetImageRect() { return localBounds; }
void CObject::SetOrigin(const CVirtPoint& pt) { origin = pt; }

void CObject::MoveBy(SHORT dx, SHORT dy)
{
    origin.x = WrapAdd32(origin.x, dx);
    origin.y = WrapAdd32(origin.y, dy);
}

// One call on both halves of a replaced pair is an undo: the dead original becomes pending and the
// pending copy dead. A second round is the redo. The revived half takes the shared chain back,
// since the nodes name one owner at a time. Normal objects are not part of the step and stay as
// they are.
void CObject::FlipState()
{
    if (objState == stsDEAD) {
        objState = stsPENDING;
        if (pAttach) CAttachNode::SetChainOwner(pAttach, this);
    } else if (objState == stsPENDING) {
        objState = stsDEAD;
    }
}

// Ends the object's part in the undo step and answers whether it had one. It clears this object's
// twin pointer but not the twin's, so the dead half of a pair can still tell that it was replaced,
// whichever half is committed first.
BOOL CObject::Commit()
{
    switch (objState) {
    case stsNORMAL:
        twinAddr = nullptr;
        return 0;
    case stsDEAD:
        // Deleted, not replaced: the lines that ended here lose their attachment. A replaced
        // object's chain belongs to its twin.
        if (!twinAddr) {
            while (pAttach) {
                // The head moves on before the node is deleted; the deletion also makes the line
                // forget the node.
                CAttachNode* node = pAttach;
                pAttach = node->next;
                delete node;
            }
        }
        // For a replaced object this drops the pointer alone, and the nodes live on under the
        // twin.
        pAttach = nullptr;
        return 1;
    case stsPENDING:
        objState = stsNORMAL;
        fIsTwin = 0;
        twinAddr = nullptr;
        return 1;
    default:
        AssertFailed("!\"Unrecognized object state.\"", __FILE__, __LINE__);
    }
}

// Puts an editable copy in the object's place for the current step. When null comes back after the
// copy has joined the list, the copy and the changed states remain, and the caller has to roll the
// step back.
CObject* CObject::ReplaceByTwin(CObjContainer& list, BOOL withAttached)
{
    // An object already replaced in this step answers the existing copy, whichever half is asked.
    // This also ends the recursion when a line is reached from both of its ends.
    if (twinAddr) return fIsTwin ? this : twinAddr;
    CObject* copy = CreateByType(GetType());
    if (!copy) return nullptr;
    if (!list.AddLast(copy)) {
        delete copy;
        return nullptr;
    }
    objState = stsDEAD;
    twinAddr = copy;
    copy->twinAddr = this;
    copy->fIsTwin = 1;
    if (!copy->Assign(*this)) return nullptr;
    // The chain is handed over after Assign because AssignBase asserts that its target has none.
    // The original keeps its own pointer to the chain, which FlipState needs for undo.
    copy->pAttach = pAttach;
    CAttachNode::SetChainOwner(pAttach, copy);
    if (withAttached) {
        for (CAttachNode* node = pAttach; node; node = node->next) {
            if (node->pAttached && !node->pAttached->ReplaceByTwin(list, 1)) return nullptr;
        }
    }
    return copy;
}

// Copies for another container: unlike ReplaceByTwin, the source keeps its state, the chain is not
// shared and fIsTwin stays 0. Selected attached lines are copied along, the others are left out.
// The source's twin pointer stays set until its next Commit, and until then a further call answers
// the same copy.
CObject* CObject::MakeTwin(CObjContainer& list)
{
    if (twinAddr) return twinAddr;
    CObject* copy = CreateByType(GetType());
    if (!copy) return nullptr;
    if (!list.AddLast(copy)) {
        delete copy;
        return nullptr;
    }
    twinAddr = copy;
    copy->twinAddr = this;
    if (!copy->Assign(*this)) return nullptr;
    for (CAttachNode* node = pAttach; node; node = node->next) {
        CObject* line = node->pAttached;
        if (line && line->fSelected && !line->MakeTwin(list)) return nullptr;
    }
    return copy;
}

void CObject::RestoreSnapShot() {}

void CObject::Kill()
{
    // Commit recognises a deletion by the missing twin and then frees the chain. Killing one half
    // of a pair would be taken for a replacement, so it is ruled out here.
    TASSERT(twinAddr == 0);
    objState = stsDEAD;
}

CObject* CObject::HitTest(const CVirtPoint& pt, SHORT tolerance, BOOL useFrame)
{
    TASSERT(objState != stsDEAD);
    CVirtRect r;
    if (useFrame)
        GetFrame(r);
    else
        GetBounds(r, 0);
    // The rectangle grows by the tolerance on all four sides: 100 to 200 with a tolerance of 5 is
    // tested as 95 to 205.
    r.left = WrapSub32(r.left, tolerance);
    r.top = WrapSub32(r.top, tolerance);
    r.right = WrapAdd32(r.right, tolerance);
    r.bottom = WrapAdd32(r.bottom, tolerance);
    return r.Contains(pt) ? this : nullptr;
}

BOOL CObject::AddHandles(CPtrVector<CHandle>& handles)
{
    CVirtRect f;
    GetFrame(f);
    const CVirtPoint corners[4] = {{f.left, f.top}, {f.right, f.top}, {f.left, f.bottom}, {f.right, f.bottom}};
    for (SHORT i = 0; i < 4; i++) {
        // The index tells the corner: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
        // Handles added before a failure stay in the vector.
        CHandle* h = new CHandle(this, corners[i], i);
        if (!h || !handles.Add(h)) {
            delete h;
            gMessages.Message(msgNO_MEMORY, mbOK);
            return 0;
        }
    }
    return 1;
}

BOOL CObject::HasText() { return 0; }
BOOL CObject::CanHoldText() { return 0; }
BOOL CObject::ReplaceText(CText*, CText*) { return 0; }
BOOL CObject::AttachText(CText*) { return 0; }
void CObject::ReleaseText(CText*) {}
BOOL CObject::AcceptsLines() { return 1; }

BOOL CObject::IntersectSegment(const CSegment16& seg, CPoint16& out)
{
    CVirtRect f;
    GetFrame(f);
    CRect16 r(SHORT(f.left), SHORT(f.top), SHORT(f.right), SHORT(f.bottom));
    // A segment with both ends outside is refused, even if it crosses the frame. Otherwise the
    // edges are tried in the order top, bottom, right, left, and the first one met gives the
    // point.
    if (!r.Contains(seg.start) && !r.Contains(seg.end)) return 0;
    const CPoint16 tl(r.left, r.top), tr(r.right, r.top), bl(r.left, r.bottom), br(r.right, r.bottom);
    const CPoint16 edges[4][2] = {{tl, tr}, {bl, br}, {tr, br}, {tl, bl}};
    for (const auto& e : edges) {
        if (seg.Intersection(e[0], e[1], out)) return 1;
    }
    return 0;
}

void CObject::SetLocalBounds(const CRect16& r) { localBounds = r; }
void CObject::GetBounds(CVirtRect& r, BOOL) { r.Set(origin, localBounds); }
void CObject::GetRedrawBounds(CVirtRect& r, BOOL variant) { GetBounds(r, variant); }
void CObject::GetPaintBounds(CVirtRect& r, BOOL variant) { GetBounds(r, variant); }
void CObject::GetFrame(CVirtRect& r) { r.Set(origin, GetLocalFrame()); }
CRect16 CObject::GetLocalBounds() { return localBounds; }
CRect16 CObject::GetLocalFrame() { return localBounds; }
CRect16 CObject::GetRouteRect() { return GetLocalFrame(); }
sfixed CObject::GetMinProportion() { return sfixed(); }
sfixed CObject::GetMaxProportion() { return sfixed(); }
void CObject::SetAttributes(CAttrBlock&) {}
void CObject::GetAttributes(CAttrBlock&) {}
CLineObj* CObject::AsLine() { return nullptr; }
CShapeObj* CObject::AsShape() { return nullptr; }
CTextObj* CObject::AsText() { return nullptr; }
void CObject::SetState(BYTE state) { objState = state & 3; }

// Carries the segment's end from the twin's geometry to this object's, scaling its distance from
// the twin's origin by the ratio of the sizes. If the twin is 100 wide at x 50 and this object 200
// wide at x 80, then x 75 becomes 2 * 25 + 80 = 130. Without a twin the end is returned as it is.
CPoint16 CObject::MapPoint(const CSegment16& seg)
{
    if (!twinAddr) return seg.end;
    CRect16 me = GetLocalBounds();
    CRect16 twin = twinAddr->GetLocalBounds();
    auto extent = [](int a, int b) { int d = b - a + 1; return int32_t(d < 0 ? -d : d); };
    sfixed sx = sfixed(extent(me.left, me.right)) / sfixed(extent(twin.left, twin.right));
    sfixed sy = sfixed(extent(me.top, me.bottom)) / sfixed(extent(twin.top, twin.bottom));
    CPoint16 mine(origin);
    CPoint16 theirs(twinAddr->origin);
    SHORT x = SHORT(FixedRound(sx * sfixed(int32_t(seg.end.x - theirs.x))) + mine.x);
    SHORT y = SHORT(FixedRound(sy * sfixed(int32_t(seg.end.y - theirs.y))) + mine.y);
    return CPoint16(x, y);
}

void CObject::GetDefaultBounds(CRect16& r)
{
    SHORT g = FixedRound(gSession.GetGridStep());
    r = CRect16(0, 0, g, g);
}

void CObject::ResizeCorner(int, const CVirtPoint&) {}
void CObject::SetFrame(const CVirtRect&) {}

// Answers the first side met in the order top, bottom, right, left, so a segment through the top
// left corner counts as top. 0 means that no side was met.
SHORT CObject::SideMet(const CSegment16& seg)
{
    CRect16 r = GetLocalBounds() + CPoint16(origin);
    const CPoint16 tl(r.left, r.top), tr(r.right, r.top), bl(r.left, r.bottom), br(r.right, r.bottom);
    const CPoint16 edges[4][2] = {{tl, tr}, {bl, br}, {tr, br}, {tl, bl}};
    const SHORT sides[4] = {sdTOP, sdBOTTOM, sdRIGHT, sdLEFT};
    for (int i = 0; i < 4; i++) {
        if (seg.Intersects(edges[i][0], edges[i][1])) return sides[i];
    }
    return 0;
}

SHORT CObject::GetSideToward(const CSegment16& seg) { return SideMet(seg); }

SHORT CObject::GetExitSide(const CLinePath& path, BOOL fromStart)
{
    if (!path.pointQty) return 0;
    CPoint16 endPoint = fromStart ? path.FirstPoint() : path.LastPoint();
    CRect16 r = GetLocalBounds() + CPoint16(origin);
    CPoint16 centre(SHORT(r.left + (r.right - r.left) / 2), SHORT(r.top + (r.bottom - r.top) / 2));
    auto extent = [](int a, int b) { int d = b - a + 1; return d < 0 ? -d : d; };
    int w = extent(localBounds.left, localBounds.right);
    int h = extent(localBounds.top, localBounds.bottom);
    CSegment16 seg(centre, endPoint);
    // A path may end on the edge or short of it, so the ray from the centre is lengthened by half
    // the larger dimension, 50 for an object of 100 by 40, to make it cross a side.
    seg.Extend(SHORT((w > h ? w : h) / 2));
    return SideMet(seg);
}

// ---- shared part ----

BOOL CObject::AssignBase(const CObject& src)
{
    // State, twin pointers and attachments are not copied; the twin methods manage those
    // themselves.
    TASSERT((CObject*)this != &src);
    TASSERT(pAttach == 0);
    origin = src.origin;
    localBounds = src.localBounds;
    fSelected = src.fSelected;
    if (src.pLink) {
        CLink* copy = new CLink(*src.pLink);
        // A copied link without a name means that memory ran out. Both failures are caught before
        // this object's own link is deleted.
        if (!copy || !copy->chartName) {
            delete copy;
            return 0;
        }
        delete pLink;
        pLink = copy;
    }
    return 1;
}

CAttachNode* CObject::Attach(CObject* line)
{
    CAttachNode* node = new CAttachNode(line, this);
    if (!node) return nullptr;
    // New nodes go to the front, which changes the head of the chain.
    node->next = pAttach;
    if (pAttach) pAttach->prev = node;
    pAttach = node;
    // The halves of a replaced pair share the chain, so both heads must move. A pair from MakeTwin
    // has fIsTwin 0 on both sides and keeps separate chains.
    if (twinAddr && (fIsTwin || twinAddr->fIsTwin)) twinAddr->pAttach = node;
    return node;
}

void CObject::Detach(CAttachNode* node)
{
    if (!node) return;
    // Both heads are moved off the node before it is deleted, since its destructor repairs the
    // neighbours alone. The twin's head is compared first because it may belong to a separate
    // chain.
    if (pAttach == node) pAttach = node->next;
    if (twinAddr && twinAddr->pAttach == node) twinAddr->pAttach = node->next;
    delete node;
}

BOOL CObject::ReadBase(CBinaryFile& file)
{
    // An object read from a file is not a change to undo, so it leaves the pending state of the
    // constructor.
    objState = stsNORMAL;
    // Versions 1 to 4 are older records this program no longer reads.
    BYTE version = file.ReadVersion(kBaseVersion);
    if (!version) return 0;
    if (version != kBaseVersion) {
        file.Report(msgUNSUPPORTED_VERSION);
        return 0;
    }
    BYTE flag[2];
    if (!file.ReadBytes(flag, 2)) return 0;
    delete pLink;
    pLink = nullptr;
    if (GetWord(flag)) {
        CLink* link = new CLink;
        if (!link) {
            gMessages.Message(msgNO_MEMORY, mbOK);
            return 0;
        }
        if (!link->Read(file)) {
            delete link;
            return 0;
        }
        pLink = link;
    }
    BYTE rest[12];
    if (!file.ReadBytes(rest, 12)) return 0;
    // The origin is taken as unsigned words, so a stored 40000 stays 40000 instead of turning
    // negative. The local bounds are signed.
    origin = CVirtPoint(GetWord(rest), GetWord(rest + 2));
    localBounds = GetRect16(rest + 4);
    return 1;
}

BOOL CObject::WriteBase(CBinaryFile& file)
{
    // Pending and dead objects belong to an open undo step and have no place in a file, so the
    // container must be committed before it is written.
    TASSERT(objState == stsNORMAL);
    BYTE head[3] = {kBaseVersion, 0, 0};
    PutWord(head + 1, pLink ? 1 : 0);
    file.WriteBytes(head, 3);
    if (pLink) pLink->Write(file);
    BYTE rest[12];
    PutWord(rest, WORD(origin.x));
    PutWord(rest + 2, WORD(origin.y));
    PutRect16(rest + 4, localBounds);
    return file.WriteBytes(rest, 12);
}

// The new link is complete before the old one is deleted, so a failure keeps the old link and
// chartName may point into it.
BOOL CObject::SetLink(const char* chartName, const CRect16& viewRect)
{
    CLink* link = new CLink;
    if (!link || !link->SetName(chartName)) {
        delete link;
        return 0;
    }
    link->viewRect = viewRect;
    delete pLink;
    pLink = link;
    return 1;
}

void CObject::RemoveLink()
{
    delete pLink;
    pLink = nullptr;
}

// The text belongs to the link: it is gone after RemoveLink or a successful SetLink. Null means
// that the object has no link.
const char* CObject::GetLinkName() const { return pLink ? pLink->chartName : nullptr; }

CRect16 CObject::GetLinkRect() const { return pLink ? pLink->viewRect : CRect16(0, 0, 0, 0); }
