// Internal: faces resolved from LOGFONTs and measured in their design units, and a face at the
// size of a DC. Measures come from the font files' design units alone (no hinting), so a text
// lays out alike on every machine that has the same fonts.
#pragma once
#include "platform/gdi/font.h"
#include "platform/kernel/memory.h"
#include <QPainterPath>
#include <QRawFont>
#include <QString>

// The code drawn and measured for a character outside the font's first..last range: a code
// Windows-1252 leaves undefined, so it shows the font's missing-glyph box.
enum { FONT_FIRSTCHAR = 0x20, FONT_LASTCHAR = 0xFF, FONT_DEFAULTCHAR = 0x81, FONT_BREAKCHAR = 0x20 };

// One face at its design size (pixel size = units per em).
class CFontFace : public CMemObject {
public:
    QRawFont raw;
    QString  family;           // the installed family drawn
    double   upem = 0, ascent = 0, descent = 0, leading = 0;
    double   avgWidth = 0, maxWidth = 0, ulPos = 0, ulWidth = 0;
    bool     fSymbol = false;  // bytes are the font's own codes, not Windows-1252
    bool     fFixed = false;
    BYTE     pitchAndFamily = 0;
    quint32  glyph[256] = {};
    double   adv[256] = {}, xMin[256] = {}, xMax[256] = {};

    int  Code(int c) const { return c < FONT_FIRSTCHAR || c > FONT_LASTCHAR ? FONT_DEFAULTCHAR : c; }
    const QPainterPath& Path(int c);   // outline of a character at design size, baseline y = 0

private:
    QPainterPath path[256];
    bool         fPath[256] = {};
};

// The face of lf, resolved and cached for the life of the program; null when no font at all.
CFontFace* GdiFontFace(const LOGFONT& lf);

// A face at the size of a DC: device pixels per design unit, across and down.
struct TFontSize {
    CFontFace* pFace = nullptr;
    LOGFONT    lf {};
    double     sx = 0, sy = 0;
};
// lf at the size its logical height and width have on hdc; FALSE without a face.
BOOL GdiFontSize(HDC hdc, const LOGFONT& lf, TFontSize* out);
// The font selected into hdc at its size.
BOOL GdiSelectedFontSize(HDC hdc, TFontSize* out);

// The metrics lf would have if selected into hdc.
BOOL GdiTextMetricsOf(HDC hdc, const LOGFONT& lf, TEXTMETRIC* tm);

// Device-pixel measures of a sized face.
struct TFontDevMetrics {
    int ascent, descent, height, em, extLeading, aveWidth, maxWidth, ulPos, ulWidth;
};
void GdiFontDevMetrics(const TFontSize& fs, TFontDevMetrics* out);
// A character's advance and its A and B parts in device pixels (C = advance - A - B).
void GdiCharDevABC(const TFontSize& fs, int c, int* a, int* b, int* advance);

// The Windows pitch-and-family byte of an installed family or of a face name.
BYTE GdiPitchAndFamilyOf(const QString& family);
// Families offered by the enumeration: the installed ones and the Windows faces that have a
// metric-compatible substitute here, sorted without regard to case.
QStringList GdiFontFamilies();
// The Unicode character a byte stands for (Windows-1252, or the byte itself for symbol faces).
QChar GdiCharToUnicode(BYTE c, bool fSymbol);
// False when fonts cannot be used (no GUI application and none can be made).
bool GdiFontsReady();

// Logical units of hdc from device pixels, across and down (signed).
int GdiDevToLogX(HDC hdc, int v);
int GdiDevToLogY(HDC hdc, int v);
