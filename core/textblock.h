// The text-bearing base of shapes and free texts: it owns one rich text, the object's frame and
// the format rectangle the text is laid out in, both relative to the origin. The text is never
// edited in place: every change is laid out by a text stream, written as a new text and swapped
// in, and every change ends with the kind's UpdateBounds.
#pragma once
#include "core/cobject.h"
#include "core/virtual.h"

class CTextAttr;
class CTextStream;

enum : BYTE { TEXTBLOCK_VERSION = 3 };

class CTextBlock : public CObject {
public:
    CTextBlock();
    ~CTextBlock() override;

    BOOL Assign(const CObject& src) override;
    void Relayout() override;
    // The text-block record alone; the kinds wrap it in records of their own.
    BOOL Read(CBinaryFile& file) override;
    BOOL Write(CBinaryFile& file) override;
    BOOL HasText() override;
    BOOL CanHoldText() override;
    BOOL ReplaceText(CText* oldText, CText* newText) override;
    BOOL AttachText(CText* pNew) override;
    void ReleaseText(CText* pOld) override;
    CRect16 GetLocalFrame() override;
    void SetAttributes(CAttrBlock& block) override;
    void GetAttributes(CAttrBlock& block) override;
    void Draw() override;

    // A new empty text in the attributes (a position, the font, the colours, the end character),
    // which replaces the old one; null, the old text kept, when memory is short.
    virtual CText* CreateText(const CTextAttr& attr);
    virtual void SetFrameRect(const CRect16& r);
    virtual void SetFormatRect(const CRect16& r);
    // localBounds from the frame and the text.
    virtual void UpdateBounds() = 0;

    // Clear Shape Text: the object keeps no text.
    void DetachText() { ReleaseText(pText); }
    // Fonts grow by 1.25 (step 1) or shrink by 0.8 (step 0) and the text is laid out again.
    void ScaleText(int step);

    CText* pText;
    CRect16 frameRect;
    CRect16 formatRect;

protected:
    // The chart frame with corner 0 (top-left), 1 (top-right), 2 (bottom-left) or 3
    // (bottom-right) moved to pt; 0 for another corner number.
    BOOL FrameWithCorner(int corner, const CVirtPoint& pt, CVirtRect& frame);
    // The text-block record; version is the one stored (1 to 3), whose layout the kinds may
    // have to mend (version 1 has no format rectangle).
    BOOL ReadBlock(CBinaryFile& file, BYTE& version);
    BOOL WriteBlock(CBinaryFile& file);

private:
    // Puts what the stream writes in place; 1 when it wrote nothing because the text holds only
    // the end character.
    BOOL TakeStreamText(CTextStream& stream);
    // Such a text is made again in the attributes it is to have, so that the next typing comes
    // out in them.
    void RemakeEmptyText(const CTextAttr& attr);
};
