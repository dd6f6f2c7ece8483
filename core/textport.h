// What the rich text engine asks of the font manager and of the current device: the program-wide
// font table, font selection and measures in reference units, conversions between reference and
// chart units, and output of runs, erasing and region inversion on the current device. The font
// manager installs the default port (to itself and the current device gpDevice) when it is built;
// tests install ports of their own. This base class has no fonts, measures nothing and draws
// nothing: it is the default until then.
#pragma once
#include "core/charabc.h"
#include "core/virtual.h"
#include "platform/kernel/wintypes.h"

class CFontTable;
class CStoredFont;
class CTextRegion;

// What measuring a run of one font needs of it: its ascent, descent and line gap, and the widths
// of its characters (null: GetCharABC answers each one).
struct CRunFont {
    SHORT ascent, descent, lineGap;
    const CCharABC* widths;
};


class CTextPort {
public:
    virtual ~CTextPort() = default;

    // The program-wide font table; null when there is none.
    virtual CFontTable* GetFontTable() { return nullptr; }
    // Enters a font (the index of an equal one, or of a copy) and selects it; 0 when it cannot.
    virtual WORD AddFont(const CStoredFont& /*font*/) { return 0; }

    virtual void SelectFont(SHORT /*index*/) {}
    virtual SHORT GetAscent() { return 0; }
    virtual SHORT GetDescent() { return 0; }
    virtual SHORT GetLineGap() { return 0; }
    virtual void GetCharABC(BYTE /*ch*/, CCharABC& abc) { abc = CCharABC{0, 0, 0}; }
    virtual void GetCharABCOf(BYTE ch, SHORT font, CCharABC& abc)
    {
        SelectFont(font);
        GetCharABC(ch, abc);
    }
    // The widths of all 256 characters in the font selected last, as GetCharABC answers them,
    // valid until the next selection; null when there is no such table (then GetCharABC answers
    // each character).
    virtual const CCharABC* WidthTable() { return nullptr; }
    // Selects the font and answers what a run of it needs, in one call.
    virtual void SelectRunFont(SHORT font, CRunFont& out)
    {
        SelectFont(font);
        out = CRunFont{GetAscent(), GetDescent(), GetLineGap(), WidthTable()};
    }

    virtual CPoint16 RefToWorld(CPoint16 p) { return p; }
    virtual CPoint16 WorldToRef(CPoint16 p) { return p; }
    void RefRectToWorld(CRect16& r)
    {
        CPoint16 a = RefToWorld(CPoint16(r.left, r.top));
        CPoint16 b = RefToWorld(CPoint16(r.right, r.bottom));
        r = CRect16(a.x, a.y, b.x, b.y);
    }

    // Drawing on the current device. HasDevice answers whether there is one; IsOutline whether
    // it draws outlines only (then text is not drawn).
    virtual BOOL HasDevice() { return 0; }
    virtual BOOL IsOutline() { return 0; }
    virtual void SetOrigin(const CVirtPoint& /*p*/) {}
    virtual void MoveTo(SHORT /*x*/, SHORT /*y*/) {}        // reference units
    virtual void MoveToWorld(CPoint16 /*p*/) {}             // chart units from the origin
    virtual void SetTextColor(BYTE /*color*/) {}
    virtual void ClearRect(const CRect16& /*r*/) {}         // chart units from the origin
    // Draws the NUL-terminated run, which holds no control characters, at the pen.
    virtual void DrawRun(const char* /*run*/) {}
    // Inverts a region given in chart units.
    virtual void InvertRegion(const CTextRegion& /*region*/) {}
};

inline CTextPort gNoTextPort;
inline CTextPort* gpDefaultTextPort = &gNoTextPort;
inline CTextPort* GetDefaultTextPort() { return gpDefaultTextPort; }
// Installs the program's own port; null goes back to the port that does nothing.
inline void SetDefaultTextPort(CTextPort* pPort) { gpDefaultTextPort = pPort ? pPort : &gNoTextPort; }

inline CTextPort* gpTextPort = nullptr;
inline CTextPort* GetTextPort() { return gpTextPort ? gpTextPort : GetDefaultTextPort(); }
// Installs a port; null goes back to the default one.
inline void SetTextPort(CTextPort* pPort) { gpTextPort = pPort; }
