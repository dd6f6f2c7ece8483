// The class library's dialogs: the dialog procedure that hands each message to the object's
// handlers, the modal run with keys offered to KeyDown first, and modeless dialogs.
#include "platform/winpp/dialog.h"
#include "platform/winpp/application.h"
#include "platform/user/user.h"

#include <algorithm>
#include <vector>

namespace {
// KeyFilter looks only at the last entry, so a nested dialog gets its keys before the one that
// opened it.
std::vector<BCDialog*> gRunning;   // modal dialogs running, innermost last
// Links a new window to its object: DialogProc attaches this dialog on the window's first message.
// Each Create saves the previous value and puts it back, so dialogs can open inside one another.
BCDialog* gpStarting = nullptr;    // the dialog whose window is being made
HHOOK gKeyHook = nullptr;

// While modal dialogs run, a key of one goes to its KeyDown before the dialog's keyboard interface.
LRESULT KeyFilter(int code, WPARAM wParam, LPARAM lParam)
{
    MSG* m = reinterpret_cast<MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && m && m->message == WM_KEYDOWN && !gRunning.empty()) {
        BCDialog* d = gRunning.back();
        HWND h = d->GetHandle();
        // Returning 1 swallows the key. Keys for windows outside the innermost dialog, and those
        // KeyDown declines, go on down the hook chain.
        if (h && (m->hwnd == h || IsChild(h, m->hwnd)) && d->OfferKey(m)) return 1;
    }
    return CallNextHookEx(gKeyHook, code, wParam, lParam);
}

bool IsSpecial(UINT m)
{
    // For these messages the dialog procedure's return value is itself the answer; the others pass
    // theirs through DWL_MSGRESULT.
    return m == WM_CTLCOLOR || m == WM_COMPAREITEM || m == WM_CHARTOITEM || m == WM_VKEYTOITEM;
}
} // namespace

BCDialog::BCDialog(BCResID res, BCWindow* parent) : BCWindow(parent), resource(res) {}

LRESULT BCDialog::DialogProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    BCDialog* obj = dynamic_cast<BCDialog*>(FromHandle(h));
    // The test for an empty hwnd matters because gpStarting stays set for the whole run of a modal
    // dialog: once it has its window, a message from some other unknown window must not attach it
    // again.
    if (!obj && gpStarting && !gpStarting->hwnd) {
        obj = gpStarting;
        obj->Attach(h);
    }
    if (!obj) return FALSE;
    BCEvent e(h, msg, w, l);
    PAINTSTRUCT ps {};
    // Painting begins before the handlers run, so that the event can give them the DC and the
    // update rectangle.
    if (msg == WM_PAINT) {
        BeginPaint(h, &ps);
        e.paint = &ps;
    }
    SHORT r = obj->DispatchEvent(&e);
    if (msg == WM_PAINT) {
        EndPaint(h, &ps);
        return TRUE;
    }
    // Checked after the handlers have run, since one of them may already have detached or replaced
    // the object.
    if (msg == WM_DESTROY && FromHandle(h) == obj) obj->Detach();
    // TRUE leaves the initial focus to the dialog manager, whatever Initialize answered.
    if (msg == WM_INITDIALOG) return TRUE;
    if (e.HasResult()) {
        if (IsSpecial(msg)) return e.GetResult();
        SetWindowLongPtr(h, DWL_MSGRESULT, e.GetResult());
        return TRUE;
    }
    if (r && IsSpecial(msg)) return r;
    return r ? TRUE : FALSE;
}

SHORT BCDialog::DispatchEvent(BCEvent* e)
{
    UINT m = e->GetMessage();
    if (m == WM_INITDIALOG) {
        Initialize(e);
        return 1;
    }
    if (m != WM_COMMAND) return BCWindow::DispatchEvent(e);
    // Kept because a handler may close the dialog; after each one, FromHandle(h) tells whether
    // this object still has the window.
    HWND h = hwnd;
    HWND ctl = e->GetControl();
    WORD code = e->GetSubType(), id = e->GetControlId();
    std::string cls = ctl ? GetClassName(ctl) : std::string();
    SHORT r;
    // Enter and Esc arrive as IDOK or IDCANCEL without a control window and count as clicks. Any
    // other id without a control is a menu command, so id 100 with no control goes to MenuCommand.
    if ((cls == "Button" && code == BN_CLICKED) || (!ctl && (id == IDOK || id == IDCANCEL))) r = ButtonSnglClk(e);
    else if (cls == "Edit" && code == EN_CHANGE) r = EditChange(e);
    else if (ctl) r = CustomControl(e);
    else r = MenuCommand(e);
    if (r || e->HasResult() || FromHandle(h) != this) return r;
    r = OtherEvent(e);
    if (r || e->HasResult() || FromHandle(h) != this) return r;
    // Without a handler, OK and Cancel end the dialog.
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(id == IDOK ? 1 : 0);
        return 1;
    }
    return DefaultEvent(e);
}

// The dialog manager does the rest (DefDlgProc runs when nothing here answered).
SHORT BCDialog::DefaultEvent(BCEvent*) { return 0; }

void BCDialog::EndDialog(int r)
{
    result = r;
    if (hwnd) ::EndDialog(hwnd, r);
}

BOOL BCDialog::OfferKey(const MSG* m)
{
    // The event carries the handle the key was sent to, often a control's, so KeyDown can tell
    // where it was pressed.
    BCEvent e(m->hwnd, WM_KEYDOWN, m->wParam, m->lParam);
    return KeyDown(&e) != 0;
}

BCModalDialog::~BCModalDialog() { BCModalDialog::Destroy(); }

BOOL BCModalDialog::Create(const char*)
{
    // One hook serves all nested modal dialogs: the outermost installs it, and it goes when
    // gRunning is empty again.
    if (!gKeyHook) gKeyHook = SetWindowsHookEx(WH_MSGFILTER, KeyFilter, 0, 0);
    gRunning.push_back(this);
    HWND owner = pParent ? pParent->GetHandle() : 0;
    BCDialog* outer = gpStarting;
    gpStarting = this;
    // Does not return until the dialog has ended; its handlers run inside this call.
    int r = DialogBoxParam(1, resource.Name(), owner, DialogProc, reinterpret_cast<LPARAM>(this));
    gpStarting = outer;
    gRunning.erase(std::remove(gRunning.begin(), gRunning.end(), this), gRunning.end());
    if (gRunning.empty() && gKeyHook) { UnhookWindowsHookEx(gKeyHook); gKeyHook = nullptr; }
    Detach();
    // -1 means the dialog could not be made, and result keeps its earlier value.
    if (r == -1) return FALSE;
    result = r;
    return TRUE;
}

void BCModalDialog::Destroy()
{
    // Only asks the dialog to end; Create does the clearing up once DialogBoxParam returns.
    if (hwnd) ::EndDialog(hwnd, result);
}

BCModelessDialog::~BCModelessDialog() { BCModelessDialog::Destroy(); }

BOOL BCModelessDialog::Create(const char*)
{
    if (hwnd) return TRUE;
    HWND owner = pParent ? pParent->GetHandle() : 0;
    BCDialog* outer = gpStarting;
    gpStarting = this;
    HWND h = CreateDialogParam(1, resource.Name(), owner, DialogProc, reinterpret_cast<LPARAM>(this));
    gpStarting = outer;
    if (!h) return FALSE;
    // From now on DoEvent offers this dialog each message it has not already used for MDI keys or
    // accelerators.
    if (BCApplication* app = BCApplication::Get()) app->AddModeless(this);
    return TRUE;
}

BOOL BCModelessDialog::FilterMessage(MSG* m)
{
    if (!hwnd || !m || (m->hwnd != hwnd && !IsChild(hwnd, m->hwnd))) return FALSE;
    // KeyDown goes first, because IsDialogMessage would use up keys such as Tab and Enter.
    if (m->message == WM_KEYDOWN && OfferKey(m)) return TRUE;
    return IsDialogMessage(hwnd, m);
}

void BCModelessDialog::Destroy()
{
    if (!hwnd) return;
    // The order counts: RemoveModeless needs the handle, which Detach gives up, and the local copy
    // then serves to destroy the window.
    if (BCApplication* app = BCApplication::Get()) app->RemoveModeless(this);
    HWND h = hwnd;
    Detach();
    DestroyWindow(h);
}
