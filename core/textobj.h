// Free text: rich text in a frame of its own. The frame is the format rectangle, relative to an
// origin at its centre; after every resize or restyle the width is what the user gave and the
// height grows to the laid-out text where the text needs more room. No line end attaches to it.
#pragma once
#include "core/textblock.h"

enum : BYTE { FREETEXT_VERSION = 3 };
enum { TEXT_FRAME_WIDTH_DEFAULT = 300, TEXT_FRAME_WIDTH_MAX = 31800 };

class CTextObj : public CTextBlock {
public:
    // For reading.
    CTextObj();
    // The text tool's: an empty line of text in the attributes at the chart point.
    CTextObj(const CVirtPoint& at, const CTextAttr& attr);

    BOOL Assign(const CObject& src) override;
    BOOL Read(CBinaryFile& file) override;
    BOOL Write(CBinaryFile& file) override;
    BOOL AcceptsLines() override { return 0; }
    void SetAttributes(CAttrBlock& block) override;
    CTextObj* AsText() override { return this; }
    WORD GetType() override { return otTEXT; }
    BYTE GetClassId() override { return sigTEXT; }
    void Draw() override;
    void ScaleStep(const CVirtPoint& centre, int step) override;
    void ResizeCorner(int corner, const CVirtPoint& pt) override;
    void SetFrame(const CVirtRect& r) override;
    CText* CreateText(const CTextAttr& attr) override;
    void UpdateBounds() override;

    // Frame and format rectangle together, then the layout.
    virtual void SetTextFrame(const CRect16& r);

    // The width of new free texts: "TextFameWidth", 300 when absent or out of range.
    static int GetTextFrameWidth();
    // The width of the text's format rectangle; 0 without text.
    int GetTextWidth() const;
    // After an edit: the frame takes the laid-out text's height when that is taller.
    void GrowToText();
    // Frame anchors for FitFrame: the bottom edge stays (a top corner was dragged), the frame
    // stays centred, the top edge stays.
    enum { anKEEPBOTTOM = 0, anCENTRE = 1, anKEEPTOP = 2 };
    // The frame r (chart units), laid out and grown to the text by the anchor.
    void FitFrame(const CVirtRect& r, int anchor);

    static CObject* Create() { return new CTextObj; }
};
