// The class library's controls over the standard controls.
#include "platform/winpp/controls.h"
#include "platform/user/user.h"

BCControl::BCControl(BCResID id, BCWindow* dialog) : BCWindow(dialog)
{
    // An item that already has an object keeps it: this one then only holds the handle, and
    // FromHandle still leads to the earlier object. fOwned stays false, so Destroy leaves the item
    // to its dialog.
    HWND h = dialog ? GetDlgItem(dialog->GetHandle(), id.Number()) : 0;
    if (h && !FromHandle(h)) Attach(h);
    else hwnd = h;
}

BCControl::BCControl(BCWindow* parent, const char* cls, const BCRectangle& r, DWORD style, WORD id, const char* text)
    : BCWindow(parent)
{
    HWND p = parent ? parent->GetHandle() : 0;
    HWND h = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left, r.bottom - r.top, p,
                          HMENU(id), 1, nullptr);
    if (h) {
        Attach(h);
        fOwned = true;
        // A newly created control does not inherit a font, so it is given the one its parent
        // reports.
        if (parent) SendMessage(h, WM_SETFONT, WPARAM(SendMessage(p, WM_GETFONT, 0, 0)), 0);
    }
}

// The qualified call makes plain that this class's version runs; overrides in derived classes are
// already out of reach in a destructor.
BCControl::~BCControl() { BCControl::Destroy(); }

void BCControl::Destroy()
{
    if (!hwnd) return;
    HWND h = hwnd;
    // The control's own procedure goes back before the object lets go, because InterceptProc needs
    // the object to find oldProc. The IsWindow test covers an item whose dialog has already
    // destroyed it.
    if (oldProc && IsWindow(h)) SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc));
    oldProc = nullptr;
    Detach();
    if (fOwned) DestroyWindow(h);   // a dialog's item goes with its dialog
}

BOOL BCControl::Intercept()
{
    // Intercepting twice is harmless and answers TRUE. Without this test the second call would
    // store InterceptProc itself as oldProc, and passing a message on would recurse without end.
    if (!hwnd || oldProc) return hwnd != 0;
    oldProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(InterceptProc)));
    return oldProc != nullptr;
}

LRESULT BCControl::CallOriginal(UINT msg, WPARAM w, LPARAM l) const
{
    // Lets a handler run the control's normal behaviour first and then add to it; without
    // interception the message gets the default window handling.
    return oldProc ? CallWindowProc(oldProc, hwnd, msg, w, l) : DefWindowProc(hwnd, msg, w, l);
}

LRESULT BCControl::InterceptProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    BCControl* c = dynamic_cast<BCControl*>(FromHandle(h));
    if (!c) return DefWindowProc(h, msg, w, l);
    BCEvent e(h, msg, w, l);
    SHORT r = c->InterceptEvent(&e);
    // A result set on the event wins, even when it is 0; next comes a non-zero return value.
    // SetResult(0) therefore stops the message, while a plain return of 0 passes it on.
    if (e.HasResult()) return e.GetResult();
    if (r) return r;
    // The handler may have destroyed the control or its object, so c is only compared here and not
    // read until the lookup confirms it.
    if (FromHandle(h) != c) return 0;
    WNDPROC old = c->oldProc;
    // This is the last message a window gets. The object lets go of the handle first, and the
    // saved old procedure still sees the message.
    if (msg == WM_NCDESTROY) { c->oldProc = nullptr; c->Detach(); }
    return old ? CallWindowProc(old, h, msg, w, l) : DefWindowProc(h, msg, w, l);
}

// Asks for the length of the line that holds character 0, which in a single-line edit is the whole
// text.
int BCStringEdit::GetLength() const { return int(Send(EM_LINELENGTH, 0, 0)); }
void BCStringEdit::SetLimit(int chars) { Send(EM_LIMITTEXT, WPARAM(chars), 0); }
// Both ends travel in lParam, start in the low word and end in the high word, each cut to 16 bits.
// A negative end becomes 0xFFFF: SelectAll sends start 0 and end 0xFFFF.
void BCStringEdit::SetSelection(int start, int end) { Send(EM_SETSEL, 0, MAKELPARAM(WORD(start), WORD(end < 0 ? 0xFFFF : end))); }

int BCListBox::AddString(const char* t) { return int(Send(LB_ADDSTRING, 0, LPARAM(t))); }
int BCListBox::InsertString(int i, const char* t) { return int(Send(LB_INSERTSTRING, WPARAM(i), LPARAM(t))); }
// Same message as AddString, with a value in place of the text pointer. An owner-drawn list
// without strings keeps that value as the item's data, and GetItemData reads it back.
int BCListBox::AddItem(LPARAM d) { return int(Send(LB_ADDSTRING, 0, d)); }
int BCListBox::InsertItem(int i, LPARAM d) { return int(Send(LB_INSERTSTRING, WPARAM(i), d)); }
int BCListBox::DeleteString(int i) { return int(Send(LB_DELETESTRING, WPARAM(i), 0)); }
void BCListBox::Reset() { Send(LB_RESETCONTENT, 0, 0); }
int BCListBox::GetCount() const { return int(Send(LB_GETCOUNT, 0, 0)); }
int BCListBox::GetSelection() const { return int(Send(LB_GETCURSEL, 0, 0)); }
void BCListBox::SetSelection(int i) { Send(LB_SETCURSEL, WPARAM(i), 0); }
std::string BCListBox::GetString(int i) const { return ListBoxText(hwnd, i); }
LPARAM BCListBox::GetItemData(int i) const { return Send(LB_GETITEMDATA, WPARAM(i), 0); }
void BCListBox::SetItemData(int i, LPARAM d) { Send(LB_SETITEMDATA, WPARAM(i), d); }
// The search begins behind the item `after`, so the default of -1 begins with item 0.
int BCListBox::FindString(const char* t, int after) const { return int(Send(LB_FINDSTRING, WPARAM(after), LPARAM(t))); }
int BCListBox::GetTopIndex() const { return int(Send(LB_GETTOPINDEX, 0, 0)); }
void BCListBox::SetTopIndex(int i) { Send(LB_SETTOPINDEX, WPARAM(i), 0); }

int BCComboBox::AddString(const char* t) { return int(Send(CB_ADDSTRING, 0, LPARAM(t))); }
int BCComboBox::InsertString(int i, const char* t) { return int(Send(CB_INSERTSTRING, WPARAM(i), LPARAM(t))); }
// As in the list box, the value takes the text pointer's place, which suits only owner-drawn combo
// boxes without strings.
int BCComboBox::AddItem(LPARAM d) { return int(Send(CB_ADDSTRING, 0, d)); }
int BCComboBox::InsertItem(int i, LPARAM d) { return int(Send(CB_INSERTSTRING, WPARAM(i), d)); }
int BCComboBox::DeleteString(int i) { return int(Send(CB_DELETESTRING, WPARAM(i), 0)); }
void BCComboBox::Reset() { Send(CB_RESETCONTENT, 0, 0); }
int BCComboBox::GetCount() const { return int(Send(CB_GETCOUNT, 0, 0)); }
int BCComboBox::GetSelection() const { return int(Send(CB_GETCURSEL, 0, 0)); }
void BCComboBox::SetSelection(int i) { Send(CB_SETCURSEL, WPARAM(i), 0); }
std::string BCComboBox::GetString(int i) const { return ComboBoxText(hwnd, i); }
LPARAM BCComboBox::GetItemData(int i) const { return Send(CB_GETITEMDATA, WPARAM(i), 0); }
void BCComboBox::SetItemData(int i, LPARAM d) { Send(CB_SETITEMDATA, WPARAM(i), d); }
int BCComboBox::FindString(const char* t, int after) const { return int(Send(CB_FINDSTRING, WPARAM(after), LPARAM(t))); }
void BCComboBox::ShowDropDown(BOOL show) { Send(CB_SHOWDROPDOWN, WPARAM(show), 0); }
BOOL BCComboBox::IsDroppedDown() const { return Send(CB_GETDROPPEDSTATE, 0, 0) != 0; }

HWND BCComboBox::GetEditHandle() const
{
    // Walks the direct children and stops at the first one of class "Edit".
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetClassName(c) == "Edit") return c;
    return 0;
}
