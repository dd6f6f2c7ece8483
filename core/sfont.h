// Stored fonts: a device-independent font description (face, sizes in 1/720 inch, style bits and
// a fixed line height), the element of the font tables and the font part of a text attribute.
// A font standing for a mixed selection has no face, -1 for a differing size and clear bits in
// `definedMask` for differing style bits.
#pragma once
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CBinaryFile;

enum : BYTE {
    fsBOLD = 0x01,
    fsITALIC = 0x02,
    fsUNDERLINE = 0x04,
    fsSUPERSCRIPT = 0x08,
    fsSUBSCRIPT = 0x10,
};

class CStoredFont : public CMemObject {
public:
    WORD faceAtom;      // atom of the face name, 0 without a face
    char* pFace;        // pitch-and-family + 1, the name, NUL; or null
    SHORT width;        // 1/720 inch; 0 the face's own; -1 mixed
    SHORT height;       // minus the height in 1/720 inch (-100 is 10 point); -1 mixed
    BYTE style;         // fsBOLD ... fsSUBSCRIPT
    BYTE definedMask;   // style bits that are defined
    SHORT lineSpacing;  // fixed line height in chart units; 0 the font's own; -1 mixed

    CStoredFont();
    CStoredFont(const CStoredFont& other);
    CStoredFont& operator=(const CStoredFont& other);
    ~CStoredFont();

    // Sets the face; without memory or an atom the font is left without a face.
    void SetFace(const char* name, BYTE pitchAndFamily);
    int HasFace() const { return pFace != nullptr; }
    const char* GetFaceName() const { return pFace ? pFace + 1 : nullptr; }
    BYTE GetPitchAndFamily() const { return pFace ? BYTE(BYTE(pFace[0]) - 1) : 0; }

    // Five letters "BIUSS", capital for a set bit; a static buffer the next call overwrites.
    const char* GetStyleCode() const;
    void SetStyleCode(const char* code);
    // 0 or 1 sets the bit and defines it; above 1 (mixed) leaves the bit undefined.
    void SetBold(int value) { SetStyleBit(fsBOLD, value); }
    void SetItalic(int value) { SetStyleBit(fsITALIC, value); }
    void SetUnderline(int value) { SetStyleBit(fsUNDERLINE, value); }
    void SetSuperscript(int value) { SetStyleBit(fsSUPERSCRIPT, value); }
    void SetSubscript(int value) { SetStyleBit(fsSUBSCRIPT, value); }

    BOOL IsEqual(const CStoredFont& other) const;
    void Merge(const CStoredFont& other);   // differing parts become undefined
    void Apply(const CStoredFont& other);   // takes the defined parts of other

    // The stored record, versions 1 and 2. Load is applied to a new font.
    BOOL Load(CBinaryFile& file);
    BOOL Save(CBinaryFile& file) const;

private:
    void ReleaseFace();
    // Takes a copy of `other`'s face and the rest of its fields; the face held must be released.
    void CopyFrom(const CStoredFont& other);
    // Takes `face` (allocated, pitch byte first) as the face; frees it when no atom is obtained.
    void AdoptFace(char* face);
    void SetStyleBit(BYTE bit, int value);
};
