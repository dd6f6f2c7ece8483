// The rulers of a chart window: a horizontal one along the top of the view, a vertical one
// along its left side and a square corner where they meet. They measure in inches or
// centimetres, follow the view's zoom and scrolling and show the pointer's place as a thin
// line drawn exclusive-or. Each ruler repaints only for a change along its own axis.
#pragma once
#include "cedit/scrdev.h"
#include "core/sfixed.h"
#include "core/virtual.h"
#include "platform/winpp/window.h"

class BCFont;
class CChartWindow;

// One tick of a ruler: its place in chart units, its pixel, how far up it reaches and its
// label (-1: none).
struct CRulerTick {
    int32_t pos;
    int32_t pixel;
    int32_t top;
    int32_t label;
};

// The ticks of a ruler `length` pixels long; horizontal rulers round a tick's place, vertical
// ones truncate it. Stops past the largest canvas or the ruler's end.
int RulerTicks(CScreenDevice& device, BOOL horizontal, BOOL metric, int32_t scroll, int32_t length, int32_t height,
               CRulerTick* out, int maxTicks);

class CRulerWindow : public BCChildWindow {
public:
    CRulerWindow(CChartWindow* window, BCFont* font);
    ~CRulerWindow() override;
    SHORT Focus(BCEvent* e) override;
    SHORT Initialize(BCEvent* e) override;
    SHORT Paint(BCEvent*) override { return 1; }
    SHORT ReSize(BCEvent* e) override;

    virtual void SetView(sfixed zoom, int32_t x, int32_t y);
    virtual void Track(const CVirtPoint& p) = 0;
    virtual void UnitsChanged() = 0;
    void SetResolution();

    SHORT redrawFlags;
    SHORT clientWidth, clientHeight;
    CVirtPoint scrollPos;
    CVirtPoint trackPos;
    SHORT fTrackShown;

protected:
    void DrawFrame(HDC dc, BOOL horizontal);

    CChartWindow* pChartWindow;
    BYTE units;
    CScreenDevice device;
    BCBrush* pOldBackground;
    BCBrush* pBackground;
    BCFont* pFont;
};

class CRulerCorner : public CRulerWindow {
public:
    CRulerCorner(CChartWindow* window, BCFont* font);
    SHORT Paint(BCEvent* e) override;
    void Track(const CVirtPoint&) override {}
    void UnitsChanged() override;
    void SetView(sfixed zoom, int32_t x, int32_t y) override;

    SHORT shownUnits;
};

// The two rulers differ only in their axis.
class CAxisRuler : public CRulerWindow {
public:
    CAxisRuler(CChartWindow* window, BCFont* font, BOOL horizontal);
    ~CAxisRuler() override;
    SHORT Paint(BCEvent* e) override;
    void SetView(sfixed zoom, int32_t x, int32_t y) override;
    void Track(const CVirtPoint& p) override;
    void UnitsChanged() override;

    BOOL16 fHorizontal;
    int paintCount;   // repaints so far (a ruler repaints only for its own axis)

private:
    void DrawTrackLine(HDC dc, const CVirtPoint& p);
    HPEN hTrackPen;
};

class CHorzRuler : public CAxisRuler {
public:
    CHorzRuler(CChartWindow* window, BCFont* font) : CAxisRuler(window, font, TRUE) {}
};

class CVertRuler : public CAxisRuler {
public:
    CVertRuler(CChartWindow* window, BCFont* font) : CAxisRuler(window, font, FALSE) {}
};

class CRulerSet {
public:
    explicit CRulerSet(CChartWindow* window);
    ~CRulerSet();
    CRulerSet(const CRulerSet&) = delete;
    CRulerSet& operator=(const CRulerSet&) = delete;

    void Show(BOOL flag);
    void ApplyPreferences();
    void Layout(SHORT width, SHORT height);
    // Where the view starts: the rulers' thickness while they are shown, else (0, 0).
    BCSize GetSize() const;
    void SetView(sfixed zoom, int32_t x, int32_t y);
    void Track(const CVirtPoint& p);

    CRulerCorner* pCorner;
    CHorzRuler* pHorz;
    CVertRuler* pVert;
    SHORT fShown;
    SHORT fValid;
    BCFont* pFont;
    CChartWindow* pChartWindow;
    SHORT side;   // the corner's side in pixels
};
