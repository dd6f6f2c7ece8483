/*
 * Places rich text in a frame whose coordinates are relative to an origin, and sets frameRect and
 * formatRect together when the text is created, resized or scaled. Resizing goes through FitFrame,
 * which lays the text out at the given width and then raises the height if the text is taller.
 * Restyling saves the frame first and then takes the same path. Widths and heights count both
 * edges, hence the ones added and subtracted throughout. Reading accepts older records and lays
 * the text out again where the block is version 1.
 */
#include "core/textobj.h"

#include "core/attr.h"
#include "core/binfile.h"
#include "core/ctext.h"
#include "core/drawport.h"
#include "core/lebytes.h"
#include "core/settings.h"
#include "core/tassert.h"
#include "core/textport.h"
#include "core/textword.h"

namespace {

const int32_t kGrow = 0x14000;   // 1.25
// 52428/65536 lies just under 0.8 and the products round down, so 100 becomes 79 and -100 becomes
// -80.
const int32_t kShrink = 0xCCCC;  // 0.8

int32_t Height(const CRect16& r)
{
    int32_t h = int32_t(r.bottom) - r.top + 1;
    return h < 0 ? -h : h;
}

// The 64-bit sum keeps two large coordinates from overflowing; the shift rounds down, so -3 gives
// -2.
int32_t Half(int64_t sum) { return int32_t(sum >> 1); }

}  // namespace

CTextObj::CTextObj() {}

CTextObj::CTextObj(const CVirtPoint& at, const CTextAttr& attr)
{
    origin = at;
    CreateText(attr);
}

BOOL CTextObj::Assign(const CObject& src)
{
    TASSERT(GetType() == const_cast<CObject&>(src).GetType());
    return CTextBlock::Assign(src);
}

int CTextObj::GetTextFrameWidth()
{
    int w = gSession.GetTextFrameWidth();
    // Wider than the canvas would not fit the 16-bit frame.
    return w >= 1 && w <= TEXT_FRAME_WIDTH_MAX ? w : TEXT_FRAME_WIDTH_DEFAULT;
}

int CTextObj::GetTextWidth() const
{
    if (!pText) return 0;
    int w = int(pText->formatRect.right) - pText->formatRect.left + 1;
    return w < 0 ? -w : w;
}

CText* CTextObj::CreateText(const CTextAttr& attr)
{
    CText* t = CTextBlock::CreateText(attr);
    if (t) {
        CTextPort* port = GetTextPort();
        // AddFont also selects the font, so it has to precede the measures, which would otherwise
        // come from another font.
        port->AddFont(attr.font);
        int32_t h = port->GetAscent() + port->GetDescent() + port->GetLineGap();
        int16_t H = port->RefToWorld(CPoint16(0, Clamp16(h))).y;
        int16_t w = int16_t(GetTextFrameWidth());
        int16_t top = int16_t(-(H >> 1)), bottom = int16_t(H - (H >> 1) - 1);
        CRect16 frame;
        // For left and right text the origin lies on the aligned edge: with a width of 300 the
        // frame runs from 0 to 299, from -299 to 0, or, centred, from -150 to 149.
        switch (attr.justification & jfHORIZONTAL) {
        case jfLEFT: frame = CRect16(0, top, int16_t(w - 1), bottom); break;
        case jfRIGHT: frame = CRect16(int16_t(1 - w), top, 0, bottom); break;
        default:   // centred, also for a mixed value
            frame = CRect16(int16_t(-(w >> 1)), top, int16_t(w - (w >> 1) - 1), bottom);
            break;
        }
        frameRect = formatRect = frame;
        t->originOffset = CPoint16(int16_t(-(w >> 1)), int16_t(-(H >> 1)));
        t->formatRect = frame;
        t->bounds = frameRect;
    }
    UpdateBounds();
    return t;
}

void CTextObj::UpdateBounds()
{
    // The text can reach outside its frame, so the bounds cover both.
    CRect16 b = frameRect;
    if (pText) b.Union(pText->bounds);
    localBounds = b;
}

void CTextObj::SetTextFrame(const CRect16& r)
{
    frameRect = formatRect = r;
    Relayout();
}

void CTextObj::GrowToText()
{
    if (!pText || Height(pText->bounds) <= Height(frameRect)) return;
    // Only the height follows the text: the width stays what the user gave, or the next layout
    // would wrap at the width of the ink.
    frameRect.top = formatRect.top = pText->bounds.top;
    frameRect.bottom = formatRect.bottom = pText->bounds.bottom;
    UpdateBounds();
}

void CTextObj::FitFrame(const CVirtRect& r, int anchor)
{
    // Saved before SetOrigin and SetTextFrame replace them, because the edge to keep is that of
    // the old frame.
    CVirtPoint oldOrigin = origin;
    CRect16 oldFrame = frameRect;
    CVirtPoint c(Half(int64_t(r.left) + r.right), Half(int64_t(r.top) + r.bottom));
    // Relative to the centre: a left of 10 and a right of 109 give the centre 59 and a frame from
    // -49 to 50.
    CRect16 l(int16_t(r.left - c.x), int16_t(r.top - c.y), int16_t(r.right - c.x), int16_t(r.bottom - c.y));
    SetOrigin(c);
    SetTextFrame(l);
    if (!pText) return;
    CRect16 b = pText->bounds;
    int32_t th = Height(b);
    if (Height(l) >= th) return;

    // Taller than the frame: the frame takes the text's height, anchored as asked.
    CVirtPoint at = oldOrigin;
    CRect16 f = oldFrame;
    if (anchor == anKEEPBOTTOM) {
        // Both edges count: a bottom of 20 and a text height of 31 give a top of -10.
        f.top = int16_t(oldFrame.bottom - th + 1);
    } else if (anchor == anKEEPTOP) {
        f.bottom = int16_t(oldFrame.top + th - 1);
    } else {
        int16_t m = int16_t(Half(int32_t(b.top) + b.bottom));
        f = CRect16(b.left, int16_t(b.top - m), b.right, int16_t(b.bottom - m));
        at = c;
    }
    CVirtRect r2(at, f);
    int32_t cy = Half(int64_t(r2.top) + r2.bottom);
    l.top = int16_t(r2.top - cy);
    l.bottom = int16_t(r2.bottom - cy);
    // Set directly, without another Relayout: only the height differs from the frame just laid
    // out, so the line breaks made at this width still hold.
    pText->originOffset = CPoint16(l.left, l.top);
    pText->formatRect = l;
    pText->bounds = l;
    formatRect = frameRect = l;
    origin = CVirtPoint(c.x, cy);
    localBounds = l;
}

void CTextObj::SetFrame(const CVirtRect& r) { FitFrame(r, anCENTRE); }

void CTextObj::ResizeCorner(int corner, const CVirtPoint& pt)
{
    CVirtRect f;
    if (FrameWithCorner(corner, pt, f)) FitFrame(f, corner < 2 ? anKEEPBOTTOM : anKEEPTOP);
}

void CTextObj::ScaleStep(const CVirtPoint& centre, int step)
{
    int64_t f = step ? kGrow : kShrink;
    // The high word of each 16.16 product: rounded toward minus infinity.
    auto mul = [&](int32_t v) { return Clamp16(int32_t((int64_t(int16_t(v)) * f) >> 16)); };
    // The distance from the centre is scaled: with the centre at 100 and the origin at 180,
    // growing turns 80 into 100 and puts the origin at 200.
    origin = CVirtPoint(centre.x + mul(origin.x - centre.x), centre.y + mul(origin.y - centre.y));
    CRect16 r(mul(frameRect.left), mul(frameRect.top), mul(frameRect.right), mul(frameRect.bottom));
    frameRect = formatRect = r;
    ScaleText(step);
    UpdateBounds();
}

void CTextObj::SetAttributes(CAttrBlock& block)
{
    CVirtRect kept;
    // Taken before the restyle, so that SetFrame can lay the text out again in the frame it had
    // and grow it about its centre if needed.
    GetFrame(kept);
    CTextBlock::SetAttributes(block);
    SetFrame(kept);
}

void CTextObj::Draw()
{
    TASSERT(objState != stsDEAD);
    CDrawPort* dev = gpDevice;
    if (dev && dev->IsOutline())
        dev->DrawDottedRect(origin, localBounds);
    else
        CTextBlock::Draw();
}

// ---- the record: the text block, and in version 2 the format rectangle behind it ----

BOOL CTextObj::Read(CBinaryFile& file)
{
    BYTE version = file.ReadVersion(FREETEXT_VERSION);
    if (!version) return 0;
    BYTE blockVersion;
    if (!ReadBlock(file, blockVersion)) return 0;
    // The 8 bytes follow the block, so they can only be read after it, and they have to be
    // consumed to leave the file at the end of the record.
    if (version == 2) {
        BYTE r[8];
        if (!file.Read(r, 8)) return 0;
        formatRect = GetRect16(r);
    }
    if (blockVersion == 1) {
        // No format rectangle was stored: the frame is one, and the text is laid out in it.
        if (version != 2) formatRect = frameRect;
        Relayout();
    }
    return 1;
}

BOOL CTextObj::Write(CBinaryFile& file)
{
    // Records are written as version 3, for which Read expects no format rectangle behind the
    // block.
    BYTE version = FREETEXT_VERSION;
    file.Write(&version, 1);
    return WriteBlock(file);
}
