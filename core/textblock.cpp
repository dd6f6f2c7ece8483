/*
 * Keeps one laid-out text and swaps it whole. Attribute and scaling changes run through a
 * CTextStream, and TakeStreamText installs the result by ReplaceText and AttachText, which ends in
 * UpdateBounds. When the stream writes nothing because the text is empty, RemakeEmptyText builds
 * an empty text in the new attributes instead. ReadBlock and WriteBlock share one record order and
 * must change together.
 */
#include "core/textblock.h"

#include "core/attr.h"
#include "core/binfile.h"
#include "core/ctext.h"
#include "core/lebytes.h"
#include "core/message.h"
#include "core/tassert.h"
#include "core/textport.h"
#include "core/textstream.h"
#include "resources/strids.h"

namespace {

// Factors in 1/65536: 0x14000 is 81920 / 65536 = 1.25, while 0xCCCC is 52428 / 65536, just under
// 0.8, so the two multiplied give slightly less than 1.
const int32_t kGrow = 0x14000;   // 1.25
const int32_t kShrink = 0xCCCC;  // 0.8

}  // namespace

CTextBlock::CTextBlock() : pText(nullptr), frameRect(0, 0, 0, 0), formatRect(0, 0, 0, 0) {}

CTextBlock::~CTextBlock() { delete pText; }

BOOL CTextBlock::Assign(const CObject& src)
{
    const CTextBlock& s = static_cast<const CTextBlock&>(src);
    if (!AssignBase(src)) return 0;
    frameRect = s.frameRect;
    formatRect = s.formatRect;
    if (s.pText) {
        TASSERT(s.pText->GetStream());
        // The copy is finished before the old text is deleted, so a failed copy leaves pText
        // usable.
        CText* copy = new CText(*s.pText);
        if (!copy || !copy->IsValid()) {
            delete copy;
            return 0;
        }
        delete pText;
        pText = copy;
    }
    return 1;
}

void CTextBlock::Relayout()
{
    if (pText) {
        pText->formatRect = formatRect;
        CTextStream stream(origin, *pText);
        // Without a new text (an empty one, or no memory) the old one stays with the new rectangle.
        if (stream.IsValid()) ReplaceText(pText, stream.MakeText());
    }
    // ReplaceText has already done this when it swapped a text in; the call here serves the paths
    // without one.
    UpdateBounds();
}

BOOL CTextBlock::HasText() { return pText != nullptr; }
BOOL CTextBlock::CanHoldText() { return 1; }

// Takes over newText, which must not be pText itself, since that is deleted first. A null newText
// leaves the old text in place.
BOOL CTextBlock::ReplaceText(CText* oldText, CText* newText)
{
    TASSERT(oldText == 0 || oldText == pText);
    if (!newText) return 0;
    delete pText;
    // AttachText asserts that no text is held.
    pText = nullptr;
    return AttachText(newText);
}

BOOL CTextBlock::AttachText(CText* pNew)
{
    TASSERT(pText == 0);
    pText = pNew;
    UpdateBounds();
    return 1;
}

void CTextBlock::ReleaseText(CText* pOld)
{
    TASSERT(pOld == 0 || pOld == pText);
    delete pText;
    pText = nullptr;
    UpdateBounds();
}

CRect16 CTextBlock::GetLocalFrame() { return frameRect; }

BOOL CTextBlock::TakeStreamText(CTextStream& stream)
{
    BOOL refused = 0;
    CText* made = stream.MakeText(&refused);
    if (made) ReplaceText(pText, made);
    // On 1 pText is still the old text, and the callers read its attributes for the remake.
    return !made && !refused;
}

BOOL CTextBlock::FrameWithCorner(int corner, const CVirtPoint& pt, CVirtRect& frame)
{
    GetFrame(frame);
    // Bit 0 of corner picks right over left and bit 1 bottom over top. The other two edges stay,
    // and they are not swapped if pt crosses them.
    switch (corner) {
    case 0: frame.left = pt.x; frame.top = pt.y; return 1;
    case 1: frame.right = pt.x; frame.top = pt.y; return 1;
    case 2: frame.left = pt.x; frame.bottom = pt.y; return 1;
    case 3: frame.right = pt.x; frame.bottom = pt.y; return 1;
    default: return 0;
    }
}

void CTextBlock::RemakeEmptyText(const CTextAttr& attr)
{
    if (!attr.valid || !attr.font.HasFace()) return;
    CTextAttr a = attr;
    // Taken now, because CreateText deletes the text it comes from.
    if (!a.justification) a.justification = pText->justify;
    // The base's text only: the frame and the format rectangle stay as the kind has them.
    if (CTextBlock::CreateText(a)) Relayout();
}

void CTextBlock::SetAttributes(CAttrBlock& block)
{
    if (!block.fontValid || !pText) return;
    CTextStream stream(origin, *pText);
    if (!stream.IsValid()) return;
    stream.SelectAll();
    stream.ApplyAttributes(block.textAttr);
    if (TakeStreamText(stream)) {
        CTextAttr a;
        pText->GetAttributes(a);
        a.Apply(block.textAttr);
        RemakeEmptyText(a);
    }
}

void CTextBlock::GetAttributes(CAttrBlock& block)
{
    if (!pText) return;
    if (!block.fontValid) block.textAttr.valid = 0;
    pText->GetAttributes(block.textAttr);
    block.fontValid = 1;
}

void CTextBlock::Draw()
{
    if (pText) pText->Draw(origin);
}

CText* CTextBlock::CreateText(const CTextAttr& attr)
{
    WORD font = GetTextPort()->AddFont(attr.font);
    CText* t = new CText(24);
    // Each part goes in at used - 2, read afresh each time because an insertion can change used.
    // The colour word has the text colour low and the background high: 1 and 3 give 0x0301.
    if (!t || !t->IsValid() || !t->InsertPos(WORD(t->used - 2), 0, 0) ||
        !t->InsertFont(WORD(t->used - 2), font) ||
        !t->InsertColor(WORD(t->used - 2), WORD(attr.textColor | attr.backColor << 8)) ||
        !t->InsertChar(WORD(t->used - 2), chEOT)) {
        delete t;
        gMessages.Message(msgNO_MEMORY, mbOK);
        return nullptr;
    }
    t->bounds = CRect16(0, 0, 0, 0);
    t->justify = attr.justification;
    t->backAttr.fillColor = attr.backColor;
    // The old text goes only once the new one is complete. Bounds are left to the caller;
    // RemakeEmptyText updates them through Relayout.
    delete pText;
    pText = t;
    return t;
}

void CTextBlock::SetFrameRect(const CRect16& r) { frameRect = r; }
void CTextBlock::SetFormatRect(const CRect16& r) { formatRect = r; }

void CTextBlock::ScaleText(int step)
{
    if (!pText) return;
    int32_t factor = step ? kGrow : kShrink;
    // Laid out in the block's own rectangle, which a scaling has just changed.
    pText->formatRect = formatRect;
    CTextStream stream(origin, *pText);
    if (!stream.IsValid()) return;
    stream.ScaleFonts(factor);
    if (TakeStreamText(stream)) {
        CTextAttr a;
        pText->GetAttributes(a);
        // The stream's scaled fonts were not written, so the old text's font is scaled here.
        ScaleStoredFont(a.font, factor);
        RemakeEmptyText(a);
    }
}

// ---- the text-block record ----

BOOL CTextBlock::Read(CBinaryFile& file)
{
    BYTE version;
    if (!ReadBlock(file, version)) return 0;
    if (version == 1) {
        formatRect = frameRect;
        Relayout();
    }
    return 1;
}

BOOL CTextBlock::Write(CBinaryFile& file) { return WriteBlock(file); }

BOOL CTextBlock::ReadBlock(CBinaryFile& file, BYTE& version)
{
    version = file.ReadVersion(TEXTBLOCK_VERSION);
    if (!version) return 0;
    if (!ReadBase(file)) return 0;
    BYTE rects[16];
    // Only version 3 stores both rectangles, 16 bytes. For versions 1 and 2 just the frame's 8
    // bytes are read and formatRect is left alone; Read then copies the frame into it for version
    // 1.
    UINT size = version == 3 ? 16 : 8;
    if (!file.Read(rects, size)) return 0;
    frameRect = GetRect16(rects);
    if (version == 3) formatRect = GetRect16(rects + 8);
    BYTE count[2];
    if (!file.Read(count, 2)) return 0;
    WORD streams = GetWord(count);
    // The format holds at most one text.
    if (streams > 1) {
        file.Report(msgINVALID_FILE);
        return 0;
    }
    // From here on a failure leaves the object without a text, not with a dangling pointer.
    delete pText;
    pText = nullptr;
    if (streams == 0) return 1;
    CText* t = new CText(2);
    if (!t || !t->IsValid()) {
        delete t;
        gMessages.Message(msgNO_MEMORY, mbOK);
        return 0;
    }
    if (!t->Load(file)) {
        delete t;
        return 0;
    }
    pText = t;
    return 1;
}

BOOL CTextBlock::WriteBlock(CBinaryFile& file)
{
    BYTE version = TEXTBLOCK_VERSION;
    file.Write(&version, 1);
    WriteBase(file);
    // Bytes 0 to 7 hold the frame, 8 to 15 the format rectangle, 16 and 17 the number of texts, 0
    // or 1.
    BYTE rest[18];
    PutRect16(rest, frameRect);
    PutRect16(rest + 8, formatRect);
    PutWord(rest + 16, pText ? 1 : 0);
    BOOL ok = file.Write(rest, sizeof rest);
    if (pText) ok = pText->Save(file);
    return ok;
}
