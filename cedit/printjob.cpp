/*
 * Prints a chart. PrintChart gets a printer DC, either straight from a copy of the chart's printer
 * or through the common Print dialog, and hands it to a CPrintJob, whose constructor runs the
 * whole job. The job puts up a progress dialog, disables the other windows, cuts the canvas or the
 * selection into pages and sends them through the printer port. gPrintStatus links the abort
 * procedure, the page loop and the error box: the job goes on only while it is positive. Messages
 * deferred while gPrinting is set are posted to the frame afterwards.
 */
#include "cedit/printjob.h"
#include "cedit/appstate.h"
#include "cedit/helpdlg.h"
#include "cedit/mainframe.h"
#include "cedit/printinfo.h"
#include "cedit/prnport.h"
#include "cedit/tmplhold.h"
#include "core/cchart.h"
#include "core/cobject.h"
#include "core/message.h"
#include "core/settings.h"
#include "core/switches.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printdc.h"
#include "platform/kernel/resource.h"
#include "platform/print/devmode.h"
#include "platform/user/commdlg.h"
#include "platform/user/user.h"
#include "resources/strids.h"

#include <cstdio>
#include <cstring>
#include <vector>

SHORT gPrintStatus = 0;
SHORT gPrintCancelled = 0;
// Falls to 0 in the middle of a job when the user cancels, so code that runs during the job tests
// it before each use.
HWND gPrintDlgWnd = 0;

namespace {
enum : WORD { idPageText = 101, idDocText = 102, idBlankPages = 910, idHelp = 999 };
enum { kPrintHelpContext = 7065, kTextSize = 128 };

// Points at PrintChart's local PRINTDLG, so it has a meaning only while PrintDlg is running.
PRINTDLG* gpPrintDlg = nullptr;
std::string gPageFormat, gDocFormat;
BOOL16 gPrinting = 0;
// One flag for each kind of message: however many arrive during a job, the frame gets a single
// post of each.
BOOL16 gWinIniWaits = 0;
BOOL16 gRelayoutWaits = 0;

// What waited for the job goes to the frame now.
void ReplayWaiting()
{
    if (gApp.pFrame) {
        if (gWinIniWaits) gApp.pFrame->Post(WM_WININICHANGE, 0, 0);
        if (gRelayoutWaits) gApp.pFrame->Post(WM_COMMAND, 697, 0);
    }
    gWinIniWaits = gRelayoutWaits = 0;
}

HWND FrameHandle() { return gApp.pFrame ? gApp.pFrame->GetHandle() : 0; }

// A plain box of the printing layer: caption 8002, OK, no help while it is up.
void PrintBox(WORD id, HWND owner)
{
    MessageRecord rec;
    rec.messageId = id;
    rec.captionId = strPROGRAM_CAPTION;
    rec.kind = mbOK;
    gApp.ShowPlainBox(&rec, -1, WORD(owner));
}

// Every window of the program but the progress dialog is disabled while a job runs.
class CWindowsOff {
public:
    // Must be built after gPrintDlgWnd is set, or the progress dialog would be disabled with the
    // rest and could not be cancelled.
    CWindowsOff()
    {
        EnumWindows(
            [](HWND h, LPARAM l) {
                auto* list = reinterpret_cast<std::vector<HWND>*>(l);
                // Only windows found enabled are recorded, so one that was already disabled stays
                // so after the job.
                if (h != gPrintDlgWnd && IsWindowEnabled(h)) {
                    list->push_back(h);
                    EnableWindow(h, FALSE);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&disabled));
    }
    ~CWindowsOff()
    {
        // A window may have been destroyed while the job pumped messages, hence the check.
        for (HWND h : disabled)
            if (IsWindow(h)) EnableWindow(h, TRUE);
    }

private:
    std::vector<HWND> disabled;
};

// GDI calls this during printing. A nonzero code is a spooler error, kept in gPrintStatus;
// otherwise the waiting messages are handled, which is what lets the Cancel button work while
// pages are being sent. FALSE tells GDI to end the job.
BOOL WPRINTABORTPROC(HDC, int code)
{
    if (code != 0) {
        gPrintStatus = SHORT(code);
        return FALSE;
    }
    MSG msg;
    // The cancel flag is tested first, so no further message is taken from the queue once the user
    // has cancelled.
    while (!gPrintCancelled && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (!gPrintDlgWnd || !IsDialogMessage(gPrintDlgWnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return !gPrintCancelled;
}

LRESULT WPRINTDLGPROC(HWND dlg, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        if (HMENU sys = GetSystemMenu(dlg, FALSE)) EnableMenuItem(sys, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        CentreDialog(dlg);
        return 1;
    }
    // Any command counts as a cancel; the control's id is not looked at.
    if (msg == WM_COMMAND) {
        gPrintCancelled = 1;
        // The frame is enabled before the dialog goes: with its owner still disabled, Windows
        // would activate some other window.
        if (HWND f = FrameHandle()) EnableWindow(f, TRUE);
        DestroyWindow(dlg);
        gPrintDlgWnd = 0;
        return 1;
    }
    return 0;
}

// Hook of the Print dialog, which adds the blank pages box and the help button. 0 leaves a message
// to the common dialog, 1 marks it as handled.
UINT WPRINTPROC(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITDIALOG) {
        gpPrintDlg = reinterpret_cast<PRINTDLG*>(l);
        CheckDlgButton(dlg, idBlankPages, gSession.printConfig.PrintBlankPages ? 1 : 0);
        return 1;
    }
    if (msg == WM_COMMAND && LOWORD(DWORD(w)) == IDOK) {
        SHORT blank = SHORT(IsDlgButtonChecked(dlg, idBlankPages) ? 1 : 0);
        gSession.printConfig.PrintBlankPages = blank;
        // The choice is remembered for the session and also travels in lCustData, from which
        // PrintPages reads it.
        if (gpPrintDlg) gpPrintDlg->lCustData = LPARAM(WORD(blank));
        // IDOK must still reach the common dialog, which closes itself and fills in the PRINTDLG.
        return 0;
    }
    if (msg == WM_COMMAND && LOWORD(DWORD(w)) == idHelp) {
        ShowCurrentHelp();
        return 1;
    }
    return 0;
}

// A format of the progress dialog with one number or one text, cut to its buffer.
std::string Progress(const std::string& format, long number, const char* text)
{
    CMsgArg arg;
    if (text) {
        arg.kind = CMsgArg::maTEXT;
        arg.pText = text;
    } else {
        arg.kind = CMsgArg::maNUMBER;
        arg.value = number;
    }
    char out[kTextSize];
    FormatArgs(out, sizeof out, format.c_str(), &arg, 1);
    return out;
}

void FreeHandles(PRINTDLG& pd)
{
    MemBlockFree(pd.hDevMode);
    MemBlockFree(pd.hDevNames);
    // Cleared so that the closing call in PrintChart does not free the same blocks a second time.
    pd.hDevMode = pd.hDevNames = nullptr;
}

// The PRINTDLG of a print: copies of the working printer's blocks with the chart's orientation
// and paper.
void InitPrintDlg(PRINTDLG& pd, CPrintInfo& work, CChart* chart)
{
    // Overwrites the handles, so a caller going round again must have freed the earlier ones.
    pd = PRINTDLG();
    pd.lStructSize = 52;
    pd.hwndOwner = FrameHandle();
    pd.hDevMode = CopyGlobalHandle(work.hDevMode);
    // CheckDevNames may free the block and return another, so its result replaces the copy. On
    // null the copy is still ours and stays in pd, to be freed with the rest.
    HMEMBLOCK names = CopyGlobalHandle(work.hDevNames);
    if (names)
        if (HMEMBLOCK checked = CheckDevNames(names)) names = checked;
    pd.hDevNames = names;
    pd.Flags = PD_ENABLEPRINTTEMPLATE | PD_ENABLEPRINTHOOK | PD_RETURNDC | PD_COLLATE;
    pd.nFromPage = pd.nToPage = 0xFFFF;
    pd.nMinPage = 1;
    pd.nMaxPage = 999;
    pd.nCopies = 1;
    pd.lpfnPrintHook = WPRINTPROC;
    pd.lpPrintTemplateName = MAKEINTRESOURCE(909);
    if (DEVMODE* dm = reinterpret_cast<DEVMODE*>(MemBlockData(pd.hDevMode))) {
        // A block shorter than a DEVMODE is left alone, as the writes could run past its end.
        if (MemBlockSize(pd.hDevMode) >= sizeof(DEVMODE)) {
            // The chart counts 0 as portrait and 1 as landscape, while DEVMODE uses 1 and 2. The
            // dmFields bits below are needed for the driver to heed the two values.
            dm->dmOrientation = SHORT(chart->chartSetup.orientation == 1 ? 2 : 1);
            dm->dmPaperSize = chart->chartSetup.paperSize;
            dm->dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
        }
    }
}

void DumpDlgError(DWORD err)
{
    char text[64];
    std::snprintf(text, sizeof text, "PrintDlg failed: error 0x%04lX", static_cast<unsigned long>(err));
    SHORT saved = gHelpContext;
    gHelpContext = -1;
    MessageBox(FrameHandle(), text, "Print Dialog", MB_OK | MB_ICONINFORMATION);
    gHelpContext = saved;
}

bool HasSelection(CChart* chart) { return chart->GetSelection() && !chart->GetSelection()->IsEmpty(); }
} // namespace

// Returns 1 when a job is running and the message has been noted for later. Any message other than
// WM_WININICHANGE is noted as a relayout.
BOOL DeferWhilePrinting(UINT message)
{
    if (!gPrinting) return 0;
    if (message == WM_WININICHANGE) gWinIniWaits = 1;
    else gRelayoutWaits = 1;
    return 1;
}

// The result says whether printing was accepted; a cancel or a spooler error inside the job does
// not change it.
BOOL PrintChart(CChart* chart, BOOL direct)
{
    CPrintInfo* own = chart ? AsPrintInfo(chart->chartSetup.pPrintInfo) : nullptr;
    if (!own) return 0;
    SHORT savedHelp = gHelpContext;
    gHelpContext = kPrintHelpContext;
    CPrintInfo work(*own);   // printing never changes the chart's own printer
    PRINTDLG pd;
    BOOL go = 0;
    // Runs twice at most: only a printer error on the first attempt goes round again, then with
    // the default printer.
    for (int attempt = 0;; ++attempt) {
        InitPrintDlg(pd, work, chart);
        if (direct) {
            pd.hDC = work.CreateDC();
            go = 1;
            break;
        }
        if (!HasSelection(chart)) pd.Flags |= PD_NOSELECTION;
        BOOL ok;
        {
            CTemplateWindowOff off;
            ok = PrintDlg(&pd);
        }
        if (ok) {
            // The blocks now belong to work, so pd must let go of them before the FreeHandles at
            // the end.
            work.SetHandles(pd.hDevMode, pd.hDevNames);
            pd.hDevMode = pd.hDevNames = nullptr;
            go = 1;
            break;
        }
        DWORD err = CommDlgExtendedError();
        if (pd.hDC) DeleteDC(pd.hDC);
        pd.hDC = nullptr;
        FreeHandles(pd);
        if (gSwitchShowPrtErrs) {
            DumpDlgError(err);
            break;
        }
        // No error code means that the user closed the dialog with Cancel.
        if (err == 0) break;
        if ((err == PDERR_PRINTERNOTFOUND || err == PDERR_DEFAULTDIFFERENT) && attempt == 0) {
            // The default is taken afresh first, so that the message names the printer the
            // chart goes to: the system's default can change without a word to the program.
            gSession.GetDefaultPInfo().ResetToDefault();
            work.ReportPrinterChange(0, err, gSession.GetDefaultPInfo());
            // The default's own orientation and paper do not matter here, as InitPrintDlg puts the
            // chart's into the new copy.
            work.Assign(gSession.GetDefaultPInfo());
            continue;
        }
        PrintBox(msgPRINTER_ERROR, FrameHandle());
        break;
    }
    BOOL result = go;
    if (go) {
        if (!work.hDevNames) {
            PrintBox(msgPRINTER_ERROR, FrameHandle());
            result = 0;
        } else if (pd.hDC) {
            {
                // The constructor does all the printing; the braces end the job object before the
                // DC it drew on is deleted.
                CPrintJob job(work, pd, chart);
            }
            DeleteDC(pd.hDC);
            pd.hDC = nullptr;
        }
    }
    FreeHandles(pd);
    gHelpContext = savedHelp;
    return result;
}

CPrintJob::CPrintJob(CPrintInfo& info, PRINTDLG& pd, CChart* chart)
{
    gPrintCancelled = 0;
    gPrintDlgWnd = CreateDialog(0, MAKEINTRESOURCE(5), FrameHandle(), WPRINTDLGPROC);
    if (gPrintDlgWnd) {
        // The dialog's own texts serve as the formats for page number and document name. They are
        // taken out and blanked until PrintPages can fill them in.
        gPageFormat = GetDlgItemText(gPrintDlgWnd, idPageText).substr(0, 63);
        gDocFormat = GetDlgItemText(gPrintDlgWnd, idDocText).substr(0, 31);
        SetDlgItemText(gPrintDlgWnd, idPageText, "");
        SetDlgItemText(gPrintDlgWnd, idDocText, "");
    }
    // Without a progress dialog there is no way to cancel, so nothing is printed and -1 leads to
    // the general print error.
    gPrintStatus = SHORT(gPrintDlgWnd ? 1 : -1);
    if (gPrintStatus == 1) {
        SetAbortProc(pd.hDC, WPRINTABORTPROC);
        gPrinting = 1;
        {
            // The block ends before the progress dialog is destroyed, so the frame is enabled
            // again by the time it should become active.
            CWindowsOff off;
            PrintPages(info, pd, chart);
        }
        // Cleared before the replay, so that the posted messages are not deferred once more.
        gPrinting = 0;
        if (gPrintDlgWnd) DestroyWindow(gPrintDlgWnd);
        gPrintDlgWnd = 0;
        ReplayWaiting();
    }
    if (WORD id = GetErrorText()) {
        CTemplateWindowOff off;
        PrintBox(id, FrameHandle());
    }
}

CPrintJob::~CPrintJob() = default;

// The message id for the box after the job, or 0 when there is nothing to say: success, a cancel
// or an abort. A status of 0 falls to the general error.
WORD CPrintJob::GetErrorText()
{
    if (gPrintCancelled || gPrintStatus > 0) return 0;
    switch (gPrintStatus) {
    case SP_OUTOFMEMORY: return msgSPOOL_NOMEMORY;
    case SP_OUTOFDISK: return msgSPOOL_NODISK;
    case SP_USERABORT:
    case SP_APPABORT: return 0;
    default: return msgPRINT_ERROR;
    }
}

void CPrintJob::PrintPages(CPrintInfo& info, PRINTDLG& pd, CChart* chart)
{
    HDC dc = pd.hDC;
    CPrinterPort* port = GetPrinterPort();
    const CChartSetup& cs = chart->chartSetup;
    // Taken from the working printer, since the user may have changed the orientation in the Print
    // dialog.
    BOOL portrait = !info.IsLandscape();
    BOOL selection = (pd.Flags & PD_SELECTION) != 0 && HasSelection(chart);
    BOOL blank = LOWORD(DWORD(pd.lCustData)) != 0;
    SHORT left = 0, top = 0, right = 0, bottom = 0;
    if (!selection) {
        left = cs.marginRect.left, top = cs.marginRect.top, right = cs.marginRect.right, bottom = cs.marginRect.bottom;
        // When the paper is turned against the chart's setup, the margins swap in pairs: left 100
        // and top 50 become left 50 and top 100.
        if (portrait != (cs.orientation == 0)) {
            SHORT t = left;
            left = top;
            top = t;
            t = right;
            right = bottom;
            bottom = t;
        }
    }
    SHORT minL, minT, minR, minB;
    info.GetMinMargins(minL, minT, minR, minB);
    if (left < minL || top < minT || right < minR || bottom < minB) {
        if (gApp.Message(msgMARGINS_UNSUPPORTED, mbYESNO, WORD(gPrintDlgWnd)) != idYES) {
            gPrintStatus = SP_APPABORT;   // refused: nothing is sent and nothing said
            return;
        }
    }
    int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    // The DC's origin is the corner of the printable area, not of the paper, so the minimum margin
    // is taken off. Left 100 with a minimum of 25 at 300 dpi gives 75 * 300 / 100 = 225 pixels.
    POINT offset {SHORT(MulDiv(left - minL, dpiX, 100)), SHORT(MulDiv(top - minT, dpiY, 100))};
    SHORT paperW = 850, paperH = 1100;
    info.GetPaperExtent(paperW, paperH, portrait);
    // Paper less margins, in pixels: 850 - 100 - 100 = 650 hundredths of an inch, at 300 dpi 1950
    // pixels.
    int width = MulDiv(paperW - left - right, dpiX, 100), height = MulDiv(paperH - top - bottom, dpiY, 100);
    if (width <= 0 || height <= 0 || dpiX <= 0 || dpiY <= 0) {
        gPrintStatus = SP_ERROR;   // the margins leave no page
        return;
    }
    RECT clip {offset.x, offset.y, SHORT(offset.x + width), SHORT(offset.y + height)};
    POINT scale {0, 0};
    // The driver gives its scaling factors as exponents of two, hence the shifts: with an exponent
    // of 1, an edge at 600 becomes 300.
    if (Escape(dc, GETSCALINGFACTOR, 0, nullptr, &scale) > 0) {
        clip.left = SHORT(clip.left >> scale.x);
        clip.right = SHORT(clip.right >> scale.x);
        clip.top = SHORT(clip.top >> scale.y);
        clip.bottom = SHORT(clip.bottom >> scale.y);
    }
    HRGN region = CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom);
    SelectClipRgn(dc, region);
    CObjContainer& objects = selection ? *chart->GetSelection() : *static_cast<CObjContainer*>(chart);
    // The rectangle's edges are inclusive, hence the -1 here and the +1 where the pages are
    // counted.
    CVirtRect area(0, 0, cs.canvasWidth - 1, cs.canvasHeight - 1);
    if (selection) {
        objects.GetBounds(area, 0, 0);
        if (area.left < 0) area.left = 0;
        if (area.top < 0) area.top = 0;
        if (area.right > cs.canvasWidth - 1) area.right = cs.canvasWidth - 1;
        if (area.bottom > cs.canvasHeight - 1) area.bottom = cs.canvasHeight - 1;
    }
    SetSize(SHORT(width), SHORT(height));
    // Maps 300 chart units to one inch at any resolution: 1950 pixels at 300 dpi and 3900 at 600
    // dpi both show 1950 units. The conversions below depend on this being set first.
    SetViewportExt(SHORT(dpiX), SHORT(dpiY));
    SetWindowExt(300, 300);
    CPoint16 corner = WorldToDeviceSize(CVirtPoint(area.left, area.top));
    SetScroll(corner.x, corner.y);
    UpdateVisible();
    // A copy, because the visible rectangle moves with every page while each document has to start
    // again from here.
    const CVirtRect first = GetVisibleRect();
    // One page is what the page's pixels show. The visible rectangle's corners are rounded: at
    // other than 300 dpi its width steps a unit past the page, and the pages drift from the
    // page breaks of the view.
    CVirtPoint pageSize = DeviceToWorldSize(width, height);
    int32_t W = pageSize.x, H = pageSize.y;
    if (W < 1) W = 1;
    if (H < 1) H = 1;
    // No return may be added between here and the end of the method, where the previous device is
    // put back.
    CDrawPort* savedDevice = gpDevice;
    gpDevice = this;
    // Rounded up, so a partly filled last page counts: a width of 2400 with W = 1950 gives (2400 +
    // 1949) / 1950 = 2 pages.
    int32_t across = (area.right - area.left + 1 + W - 1) / W, down = (area.bottom - area.top + 1 + H - 1) / H;
    if (across < 1) across = 1;
    if (down < 1) down = 1;
    int32_t total = across * down;
    int32_t from = 1, to = 999;
    if (pd.Flags & PD_PAGENUMS) {
        from = pd.nFromPage;
        to = pd.nToPage;
    }
    if (from > to) {
        int32_t t = from;
        from = to;
        to = t;
    }
    int32_t last = total < to ? total : to;
    const char* docName = chart->GetFile() ? chart->GetFile()->GetName() : "";
    if (gPrintDlgWnd) {
        SetDlgItemText(gPrintDlgWnd, idPageText, Progress(gPageFormat, from, nullptr).c_str());
        SetDlgItemText(gPrintDlgWnd, idDocText, Progress(gDocFormat, 0, docName).c_str());
    }
    int copies = pd.nCopies > 0 ? pd.nCopies : 1;
    bool collate = (pd.Flags & PD_COLLATE) != 0;
    // Three collated copies are three documents with each page once; uncollated, they are one
    // document with each page three times in a row.
    int documents = collate ? copies : 1, pageCopies = collate ? 1 : copies;
    DOCINFO doc {DOCINFO_SIZE, docName, pd.sOutput.empty() ? nullptr : pd.sOutput.c_str()};
    // Portrait pages run down a column first, landscape pages along a row. With 2 across and 3
    // down, page 4 is the top of the second column in portrait, but the second page of the second
    // row in landscape.
    int32_t inner = portrait ? down : across;
    for (int d = 0; d < documents && gPrintStatus > 0; ++d) {
        CVirtRect page = first, lineStart = first;
        int32_t steps = 0;
        gPrintStatus = SHORT(port->StartDoc(dc, &doc));
        for (int32_t n = 1; n <= last && gPrintStatus > 0; ++n) {
            // Pages before the range are not drawn, but the position below still moves on for
            // them.
            if (n >= from) {
                CPoint16 at = WorldToDeviceSize(CVirtPoint(page.left, page.top));
                SetScroll(at.x, at.y);
                UpdateVisible();
                const CVirtRect& vis = GetVisibleRect();
                std::vector<CObject*> shown;
                CObjIter it(objects);
                while (CObject* obj = it.Next()) {
                    if (obj->GetState() == stsDEAD) continue;
                    CVirtRect b;
                    obj->GetBounds(b, 0);
                    if (VirtRectRelation(b, vis) == 0) shown.push_back(obj);
                }
                // A page without objects is skipped unless blank pages are wanted. It keeps its
                // number, so the page numbers do not shift.
                if (blank || !shown.empty()) {
                    if (gPrintDlgWnd) SetDlgItemText(gPrintDlgWnd, idPageText, Progress(gPageFormat, n, nullptr).c_str());
                    for (int c = 0; c < pageCopies && gPrintStatus > 0; ++c) {
                        gPrintStatus = SHORT(port->StartPage(dc));
                        if (gPrintStatus <= 0) break;
                        SelectClipRgn(dc, region);   // a new page starts without it
                        SetDC(dc);
                        // Moves the drawing from the corner of the printable area to the chart's
                        // margin.
                        OffsetViewportOrg(dc, offset.x, offset.y);
                        for (CObject* obj : shown) obj->Draw();
                        // The DC is taken back from the drawing port before the page is closed.
                        SetDC(nullptr);
                        gPrintStatus = SHORT(port->EndPage(dc));
                    }
                }
            }
            if (portrait) page += CVirtPoint(0, H);
            else page += CVirtPoint(W, 0);
            // At the end of a column or row, the position jumps to the start of the next one.
            if (++steps == inner) {
                lineStart += portrait ? CVirtPoint(W, 0) : CVirtPoint(0, H);
                page = lineStart;
                steps = 0;
            }
        }
        if (gPrintStatus > 0) {
            // The spooler writes the document out at its end: a failure there ends the job too.
            int ended = port->EndDoc(dc);
            if (ended <= 0) gPrintStatus = SHORT(ended);
        } else {
            port->AbortDoc(dc);
        }
    }
    gpDevice = savedDevice;
    // The clip is taken off because PrintChart still owns the DC.
    SelectClipRgn(dc, nullptr);
    DeleteObject(region);
}
