// The main frame: the program's one top-level window, an MDI frame with the menu bar, the strip
// of tool trays across the top, the toolbar of 17 buttons at the left, the status line at the
// bottom and the chart windows in between. It owns the current tool, processes the command
// line at its first resize, turns F1 into help and runs the commands that need no chart.
#pragma once
#include "core/undomenu.h"
#include "core/vector.h"
#include "platform/winpp/winpp.h"
#include <string>
#include <vector>

class CChart;
class CChartWindow;
class CRecentFiles;
class CSelTask;
class CSplashDialog;
class CTask;
class CTrayButton;
class CTrayMgr;

// Posted by the message filter for F1 in a menu (wParam 2) or a dialog or box (wParam 0).
enum : UINT { kHelpRequest = 1912 };
enum { kMaxCharts = 9, kTrayHeight = 32, kSplashTimer = 10023, kSplashMs = 3000, kToolbarButtons = 17 };

// The task of a tool mode (1 shape to 6 center window), made when the tool is chosen; the
// tasks' work installs the makers. A mode without one installs no task.
typedef CTask* (*TToolTaskMaker)();
void SetToolTaskMaker(SHORT mode, TToolTaskMaker maker);

extern SHORT gScreenWidth;
extern SHORT gScreenHeight;
extern UINT gLastMenuItem;
extern SHORT gWinIniChanged;
extern HBITMAP gAlignBitmaps[6];

class CMainFrame : public BCMDIFrameWindow, public CMenuItemEditor {
public:
    explicit CMainFrame(const char* commandLine, const std::vector<std::string>* args = nullptr);
    ~CMainFrame() override;

    SHORT Activation(BCEvent* e) override;
    SHORT CustomControl(BCEvent* e) override;
    SHORT DefaultEvent(BCEvent* e) override;
    SHORT Initialize(BCEvent* e) override;
    SHORT MenuCommand(BCEvent* e) override;
    SHORT MenuInit(BCEvent* e) override;
    SHORT MenuSelect(BCEvent* e) override;
    SHORT OtherEvent(BCEvent* e) override;
    SHORT Paint(BCEvent* e) override;
    SHORT QueryEnd(BCEvent* e) override;
    SHORT ReSize(BCEvent* e) override;
    SHORT TimerEvent(BCEvent* e) override;

    void SetTool(SHORT mode);
    void SetTask(CTask* task);
    void SetActiveChart(CChartWindow* window);
    CChartWindow* GetActiveChart() const { return pActiveChart; }
    void EnableCommand(UINT command, BOOL enable);
    SHORT GetButtonState(UINT command) const;
    void TrackToolCursor();
    CSelTask* GetActiveSelTask() const;
    void ProcessCommandLine();

    // Charts: both go to the chart seam (chartwnd.h).
    CChartWindow* OpenChart(const char* path);
    CChartWindow* OpenChartWindow(const char* path, CChart* chart);
    // A window the seam made joins the frame's list (which owns it); the chart commands come on
    // with the first one.
    BOOL AddChartWindow(CChartWindow* window);
    // Called by a chart window as it goes.
    void ChartWindowClosed(CChartWindow* window);
    // The open chart window of the file `path` names (by any spelling or link), or null.
    CChartWindow* FindChartWindow(const char* path);
    // Closes a chart window once it may close (a changed chart asks first).
    void CloseChart(CChartWindow* window);

    // The undo item's text (the undo states write through this).
    void ModifyItem(UINT command, const char* text, BOOL fGrayed) override;

    BCMenu* GetMenu() const { return pMenu; }
    CTrayMgr* GetTrayMgr() const { return pTrayMgr; }
    CTask* GetToolTask() const { return pToolTask; }
    CTrayButton* GetButton(WORD control) const;
    CTrayButton* GetLatchedTool() const { return pLatchedTool; }
    CRecentFiles* GetRecentFiles() const { return pRecentFiles; }
    SHORT GetToolbarWidth() const { return toolbarWidth; }
    SHORT ChartCount() const { return numCharts; }
    CChartWindow* ChartAt(int i) const { return i >= 0 && i < chartWindows.ItemQty() ? chartWindows[i] : nullptr; }
    BOOL IsPristine() const { return fPristineChart; }
    BOOL IsActive() const { return fActive; }

    // The message filter hook (F1).
    static LRESULT MESSAGEPROC(int code, WPARAM wParam, LPARAM lParam);

private:
    void MakeToolbar();
    void MakeMenu();
    void ShowSplash();
    void RemoveSplash();
    void Exit();
    void ApplyPreferences();
    void OpenDroppedFiles(HDROP drop);
    void OpenRecent(UINT command);
    void OpenChartDialog();
    void ToggleTemplateWindow();
    void ShowTemplate();
    void Layout(SHORT cx, SHORT cy);
    // With no chart window the chart commands and their buttons are off.
    void GrayChartCommands();

    BCMenu* pMenu;
    CTrayMgr* pTrayMgr;
    SHORT fActive;
    CTask* pToolTask;
    CChartWindow* pActiveChart;
    CRecentFiles* pRecentFiles;
    CPtrVector<CChartWindow> chartWindows;
    SHORT toolbarWidth;
    BCAccelTable* pAccel;
    BCWindow* pClientWindow;
    SHORT fFirstResize;
    BCIcon* pIcon;
    std::string commandLine;
    std::vector<std::string> arguments;
    BOOL16 fArguments;
    CSplashDialog* pSplash;
    BCTimerDevice* pSplashTimer;
    CTrayButton* buttons[kToolbarButtons];
    CTrayButton* pLatchedTool;
    SHORT numCharts;
    SHORT fPristineChart;
    BCBrush* pBackground;
    HHOOK hFilterHook;
};

// Splits a command line at blanks, tabs and commas.
std::vector<std::string> SplitCommandLine(const char* line);
