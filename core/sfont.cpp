/*
 * Manages a font description whose face is one allocated string paired with an atom of the name. A
 * change of face goes through ReleaseFace and then AdoptFace, which keep string and atom both set
 * or both empty. Merge reduces several fonts to what they share, marking the rest as mixed, and
 * Apply later copies just the defined parts onto a font. Load and Save move the description
 * through a versioned record.
 */
#include "core/sfont.h"
#include "core/lebytes.h"

#include <cstring>

#include "core/binfile.h"
#include "core/message.h"
#include "core/tassert.h"
#include "core/trayport.h"
#include "platform/kernel/system.h"
#include "resources/strids.h"

namespace {

// The three tables run in parallel: position i of a style code, its capital and its small letter
// all belong to bit i here. The two S letters are told apart by position alone.
const BYTE kStyleBits[5] = {fsBOLD, fsITALIC, fsUNDERLINE, fsSUPERSCRIPT, fsSUBSCRIPT};
const char kStyleUpper[6] = "BIUSS";
const char kStyleLower[6] = "biuss";

// The record counts the pitch byte and the NUL, so the longest name is 254 characters.
enum : WORD { kMinFaceRecord = 2, kMaxFaceRecord = 256 };

// Bytes of a held face string, pitch byte and NUL included. The pitch byte is skipped: a
// pitch-and-family of 255 stores 0 there.
size_t FaceBytes(const char* face) { return strlen(face + 1) + 2; }

// Returns null when memory runs out, which AdoptFace turns into a font without a face. "Arial"
// takes 1 + 5 + 1 = 7 bytes.
char* CopyFace(const char* face)
{
    size_t n = FaceBytes(face);
    char* p = static_cast<char*>(BCAllocMem(uint32_t(n + 1)));
    if (p)
        memcpy(p, face, n);
    return p;
}

}  // namespace

CStoredFont::CStoredFont()
    : faceAtom(0), pFace(nullptr), width(0), height(0), style(0), definedMask(255), lineSpacing(0)
{
}

// The face members are cleared first because CopyFrom leaves them alone when the other font has no
// face.
CStoredFont::CStoredFont(const CStoredFont& other) : CMemObject(), faceAtom(0), pFace(nullptr)
{
    CopyFrom(other);
}

CStoredFont& CStoredFont::operator=(const CStoredFont& other)
{
    // Without this test the release would free the very string to be copied.
    if (this == &other)
        return *this;
    ReleaseFace();
    CopyFrom(other);
    return *this;
}

void CStoredFont::CopyFrom(const CStoredFont& other)
{
    if (other.pFace)
        AdoptFace(CopyFace(other.pFace));
    width = other.width;
    height = other.height;
    style = other.style;
    definedMask = other.definedMask;
    lineSpacing = other.lineSpacing;
}

CStoredFont::~CStoredFont() { ReleaseFace(); }

// Gives back the one atom reference AdoptFace took; the cleared members keep a second call from
// deleting it again.
void CStoredFont::ReleaseFace()
{
    if (faceAtom)
        DeleteAtom(faceAtom);
    faceAtom = 0;
    BCFreeMem(pFace);
    pFace = nullptr;
}

// Overwrites the members without freeing them, so the old face must be released first.
void CStoredFont::AdoptFace(char* face)
{
    faceAtom = 0;
    pFace = nullptr;
    if (!face)
        return;
    // The atom covers the name without the pitch byte, so fonts of the same name can be compared
    // by atom.
    ATOM atom = AddAtom(face + 1);
    if (!atom) {
        BCFreeMem(face);
        return;
    }
    faceAtom = atom;
    pFace = face;
}

void CStoredFont::SetFace(const char* name, BYTE pitchAndFamily)
{
    if (!name)
        AssertFailed("aFace", "core/sfont.cpp", __LINE__);
    // The new string is made before the old one goes: name may point into it. A longer name
    // would make a record the reader refuses.
    size_t len = strnlen(name, kMaxFaceRecord - 2);
    char* face = static_cast<char*>(BCAllocMem(uint32_t(len + 2)));
    if (face) {
        // The addition wraps: 34 is held as 35, and 255 as 0, which GetPitchAndFamily turns back
        // into 255.
        face[0] = char(BYTE(pitchAndFamily + 1));
        memcpy(face + 1, name, len);
        face[len + 1] = 0;
    }
    ReleaseFace();
    AdoptFace(face);
}

// Bold and underline (0x05) give "BiUss".
const char* CStoredFont::GetStyleCode() const
{
    static char code[6];
    for (int i = 0; i < 5; i++)
        code[i] = (style & kStyleBits[i]) ? kStyleUpper[i] : kStyleLower[i];
    code[5] = 0;
    return code;
}

// Anything but the expected capital clears its bit, and a short code clears the rest: "B" leaves
// only bold of the five. The upper three bits of style stay.
void CStoredFont::SetStyleCode(const char* code)
{
    BYTE bits = 0;
    for (int i = 0; i < 5 && code[i]; i++) {
        if (code[i] == kStyleUpper[i])
            bits |= kStyleBits[i];
    }
    style = BYTE((style & ~0x1F) | bits);
    definedMask = 255;
}

void CStoredFont::SetStyleBit(BYTE bit, int value)
{
    if (value == 0) {
        style &= BYTE(~bit);
        definedMask |= bit;
    } else if (value == 1) {
        style |= bit;
        definedMask |= bit;
    } else {
        // The style bit itself stays as it was; with its mask bit clear, Apply passes it over.
        definedMask &= BYTE(~bit);
    }
}

// A font without a face equals nothing, itself included. Style bits undefined in this font are
// ignored, so swapping the two fonts can change the answer.
BOOL CStoredFont::IsEqual(const CStoredFont& other) const
{
    return faceAtom != 0 && faceAtom == other.faceAtom &&
           GetPitchAndFamily() == other.GetPitchAndFamily() &&
           ((style ^ other.style) & definedMask) == 0 && height == other.height &&
           width == other.width && lineSpacing == other.lineSpacing;
}

// Can be called for one font after another, as a size once set to -1 stays -1. Styles 0x01 and
// 0x03 differ in 0x02, so a mask of 0xFF becomes 0xFD.
void CStoredFont::Merge(const CStoredFont& other)
{
    if (pFace && faceAtom != other.faceAtom)
        ReleaseFace();
    if (width != other.width)
        width = -1;
    if (height != other.height)
        height = -1;
    if (lineSpacing != other.lineSpacing)
        lineSpacing = -1;
    definedMask = BYTE(definedMask & other.definedMask & ~(style ^ other.style));
}

void CStoredFont::Apply(const CStoredFont& other)
{
    if (other.pFace) {
        char* face = CopyFace(other.pFace);   // before the release: other may be this font
        ReleaseFace();
        AdoptFace(face);
    }
    if (other.height != -1)
        height = other.height;
    if (other.width != -1)
        width = other.width;
    if (other.lineSpacing != -1)
        lineSpacing = other.lineSpacing;
    // Style 0x02 with an incoming 0x01 under mask 0x01 becomes 0x03: italic stays and bold is
    // added.
    style = BYTE((style & ~other.definedMask) | (other.style & other.definedMask));
    definedMask = 255;
}

BOOL CStoredFont::Load(CBinaryFile& file)
{
    BYTE version = file.ReadVersion(2);
    if (version == 0)
        return 0;

    BYTE buf[7];
    if (!file.Read(buf, 2))
        return 0;
    // The conversion makes a negative length large, so -1 becomes 65535 and fails the upper limit.
    WORD len = WORD(GetShort(buf));
    if (len < kMinFaceRecord || len > kMaxFaceRecord) {
        file.Report(msgINVALID_FILE);
        return 0;
    }
    char* face = static_cast<char*>(BCAllocMem(len));
    if (!face) {
        gMessages.Message(msgNO_MEMORY, mbOK);
        return 0;
    }
    if (!file.Read(face, len)) {
        BCFreeMem(face);
        return 0;
    }
    // Forces the end of the string whatever the file held. A record of length 2 thereby loses its
    // only name byte and is refused just below.
    face[len - 1] = 0;
    if (face[1] == 0) {   // no name at all
        BCFreeMem(face);
        file.Report(msgINVALID_FILE);
        return 0;
    }

    // The stored pitch byte is not trusted: the installed face's one is taken.
    face[0] = char(BYTE(GetTrayPort()->GetPitchAndFamily(face + 1) + 1));
    ReleaseFace();
    AdoptFace(face);
    if (!pFace) {
        gMessages.Message(msgNO_MEMORY, mbOK);
        return 0;
    }

    // Version 1 ends after width, height and style; version 2 adds two bytes of line spacing.
    WORD rest = version >= 2 ? 7 : 5;
    if (!file.Read(buf, rest))
        return 0;
    width = GetShort(buf);
    height = GetShort(buf + 2);
    style = buf[4];
    lineSpacing = version >= 2 ? GetShort(buf + 5) : 0;
    definedMask = 255;
    return 1;
}

// Writes version 2 whatever version was loaded; with "Arial" the record takes 3 + 7 + 7 = 17
// bytes.
BOOL CStoredFont::Save(CBinaryFile& file) const
{
    if (!pFace)
        return 0;   // the tables hold only fonts with faces
    size_t len = FaceBytes(pFace);
    BYTE head[3];
    head[0] = 2;
    PutWord(head + 1, SHORT(WORD(len)));
    BYTE tail[7];
    PutWord(tail, width);
    PutWord(tail + 2, height);
    tail[4] = style;
    PutWord(tail + 5, lineSpacing);
    return file.Write(head, 3) && file.Write(pFace, WORD(len)) && file.Write(tail, 7);
}
