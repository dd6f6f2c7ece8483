// The stored and drawable form of a rich text: one byte buffer in which the characters stand
// between tokens that set the font, the colour, each line's start and each line's rectangle,
// all laid out already in chart units relative to the text origin. A text is never edited in
// place: the text stream parses it and writes a new one.
#pragma once
#include "core/attr.h"
#include "core/devtables.h"   // DEFAULT_FILL_COLOR: line rectangles are erased white
#include "core/lebytes.h"
#include "core/virtual.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CBinaryFile;

// A 0 byte begins a token; the 16-bit little-endian word there names its kind.
enum : WORD {
    tt_EOS = 0x0000,     // 2 bytes, ends the buffer
    tt_FONT = 0x0100,    // + font index
    tt_COLOR = 0x0200,   // + colour word: text colour low, back colour high
    tt_POS = 0x0400,     // + x, y: a line's start on its baseline
    tt_RECT = 0x0800,    // + left, top, right, bottom: a line's rectangle
};

enum : WORD {
    TT_EOS_SIZE = 2,
    TEXT_LIMIT = 32000,          // most bytes a buffer grows to
    TEXT_STORED_LIMIT = 32008,   // most bytes a stored text holds: other writers round up by 8
};

// The alignment word.
enum : WORD {
    jfLEFT = 1,
    jfCENTER = 2,
    jfRIGHT = 4,
    jfTOP = 8,
    jfMIDDLE = 16,
    jfBOTTOM = 32,
    jfHORIZONTAL = 7,
    jfVERTICAL = 0x38,
};

enum : BYTE {
    chCR = 13,        // ends a paragraph
    chEOT = 12,       // ends every text
    chBLANK = 32,
};

// Bytes of a token of that kind, 2 for a kind not known (skipped as a bare token).
WORD TokenSize(WORD kind);
inline BOOL IsControlChar(BYTE c) { return c < 32 || c == 127; }
// The offset of the piece after the one at pos, or 0 when the piece at pos is the end token or
// does not lie wholly inside the used bytes.
WORD TextNextPiece(const BYTE* buf, WORD used, WORD pos);
// 1 when every token lies inside the used bytes and the end token closes them.
BOOL TextIsWellFormed(const BYTE* buf, WORD used);

class CText : public CMemObject {
public:
    BYTE spare;
    CPenAttr backAttr;      // its fill colour is the background of the text
    CRect16 bounds;         // all laid-out lines, relative to the owner's origin
    WORD capacity;          // bytes of the buffer
    WORD used;              // bytes in use, the end token included
    WORD numChars;
    BYTE* pstream;
    CPoint16 originOffset;  // text origin from the centre of formatRect
    WORD justify;
    CRect16 formatRect;     // where the text was laid out, relative to the owner's origin

    static WORD minGrow;    // least growth of a buffer; 12 while a text is edited in place

    // An empty text: only the end token. Without memory the text has no buffer (IsValid is 0).
    explicit CText(WORD reqSize);
    CText(const CText& other);
    CText& operator=(const CText&) = delete;
    ~CText();

    // Takes a copy of other's used bytes and members; without memory nothing is copied.
    BOOL CopyFrom(const CText& other);
    BOOL IsValid() const { return pstream != nullptr; }
    BYTE* GetStream() const { return pstream; }

    // Each opens a gap at pos and fills it; 0 (text unchanged) past the limit or without memory.
    BOOL InsertFont(WORD pos, WORD fontIndex);
    BOOL InsertColor(WORD pos, WORD colorWord);
    BOOL InsertPos(WORD pos, SHORT x, SHORT y);
    BOOL InsertRect(WORD pos, const CRect16& r);
    BOOL InsertChar(WORD pos, BYTE ch);
    BOOL OpenGap(WORD pos, WORD n);
    BOOL Reserve(WORD n);

    // The stored record, versions 1 to 3; font indexes go through gpFileFontTable.
    BOOL Load(CBinaryFile& file);
    BOOL Save(CBinaryFile& file) const;

    // Merges the attributes of every font-and-colour run into out.
    void GetAttributes(CTextAttr& out) const;
    // Draws the text at the owner's origin on the current device.
    void Draw(const CVirtPoint& ownerPos) const;

    WORD NextPiece(WORD pos) const { return pstream ? TextNextPiece(pstream, used, pos) : 0; }
    WORD KindAt(WORD pos) const { return GetWord(pstream + pos); }
    SHORT ParamAt(WORD pos, int i) const { return SHORT(GetWord(pstream + pos + 2 + 2 * i)); }
    BOOL IsWellFormed() const { return pstream && used <= capacity && TextIsWellFormed(pstream, used); }

private:
    BOOL InsertToken(WORD pos, WORD kind, const SHORT* params, int n);
};
