/*
 * Runs one chart's window: builds its view, rulers and select task, routes commands, and saves or
 * prints the chart. A menu command goes first to the current task, which is the frame's tool task
 * or else the select task; only a command the task leaves unhandled reaches the switch here. File
 * and print commands cancel that task before they touch the chart. Closing is handed to the frame
 * as a command, and AskSave decides whether it may go on. The title doubles as the chart's path,
 * so saving has to keep title, file and fUntitled in step.
 */
#include "cedit/chartwnd.h"
#include "cedit/appstate.h"
#include "cedit/chartview.h"
#include "cedit/filedlgs.h"
#include "cedit/mainframe.h"
#include "cedit/printjob.h"
#include "cedit/rulers.h"
#include "cedit/seltask.h"
#include "cedit/setupdlg.h"
#include "cedit/smalldlg.h"
#include "cedit/tmplhold.h"
#include "cedit/tmplwnd.h"
#include "core/cchart.h"
#include "core/cobject.h"
#include "core/message.h"
#include "platform/kernel/dosfile.h"
#include "platform/kernel/resstr.h"
#include "platform/user/user.h"
#include "platform/winpp/gdiobjects.h"
#include "resources/strids.h"

#include <cstring>

namespace {
CChartSeam* gpChartSeam = nullptr;

// The hourglass over a window while a long command runs.
class CWaitCursor {
public:
    // A null window is allowed and makes both the constructor and the destructor do nothing.
    explicit CWaitCursor(BCWindow* w) : pWindow(w), pOld(w ? w->SetCursor(gApp.hcWait) : nullptr) {}
    ~CWaitCursor()
    {
        if (pWindow) pWindow->SetCursor(pOld);
    }

private:
    BCWindow* pWindow;
    BCCursor* pOld;
};


// Dead objects can still be met in the chart's list, so a chart counts as empty when the walk
// finds nothing but those. A null chart is empty too.
bool HasLiveObjects(CChart* chart)
{
    if (!chart) return false;
    CObjIter it(*chart);
    while (CObject* obj = it.Next())
        if (obj->GetState() != stsDEAD) return true;
    return false;
}

std::string UntitledText()
{
    char buf[64];
    LoadString(strUNTITLED, buf, sizeof buf);
    return buf;
}
} // namespace

void SetChartSeam(CChartSeam* seam) { gpChartSeam = seam; }
CChartSeam* GetChartSeam() { return gpChartSeam; }

CChartWindow::CChartWindow(CMainFrame* frame, CChart* chart) : BCMDIChildWindow(frame), pMainFrame(frame), pChart(chart)
{
}

CChartWindow::CChartWindow(CMainFrame* frame, CChart* chart, SHORT, DWORD style)
    : BCMDIChildWindow(frame), pMainFrame(frame), pChart(chart)
{
    if (pChart && pChart->GetFile()) title = pChart->GetFile()->GetName();
    std::string untitled = UntitledText();
    // Only the start of the title is compared: if the text were "Untitled", "Untitled2" would
    // match but a full path ending in that name would not. An empty text is ruled out first
    // because it would match every title.
    fUntitled = BOOL16(!untitled.empty() && title.compare(0, untitled.size(), untitled) == 0);
    SetStyle(style | WS_VISIBLE);
    // Set before Create, because Initialize makes no parts while this is 0.
    fMakeParts = 1;
    Create("");
}

// The order matters: the frame drops its pointers first, the select task hears of the closing
// while the view still exists, and the chart and icon go only after the window that uses them.
CChartWindow::~CChartWindow()
{
    if (pMainFrame && pMainFrame->GetActiveChart() == this) pMainFrame->SetActiveChart(nullptr);
    if (pMainFrame) pMainFrame->ChartWindowClosed(this);
    if (pSelTask) pSelTask->OnRemove(trCHART_CLOSES);
    // The view goes before the task it talks to.
    delete pView;
    pView = nullptr;
    delete pSelTask;
    pSelTask = nullptr;
    delete pRulers;
    pRulers = nullptr;
    BCMDIChildWindow::Destroy();
    delete pChart;
    pChart = nullptr;
    delete pIcon;
    pIcon = nullptr;
}

SHORT CChartWindow::Initialize(BCEvent*)
{
    if (!fMakeParts) return 0;
    pView = new CChartView(this);
    if (pView) pView->Create("VIEW");
    pRulers = new CRulerSet(this);
    pSelTask = new CSelTask(this);
    pIcon = new BCIcon(BCResID(401));
    if (pIcon) SetIcon(pIcon);
    SetTitle(title.c_str());
    return 0;
}

void CChartWindow::PlaceView()
{
    if (!pView || !GetHandle()) return;
    RECT rc;
    ::GetClientRect(GetHandle(), &rc);
    // The rulers' size is the view's top left corner; without rulers the view starts at 0, 0.
    BCSize off = pRulers ? pRulers->GetSize() : BCSize(0, 0);
    pView->SetRect(BCRectangle(off.width, off.height, SHORT(rc.right), SHORT(rc.bottom)));
}

SHORT CChartWindow::ReSize(BCEvent* e)
{
    // Rulers are laid out first, since PlaceView reads their size.
    if (pRulers) pRulers->Layout(e->GetSize().width, e->GetSize().height);
    PlaceView();
    return 0;
}

SHORT CChartWindow::GetMinMaxSizes(BCEvent* e)
{
    // The least height is raised or lowered to the least width, so 120 by 30 becomes 120 by 120.
    if (MINMAXINFO* mm = e->GetMinMax()) mm->ptMinTrackSize.y = mm->ptMinTrackSize.x;
    return 0;
}

SHORT CChartWindow::Focus(BCEvent* e)
{
    if (e->IsActivated() && pView && pView->GetHandle()) pView->SetFocus();
    return 0;
}

// fActive filters repeated notices, so focus and scroll bars change only on a real switch.
// Deactivation leaves the frame's active chart as it is; another window's activation or the
// destructor replaces it.
void CChartWindow::Activate(BOOL activated)
{
    if (activated && !fActive) {
        fActive = 1;
        if (pMainFrame) pMainFrame->SetActiveChart(this);
        if (pView && pView->GetHandle()) {
            pView->SetFocus();
            EnableScrollBar(pView->GetHandle(), SB_BOTH, ESB_ENABLE_BOTH);
        }
    } else if (!activated && fActive) {
        fActive = 0;
        if (pView && pView->GetHandle()) EnableScrollBar(pView->GetHandle(), SB_BOTH, ESB_DISABLE_BOTH);
    }
}

SHORT CChartWindow::OtherEvent(BCEvent* e)
{
    if (e->GetMessage() == WM_NCACTIVATE) Activate(e->GetWParam() != 0);
    return 0;
}

SHORT CChartWindow::DefaultEvent(BCEvent* e)
{
    UINT msg = e->GetMessage();
    // Windows uses the low four bits of a system command itself, so they are masked off: 0xF063
    // still compares as SC_CLOSE, 0xF060. The close is posted, so the window is not destroyed
    // inside its own message handler, and the default handling never sees it.
    if (msg == WM_SYSCOMMAND && (e->GetCommand() & 0xFFF0) == SC_CLOSE) {
        if (pMainFrame) pMainFrame->Post(WM_COMMAND, 506, 0);
        e->SetResult(0);
        return 0;
    }
    // The parent hears of a button press in a child through this message. When the view lacks the
    // focus, the press is marked in the view, provided the pointer is over this window's client
    // area and not its frame.
    if (msg == WM_PARENTNOTIFY && LOWORD(DWORD(e->GetWParam())) == WM_LBUTTONDOWN && pView && !pView->HasFocus()) {
        POINT pt;
        GetCursorPos(&pt);
        if (Send(WM_NCHITTEST, 0, LPARAM(MAKELONG(WORD(pt.x), WORD(pt.y)))) == HTCLIENT) pView->fIgnoreNextClick = 1;
    }
    return BCMDIChildWindow::DefaultEvent(e);
}

SHORT CChartWindow::MenuCommand(BCEvent* e)
{
    WORD command = e->GetCommand();
    CTask* task = GetTask();
    if (task)
        if (SHORT r = task->OnCommand(SHORT(command))) return r;
    // The task is looked up again at the time of the call. Cancelling comes before the tool is
    // reset, while that task is still the current one.
    auto settle = [this] {
        if (CTask* t = GetTask()) t->OnCancel();
        gApp.SetTool(0);
    };
    switch (command) {
    case 508: settle(); Save(); return 1;
    case 509: settle(); SaveAs(); return 1;
    case 510:
        // Print reads this flag, so it is cleared afterwards to keep the next command 515 from
        // printing directly.
        fPrintDirect = 1;
        settle();
        Print();
        fPrintDirect = 0;
        return 1;
    case 515:
        settle();
        Print();
        fPrintDirect = 0;
        return 1;
    case 514:
        settle();
        if (pChart) {
            CChartSetupDialog setup(this, pChart);
        }
        if (pView) {
            pView->SetupChanged();
            pView->UpdateZoomCommands();
            pView->RePaint(1);
        }
        return 1;
    case 610: if (pView) pView->ZoomEntireChart(); return 1;
    case 612: if (pView) pView->ZoomCurrentPage(); return 1;
    case 614: if (pView) pView->ZoomActualSize(); return 1;
    default: return 0;
    }
}

void CChartWindow::SetTask(CTask* task)
{
    pToolTask = task;
    if (!pView) return;
    if (task) {
        // The select task gives up the focus before the tool takes it, and only if it holds it.
        if (pSelTask && pSelTask->fFocused) pSelTask->OnKillFocus();
        task->OnFocus(pView);
    } else if (pSelTask) {
        pSelTask->OnFocus(pView);
    }
}

CTask* CChartWindow::GetTask() const
{
    CTask* tool = pMainFrame ? pMainFrame->GetToolTask() : nullptr;
    return tool ? tool : pSelTask;
}

BOOL CChartWindow::AskSave()
{
    if (!pChart) return 1;
    // Commit runs before the modified test, so the test sees the chart as Commit leaves it.
    pChart->Commit();
    if (!pChart->IsModified()) return 1;
    SHORT answer;
    {
        // The scope ends the hold before Save can open dialogs of its own.
        CTemplateWindowOff hold;
        CSaveChangesDialog ask(this, title.c_str());
        answer = ask.buttonResult;
    }
    if (answer == idCANCEL) return 0;
    // A failed or cancelled save answers 0 and so keeps the window open.
    if (answer == idYES) return Save();
    return 1;
}

BOOL CChartWindow::Save()
{
    if (!pChart) return 0;
    if (fUntitled) return SaveAs();
    BOOL ok;
    {
        CWaitCursor wait(pView);
        ok = pChart->Save();
    }
    if (ok) return 1;
    // A save that could not take the chart's place leaves the chart in its temporary file.
    const char* now = pChart->GetFile() ? pChart->GetFile()->GetName() : "";
    if (*now && title != now) {
        title = now;
        SetTitle(title.c_str());
        fUntitled = 0;
    }
    return 0;
}

BOOL CChartWindow::SaveAs()
{
    if (!pChart) return 0;
    // Only a 0 from SaveAsTo brings the dialog back; 1 ends with success, while -1 or a cancelled
    // dialog ends with 0.
    for (;;) {
        pChart->Commit();
        if (!HasLiveObjects(pChart)) {
            gApp.Message(msgEMPTY_CHART, mbOK);
            return 0;
        }
        CSaveAsDialog dialog(this, fUntitled ? "*.TDC" : title.c_str());
        if (!dialog.IsOK()) return 0;
        int r = SaveAsTo(dialog.GetFileName());
        if (r) return r > 0;
    }
}

// Until the chart takes the new file object, each way out that fails must delete it here. Opening
// comes first, then the user's consent to overwrite, then the save.
int CChartWindow::SaveAsTo(const std::string& path)
{
    const char* name = path.c_str();
    if (pMainFrame && pMainFrame->FindChartWindow(name)) {
        gApp.MessageArg(msgNAME_OPEN, name, mbOK);
        return 0;
    }
    CChartFile* file = new CChartFile;
    if (!file) {
        gApp.Message(msgNO_MEMORY, mbOK);
        return -1;
    }
    SHORT state = file->Create(name, CSharedFile::kChartMagic);
    switch (state) {
    case CSharedFile::shCREATED: break;
    case CSharedFile::shINVALID:
    case CSharedFile::shHELD: {
        // Both states need a Yes, but with different questions: one for an existing chart file,
        // one for a file that is not a valid chart.
        WORD ask = state == CSharedFile::shHELD ? msgFILE_EXISTS : msgINVALID_OVERWRITE;
        if (gApp.MessageArg(ask, name, mbYESNO) != idYES) {
            delete file;
            return 0;
        }
        break;
    }
    case CSharedFile::shINVALIDRO:
    case CSharedFile::shNOOPEN:
        gApp.MessageArg(msgACCESS_DENIED, name, mbOK);
        delete file;
        return 0;
    case CSharedFile::shINUSE: {
        char who[CSharedFile::kNameSize];
        file->GetHolderName(who, sizeof who);
        if (!who[0]) LoadString(strUNKNOWN_USER, who, sizeof who);
        MessageRecord rec;
        rec.messageId = msgCHART_HELD;
        rec.kind = mbOK;
        rec.SetTextArg(0, name);
        rec.SetTextArg(1, who);
        gApp.ShowMessage(&rec);
        delete file;
        return 0;
    }
    default:
        gApp.MessageArg(msgDISK_FAILED, name, mbOK);
        delete file;
        return 0;
    }
    // An invalid file is replaced whole: it is not written into before the new chart stands.
    if (state == CSharedFile::shINVALID && !file->MarkHeld()) {
        delete file;
        return -1;
    }
    BOOL ok;
    {
        CWaitCursor wait(pView);
        // On success the file object stays with the chart and must not be deleted here; on failure
        // it is closed and deleted below.
        ok = pChart->SaveAs(file);
    }
    if (ok) {
        title = path;
        SetTitle(title.c_str());
        fUntitled = 0;
        return 1;
    }
    // Only a file made here goes; a file that was there stays as it was.
    file->Close();
    if (state == CSharedFile::shCREATED) DosDelete(name);
    delete file;
    return 0;
}

void CChartWindow::Print()
{
    if (!pChart) return;
    if (!HasLiveObjects(pChart)) {
        gApp.Message(msgEMPTY_PRINT, mbOK);
        return;
    }
    pChart->Commit();
    PrintChart(pChart, fPrintDirect);
}

void CChartWindow::ApplyPreferences()
{
    if (pRulers) pRulers->ApplyPreferences();
    if (pView) pView->ApplyPerforations();
    // Placed last, because new preferences may have changed the rulers' size.
    PlaceView();
}

void CChartWindow::TrackRulers(const CVirtPoint& p)
{
    if (pRulers) pRulers->Track(p);
}

void CChartWindow::SetRulerOrigin(const CVirtPoint& scroll, sfixed zoom)
{
    if (pRulers) pRulers->SetView(zoom, scroll.x, scroll.y);
}

void CChartWindow::AttributesChanged(SHORT code)
{
    if (pView) pView->AttributesChanged(code);
}

CObjContainer* CChartWindow::GetSelection() const { return pChart ? pChart->GetSelection() : nullptr; }
