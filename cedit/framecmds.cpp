// The frame's commands that need no chart, the tools, and the command line.
#include "cedit/mainframe.h"
#include "cedit/appmain.h"
#include "cedit/appstate.h"
#include "cedit/chartwnd.h"
#include "cedit/filedlgs.h"
#include "cedit/seltask.h"
#include "cedit/clipmgr.h"
#include "cedit/fontmgr.h"
#include "cedit/prefsdlg.h"
#include "cedit/printjob.h"
#include "cedit/recent.h"
#include "cedit/smalldlg.h"
#include "cedit/statustray.h"
#include "cedit/task.h"
#include "cedit/traybtn.h"
#include "cedit/traymgr.h"
#include "core/binfile.h"
#include "core/cchart.h"
#include "core/objlist.h"
#include "core/cobject.h"
#include "core/settings.h"
#include "core/switches.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/resstr.h"
#include "platform/user/user.h"
#include "resources/strids.h"

#include <cstdio>
#include <strings.h>

namespace {
// The tools: the task of each mode comes from the maker the tasks' work installs.
struct TTool { WORD command; WORD text; WORD button; };
// SetTool indexes this table with the mode, so the order of the rows is the numbering of the
// modes: 0 is select, 1 to 3 draw, 4 to 6 are the zoom tools and centering. A button of 0 means
// the tool has no tray button to latch.
const TTool kTools[] = {
    {543, strTOOL_SELECT, 200}, {544, strTOOL_SHAPE, 206}, {546, strTOOL_LINE, 212}, {548, strTOOL_TEXT, 218},
    {606, strTOOL_ZOOM_IN, 230}, {608, strTOOL_ZOOM_OUT, 234}, {605, strTOOL_CENTER, 0},
};
// Indexed by mode like kTools. Entry 0 stays null because the select tool runs without a task of
// the frame, and a mode whose maker was not installed gets no task either.
TToolTaskMaker gToolTaskMakers[7] = {};
// The menu command that carries the check mark now, 0 for none; SetTool needs it to clear the old
// mark before it sets a new one.
UINT gMarkedCommand = 0;

std::string String(WORD id)
{
    char buf[256];
    LoadString(id, buf, sizeof buf);
    return buf;
}

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

// The name is also tried with the extension that ProcessCommandLine adds later, so a chart named
// without it still counts as a file.
bool NamesFile(const std::string& word)
{
    return FileExists(word.c_str()) || FileExists((word + ".TDC").c_str());
}

// Paths here start with '/' too: a word is a path when it names a file or holds a folder.
bool IsPath(const std::string& word) { return NamesFile(word) || word.find('/', 1) != std::string::npos; }

// Only a dot behind the last slash counts: in "/a.b/chart" the dot is at 2 and the slash at 4, so
// the name has no extension.
bool HasExtension(const std::string& word)
{
    size_t slash = word.find_last_of('/');
    size_t dot = word.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}
} // namespace

// Modes outside 1 to 6 are ignored, which keeps the select tool without a maker and the index
// inside the array.
void SetToolTaskMaker(SHORT mode, TToolTaskMaker maker)
{
    if (mode >= 1 && mode <= 6) gToolTaskMakers[mode] = maker;
}

// The end of the text is handled as one more separator, so the last word is stored before the loop
// stops. Runs of separators give no empty words: "a.TDC, /meta" becomes "a.TDC" and "/meta". A
// null line gives an empty list.
std::vector<std::string> SplitCommandLine(const char* line)
{
    std::vector<std::string> words;
    std::string cur;
    for (const char* p = line ? line : ""; ; ++p) {
        if (!*p || IsSeparator(*p)) {
            if (!cur.empty()) words.push_back(cur);
            cur.clear();
            if (!*p) break;
        } else {
            cur += *p;
        }
    }
    return words;
}

void CMainFrame::ProcessCommandLine()
{
    DragAcceptFiles(GetHandle(), TRUE);
    // The program's arguments are words already: a path is taken whole, blanks and commas and
    // all; only a command line given as one text is split.
    std::vector<std::string> words = fArguments ? arguments : SplitCommandLine(commandLine.c_str());
    static const struct { const char* name; SHORT* flag; } kSwitches[] = {
        {"/showattach", &gSwitchShowAttach}, {"/showwrap", &gSwitchShowWrap},   {"/meta", &gSwitchMeta},
        {"/useattach", &gSwitchUseAttach},   {"/debug", &gSwitchDebug},         {"/showprterrs", &gSwitchShowPrtErrs},
    };
    int opened = 0;
    for (std::string& w : words) {
        if (w.empty()) continue;
        // A slash alone does not make a switch. "/meta" is one unless a file of that name exists,
        // while "/home/x" has a second slash and is opened as a chart.
        if (w[0] == '/' && !IsPath(w)) {
            if (strcasecmp(w.c_str(), "/status") == 0 && gpStatusTray) gpStatusTray->SetVisible(TRUE);
            else if (strcasecmp(w.c_str(), "/nostatus") == 0 && gpStatusTray) gpStatusTray->SetVisible(FALSE);
            for (const auto& s : kSwitches)
                if (strcasecmp(w.c_str(), s.name) == 0) *s.flag = 1;
            // A word taken as a switch ends here even when no name matched, so an unknown switch
            // is dropped and not opened as a chart.
            continue;
        }
        if (!HasExtension(w)) w += ".TDC";
        if (OpenChart(w.c_str())) ++opened;
    }
    if (opened > 1) Cascade();
    // With nothing opened the frame starts with a new chart, marked pristine only if its window
    // could be made. The count is tested again afterwards, because that attempt can fail and the
    // chart commands must then be grayed.
    if (numCharts == 0) {
        if (CChart* chart = new CChart)
            if (OpenChartWindow(nullptr, chart)) fPristineChart = 1;
    }
    if (numCharts == 0) GrayChartCommands();
    RECT rc;
    ::GetClientRect(GetHandle(), &rc);
    Layout(SHORT(rc.right), SHORT(rc.bottom));
}

// Answers 1 for a command handled here; the rest goes to the active chart, whose answer is passed
// on, or 0 without one. Commands that open a dialog or add or close a chart return to the select
// tool first, so no tool task is left running across them.
SHORT CMainFrame::MenuCommand(BCEvent* e)
{
    WORD command = e->GetCommand();
    SHORT helpAtEntry = gHelpContext;
    switch (command) {
    case 500:
    case 630: {
        gApp.SetTool(0);
        CAboutDialog about(this);
        return 1;
    }
    case 502:
        if (numCharts >= kMaxCharts) {
            gApp.Message(msgTOO_MANY_CHARTS, mbOK);
            return 1;
        }
        gApp.SetTool(0);
        if (CChart* chart = new CChart) OpenChartWindow(nullptr, chart);
        return 1;
    case 504: OpenChartDialog(); return 1;
    case 506:
        gApp.SetTool(0);
        if (pActiveChart) CloseChart(pActiveChart);
        return 1;
    case 551:
        if (CSelTask* sel = GetActiveSelTask()) sel->ReshapeLines();
        return 1;
    case 516: {
        // The inner block destroys the dialog object before command 518 is posted.
        // ApplyPreferences then runs from the message queue, after this command has returned.
        gApp.SetTool(0);
        {
            CPrefsDialog prefs(this, "Program Preferences", 904);
        }
        Post(WM_COMMAND, 518, 0);
        return 1;
    }
    case 517: Exit(); return 1;
    case 518: ApplyPreferences(); return 1;
    case 543: gApp.SetTool(0); return 1;
    case 544: gApp.SetTool(1); return 1;
    case 546: gApp.SetTool(2); return 1;
    case 548: gApp.SetTool(3); return 1;
    case 606: gApp.SetTool(4); return 1;
    case 608: gApp.SetTool(5); return 1;
    case 605: gApp.SetTool(6); return 1;
    case 600: Tile(); return 1;
    case 601: Cascade(); return 1;
    case 602: ArrangeIcons(); return 1;
    case 620: ShowHelp(helpAtEntry); return 1;
    case 622: ShowHelp(1090); return 1;
    case 624: ShowHelp(4000); return 1;
    case 626: ShowHelp(1070); return 1;
    case 628: ShowHelp(6010); return 1;
    case cmRELAYOUT_TEXTS: {
        if (DeferWhilePrinting(cmRELAYOUT_TEXTS)) return 1;
        for (int i = 0; i < chartWindows.ItemQty(); ++i) {
            CChart* chart = chartWindows[i]->GetChart();
            if (!chart) continue;
            bool any = false;
            CObjIter it(*chart);
            while (CObject* obj = it.Next())
                if (obj->HasText()) {
                    obj->Relayout();
                    any = true;
                }
            // Only a chart with at least one text object causes a redraw, and it is done at once
            // for the frame and its child windows.
            if (any) RedrawWindow(GetHandle(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
        return 1;
    }
    default: break;
    }
    if (command >= CRecentFiles::kFirstCommand && command < CRecentFiles::kFirstCommand + CRecentFiles::kMaxShown) {
        OpenRecent(command);
        return 1;
    }
    if (pActiveChart) return pActiveChart->RelayEvent(e);
    return 0;
}

void CMainFrame::OpenChartDialog()
{
    // Tested before the dialog appears, so the user is not asked for a file that could not be
    // opened.
    if (numCharts >= kMaxCharts) {
        gApp.Message(msgTOO_MANY_CHARTS, mbOK);
        return;
    }
    gApp.SetTool(0);
    COpenDialog dialog(this);
    if (!dialog.IsCancelled()) OpenChart(dialog.GetFileName().c_str());
}

void CMainFrame::OpenRecent(UINT command)
{
    gApp.SetTool(0);
    if (!pRecentFiles) return;
    const char* path = pRecentFiles->TakePath(command);
    if (!path) return;
    // The copy keeps the name independent of the list's own storage while the chart is being
    // opened.
    std::string chosen = path;
    OpenChart(chosen.c_str());
}

void CMainFrame::OpenDroppedFiles(HDROP drop)
{
    // Index 0xFFFF asks for the number of files instead of a name.
    UINT count = DragQueryFile(drop, 0xFFFF, nullptr);
    for (UINT i = 0; i < count; ++i) {
        // The limit is tested before each file, as every opened chart uses up a place. The files
        // before it stay open, one message covers the rest, and the break still leads to
        // DragFinish, which frees the drop.
        if (numCharts >= kMaxCharts) {
            gApp.Message(msgTOO_MANY_CHARTS, mbOK);
            break;
        }
        std::string name;
        DragQueryFile(drop, i, &name);
        if (!name.empty()) OpenChart(name.c_str());
    }
    DragFinish(drop);
}

void CMainFrame::ApplyPreferences()
{
    if (gpStatusTray) {
        gpStatusTray->SetGrid(gSession.prefs.SnapToGrid);
        gpStatusTray->SetVisible(gSession.prefs.ShowStatusLine);
    }
    RECT rc;
    ::GetClientRect(GetHandle(), &rc);
    // The client size has not changed, but showing or hiding the status line changes the room
    // inside it, so a size message with the present width and height is posted to have the frame
    // laid out again.
    Post(WM_SIZE, SIZE_RESTORED, LPARAM(MAKELONG(WORD(rc.right), WORD(rc.bottom))));
    for (int i = 0; i < chartWindows.ItemQty(); ++i) chartWindows[i]->ApplyPreferences();
}

// Nothing is destroyed until QueryEnd has agreed, so a refusal leaves the program running with
// only the tool task cancelled. The chart windows are then deleted from the last one down; the
// loop ends only because each window leaves chartWindows when it is destroyed.
void CMainFrame::Exit()
{
    if (pToolTask) pToolTask->OnCancel();
    if (!QueryEnd(nullptr)) return;
    if (gClipMgr.HoldsObjects()) {
        int answer = gApp.Message(msgLEAVE_CLIPBOARD, mbYESNO);
        // Asked again because the clipboard may have changed hands while the question was on the
        // screen. Yes renders the formats now, since nobody could supply them after the program
        // ends; otherwise the clipboard is emptied.
        if (gClipMgr.HoldsObjects()) {
            if (answer == idYES) {
                gClipMgr.RenderAllFormats();
            } else if (OpenClipboard(GetHandle())) {
                EmptyClipboard();
                CloseClipboard();
            }
        }
    }
    WinHelp(GetHandle(), gHelpFile, HELP_QUIT, 0);
    while (chartWindows.ItemQty()) delete chartWindows[chartWindows.ItemQty() - 1];
    if (gSwitchDebug) {
        unsigned lead = 0, trail = 0;
        BCDamagedGuards(&lead, &trail);
        char text[48];
        std::snprintf(text, sizeof text, "[%u,%u]", lead, trail);
        MessageBox(0, text, "Debug Status", MB_TASKMODAL | MB_ICONINFORMATION);
    }
    StopApp(0);
}

// Brings the task, menu mark, status text and tray button to one mode. A mode outside 0 to 6
// leaves the running task alone but removes the mark, shows the text for no tool and unlatches the
// button.
void CMainFrame::SetTool(SHORT mode)
{
    const TTool* tool = mode >= 0 && mode <= 6 ? &kTools[mode] : nullptr;
    if (tool) {
        if (mode >= 4) SetTask(nullptr);   // the zoom tools start from the select tool
        TToolTaskMaker maker = mode ? gToolTaskMakers[mode] : nullptr;
        SetTask(maker ? maker() : nullptr);
    }
    if (pMenu) {
        if (gMarkedCommand) CheckMenuItem(pMenu->GetHandle(), gMarkedCommand, MF_BYCOMMAND | MF_UNCHECKED);
        gMarkedCommand = tool ? tool->command : 0;
        if (gMarkedCommand) CheckMenuItem(pMenu->GetHandle(), gMarkedCommand, MF_BYCOMMAND | MF_CHECKED);
    }
    if (gpStatusTray) gpStatusTray->SetModeText(String(tool ? tool->text : WORD(strTOOL_NONE)).c_str());
    CTrayButton* button = tool && tool->button ? GetButton(tool->button) : nullptr;
    // Choosing the same tool again leaves its button latched without a flicker. A tool without a
    // button gives null here, which releases the previous one.
    if (button != pLatchedTool) {
        if (pLatchedTool) pLatchedTool->Unlatch();
        if (button) button->Latch();
        pLatchedTool = button;
    }
    if (pTrayMgr) pTrayMgr->ToolChanged();
}

// Takes ownership of task, which may be null for the select tool. The task replaced is told so and
// deleted before the new one reaches the tray manager and the active chart.
void CMainFrame::SetTask(CTask* task)
{
    if (!pActiveChart || !pActiveChart->GetView()) {
        delete task;   // handed over, and no window takes it
        return;
    }
    if (pToolTask) {
        CTask* old = pToolTask;
        // Cleared before OnRemove, so code reached from that call finds no current tool task and
        // cannot remove or delete this one a second time.
        pToolTask = nullptr;
        old->OnRemove(trREPLACED);
        delete old;
    }
    if (pTrayMgr) pTrayMgr->SelectForTool(task ? task->GetTrayKind() : 0);
    pToolTask = task;
    pActiveChart->SetTask(task);
}
