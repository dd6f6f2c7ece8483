/*
 * Merges, applies and stores the attributes of shapes, lines and text. A merge folds many records
 * into one and puts a mixed value where they disagree; applying goes the other way and skips mixed
 * values, so the target keeps its own. The block has a valid flag for each of its three parts: the
 * first record merged into a part is taken whole, and later ones are compared with what has
 * gathered there. SaveIni and LoadIni carry the block's settings through the INI file.
 */
#include "core/attr.h"

#include "core/prefs.h"
#include "platform/kernel/profile.h"

#include <cstdio>

namespace {

const char kSymbolTray[] = "SymbolTray";
const char kLineTray[] = "LineTray";
const char kTextTray[] = "TextTray";

// Inclusive upper limits for ReadIndex. The mixed markers lie above them (127 over 38, 15 over 6,
// 7 and 255 over 3), so a mixed value that was saved loads as the default.
enum { kLastEndCap = 38, kLastHatch = 6, kLastLineStyle = 3, kLastLineWidth = 3 };

int ReadInt(const char* section, const char* key, int def)
{
    return GetPrivateProfileInt(section, key, def, kPrefsIniFile);
}

// Values that index a table are checked; a wrong one falls back to the default.
int ReadIndex(const char* section, const char* key, int def, int first, int last)
{
    int v = ReadInt(section, key, def);
    return v >= first && v <= last ? v : def;
}

// Exactly one path bit. A merged path such as 1 | 4 = 5 is refused, and LoadIni then uses 2.
int IsPathType(int v) { return v == 1 || v == 2 || v == 4; }

// At most one horizontal (1, 2, 4) and one vertical (8, 16, 32) bit, and at least one bit.
int IsJustification(int v)
{
    if (v <= 0 || (v & ~63))
        return 0;
    int h = v & 7, w = v & 56;
    // v & (v - 1) clears the lowest set bit, so it is zero for one bit or none. 18 splits into 2
    // and 16 and passes; 3 leaves 3 & 2 = 2 and fails.
    return (h & (h - 1)) == 0 && (w & (w - 1)) == 0;
}

}  // namespace

BOOL CPenAttr::Apply(const CPenAttr& other)
{
    BOOL taken = 0;
    if (other.penColor != mxCOLOR) {
        penColor = other.penColor;
        taken = 1;
    }
    if (other.fillColor != mxCOLOR) {
        fillColor = other.fillColor;
        taken = 1;
    }
    // Only a single width bit counts as defined. A merged 1 | 4 = 5 is skipped, and so is mxWIDTH,
    // whose low bits give 7.
    BYTE code = other.thickness & 7;
    if (code == 1 || code == 2 || code == 4) {
        thickness = other.thickness;
        taken = 1;
    }
    if (other.lineStyle != mxSTYLE) {
        lineStyle = other.lineStyle;
        taken = 1;
    }
    if (other.pattern != mxPATTERN) {
        pattern = other.pattern;
        taken = 1;
    }
    return taken;
}

BOOL CPenAttr::Compare(const CPenAttr& other) const
{
    return fillColor == other.fillColor && penColor == other.penColor &&
           thickness == other.thickness && lineStyle == other.lineStyle &&
           pattern == other.pattern && spare == other.spare;
}

// Expects this record to hold the new values already. A field once mixed stays mixed, because a
// later real value differs from the marker and is replaced by it again.
void CPenAttr::MarkMixed(const CPenAttr& before, BOOL fLine)
{
    if (before.penColor != penColor)
        penColor = mxCOLOR;
    if (before.lineStyle != lineStyle)
        lineStyle = mxSTYLE;
    if (fLine) {
        if (before.thickness != thickness)
            thickness = mxWIDTH;
        return;
    }
    if (before.fillColor != fillColor)
        fillColor = mxCOLOR;
    if (before.pattern != pattern)
        pattern = mxPATTERN;
    // Widths 1 and 2 gather to 3, which still tells which widths occur but which Apply does not
    // take.
    thickness |= before.thickness;
}

CTextAttr::CTextAttr() : valid(0), textColor(mxCOLOR), backColor(mxCOLOR), justification(0) {}

CTextAttr::CTextAttr(const CStoredFont& f, WORD colors)
    : valid(1), font(f), textColor(LOBYTE(colors)), backColor(HIBYTE(colors)), justification(0)
{
}

void CTextAttr::Merge(const CTextAttr& other)
{
    if (!valid) {
        Assign(other);
        // Assign copied the other record's flag as well. If that was 0, the next merge would
        // overwrite this record instead of comparing with it.
        valid = 1;
        return;
    }
    font.Merge(other.font);
    if (textColor != other.textColor)
        textColor = mxCOLOR;
    if (backColor != other.backColor)
        backColor = mxCOLOR;
    if (justification != other.justification)
        justification = 0;
}

void CTextAttr::Apply(const CTextAttr& other)
{
    font.Apply(other.font);
    if (other.textColor != mxCOLOR)
        textColor = other.textColor;
    if (other.backColor != mxCOLOR)
        backColor = other.backColor;
    // Zero means mixed here, not a placement, so the present justification stays.
    if (other.justification)
        justification = other.justification;
    valid = 1;
}

CAttrBlock::CAttrBlock()
    : startCap(0), endCap(1), pathType(1), fSetSymbol(0), shapeValid(0), lineValid(0), fontValid(0),
      fMixedSymbol(1)
{
}

BOOL CAttrBlock::SetSymbol(const CSymbol* pSymbol)
{
    if (!symbolUse.Set(pSymbol))
        return 0;
    fMixedSymbol = 0;
    return 1;
}

// Later merges cannot undo the mix: a block with a symbol has a different entry and marks it
// again, and one without a symbol leaves the flag alone.
void CAttrBlock::SetMixedSymbol()
{
    symbolUse.Clear();
    fMixedSymbol = 1;
}

void CAttrBlock::Merge(const CAttrBlock& other)
{
    if (other.shapeValid) {
        // The new record is copied whole before marking, so what MarkMixed does not touch, such as
        // the spare bit, comes from the last record merged.
        CPenAttr before = shapePen;
        shapePen = other.shapePen;
        if (!shapeValid) {
            symbolUse = other.symbolUse;
            fMixedSymbol = other.fMixedSymbol;
            shapeValid = 1;
        } else {
            shapePen.MarkMixed(before, 0);
            // One entry per name: the same entry is the same symbol.
            if (other.fMixedSymbol || symbolUse.Entry() != other.symbolUse.Entry())
                SetMixedSymbol();
        }
    }

    if (other.fontValid) {
        if (!fontValid) {
            // Makes CTextAttr::Merge take the first record whole rather than compare it with
            // values left from construction or loading.
            textAttr.valid = 0;
            fontValid = 1;
        }
        textAttr.Merge(other.textAttr);
    }

    if (other.lineValid) {
        CPenAttr before = linePen;
        BYTE beforeStart = startCap, beforeEnd = endCap;
        WORD beforePath = pathType;
        linePen = other.linePen;
        startCap = other.startCap;
        endCap = other.endCap;
        pathType = other.pathType;
        if (!lineValid) {
            lineValid = 1;
        } else {
            linePen.MarkMixed(before, 1);
            if (beforeStart != startCap)
                startCap = mxCAP;
            if (beforeEnd != endCap)
                endCap = mxCAP;
            // Paths have no mixed marker; 1 and 4 become 5.
            pathType |= beforePath;
        }
    }
}

// The symbol, the valid flags, the shape pen's line style and the line pen's fill and hatch are
// not written, and LoadIni leaves them as they are.
void CAttrBlock::SaveIni() const
{
    WritePrivateProfileInt(kSymbolTray, "FillColor", shapePen.fillColor, kPrefsIniFile);
    WritePrivateProfileInt(kSymbolTray, "PenColor", shapePen.penColor, kPrefsIniFile);
    WritePrivateProfileInt(kSymbolTray, "Pattern", shapePen.pattern, kPrefsIniFile);
    WritePrivateProfileInt(kSymbolTray, "PenThickness", shapePen.thickness, kPrefsIniFile);

    WritePrivateProfileInt(kLineTray, "ECapStart", startCap, kPrefsIniFile);
    WritePrivateProfileInt(kLineTray, "ECapEnd", endCap, kPrefsIniFile);
    WritePrivateProfileInt(kLineTray, "PathType", pathType, kPrefsIniFile);
    WritePrivateProfileInt(kLineTray, "PenColor", linePen.penColor, kPrefsIniFile);
    WritePrivateProfileInt(kLineTray, "Style", linePen.lineStyle, kPrefsIniFile);
    WritePrivateProfileInt(kLineTray, "thick", linePen.thickness, kPrefsIniFile);

    const CStoredFont& f = textAttr.font;
    WritePrivateProfileString(kTextTray, "style", f.GetStyleCode(), kPrefsIniFile);
    WritePrivateProfileInt(kTextTray, "pencolor", textAttr.textColor, kPrefsIniFile);
    WritePrivateProfileInt(kTextTray, "backcolor", textAttr.backColor, kPrefsIniFile);
    WritePrivateProfileInt(kTextTray, "justify", textAttr.justification, kPrefsIniFile);
    // The division drops the last digit: a height of -105 is saved as -10 and loads as -100.
    WritePrivateProfileInt(kTextTray, "pts", f.height / 10, kPrefsIniFile);
    WritePrivateProfileString(kTextTray, "FontName", f.GetFaceName(), kPrefsIniFile);   // null removes
    WritePrivateProfileInt(kTextTray, "FontPitchAndFamily", f.GetPitchAndFamily(), kPrefsIniFile);
    WritePrivateProfileInt(kTextTray, "FontWidth", f.width, kPrefsIniFile);
    WritePrivateProfileInt(kTextTray, "LineSpacing", f.lineSpacing, kPrefsIniFile);
}

void CAttrBlock::LoadIni()
{
    shapePen.fillColor = BYTE(ReadInt(kSymbolTray, "FillColor", 253));
    shapePen.penColor = BYTE(ReadInt(kSymbolTray, "PenColor", 0));
    shapePen.pattern = BYTE(ReadIndex(kSymbolTray, "Pattern", 0, 0, kLastHatch));
    shapePen.thickness = BYTE(ReadInt(kSymbolTray, "PenThickness", 2));

    startCap = BYTE(ReadIndex(kLineTray, "ECapStart", 0, 0, kLastEndCap));
    endCap = BYTE(ReadIndex(kLineTray, "ECapEnd", 1, 0, kLastEndCap));
    int path = ReadInt(kLineTray, "PathType", 2);
    pathType = WORD(IsPathType(path) ? path : 2);
    linePen.penColor = BYTE(ReadInt(kLineTray, "PenColor", 0));
    linePen.lineStyle = BYTE(ReadIndex(kLineTray, "Style", 0, 0, kLastLineStyle));
    linePen.thickness = BYTE(ReadIndex(kLineTray, "thick", 1, 0, kLastLineWidth));

    CStoredFont& f = textAttr.font;
    char buf[80];
    // Size 6 leaves room for five style letters and the terminating zero.
    GetPrivateProfileString(kTextTray, "style", "biuss", buf, 6, kPrefsIniFile);
    f.SetStyleCode(buf);
    textAttr.textColor = BYTE(ReadInt(kTextTray, "pencolor", 0));
    textAttr.backColor = BYTE(ReadInt(kTextTray, "backcolor", 253));
    int justify = ReadInt(kTextTray, "justify", 18);
    textAttr.justification = WORD(IsJustification(justify) ? justify : 18);
    int pts = ReadInt(kTextTray, "pts", -10);
    // Keeps the height between -1270 and -40; a positive or missing size gives -100.
    if (pts < -127 || pts > -4)
        pts = -10;
    f.height = SHORT(pts * 10);
    int pitch = ReadInt(kTextTray, "FontPitchAndFamily", 34);
    if (pitch < 0)
        pitch = 34;
    GetPrivateProfileString(kTextTray, "FontName", "Arial", buf, sizeof buf, kPrefsIniFile);
    f.SetFace(buf[0] ? buf : "Arial", BYTE(pitch));
    int fontWidth = ReadInt(kTextTray, "FontWidth", 0);
    // The range is checked before narrowing, as 40000 would turn into -25536 in a SHORT.
    f.width = SHORT(fontWidth < 0 || fontWidth > 32767 ? 0 : fontWidth);
    int spacing = ReadInt(kTextTray, "LineSpacing", 0);
    f.lineSpacing = SHORT(spacing < 0 || spacing > 32767 ? 0 : spacing);
}
