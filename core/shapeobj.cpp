/*
 * Implements a chart shape: a text block whose outline comes from a shared symbol in gSymbolDict,
 * stretched by two scales from the symbol's design rectangle. A new frame first gives the scales,
 * then the origin, then the frame relative to that origin, and SetTextArea finally derives the
 * text area and lays the text out. Each shape holds one use of its symbol entry, taken by
 * SetSymbol, Assign or Read and given back on change or destruction. Frame and scales can be
 * remembered per symbol as a snapshot, which SetSymbol restores.
 */
#include "core/shapeobj.h"

#include <cstring>

#include "core/binfile.h"
#include "core/ctext.h"
#include "core/devtables.h"
#include "core/drawport.h"
#include "core/handle.h"
#include "core/lebytes.h"
#include "core/message.h"
#include "core/poly.h"
#include "core/settings.h"
#include "core/snapshot.h"
#include "core/switches.h"
#include "core/symbol.h"
#include "core/symdict.h"
#include "core/tassert.h"
#include "core/textcell.h"
#include "core/textword.h"
#include "resources/strids.h"

namespace {

enum { kTextInset = 20, kShadowBounds = 30, kThinMargin = 5, kThickMargin = 7 };

// Widens r by amount on the two sides the shadow of that mode falls to.
template <class R> void TowardShadow(int mode, int amount, R& r)
{
    using T = decltype(r.left);
    // A mode outside 1 to 4 leaves the rectangle alone. With mode 3 and amount 30, (0, 0, 100, 50)
    // becomes (-30, -30, 100, 50). The casts let the same code serve 16-bit and wider rectangles.
    switch (mode) {
    case 1: r.right = T(r.right + amount); r.bottom = T(r.bottom + amount); break;
    case 2: r.left = T(r.left - amount); r.bottom = T(r.bottom + amount); break;
    case 3: r.left = T(r.left - amount); r.top = T(r.top - amount); break;
    case 4: r.right = T(r.right + amount); r.top = T(r.top - amount); break;
    default: break;
    }
}

// |b - a + 1|, the extent of an inclusive edge pair; 0 counts as 1 so that it can divide.
int32_t Extent(int32_t a, int32_t b)
{
    // Edges 10 and 109 give 100; edges 10 and 9 give 0, which is returned as 1.
    int32_t d = b - a + 1;
    if (d < 0) d = -d;
    return d ? d : 1;
}

// a / b as a 16.16 quotient of two extents.
sfixed Ratio(int32_t a, int32_t b) { return sfixed(a) / sfixed(b ? b : 1); }

}  // namespace

CShapeObj::CShapeObj() : xScale(1), yScale(1), shapeAttr(), pSym(nullptr)
{
    shapeAttr.fillColor = DEFAULT_FILL_COLOR;
    shapeAttr.penColor = 0;
    shapeAttr.thickness = 1;
    shapeAttr.pattern = 0;
}

// With a null or refused symbol the shape stays without one: Draw then does nothing and Write
// returns 0.
CShapeObj::CShapeObj(const CSymbol* pSymbol) : xScale(1), yScale(1), shapeAttr(), pSym(nullptr)
{
    SetSymbol(pSymbol);
}

CShapeObj::~CShapeObj()
{
    if (pSym) gSymbolDict.Release(pSym);
}

CSymbol* CShapeObj::GetSymbol() const { return pSym ? pSym->pSymbol : nullptr; }

// The first primitive decides for the whole symbol.
BOOL CShapeObj::IsParametric() const
{
    CSymbol* s = GetSymbol();
    return s && s->PrimitiveQty() > 0 && CPoly::GetType(s->Primitive(0)) == ptPARAMETRIC;
}

// The target must not hold a symbol yet, since pSym is overwritten without a release. The base
// part is copied first, so a failure there takes no use of the entry. Scales come from the source,
// not from the snapshot.
BOOL CShapeObj::Assign(const CObject& src)
{
    TASSERT(GetType() == const_cast<CObject&>(src).GetType());
    TASSERT(pSym == 0);
    const CShapeObj& s = static_cast<const CShapeObj&>(src);
    if (!CTextBlock::Assign(src)) return 0;
    pSym = s.pSym ? gSymbolDict.AddUse(s.pSym) : nullptr;
    shapeAttr = s.shapeAttr;
    xScale = s.xScale;
    yScale = s.yScale;
    return 1;
}

// Adds the new entry before releasing the old, so a failure keeps the present symbol and setting
// the same one again does not first drop its use. Frame and scales are then replaced by those of
// the snapshot or the design.
BOOL CShapeObj::SetSymbol(const CSymbol* pSymbol)
{
    if (!pSymbol) return 0;
    CSymbolEntry* e = gSymbolDict.Add(pSymbol);
    if (!e) return 0;
    if (pSym) gSymbolDict.Release(pSym);
    pSym = e;
    RestoreSnapShot();
    return 1;
}

// ---- the record ----

BOOL CShapeObj::Read(CBinaryFile& file)
{
    BYTE version = file.ReadVersion(SHAPE_VERSION);
    if (!version) return 0;
    BYTE blockVersion;
    if (!ReadBlock(file, blockVersion)) return 0;
    // The tail holds the raw scales at 0 and 4, the pen and fill at 8 and the symbol index at 12;
    // Write has to keep the same layout.
    BYTE rest[14];
    if (!file.Read(rest, sizeof rest)) return 0;
    xScale = sfixed::FromRaw(GetLong(rest));
    yScale = sfixed::FromRaw(GetLong(rest + 4));
    std::memcpy(&shapeAttr, rest + 8, sizeof shapeAttr);
    if (version == 1) {
        // Thin, medium and thick were stored as 2, 3 and anything else.
        BYTE t = shapeAttr.thickness;
        shapeAttr.thickness = t == 2 ? 1 : t == 3 ? 2 : 4;
    }
    // The index is looked up in the dictionary, so the symbols must be there before the shapes are
    // read. An unknown index makes the record invalid.
    CSymbolEntry* e = gSymbolDict.EntryAtIndex(GetWord(rest + 12));
    if (!e) {
        file.Report(msgINVALID_FILE);
        return 0;
    }
    if (pSym) gSymbolDict.Release(pSym);
    pSym = gSymbolDict.AddUse(e);
    // An old text block has no wrap area: it is computed now that the symbol is known.
    if (blockVersion == 1) SetTextArea(frameRect);
    return 1;
}

BOOL CShapeObj::Write(CBinaryFile& file)
{
    // Nothing has been written yet at this point, so a shape without a symbol leaves no partial
    // record.
    if (!pSym) return 0;
    BYTE version = SHAPE_VERSION;
    file.Write(&version, 1);
    WriteBlock(file);
    BYTE rest[14];
    PutDword(rest, DWORD(xScale.GetRaw()));
    PutDword(rest + 4, DWORD(yScale.GetRaw()));
    std::memcpy(rest + 8, &shapeAttr, sizeof shapeAttr);
    // This number must be the one under which EntryAtIndex finds the symbol on reading.
    PutWord(rest + 12, WORD(gSymbolDict.GetSaveIndex(pSym)));
    return file.Write(rest, sizeof rest);
}

// ---- snapshots ----

void CShapeObj::WriteSnapShot()
{
    CSymbol* s = GetSymbol();
    if (!s) return;
    char key[SNAPSHOT_KEY_SIZE];
    char value[SNAPSHOT_VALUE_SIZE];
    // The key comes from the symbol, not from the shape, so shapes with the same symbol share one
    // entry and the last one written stays.
    MakeSnapShotKey(*s, key);
    CSnapShot snap;
    snap.frame = GetLocalFrame();
    snap.xScale = xScale;
    snap.yScale = yScale;
    FormatSnapShot(snap, IsParametric(), value, sizeof value);
    gSession.WriteSnapShot(key, value);
}

// Takes the remembered frame and scales of the symbol, or its design rectangle at scale 1 when
// nothing is stored or the text cannot be parsed. The origin is not touched, so the shape stays
// where it is.
void CShapeObj::RestoreSnapShot()
{
    CSymbol* s = GetSymbol();
    if (!s) return;
    char key[SNAPSHOT_KEY_SIZE];
    char value[SNAPSHOT_VALUE_SIZE];
    MakeSnapShotKey(*s, key);
    gSession.ReadSnapShot(key, value, sizeof value);
    // Must be known before parsing, as the stored text is read according to it.
    BOOL parametric = IsParametric();
    CSnapShot snap;
    CRect16 frame;
    if (value[0] && ParseSnapShot(value, parametric, snap)) {
        frame = snap.frame;
        // A parametric outline follows the frame: its scales stay as they are.
        if (!parametric) {
            xScale = snap.xScale;
            yScale = snap.yScale;
        }
    } else {
        frame = s->GetDesignRect();
        xScale = yScale = sfixed(1);
    }
    SetTextArea(frame);
}

// ---- geometry ----

void CShapeObj::ScalesFor(const CRect16& f)
{
    CSymbol* s = GetSymbol();
    if (!s) return;
    CRect16 d = s->GetDesignRect();
    // Extent counts both edges, so taking 1 off gives the plain distance. A design from -50 to 150
    // is 200 wide, and a frame 300 wide then gives a scale of 1.5. A zero width is divided as 1 by
    // Ratio.
    int32_t dw = Extent(d.left, d.right) - 1, dh = Extent(d.top, d.bottom) - 1;
    xScale = Ratio(int16_t(f.right - f.left), dw);
    yScale = Ratio(int16_t(f.bottom - f.top), dh);
}

// Finds the origin that puts the scaled design corner on topLeft, so the scales must be current.
// With design left -50, scale 1.5 and a frame left of 500, the offset is -75 and the origin 575.
CVirtPoint CShapeObj::OriginFor(const CVirtPoint& topLeft) const
{
    CSymbol* s = GetSymbol();
    CRect16 d = s ? s->GetDesignRect() : CRect16(0, 0, 0, 0);
    int32_t px = FixedRound(sfixed(int32_t(d.left)) * xScale);
    int32_t py = FixedRound(sfixed(int32_t(d.top)) * yScale);
    return CVirtPoint(topLeft.x - px, topLeft.y - py);
}

void CShapeObj::Place(const CVirtRect& r)
{
    CVirtPoint o = OriginFor(CVirtPoint(r.left, r.top));
    SetOrigin(o);
    // The frame is kept relative to the origin: 500 to 800 with origin 575 becomes -75 to 225, the
    // design edges -50 and 150 times 1.5.
    SetTextArea(CRect16(int16_t(r.left - o.x), int16_t(r.top - o.y), int16_t(r.right - o.x),
                        int16_t(r.bottom - o.y)));
}

void CShapeObj::SetFrame(const CVirtRect& r)
{
    // Only the differences of these edges matter, so wrapping does no harm while the extent fits
    // 16 bits: 32700 and 33000 become 32700 and -32536, whose difference cast to 16 bits is again
    // 300.
    ScalesFor(CRect16(int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom)));
    Place(r);
}

void CShapeObj::ResizeCorner(int corner, const CVirtPoint& pt)
{
    CVirtRect f;
    // A corner position that FrameWithCorner refuses leaves the shape unchanged.
    if (FrameWithCorner(corner, pt, f)) SetFrame(f);
}

void CShapeObj::ScaleStep(const CVirtPoint& centre, int step)
{
    // A non-zero step enlarges by 1.25 and zero shrinks by 0.8, so the two undo each other except
    // for truncation: 100 goes to 125 and back to 100, but 101 goes to 126 and then 100.
    const int64_t num = step ? 125 : 8, den = step ? 100 : 10;
    // 32-bit products truncated toward zero, as wide frames need.
    auto scaled = [&](int64_t v) { return int32_t(v * num / den); };
    // The origin's distance from the centre is scaled too, so shapes stepped about one centre keep
    // their arrangement.
    CVirtPoint d = origin - centre;
    CVirtPoint o(centre.x + scaled(d.x), centre.y + scaled(d.y));
    CRect16 f(Clamp16(scaled(frameRect.left)), Clamp16(scaled(frameRect.top)), Clamp16(scaled(frameRect.right)),
              Clamp16(scaled(frameRect.bottom)));
    CSymbol* s = GetSymbol();
    if (s) {
        CRect16 dr = s->GetDesignRect();
        int32_t dw = Extent(dr.left, dr.right) - 1, dh = Extent(dr.top, dr.bottom) - 1;
        // Taken from the truncated and clamped frame rather than by multiplying the old scales, so
        // that outline and frame do not drift apart over repeated steps.
        xScale = Ratio(Extent(f.left, f.right) - 1, dw);
        yScale = Ratio(Extent(f.top, f.bottom) - 1, dh);
    }
    // Place derives the origin again from the new scales, so they have to be set by now.
    Place(CVirtRect(o, f));
    ScaleText(step);
}

void CShapeObj::SetTextArea(const CRect16& r)
{
    SetFrameRect(r);
    CWrapRegion region;
    CSymbol* s = GetSymbol();
    // The symbol's wrap region is used when it yields a rectangle; otherwise the frame is drawn in
    // by 20 on each side, so (0, 0, 200, 100) gives (20, 20, 180, 80).
    if (s && s->GetWrapRegion(xScale, yScale, r, region) && region.rectQty)
        SetFormatRect(region.rect);
    else
        SetFormatRect(CRect16(int16_t(r.left + kTextInset), int16_t(r.top + kTextInset),
                              int16_t(r.right - kTextInset), int16_t(r.bottom - kTextInset)));
    // Comes last so that the layout sees the new format rectangle.
    Relayout();
}

CText* CShapeObj::CreateText(const CTextAttr& attr)
{
    CText* t = CTextBlock::CreateText(attr);
    if (t) {
        // Text made after the frame was set would otherwise miss the area SetTextArea worked out.
        t->originOffset = CPoint16(formatRect.left, formatRect.top);
        t->formatRect = formatRect;
    }
    return t;
}

void CShapeObj::UpdateBounds()
{
    CRect16 b = frameRect;
    // The shadow widens the frame only; the text is joined afterwards, so text running out of the
    // frame is covered without a shadow allowance of its own.
    if (CSymbol* s = GetSymbol()) TowardShadow(s->header.shadowMode, kShadowBounds, b);
    if (pText) b.Union(pText->bounds);
    localBounds = b;
}

void CShapeObj::GetPaintBounds(CVirtRect& r, BOOL variant)
{
    GetBounds(r, variant);
    // The mapped thickness is compared, not the stored one: the first table entry gets a margin of
    // 5, others 7.
    int16_t margin = FrameWidthIndex(shapeAttr.thickness) == gFrameWidthTable[0] ? kThinMargin : kThickMargin;
    r.Inflate(margin, margin);
}

void CShapeObj::GetRedrawBounds(CVirtRect& r, BOOL variant)
{
    GetPaintBounds(r, variant);
    // Comes on top of the pen margin, and only on the two sides the shadow falls to.
    if (CSymbol* s = GetSymbol()) TowardShadow(s->header.shadowMode, SHADOW_OFFSET, r);
}

void CShapeObj::GetDefaultBounds(CRect16& r)
{
    CSymbol* s = GetSymbol();
    if (!s) {
        CObject::GetDefaultBounds(r);
        return;
    }
    sfixed grid = gSession.GetGridStep();
    int steps[2] = {s->header.defaultWidth, s->header.defaultHeight};
    // The defaults count grid steps, and anything below 1 is raised to 1. Four steps give 4 * 37.5
    // = 150 in inch units or 120 in metric ones; three give 112.5, rounded up to 113.
    for (int& n : steps)
        if (n < 2) n = 1;
    r = CRect16(0, 0, FixedRound(grid * sfixed(int32_t(steps[0]))), FixedRound(grid * sfixed(int32_t(steps[1]))));
}

sfixed CShapeObj::GetMinProportion()
{
    CSymbol* s = GetSymbol();
    return s ? s->GetMinProp() : sfixed();
}

sfixed CShapeObj::GetMaxProportion()
{
    CSymbol* s = GetSymbol();
    return s ? s->GetMaxProp() : sfixed();
}

BOOL CShapeObj::CanHoldText()
{
    CSymbol* s = GetSymbol();
    return s && s->header.wrapRectQty != 0;
}

BOOL CShapeObj::IntersectSegment(const CSegment16& seg, CPoint16& out)
{
    CSymbol* s = GetSymbol();
    return s && s->Probe(seg, out, *this, 0);
}

CObject* CShapeObj::HitTest(const CVirtPoint& pt, SHORT tolerance, BOOL useFrame)
{
    TASSERT(objState != stsDEAD);
    CObject* hit = CObject::HitTest(pt, tolerance, useFrame);
    // A filled shape can be hit anywhere the base test accepts; the outline is probed only when
    // there is no fill.
    if (!hit || shapeAttr.fillColor != COLOR_NONE) return hit;
    // A hollow shape is hit only near its outline, by one of two crossed diagonal probes.
    CSymbol* s = GetSymbol();
    if (!s) return nullptr;
    int32_t t = tolerance;
    CPoint16 out;
    // For a point at (100, 100) and tolerance 4 the probes run from (96, 96) to (104, 104) and
    // from (96, 104) to (104, 96). Two directions are needed because an edge parallel to one probe
    // can be missed by it.
    CSegment16 down(CPoint16(CVirtPoint(pt.x - t, pt.y - t)), CPoint16(CVirtPoint(pt.x + t, pt.y + t)));
    CSegment16 up(CPoint16(CVirtPoint(pt.x - t, pt.y + t)), CPoint16(CVirtPoint(pt.x + t, pt.y - t)));
    if (s->Probe(down, out, *this, 1) || s->Probe(up, out, *this, 1)) return this;
    return nullptr;
}

BOOL CShapeObj::AddHandles(CPtrVector<CHandle>& handles)
{
    if (!CObject::AddHandles(handles)) return 0;
    CSymbol* s = GetSymbol();
    if (!gSwitchShowAttach || !s) return 1;
    CVector<CPoint16> points(8, 8);
    // The points come back relative to the origin, hence the addition below.
    s->GetAttachPoints(GetLocalFrame(), points, xScale, yScale);
    for (int i = 0; i < points.ItemQty(); ++i) {
        CHandle* h = new CHandle(this, origin + points[i], 0, 0, 1);
        if (!h || !handles.Add(h)) {
            // The list did not take this handle, so it is deleted here; those added earlier stay
            // in the list for the caller.
            delete h;
            gMessages.Message(msgNO_MEMORY, mbOK);
            return 0;
        }
    }
    return 1;
}

// Carries the end of seg, a point on the twin's outline, to the matching point on this shape.
// Without a twin that is a shape the end is returned unchanged.
CPoint16 CShapeObj::MapPoint(const CSegment16& seg)
{
    CShapeObj* twin = twinAddr ? twinAddr->AsShape() : nullptr;
    if (!twin) return seg.end;
    CSymbol* s = GetSymbol();
    // A parametric outline does not stretch evenly: the end keeps its place along the outline.
    if (s && twin->pSym == pSym && IsParametric()) {
        // The probe is lengthened by 2 so that it does not stop just short of the outline, and the
        // crossing must lie within 1 unit of the end; otherwise the end is not on the outline and
        // the proportional way below is taken.
        CRect16 box(int16_t(seg.end.x - 1), int16_t(seg.end.y - 1), int16_t(seg.end.x + 1), int16_t(seg.end.y + 1));
        CSegment16 probe = seg;
        probe.Extend(2);
        CPoint16 cross;
        if (twin->IntersectSegment(probe, cross) && box.Contains(cross)) {
            COutlinePos pos;
            pos.probeLine = probe;
            // The place is found on the twin and then evaluated on this shape; if either step
            // fails, the proportional mapping still gives a result.
            if (s->FindOutlinePos(*twin, pos) && s->PointAtOutlinePos(*this, pos)) return pos.outlinePoint;
        }
    }
    CRect16 f0 = twin->GetLocalFrame(), f1 = GetLocalFrame();
    // With twin edges 0 and 99 and own edges 0 and 199 the factor is 200 / 100 = 2, so an end 30
    // from the twin's origin lands 60 from this one.
    sfixed fx = Ratio(Extent(f1.left, f1.right), Extent(f0.left, f0.right));
    sfixed fy = Ratio(Extent(f1.top, f1.bottom), Extent(f0.top, f0.bottom));
    CPoint16 mine(origin), theirs(twin->origin);
    return CPoint16(int16_t(FixedRound(fx * sfixed(int32_t(seg.end.x - theirs.x))) + mine.x),
                    int16_t(FixedRound(fy * sfixed(int32_t(seg.end.y - theirs.y))) + mine.y));
}

// ---- attributes and drawing ----

void CShapeObj::SetAttributes(CAttrBlock& block)
{
    if (block.shapeValid) {
        // Changing the symbol also replaces frame and scales with those remembered for it. The pen
        // and fill follow, and the text attributes are passed on even when the shape part is not
        // valid.
        if (CSymbol* s = block.GetSymbolToApply()) SetSymbol(s);
        shapeAttr.Apply(block.shapePen);
    }
    CTextBlock::SetAttributes(block);
}

void CShapeObj::GetAttributes(CAttrBlock& block)
{
    block.shapePen = shapeAttr;
    // Marks the shape part as filled in, which SetAttributes requires before it applies it.
    block.shapeValid = 1;
    block.SetSymbol(GetSymbol());
    CTextBlock::GetAttributes(block);
}

void CShapeObj::Draw()
{
    TASSERT(objState != stsDEAD);
    CDrawPort* dev = gpDevice;
    CSymbol* s = GetSymbol();
    if (!dev || !s) return;
    // Works on a copy, so the mapped thickness goes to the device while the shape keeps its stored
    // one.
    CPenAttr a = shapeAttr;
    a.thickness = BYTE(FrameWidthIndex(shapeAttr.thickness));
    dev->SetAttr(a);
    s->Draw(origin, xScale, yScale, GetLocalFrame());
    // Text is drawn after the symbol so that it lies on top of the fill; an outline port gets no
    // text.
    if (!dev->IsOutline()) CTextBlock::Draw();
}
