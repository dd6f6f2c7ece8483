// The editable, laid-out form of a rich text: built from a CText at an owner's origin, wrapped
// to the width of the text's format rectangle, aligned, drawn, edited with a caret and a
// selection, and written back as a new CText. Lengths are reference units from the layout origin
// unless a comment says chart units.
#pragma once
#include "core/attr.h"
#include "core/ctext.h"
#include "core/textrgn.h"
#include "core/textword.h"


class CTextStream : public CMemObject {
public:
    BOOL16 changed;
    CTextAttr caretAttr;
    CTextWord* headWord;
    CTextLine* headLine;
    CTextLoc caret;
    CTextRegion oldArea;     // chart units
    CTextRegion selRegion;   // chart units
    BOOL16 fExtend;
    BOOL16 fDragging;
    BOOL16 selectionDefined;
    BOOL16 fWordMode;
    BOOL16 selectionDrawn;
    CTextLoc anchor;
    CTextLoc selEnd;
    CVirtPoint caretPoint;
    CVirtPoint goalPoint;
    CPoint16 origin;         // chart units
    CPoint16 blockOffset;
    CPoint16 refOrigin;
    CRect16 formatRect;
    WORD justify;
    SHORT curFont;
    BYTE curColor;
    BYTE background;
    CRect16 area;
    BOOL16 fLayout;
    int32_t textHeight;
    BOOL16 fOldAreaSaved;
    CTextArena arena;        // the words, lines and cells of the layout

    // A stream that could not be built (damaged text, no memory) has no lines: IsValid is 0 and
    // it must only be destroyed.
    CTextStream(const CVirtPoint& ownerOrigin, const CText& text);
    CTextStream(const CTextStream&) = delete;
    CTextStream& operator=(const CTextStream&) = delete;
    ~CTextStream();
    BOOL IsValid() const { return headLine != nullptr; }

    // Layout and output.
    // The new text, or null: for an empty text, or (message shown, *pRefused set) when it would
    // pass the 32000-byte limit or memory is short.
    CText* MakeText(BOOL* pRefused = nullptr);
    void Rewrap();
    void RewrapFrom(CTextLine* pLine, CTextLoc& loc);
    void Align(WORD flags, BOOL force);
    void AlignVertical(WORD flags, int32_t h);
    void AlignHorizontal(WORD flags);
    int32_t ComputeHeight() const;
    void ScaleFonts(int32_t factor);   // 16.16 fixed point
    void SaveOldArea();
    CTextRegion& GetUpdateRegion(BOOL all);
    CRect16 GetTextRect() const;
    CRect16 GetFrameRect() const;
    void Draw(BOOL all, BOOL markOnly);
    int32_t FormatWidth() const;
    CPoint16 LayoutOrigin() const;   // refOrigin + blockOffset
    WORD CellQty() const;
    CTextLine* LastLine() const;

    // Caret and selection.
    void GetCaretPos(CVirtPoint& point, SHORT& height) const;
    void BeginExtend();
    void EndExtend() { fExtend = 0; }
    void ClickAt(const CVirtPoint& point);
    void DragTo(const CVirtPoint& point);
    void ReleaseAt(const CVirtPoint& point);
    void SelectWordAt(const CVirtPoint& point);
    void SelectAll();
    void HideSelection();
    void UpdateSelection(const CTextLoc& loc);
    void InvertSelection(CTextRegion& region);
    void MoveCaret(const CTextLoc& loc);
    void UpdateCaretAttr();
    CTextLoc LocFromPoint(const CVirtPoint& point);
    CTextLoc LocFromRefPoint(int32_t x, int32_t y);
    BOOL HasSelection() const { return selectionDefined; }
    // The anchor and the moving end of the selection in text order.
    void SelectionEnds(CTextLoc& from, CTextLoc& to) const;

    // Movement: 1 when the caret moved.
    BOOL MoveLeft();
    BOOL MoveRight();
    BOOL MoveUp();
    BOOL MoveDown();
    BOOL MoveWordLeft();
    BOOL MoveWordRight();
    BOOL MoveLineStart();
    BOOL MoveLineEnd();
    BOOL MoveTextStart();
    BOOL MoveTextEnd();
    BOOL MoveParagraphUp();
    BOOL MoveParagraphDown();

    // Editing.
    BOOL InsertChar(BYTE ch, BOOL insertMode);
    void InsertString(const char* text);
    void InsertCells(const CTextCellBuffer* cells);
    BOOL InsertCell(const CTextCell& cell, BOOL insertMode);
    BOOL DeleteBack();
    BOOL DeleteForward();
    void DeleteSelection(BOOL typing, BOOL realign);
    CTextCellBuffer* CopySelection();
    CTextAttr* GetAttributes();
    void ApplyAttributes(const CTextAttr& attr);

    // Puts back the layout of text with the caret before cell caretIndex.
    void Restore(const CText& text, uint32_t caretIndex, SHORT font, BYTE color);

private:
    friend class CEditGuard;
    BOOL Parse(const CText& text);
    void FreeLayout();
    BOOL MoveTo(const CTextLoc& loc);   // the common end of a caret move
    void EndOfText(CTextLoc& loc) const;
    void TakeCaretAttrs(CTextCell& cell) const;
    BOOL OverwriteSelection() const;
};

// The font scaled by a 16.16 factor, its stored height never above -4.
void ScaleStoredFont(CStoredFont& font, int32_t factor);
// The bytes MakeText would write for the stream.
uint32_t TextStoredSize(const CTextStream& s);
