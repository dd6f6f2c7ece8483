// The status line along the bottom of the frame: the current tool's name or a menu item's help,
// a temporary help text over the left part, and the zoom, insert-mode, page and grid indicators.
#pragma once
#include "platform/winpp/window.h"

class BCFont;

// One part of the status line. Plain panes draw their text left-aligned, sunken ones in a
// sunken frame, centred.
class CStatusPane : public BCChildWindow {
public:
    CStatusPane(BCWindow* tray, BOOL sunken);
    ~CStatusPane() override;

    BOOL Make(const char* title, WORD id, const BCRectangle& r, BCFont* font, BOOL show);
    // Takes a copy; the pane repaints when it is shown.
    void SetText(const char* text);
    // Takes over a copy made with BCAllocMem and hands back the one it held (null for none).
    char* SwapText(char* text);
    const char* GetText() const { return pText ? pText : ""; }
    SHORT Paint(BCEvent* e) override;
    SHORT OtherEvent(BCEvent* e) override;

    SHORT fCreated;

private:
    char* pText;
    BOOL16 fSunken;
    BCFont* pFont;
};

class CStatusTray : public BCChildWindow {
public:
    CStatusTray(BCWindow* parent, WORD baseId);
    ~CStatusTray() override;

    void  Layout(const BCSize& size, const BCPosition& pos);
    SHORT GetHeight() const;            // 0 while hidden
    SHORT NaturalHeight() const { return height; }
    void  SetVisible(BOOL visible);
    void  SetGrid(BOOL on);
    void  SetZoom(SHORT percent);
    void  SetPage(SHORT page);
    void  ShowInsertMode();
    void  SetModeText(const char* text);
    // Shows a copy of the text over the left part; hands back the text shown before (made with
    // BCAllocMem; the caller frees it with BCFreeMem), null when there was none.
    char* ShowStatusHelp(const char* text);
    void  HideStatusHelp();

    SHORT OtherEvent(BCEvent* e) override;

    CStatusPane statusHelpPane;
    CStatusPane menuHelpPane;
    CStatusPane percentPane;
    CStatusPane pagePane;
    CStatusPane gridPane;
    CStatusPane insertPane;
    SHORT fVisible;
    SHORT fCreated;
    SHORT shownGrid;
    SHORT shownZoom;
    SHORT shownPage;
    BCFont* pFont;

private:
    SHORT height;
};

extern CStatusTray* gpStatusTray;

// Lengths and positions for the status line: chart units in inches, or centimetres with the
// metric preference. Each answers a buffer of its own, overwritten by the next call.
const char* FormatLength(SHORT length);
const char* FormatRelativePos(SHORT x, SHORT y);
const char* FormatAbsolutePos(SHORT x, SHORT y);
