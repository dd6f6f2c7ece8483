/*
 * Carries out the installer's questions and progress display with real windows. The constructor
 * registers the two window classes, and Ready must be true before anything is shown. The start
 * notice, backdrop and progress dialog are kept as handles, with 0 meaning not there; the progress
 * calls then do nothing. Questions pass through Modal, which blocks until an answer, while
 * ProgressCancelled handles waiting messages during long work.
 */
#include "setup/dialogui.h"

#include "platform/user/user.h"
#include "setup/backdrop.h"
#include "setup/setupdlg.h"
#include "setup/setupglob.h"

CDialogUi::CDialogUi(int show) : showCmd(show)
{
    fReady = RegisterSetupClass() && RegisterMeterClass();
}

CDialogUi::~CDialogUi()
{
    // The backdrop comes last because it owns the progress dialog. IsWindow skips handles whose
    // window is already gone.
    for (HWND h : {hStart, hProgress, hBackdrop})
        if (h && IsWindow(h)) DestroyWindow(h);
}

void CDialogUi::StartNotice(bool fShow)
{
    if (fShow && !hStart) {
        hStart = CreateDialog(1, MAKEINTRESOURCE(1), 0, StartDlgProc);
    } else if (!fShow && hStart) {
        DestroyWindow(hStart);
        hStart = 0;
    }
}

void CDialogUi::ShowBackdrop(const char*, const char*)
{
    // The names are not needed here, as the backdrop reads the global ones. After a failure the
    // handle stays 0 and the next call tries again.
    if (!hBackdrop) hBackdrop = CreateBackdrop(showCmd);
}

int CDialogUi::MessageBox(const char* text, const char* caption, UINT style)
{
    // Owned by what is in front (the dialog that asks), else by the backdrop.
    HWND owner = GetActiveWindow();
    int answer = ::MessageBox(owner ? owner : hBackdrop, text, caption, style);
    if (answer) return answer;
    // A box that could not be shown answers by its buttons; the mask ignores icon bits. Yes/No
    // counts as No, so a question is not agreed to unseen.
    return (style & MB_TYPEMASK) == MB_YESNO ? IDNO : (style & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
}

int CDialogUi::Modal(int dialog, LRESULT (*proc)(HWND, UINT, WPARAM, LPARAM), LPARAM param, int otherwise)
{
    int r = DialogBoxParam(1, MAKEINTRESOURCE(WORD(dialog)), hBackdrop, proc, param);
    // A negative result means the dialog could not run.
    return r < 0 ? otherwise : r;
}

int CDialogUi::DestinationDialog(const char* defDir, char* dest, int size)
{
    // The structure may live on the stack because Modal returns only after the dialog has ended.
    TDestParam p {defDir, dest, size};
    return Modal(2, DestDlgProc, LPARAM(&p), IDCANCEL);
}

int CDialogUi::InsertDiskDialog(const char* label, char* sourceDir, int size)
{
    TDiskParam p {label, sourceDir, size};
    return Modal(3, InsertDiskDlgProc, LPARAM(&p), IDCANCEL);
}

int CDialogUi::InUseDialog(const char* path)
{
    return Modal(6, InUseDlgProc, LPARAM(path), idABORTSETUP);
}

int CDialogUi::MismatchDialog(const TConflict& conflict)
{
    return Modal(7, MismatchDlgProc, LPARAM(&conflict), idABORTSETUP);
}

void CDialogUi::ProgressCreate()
{
    if (!hProgress) hProgress = CreateDialog(1, MAKEINTRESOURCE(4), hBackdrop, ProgressDlgProc);
}

void CDialogUi::ProgressShow(bool fShow)
{
    if (!hProgress) return;
    ShowWindow(hProgress, fShow ? SW_SHOW : SW_HIDE);
    // Painted now, since the work that follows does not run a message loop of its own.
    if (fShow) UpdateWindow(hProgress);
}

void CDialogUi::ProgressDestroy()
{
    if (hProgress) DestroyWindow(hProgress);
    hProgress = 0;
}

void CDialogUi::ProgressText(int control, const char* text)
{
    if (hProgress) SetDlgItemText(hProgress, control, text);
}

void CDialogUi::ProgressMeter(UINT message, int value)
{
    if (hProgress) SendDlgItemMessage(hProgress, idcMETER, message, WPARAM(value), 0);
}

bool CDialogUi::ProgressCancelled()
{
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            // The quit message is put back for the outer loop. Without the break this loop would
            // fetch it again endlessly.
            PostQuitMessage(int(m.wParam));
            break;
        }
        if (hProgress && IsDialogMessage(hProgress, &m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    // A disabled Cancel button is the sign that the user has cancelled.
    return hProgress && !IsWindowEnabled(GetDlgItem(hProgress, IDCANCEL));
}

void CDialogUi::ShowHelp(const char* file, int context)
{
    WinHelp(hBackdrop, file, HELP_CONTEXT, DWORD(context));
}

void CDialogUi::QuitHelp()
{
    WinHelp(hBackdrop, gHelp.path, HELP_QUIT, 0);
}
