/*
 * Runs a modal dialog that edits a copy of a chart's page setup, all of it inside the constructor.
 * The static hook reaches the running object through a global pointer and hands commands, painting
 * and mouse input to its methods. Margins go from the text fields through ReadMargins into the
 * copy and the printable page size, from which ComputeLimits derives the allowed pages. After OK
 * the constructor checks the margins against the printer, and only then copies the setup into the
 * chart. Paper and margins are in 1/100 inch; the canvas has three units to each of these.
 */
#include "cedit/setupdlg.h"
#include "cedit/appstate.h"
#include "cedit/helpdlg.h"
#include "cedit/mainframe.h"
#include "cedit/printinfo.h"
#include "cedit/smalldlg.h"
#include "cedit/tmplhold.h"
#include "cedit/tmplwnd.h"
#include "core/cchart.h"
#include "core/message.h"
#include "core/prnsetup.h"
#include "core/settings.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resource.h"
#include "platform/user/commdlg.h"
#include "platform/kernel/resstr.h"
#include "platform/user/user.h"
#include "resources/strids.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
enum : WORD {
    idTop = 909, idBottom = 910, idRight = 911, idLeft = 912, idPicture = 913, idMarginBox = 914, idCanvasText = 916,
    idSaveSettings = 908, idChange = 940, idHelp = 999, idPrinterKind = 954, idPrinterName = 950, idOrientation = 951,
    idPaper = 952,
};
// The canvas must stay below kMaxExtent each way, in 1/100 inch. At three canvas units each that
// is 31800, which still fits a signed 16-bit coordinate.
enum { kMaxExtent = 10600, kHelpContext = 7067 };

// The hook gets no object pointer, so the constructor sets this before DialogBox and puts the
// former value back afterwards.
CChartSetupDialog* gpChartSetupDialog = nullptr;
// 1 from WM_INITDIALOG until OK, Cancel or WM_DESTROY; while it is 0 the hook ignores everything
// but WM_INITDIALOG.
SHORT gChartSetupActive = 0;

// The field of each margin, in the order of fChanged.
const WORD kMarginFields[4] = {idLeft, idTop, idRight, idBottom};

int FieldIndex(WORD id)
{
    for (int i = 0; i < 4; ++i)
        if (kMarginFields[i] == id) return i;
    return -1;
}

UINT COMMDLGSETUPHOOK(HWND dlg, UINT msg, WPARAM, LPARAM)
{
    if (msg != WM_INITDIALOG) return 0;
    CentreDialog(dlg);
    return 1;
}

std::string Text(WORD id)
{
    char buf[128];
    LoadString(id, buf, sizeof buf);
    return buf;
}

} // namespace

// Skips leading blanks, looks at no more than seven characters and takes digits with at most one
// point. A minus sign is no digit, so "-1" gives 0. "2" gives 200, "1.25" gives 125 and "25 mm"
// about 98.
LONG ParseMargin(const char* text)
{
    const char* p = text ? text : "";
    while (*p == ' ') ++p;
    char buf[8];
    size_t n = 0;
    while (n < 7 && p[n]) {
        buf[n] = p[n];
        ++n;
    }
    buf[n] = 0;
    // The unit has to be looked for before the text is cut at the blank, since the cut drops it.
    bool mm = std::strstr(buf, "mm") || std::strstr(buf, "MM");
    if (char* blank = std::strchr(buf, ' ')) *blank = 0;
    if (!buf[0]) return 0;
    int points = 0;
    for (const char* c = buf; *c; ++c) {
        if (*c == '.') ++points;
        else if (!std::isdigit(static_cast<unsigned char>(*c))) return 0;
    }
    // Turns away a second point and a point standing alone.
    if (points > 1 || (points == 1 && !buf[1])) return 0;
    if (mm) {
        // Millimetres are taken as whole numbers only: "2.5 mm" gives 0.
        if (points) return 0;
        long m = std::strtol(buf, nullptr, 10);
        if (m < 0 || m > 32767) return 0;
        return LONG(MmToHundredthsInch(DWORD(m)));
    }
    if (!points) return LONG(std::strtol(buf, nullptr, 10) * 100);
    // Adding a half rounds to the nearest hundredth, where a plain cast could lose one to the
    // float's inexact fraction.
    float v = std::strtof(buf, nullptr);
    return LONG(v * 100.0f + 0.5f);
}

// Returns when the dialog is closed; result is then 1 only if the setup was taken over. Without a
// chart no dialog is shown and result stays 0.
CChartSetupDialog::CChartSetupDialog(BCWindow*, CChart* chart) : pChart(chart)
{
    savedHelpContext = gHelpContext;
    gHelpContext = kHelpContext;
    if (!pChart) return;
    pChart->Commit();
    pChart->GetBounds(objBounds, 0, 0);
    setup.Assign(pChart->chartSetup);
    CChartSetupDialog* outer = gpChartSetupDialog;
    gpChartSetupDialog = this;
    {
        CTemplateWindowOff off;
        HWND owner = gApp.pFrame ? gApp.pFrame->GetHandle() : 0;
        // Each further pass opens the dialog again on the same working copy, so what the user
        // entered is still there after a refused margin check or a No to the default question.
        for (;;) {
            result = DialogBox(0, MAKEINTRESOURCE(902), owner, CHARTSETUPHOOK);
            if (result != 1) break;
            if (!CheckPrinterMargins()) {
                // Without this reset a later plain OK would save the default too.
                fSaveDefault = 0;
                continue;
            }
            if (fSaveDefault) {
                if (gApp.Message(msgSAVE_DEFAULT_SETUP, mbYESNO) != idYES) {
                    fSaveDefault = 0;
                    continue;
                }
                gSession.SetDefaultChartSetup(setup);
            }
            pChart->chartSetup.Assign(setup);
            break;
        }
    }
    gpChartSetupDialog = outer;
    gHelpContext = savedHelpContext;
}

CChartSetupDialog::~CChartSetupDialog() = default;

// Answers 1 for a message it has dealt with and 0 for the rest. The object's window handle is set
// at WM_INITDIALOG, before Init uses it.
LRESULT CChartSetupDialog::CHARTSETUPHOOK(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    CChartSetupDialog* d = gpChartSetupDialog;
    if (!d) return 0;
    if (msg == WM_INITDIALOG) {
        d->hDlg = h;
        gChartSetupActive = 1;
        d->Init();
        return 1;
    }
    if (!gChartSetupActive) return 0;
    switch (msg) {
    // The 16-bit packing: the control number is in w, the notification code in the high word of l.
    case WM_COMMAND: return d->Command(LOWORD(DWORD(w)), HIWORD(DWORD(l)));
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // This pair only validates the window. Paint then draws the whole picture through a device
        // context of its own, not clipped to the update area, so its inversion starts from a fresh
        // picture.
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        d->Paint();
        return 1;
    }
    case WM_LBUTTONDOWN: {
        POINT pt {SHORT(LOWORD(DWORD(l))), SHORT(HIWORD(DWORD(l)))};
        if (pt.x >= d->picRect.left && pt.x <= d->picRect.right && pt.y >= d->picRect.top && pt.y <= d->picRect.bottom) {
            d->fDragging = 1;
            d->PicturePoint(pt);
        }
        return 1;
    }
    case WM_MOUSEMOVE:
        // Drags only while the left button alone is down.
        if (d->fDragging && (w & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == MK_LBUTTON)
            d->PicturePoint(POINT {SHORT(LOWORD(DWORD(l))), SHORT(HIWORD(DWORD(l)))});
        return 1;
    case WM_LBUTTONUP:
        if (d->fDragging) {
            d->fDragging = 0;
            // curPage counts from 0, the setup's pages from 1.
            d->setup.pagesAcross = SHORT(d->curPage[0] + 1);
            d->setup.pagesDown = SHORT(d->curPage[1] + 1);
        }
        return 1;
    case WM_DESTROY: gChartSetupActive = 0; return 0;
    default: return 0;
    }
}

// Prefers the paper the printer reports and falls back on the stored size. Only the printer's
// extent is turned for landscape, 850 x 1100 becoming 1100 x 850; the size ChangePrinter stores is
// this method's answer and so already turned.
void CChartSetupDialog::PaperSize(SHORT& w, SHORT& h) const
{
    w = setup.paperWidth;
    h = setup.paperHeight;
    SHORT pw, ph;
    if (setup.pPrintInfo && setup.pPrintInfo->GetPaperExtent(pw, ph, TRUE)) {
        w = pw;
        h = ph;
        if (setup.orientation == 1) {
            w = ph;
            h = pw;
        }
    }
}

void CChartSetupDialog::Init()
{
    const CRect16& p = setup.printableRect;
    // The rectangle includes its last unit, hence the 1: paper 850 wide with margins of 50 is
    // stored as 50 to 799, which gives 750. ApplyCanvas takes the same 1 off when it stores the
    // rectangle.
    printW = SHORT(std::abs(int(p.right) - p.left + 1));
    printH = SHORT(std::abs(int(p.bottom) - p.top + 1));
    ComputeLimits();
    int32_t cw = int16_t(setup.canvasWidth), ch = int16_t(setup.canvasHeight);
    // Taking 1 off keeps a canvas that fills its pages exactly on the last of them: 4500 units are
    // 1500 hundredths, and 1499 / 750 gives index 1, two pages.
    curPage[0] = SHORT((cw / 3 - 1) / printW);
    curPage[1] = SHORT((ch / 3 - 1) / printH);
    for (int i = 0; i < 2; ++i) {
        if (curPage[i] > maxPage[i]) curPage[i] = maxPage[i];
        if (curPage[i] < 0) curPage[i] = 0;
    }
    ShowMargins();
    ShowPrinter();
    ShowCanvasText();
    CentreDialog(hDlg);
    RemoveClose(hDlg);
    // Filling the fields is no edit by the user, so the flags start clear.
    for (SHORT& f : fChanged) f = 0;
}

// Works out the first and last page index allowed each way. With printW 750 a page is 2250 canvas
// units, so objects reaching to 5000 need index 2, three pages; the largest index is 10599 / 750 -
// 1 = 13, and those 14 pages take 10500. The smallest may come out above the largest, which
// MarginKillFocus tests for.
void CChartSetupDialog::ComputeLimits()
{
    // Guards the divisions here and in PicturePoint, and the line steps in Paint, which would not
    // advance with 0.
    if (printW < 1) printW = 1;
    if (printH < 1) printH = 1;
    minPage[0] = SHORT(int16_t(objBounds.right) / (printW * 3));
    minPage[1] = SHORT(int16_t(objBounds.bottom) / (printH * 3));
    maxPage[0] = SHORT((kMaxExtent - 1) / printW - 1);
    maxPage[1] = SHORT((kMaxExtent - 1) / printH - 1);
    if (maxPage[0] < 0) maxPage[0] = 0;
    if (maxPage[1] < 0) maxPage[1] = 0;
}

void CChartSetupDialog::ShowMargins()
{
    if (!hDlg) return;
    SHORT saved[4];
    // Setting a field's text raises EN_CHANGE, which Command would record as an edit; the flags
    // are therefore saved and put back.
    std::memcpy(saved, fChanged, sizeof saved);
    BOOL metric = IsMetricUnits();
    SetDlgItemText(hDlg, idMarginBox, Text(metric ? strMARGINS_MM : strMARGINS_IN).c_str());
    const SHORT values[4] = {setup.marginRect.left, setup.marginRect.top, setup.marginRect.right, setup.marginRect.bottom};
    char buf[32];
    for (int i = 0; i < 4; ++i) SetDlgItemText(hDlg, kMarginFields[i], FormatMargin(buf, sizeof buf, values[i], metric));
    std::memcpy(fChanged, saved, sizeof saved);
}

// Takes the margins from the fields, not from the setup, so ShowMargins must run first whenever
// the code itself has changed them. It updates the margins and the printable size; the stored
// printable area and canvas wait for ApplyCanvas.
BOOL CChartSetupDialog::ReadMargins()
{
    int32_t m[4];
    for (int i = 0; i < 4; ++i) {
        // Without a window each text is empty and each margin 0.
        std::string t = hDlg ? GetDlgItemText(hDlg, kMarginFields[i]) : std::string();
        if (t.size() > 9) t.resize(9);
        m[i] = ParseMargin(t.c_str());
    }
    SHORT pw, ph;
    PaperSize(pw, ph);
    int32_t W = pw, H = ph;
    BOOL adjusted = 0;
    // Two inches stay printable each way; the edited side gives way, and no margin goes
    // below 0 (the other side gives way then).
    auto fit = [&](int32_t& a, int32_t& b, SHORT aChanged, int32_t size) {
        // With size 850 and two inches as 200, margins 400 and 300 leave 150: an edited first
        // margin drops to 350. For 100 and 800 it would become -150, so it is set to 0 and the
        // second to 650.
        if (size - a - b >= CChartSetup::kMinPrintable) return;
        adjusted = 1;
        if (aChanged) a = size - b - CChartSetup::kMinPrintable;
        else b = size - a - CChartSetup::kMinPrintable;
        if (a < 0) {
            a = 0;
            b = size - CChartSetup::kMinPrintable;
        }
        if (b < 0) {
            b = 0;
            a = size - CChartSetup::kMinPrintable;
            if (a < 0) a = 0;
        }
    };
    fit(m[0], m[2], fChanged[0], W);
    fit(m[1], m[3], fChanged[1], H);
    setup.marginRect = CRect16(SHORT(m[0]), SHORT(m[1]), SHORT(m[2]), SHORT(m[3]));
    printW = SHORT(W - m[0] - m[2]);
    printH = SHORT(H - m[1] - m[3]);
    if (printW < 1) printW = 1;
    if (printH < 1) printH = 1;
    return !adjusted;
}

// Relies on printW and printH matching the margins, so ReadMargins has to come first. Width 750
// with two pages across gives a canvas of 4500 units.
void CChartSetupDialog::ApplyCanvas()
{
    SHORT W, H;
    PaperSize(W, H);
    const CRect16& m = setup.marginRect;
    setup.pagesAcross = SHORT(curPage[0] + 1);
    setup.pagesDown = SHORT(curPage[1] + 1);
    setup.printableRect = CRect16(m.left, m.top, SHORT(W - m.right - 1), SHORT(H - m.bottom - 1));
    setup.canvasWidth = int32_t(printW) * setup.pagesAcross * 3;
    setup.canvasHeight = int32_t(printH) * setup.pagesDown * 3;
}

// Runs after the dialog has closed, so it works on the copy alone. The number of pages stays as
// chosen and the canvas follows the new printable size.
void CChartSetupDialog::UseMinimumMargins(const SHORT* minimum)
{
    setup.marginRect = CRect16(minimum[0], minimum[1], minimum[2], minimum[3]);
    SHORT W, H;
    PaperSize(W, H);
    printW = SHORT(W - minimum[0] - minimum[2]);
    printH = SHORT(H - minimum[1] - minimum[3]);
    if (printW < 1) printW = 1;
    if (printH < 1) printH = 1;
    setup.printableRect = CRect16(minimum[0], minimum[1], SHORT(W - minimum[2] - 1), SHORT(H - minimum[3] - 1));
    setup.canvasWidth = int32_t(printW) * setup.pagesAcross * 3;
    setup.canvasHeight = int32_t(printH) * setup.pagesDown * 3;
}

void CChartSetupDialog::ReportPending()
{
    gApp.Message(msgCANVAS_TOO_LARGE, mbOK, hDlg);
    if (errorControl) SetFocus(GetDlgItem(hDlg, errorControl));
    // Cleared once told, so the next press of a button goes through.
    fErrorPending = 0;
}

// Takes over an edited margin when its field loses the focus, and undoes it if the chart's objects
// would no longer fit on the largest canvas. If the focus went to a button, the message waits for
// that button's command, which calls ReportPending.
void CChartSetupDialog::MarginKillFocus(WORD id)
{
    HWND to = GetFocus();
    bool toButton = false;
    for (WORD b : {WORD(IDOK), WORD(IDCANCEL), WORD(idHelp), WORD(idSaveSettings), WORD(idChange)})
        if (to && to == GetDlgItem(hDlg, b)) toButton = true;
    fErrorPending = 0;
    // Kept before ReadMargins, which overwrites the margins and the printable size.
    CRect16 backupMargins = setup.marginRect;
    SHORT backup[6] = {minPage[0], minPage[1], maxPage[0], maxPage[1], curPage[0], curPage[1]};
    SHORT backupW = printW, backupH = printH;
    if (!ReadMargins()) {
        ShowMargins();
        MessageBeep(MB_ICONEXCLAMATION);
    }
    // Cleared only after ReadMargins, which uses the left and top flags to choose the side that
    // gives way.
    fChanged[FieldIndex(id)] = 0;
    ComputeLimits();
    // The lower limit is applied last, so the pages holding objects win even over the upper one;
    // the test below catches that case.
    for (int i = 0; i < 2; ++i) {
        if (curPage[i] > maxPage[i]) curPage[i] = maxPage[i];
        if (curPage[i] < minPage[i]) curPage[i] = minPage[i];
    }
    // With printW 300 and objects out to 31500, the smallest index is 35 and the largest 34; 36
    // pages would take 10800, past the limit.
    if (int32_t(printW) * (curPage[0] + 1) < kMaxExtent && int32_t(printH) * (curPage[1] + 1) < kMaxExtent &&
        minPage[0] <= maxPage[0] && minPage[1] <= maxPage[1]) {
        InvalidateRect(hDlg, nullptr, FALSE);
        ShowCanvasText();
        return;
    }
    // The chart's objects would need a canvas past the largest: the change is undone.
    setup.marginRect = backupMargins;
    minPage[0] = backup[0], minPage[1] = backup[1], maxPage[0] = backup[2], maxPage[1] = backup[3];
    curPage[0] = backup[4], curPage[1] = backup[5];
    printW = backupW, printH = backupH;
    ShowMargins();
    // Reads the shown text back, so the copy agrees with the fields even where the display has
    // rounded a value.
    ReadMargins();
    if (toButton) {
        fErrorPending = 1;
        errorControl = id;
    } else {
        gApp.Message(msgCANVAS_TOO_LARGE, mbOK, hDlg);
        SetFocus(GetDlgItem(hDlg, id));
    }
}

BOOL CChartSetupDialog::Command(WORD id, WORD code)
{
    int field = FieldIndex(id);
    if (field >= 0) {
        // Leaving a field does nothing unless some margin was edited.
        if (code == EN_CHANGE) fChanged[field] = 1;
        else if (code == EN_KILLFOCUS && (fChanged[0] || fChanged[1] || fChanged[2] || fChanged[3])) MarginKillFocus(id);
        return 1;
    }
    switch (id) {
    case IDOK:
        if (fErrorPending) {
            ReportPending();
            return 1;
        }
        // Enter can press OK without moving the focus, so the last field may not have been read
        // yet.
        ReadMargins();
        ShowMargins();
        pChart->fModified = 1;
        setup.fShowPerforations = 1;
        ApplyCanvas();
        // Switched off before EndDialog, so that focus changes during closing no longer reach the
        // margin code.
        gChartSetupActive = 0;
        EndDialog(hDlg, 1);
        return 1;
    case IDCANCEL:
        gChartSetupActive = 0;
        EndDialog(hDlg, 0);
        return 1;
    case idSaveSettings:
        if (!fErrorPending) fSaveDefault = 1;
        // Saving is OK with a flag set. With an error pending the flag stays clear and the posted
        // OK reports the error instead.
        PostMessage(hDlg, WM_COMMAND, IDOK, 0);
        return 1;
    case idChange:
        if (fErrorPending) ReportPending();
        else ChangePrinter();
        return 1;
    case idHelp:
        if (fErrorPending) ReportPending();
        else ShowHelp(kHelpContext);
        return 1;
    default: return 0;
    }
}

void CChartSetupDialog::ShowPrinter()
{
    CPrintInfo* pi = AsPrintInfo(setup.pPrintInfo);
    SetDlgItemText(hDlg, idPrinterKind, Text(!pi || pi->IsDefaultPrinter() ? strDEFAULT_PRINTER : strSPECIFIC_PRINTER).c_str());
    SetDlgItemText(hDlg, idPrinterName, pi ? pi->GetDisplayName() : "");
    SetDlgItemText(hDlg, idOrientation, Text(setup.orientation == 1 ? strLANDSCAPE : strPORTRAIT).c_str());
    SetDlgItemText(hDlg, idPaper, pi ? pi->GetPaperName() : "");
}

// Runs the common printer setup dialog and takes its printer, orientation and paper into the
// working copy. A missing printer or a changed default is reported and tried once more; a second
// such failure ends with a message, and a cancel changes nothing.
void CChartSetupDialog::ChangePrinter()
{
    CPrintInfo* pi = AsPrintInfo(setup.pPrintInfo);
    if (!pi) return;
    gHelpContext = kHelpContext;
    for (int attempt = 0; attempt < 2; ++attempt) {
        PRINTDLG pd;
        pd.lStructSize = 52;
        pd.hwndOwner = hDlg;
        // The dialog may replace or free the blocks it is given, so it gets copies. After a
        // failure they are freed here; after success they go to SetHandles.
        pd.hDevMode = CopyGlobalHandle(pi->hDevMode);
        HMEMBLOCK names = CopyGlobalHandle(pi->hDevNames);
        if (names)
            if (HMEMBLOCK checked = CheckDevNames(names)) names = checked;
        pd.hDevNames = names;
        pd.Flags = PD_PRINTSETUP | PD_SHOWHELP | PD_ENABLESETUPHOOK;
        pd.lpfnSetupHook = COMMDLGSETUPHOOK;
        BOOL ok = PrintDlg(&pd);
        if (!ok) {
            DWORD err = CommDlgExtendedError();
            MemBlockFree(pd.hDevMode);
            MemBlockFree(pd.hDevNames);
            if (err == PDERR_PRINTERNOTFOUND || err == PDERR_DEFAULTDIFFERENT) {
                if (attempt == 0) {
                    pi->ReportPrinterChange(WORD(hDlg), err, gSession.GetDefaultPInfo());
                    continue;
                }
                gApp.Message(msgPRINTER_ERROR, mbOK, hDlg);
            }
            break;
        }
        SHORT oldOrientation = setup.orientation;
        pi->SetHandles(pd.hDevMode, pd.hDevNames);
        setup.orientation = SHORT(pi->IsLandscape() ? 1 : 0);
        setup.paperSize = pi->GetPaperSizeCode();
        SHORT W, H;
        // The orientation must be set before this call, since PaperSize turns the printer's paper
        // by it.
        PaperSize(W, H);
        setup.paperWidth = W;
        setup.paperHeight = H;
        if (oldOrientation != setup.orientation) {
            CRect16& m = setup.marginRect;
            // The margins trade axes with the paper: left 50 and top 100 become left 100 and top
            // 50.
            m = CRect16(m.top, m.left, m.bottom, m.right);
            SHORT t = printW;
            printW = printH;
            printH = t;
            // The fields must show the swapped margins before ReadMargins takes them from there.
            ShowMargins();
        }
        ReadMargins();
        ComputeLimits();
        for (int i = 0; i < 2; ++i) {
            if (curPage[i] > maxPage[i]) curPage[i] = maxPage[i];
            if (curPage[i] < minPage[i]) curPage[i] = minPage[i];
        }
        InvalidateRect(hDlg, nullptr, FALSE);
        ShowCanvasText();
        ShowPrinter();
        break;
    }
    gHelpContext = kHelpContext;
}

// Answers 1 when the setup may be used: there is no printer, each margin reaches the printer's
// minimum, or the user chose button 9010 or 9011. The latter also puts the minimum margins in;
// other answers give 0 and the dialog opens again.
BOOL CChartSetupDialog::CheckPrinterMargins()
{
    CPrintInfo* pi = AsPrintInfo(setup.pPrintInfo);
    if (!pi) return 1;
    CPrintInfo copy(*pi);
    SHORT minimum[4];
    copy.GetMinMargins(minimum[0], minimum[1], minimum[2], minimum[3]);
    const CRect16& m = setup.marginRect;
    SHORT requested[4] = {m.left, m.top, m.right, m.bottom};
    bool fine = true;
    for (int i = 0; i < 4; ++i)
        if (requested[i] < minimum[i]) fine = false;
    if (fine) return 1;
    SHORT answer;
    {
        CTemplateWindowOff off;
        CMarginsDialog notice(gApp.pFrame, SHORT(IsMetricUnits() ? 1 : 0), minimum, requested);
        answer = notice.buttonResult;
    }
    if (answer == 9011) UseMinimumMargins(minimum);
    return answer == 9010 || answer == 9011;
}

// ---- the canvas picture ----

namespace {
// Maps 0 to kMaxExtent onto the picture: 750 units in a picture 212 pixels wide lie 15 pixels from
// its edge.
int ToPixel(int32_t units, int origin, int extent) { return origin + int(int64_t(units) * extent / kMaxExtent); }
} // namespace

void CChartSetupDialog::ShowCanvasText()
{
    char text[32];
    std::snprintf(text, sizeof text, "%dx%d", curPage[0] + 1, curPage[1] + 1);
    SetDlgItemText(hDlg, idCanvasText, text);
}

// Inverting twice restores the picture, so the selection can move without a repaint, provided
// curPage, printW and printH are the same for both calls.
void CChartSetupDialog::InvertPages(HDC dc)
{
    int ew = picRect.right - picRect.left, eh = picRect.bottom - picRect.top;
    RECT r {picRect.left, picRect.top, SHORT(ToPixel(int32_t(curPage[0] + 1) * printW, picRect.left, ew)),
            SHORT(ToPixel(int32_t(curPage[1] + 1) * printH, picRect.top, eh))};
    InvertRect(dc, &r);
}

void CChartSetupDialog::Paint()
{
    HWND pic = GetDlgItem(hDlg, idPicture);
    if (!pic) return;
    RECT wr;
    GetWindowRect(pic, &wr);
    POINT tl {wr.left, wr.top}, br {wr.right, wr.bottom};
    ScreenToClient(hDlg, &tl);
    ScreenToClient(hDlg, &br);
    // Mouse input is tested against this rectangle, so it is refreshed in client coordinates at
    // each paint.
    picRect = RECT {tl.x, tl.y, br.x, br.y};
    HDC dc = ::GetDC(hDlg);
    if (!dc) return;
    int ew = picRect.right - picRect.left, eh = picRect.bottom - picRect.top;
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // The frame lies one pixel outside picRect, clear of the inverted pages.
    Rectangle(dc, picRect.left - 1, picRect.top - 1, picRect.right + 2, picRect.bottom + 2);
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(128, 128, 128));
    HGDIOBJ old = SelectObject(dc, dotted);
    for (int32_t x = printW; x < kMaxExtent; x += printW) {
        int px = ToPixel(x, picRect.left, ew);
        MoveTo(dc, px, picRect.top);
        LineTo(dc, px, picRect.bottom);
    }
    for (int32_t y = printH; y < kMaxExtent; y += printH) {
        int py = ToPixel(y, picRect.top, eh);
        MoveTo(dc, picRect.left, py);
        LineTo(dc, picRect.right, py);
    }
    SelectObject(dc, old);
    DeleteObject(dotted);
    InvertPages(dc);
    ::ReleaseDC(hDlg, dc);
    ShowCanvasText();
}

// Turns a mouse position into a page and moves the selection there; points outside are pulled to
// the edge. In a picture 212 pixels wide, 40 pixels in are 2000 units, and with printW 750 that is
// index 2, the third page.
void CChartSetupDialog::PicturePoint(POINT pt)
{
    if (pt.x < picRect.left) pt.x = picRect.left;
    if (pt.x > picRect.right) pt.x = picRect.right;
    if (pt.y < picRect.top) pt.y = picRect.top;
    if (pt.y > picRect.bottom) pt.y = picRect.bottom;
    int ew = picRect.right - picRect.left, eh = picRect.bottom - picRect.top;
    int32_t ux = ew > 0 ? int32_t(int64_t(pt.x - picRect.left) * kMaxExtent / ew) : 0;
    int32_t uy = eh > 0 ? int32_t(int64_t(pt.y - picRect.top) * kMaxExtent / eh) : 0;
    SHORT page[2] = {SHORT(ux / printW), SHORT(uy / printH)};
    for (int i = 0; i < 2; ++i) {
        if (page[i] > maxPage[i]) page[i] = maxPage[i];
        if (page[i] < minPage[i]) page[i] = minPage[i];   // the objects' pages win
        if (page[i] < 0) page[i] = 0;
    }
    if (page[0] == curPage[0] && page[1] == curPage[1]) return;
    HDC dc = ::GetDC(hDlg);
    // The old pages must be inverted back before curPage changes.
    if (dc) InvertPages(dc);
    curPage[0] = page[0];
    curPage[1] = page[1];
    if (dc) {
        InvertPages(dc);
        ::ReleaseDC(hDlg, dc);
    }
    ShowCanvasText();
}
