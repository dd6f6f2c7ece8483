// The Template Organizer (dialog 444): the shapes of the template being made, an import template
// to take shapes from, the summary fields, and the save. Each item of the shapes list holds one
// use of its dictionary entry; the import template holds the uses of its own shapes.
#include "cedit/tmplwnd.h"
#include "cedit/appstate.h"
#include "cedit/mainframe.h"
#include "cedit/palette.h"
#include "core/message.h"
#include "core/symbol.h"
#include "core/symdict.h"
#include "core/tmplfile.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resstr.h"
#include "platform/user/user.h"
#include "platform/winpp/gdiobjects.h"
#include "resources/strids.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

// Runs a modal dialog in which a template is put together, from nothing or from the current one,
// and written to a file. RunOrganizer points gpOrganizerWindow at the window before the dialog
// opens, because the dialog procedures reach their object through it; both end in OrganizerDialog,
// with fEdit telling them apart. The shapes list box is the working copy: shapes are added and
// removed there, SaveTemplate collects them, and LoadTemplate then reads the saved file back. File
// dialogs leave their path in fileName, so EndOrganizer restores it from prevFileName when nothing
// was saved.
CTemplateWindow* gpOrganizerWindow = nullptr;
CTemplateFile* gpTemplateBeingSaved = nullptr;

namespace {
enum : WORD {
    idINSERT = 901, idREMOVE = 902, idAPPEND = 903, idTITLE = 910, idSHAPES = 911, idWIDTH = 912,
    idHEIGHT = 913, idSAVE = 914, idDESCRIPTION = 915, idAUTHOR = 916, idVERSION = 917, idIMPORT_TITLE = 920,
    idIMPORT_LIST = 921, idIMPORT = 922, idCOUNT = 2727, idHELP = 999
};
enum { kTextChars = 38, kVersionChars = 29, kHelpOrganizer = 7102, kHelpOpen = 7062, kHelpSave = 7047 };

LRESULT Item(HWND dlg, int id, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendDlgItemMessage(dlg, id, msg, w, l); }
int Count(HWND dlg, int id) { return int(Item(dlg, id, LB_GETCOUNT)); }
int Selected(HWND dlg, int id) { return int(Item(dlg, id, LB_GETCURSEL)); }

// Null covers a bad index and an item without data alike. With nothing selected the index is -1,
// the list box answers LB_ERR, and the caller has only the pointer to test.
CSymbolEntry* EntryAt(HWND dlg, int id, int i)
{
    LRESULT d = Item(dlg, id, LB_GETITEMDATA, WPARAM(i));
    return d == LB_ERR || d == 0 ? nullptr : reinterpret_cast<CSymbolEntry*>(d);
}

void EnableItem(HWND dlg, int id, BOOL on) { EnableWindow(GetDlgItem(dlg, id), on); }


// Clearing the whole field first leaves no stray bytes after a short text, and copying at most n -
// 1 bytes keeps the last one zero.
void PutHeaderText(HWND dlg, int id, char* field, size_t n)
{
    std::string text = GetDlgItemText(dlg, id).substr(0, kTextChars);
    std::memset(field, 0, n);
    std::memcpy(field, text.data(), std::min(n - 1, text.size()));
}

// A decimal number as the dialog fields hold one: leading blanks and a sign, then digits up to
// the first other character; 0 without digits.
int Decimal(const char* s)
{
    while (*s == ' ' || *s == '\t') ++s;
    bool negative = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    long long v = 0;
    // The cap is applied at each digit, so v stays within INT_MAX and the next multiplication fits
    // a long long: 99999999999 ends as 2147483647.
    for (; *s >= '0' && *s <= '9'; ++s) v = std::min<long long>(v * 10 + (*s - '0'), INT_MAX);
    return int(negative ? -v : v);
}

// Values outside a byte go to the nearest end instead of wrapping: "300" gives 255 and "-3" gives
// 0.
BYTE VersionByte(const char* s)
{
    int v = Decimal(s);
    return BYTE(std::clamp(v, 0, 255));
}

void ShowCount(HWND dlg) { CTemplateWindow::SetItemNumber(dlg, idCOUNT, Count(dlg, idSHAPES)); }

// Draws one row of either list: background, picture, then name. Both lists store CSymbolEntry
// pointers as item data, which is why one routine serves them.
void DrawItem(const DRAWITEMSTRUCT* di, const BCSize& picture)
{
    // A change of focus alone draws nothing, so the rows show no focus rectangle.
    if (!di || !(di->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    HDC hdc = di->hDC;
    bool selected = (di->itemState & ODS_SELECTED) != 0;
    COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    HBRUSH brush = CreateSolidBrush(back);
    gpOrganizerWindow->hItemBrush = brush;
    FillRect(hdc, &di->rcItem, brush);
    gpOrganizerWindow->hItemBrush = nullptr;
    DeleteObject(brush);
    // The colours must be set before the picture is drawn: BitBlt from a monochrome bitmap paints
    // its 0 bits in the text colour and its 1 bits in the background colour, so a selected row
    // gets its picture in highlight colours.
    COLORREF oldText = SetTextColor(hdc, text), oldBack = SetBkColor(hdc, back);
    // The names in the dialog's font, as the other controls show their texts.
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(di->hwndItem, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? SelectObject(hdc, font) : nullptr;
    const CSymbol* symbol = nullptr;
    // Item data of 0 or LB_ERR means there is no entry to follow; the row then shows the
    // substitute name without a picture.
    if (LRESULT(di->itemData) != LB_ERR && di->itemData)
        symbol = reinterpret_cast<const CSymbolEntry*>(di->itemData)->pSymbol;
    const BYTE* pic = symbol ? symbol->GetDetail() : nullptr;
    // The block begins with width and height, low byte first, and the bits follow from byte 4. For
    // 22 by 16 the first bytes are 22, 0, 16, 0. Another size is not drawn, because CreateBitmap
    // is given these fixed dimensions and would read the rows wrongly.
    if (pic && (pic[0] | (pic[1] << 8)) == CTemplateWindow::kPictureWidth
        && (pic[2] | (pic[3] << 8)) == CTemplateWindow::kPictureHeight) {
        if (HBITMAP bm = CreateBitmap(CTemplateWindow::kPictureWidth, CTemplateWindow::kPictureHeight, 1, 1, pic + 4)) {
            HDC mem = CreateCompatibleDC(hdc);
            HGDIOBJ old = SelectObject(mem, bm);
            BitBlt(hdc, di->rcItem.left + 2, di->rcItem.top, picture.width, picture.height, mem, 0, 0, SRCCOPY);
            // The bitmap has to leave the memory DC before it is deleted, since GDI does not
            // delete a selected bitmap.
            SelectObject(mem, old);
            DeleteDC(mem);
            DeleteObject(bm);
        }
    }
    char unknown[16];
    LoadString(strNO_SYMBOL_NAME, unknown, sizeof unknown);
    const char* name = symbol ? symbol->GetName() : unknown;
    RECT r = di->rcItem;
    // The opaque text rectangle starts 28 pixels in, so filling it does not wipe out the picture,
    // which begins at 2 and is 22 wide at the standard size.
    r.left = SHORT(r.left + 28);
    ExtTextOut(hdc, r.left, r.top, ETO_OPAQUE | ETO_CLIPPED, &r, name, UINT(std::strlen(name)), nullptr);
    if (oldFont) SelectObject(hdc, oldFont);
    SetTextColor(hdc, oldText);
    SetBkColor(hdc, oldBack);
}
} // namespace

// The minor part is a whole number, not a fraction: "1.5" and "1.05" both give 1 and 5, while
// "1.50" gives 1 and 50. Without a dot the minor part is 0.
void SplitVersion(const char* text, BYTE* major, BYTE* minor)
{
    const char* dot = std::strchr(text, '.');
    std::string before = dot ? std::string(text, size_t(dot - text)) : std::string(text);
    *major = VersionByte(before.c_str());
    *minor = dot ? VersionByte(dot + 1) : 0;
}

WORD TemplateSaveMessage(int dosError)
{
    switch (dosError) {
    case 2: return msgNOT_FOUND;
    case 4: return msgTOO_MANY_FILES;
    case 5: return msgACCESS_DENIED;
    default: return msgUNKNOWN_FILE_ERROR;
    }
}

void CTemplateWindow::SetItemNumber(HWND dlg, int control, int value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    SetDlgItemText(dlg, control, buf);
}

// Text that does not start with a number reads as 0, which the range checks in SaveTemplate
// refuse.
int CTemplateWindow::GetItemNumber(HWND dlg, int control)
{
    return Decimal(GetDlgItemText(dlg, control).substr(0, 79).c_str());
}

// DialogBox disables only its owner, the template window, so the frame is disabled separately for
// as long as the dialog runs. The help context is put back afterwards.
void CTemplateWindow::RunOrganizer(BOOL fEdit)
{
    if (pFrame) pFrame->Enable(FALSE);
    SHORT saved = gHelpContext;
    gHelpContext = kHelpOrganizer;
    gpOrganizerWindow = this;
    DLGPROC proc = fEdit ? [](HWND d, UINT m, WPARAM w, LPARAM l) -> LRESULT {   // EDITPROC
        return gpOrganizerWindow ? gpOrganizerWindow->EditTemplateDialog(d, m, w, l) : 0;
    } : [](HWND d, UINT m, WPARAM w, LPARAM l) -> LRESULT {                         // NEWTEMPPROC
        return gpOrganizerWindow ? gpOrganizerWindow->NewTemplateDialog(d, m, w, l) : 0;
    };
    DialogBox(0, MAKEINTRESOURCE(444), GetHandle(), proc);
    gHelpContext = saved;
    if (pFrame) pFrame->Enable(TRUE);
}

LRESULT CTemplateWindow::NewTemplateDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l) { return OrganizerDialog(dlg, msg, w, l, FALSE); }
LRESULT CTemplateWindow::EditTemplateDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l) { return OrganizerDialog(dlg, msg, w, l, TRUE); }

// Fills the dialog for editing, or leaves it empty for a new template, and sets which buttons may
// be used at first.
void CTemplateWindow::InitOrganizer(HWND dlg, BOOL fEdit)
{
    delete pImport;
    pImport = nullptr;
    static const int kLimits[][2] = {{idTITLE, kTextChars}, {idAUTHOR, kTextChars}, {idWIDTH, 2},
                                     {idDESCRIPTION, kTextChars}, {idVERSION, 5}, {idHEIGHT, 2}};
    for (const auto& limit : kLimits) Item(dlg, limit[0], EM_LIMITTEXT, WPARAM(limit[1]));
    if (fEdit && pTemplate && pTemplate->pHeader) {
        const CTemplateHeader& h = *pTemplate->pHeader;
        // The list takes its own use of each symbol through Add instead of storing the template's
        // entry, so every item can be released the same way wherever it came from.
        for (int i = 0; i < PaletteShapeCount(pTemplate); ++i)
            if (CSymbolEntry* e = pTemplate->GetEntry(i))
                if (CSymbolEntry* held = gSymbolDict.Add(e->pSymbol))
                    Item(dlg, idSHAPES, LB_ADDSTRING, 0, LPARAM(held));
        Item(dlg, idSHAPES, LB_SETCURSEL, 0);
        SetDlgItemText(dlg, idTITLE, HeaderText(h.title, sizeof h.title).c_str());
        SetDlgItemText(dlg, idDESCRIPTION, HeaderText(h.description, sizeof h.description).c_str());
        SetDlgItemText(dlg, idAUTHOR, HeaderText(h.author, sizeof h.author).c_str());
        SetItemNumber(dlg, idWIDTH, h.columns);
        SetItemNumber(dlg, idHEIGHT, h.rows);
        char version[16];
        // Two digits for the minor part keep 1.05 distinct from 1.50 when SplitVersion reads the
        // text back.
        std::snprintf(version, sizeof version, "%d.%02d", h.majorVersion, h.minorVersion);
        SetDlgItemText(dlg, idVERSION, version);
        char format[80], caption[400];
        LoadString(strORGANIZER_CAPTION, format, sizeof format);
        CMsgArg arg {CMsgArg::maTEXT, fileName.c_str()};
        FormatArgs(caption, sizeof caption, format, &arg, 1);
        SetWindowText(dlg, caption);
        // There is nothing to insert from until ImportTemplate has filled the import list, and it
        // enables both buttons.
        EnableItem(dlg, idINSERT, FALSE);
        EnableItem(dlg, idAPPEND, FALSE);
    } else {
        // A new template starts without shapes, so saving and removing wait for the first
        // successful AddShape.
        EnableItem(dlg, idSAVE, FALSE);
        EnableItem(dlg, idREMOVE, FALSE);
    }
    ShowCount(dlg);
    // This must come after the fields are filled, because setting their text sends EN_CHANGE,
    // which marks the template as modified.
    fModified = 0;
    CentreOnScreen(dlg);
}

// Copies the shape selected in the import list into the shapes list. The limit and duplicate
// checks come before Add, so those early returns have no use to give back.
void CTemplateWindow::AddShape(HWND dlg, BOOL fAppend)
{
    int count = Count(dlg, idSHAPES);
    if (count >= kMaxCells) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    CSymbolEntry* from = EntryAt(dlg, idIMPORT_LIST, Selected(dlg, idIMPORT_LIST));
    if (!from || !from->pSymbol) return;
    for (int i = 0; i < count; ++i) {
        CSymbolEntry* e = EntryAt(dlg, idSHAPES, i);
        // Shapes are compared by IsSame, not by pointer. A duplicate is not added; the one already
        // present is selected to show where it is.
        if (e && e->pSymbol && e->pSymbol->IsSame(*from->pSymbol)) {
            Item(dlg, idSHAPES, LB_SETCURSEL, WPARAM(i));
            MessageBeep(MB_ICONEXCLAMATION);
            return;
        }
    }
    CSymbolEntry* held = gSymbolDict.Add(from->pSymbol);
    if (!held) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    int at = -1;
    if (!fAppend) {
        int sel = Selected(dlg, idSHAPES);
        // Insert goes before the selected shape, or before the last one when none is selected, or
        // to 0 in an empty list. Append keeps -1, which LB_INSERTSTRING takes as the end of the
        // list.
        at = sel >= 0 ? sel : count > 0 ? count - 1 : 0;
    }
    LRESULT index = Item(dlg, idSHAPES, LB_INSERTSTRING, WPARAM(at), LPARAM(held));
    // A refused insertion leaves no item to own the use just taken, so it is released here.
    if (index < 0) {
        gSymbolDict.Release(held);
        return;
    }
    Item(dlg, idSHAPES, LB_SETCURSEL, WPARAM(index));
    ShowCount(dlg);
    fModified = 1;
    EnableItem(dlg, idSAVE, TRUE);
    EnableItem(dlg, idREMOVE, TRUE);
}

void CTemplateWindow::RemoveShape(HWND dlg)
{
    int count = Count(dlg, idSHAPES);
    // The last shape cannot be removed, so a list that has had a shape never becomes empty again.
    if (count <= 1) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    int sel = Selected(dlg, idSHAPES);
    if (sel < 0) return;
    // The use is released while the item can still be read; after LB_DELETESTRING the index
    // belongs to the next shape.
    if (CSymbolEntry* e = EntryAt(dlg, idSHAPES, sel)) gSymbolDict.Release(e);
    Item(dlg, idSHAPES, LB_DELETESTRING, WPARAM(sel));
    // count is from before the deletion, so count - 2 is the new last index. With 5 shapes,
    // removing index 4 selects 3, and removing index 1 selects 1 again.
    Item(dlg, idSHAPES, LB_SETCURSEL, WPARAM(std::min(sel, count - 2)));
    ShowCount(dlg);
    fModified = 1;
}

// Reads the template named in fileName as the source of shapes. If that fails, the earlier import
// and its list stay as they were.
BOOL CTemplateWindow::ImportTemplate(HWND dlg)
{
    CTemplateFile* t = new CTemplateFile;
    if (t) t->fQuiet = 1;
    if (!t || !t->pHeader || !t->Read(fileName.c_str())) {
        delete t;
        return FALSE;
    }
    // The list is emptied before the old import is deleted, because its items point to entries
    // that import holds. No uses are taken for the new items either, so pImport must outlive them.
    Item(dlg, idIMPORT_LIST, LB_RESETCONTENT);
    delete pImport;
    pImport = t;
    for (int i = 0; i < PaletteShapeCount(t); ++i)
        if (CSymbolEntry* e = t->GetEntry(i)) Item(dlg, idIMPORT_LIST, LB_ADDSTRING, 0, LPARAM(e));
    Item(dlg, idIMPORT_LIST, LB_SETCURSEL, 0);
    SetDlgItemText(dlg, idIMPORT_TITLE, HeaderText(t->pHeader->title, sizeof t->pHeader->title).c_str());
    EnableItem(dlg, idINSERT, TRUE);
    EnableItem(dlg, idAPPEND, TRUE);
    return TRUE;
}

// Builds a temporary template from the dialog, asks for a path and writes it. FALSE means nothing
// was saved, whether through a bad size, a cancelled dialog or a failed write; the temporary
// object is deleted on every path.
BOOL CTemplateWindow::SaveTemplate(HWND dlg, BOOL fEdit)
{
    CTemplateFile* t = new CTemplateFile;
    if (!t || !t->pHeader) {
        delete t;
        return FALSE;
    }
    CSymbolEntry* slots[kMaxCells] = {};
    int count = std::min(Count(dlg, idSHAPES), int(kMaxCells));
    // The slots only borrow the entries; the list items keep their uses, so the dialog can go on
    // after a failed write.
    for (int i = 0; i < count; ++i) slots[i] = EntryAt(dlg, idSHAPES, i);
    CTemplateHeader& h = *t->pHeader;
    h.symbolCount = uint16_t(count);
    PutHeaderText(dlg, idTITLE, h.title, sizeof h.title);
    PutHeaderText(dlg, idDESCRIPTION, h.description, sizeof h.description);
    PutHeaderText(dlg, idAUTHOR, h.author, sizeof h.author);
    SplitVersion(GetDlgItemText(dlg, idVERSION).substr(0, kVersionChars).c_str(), &h.majorVersion, &h.minorVersion);
    int width = GetItemNumber(dlg, idWIDTH);
    // Refusing a width below 1 also keeps the division for the height below from dividing by zero.
    if (width < 1 || width > kMaxCells) {
        gApp.Message(msgTEMPLATE_WIDTH, mbOK, dlg);
        delete t;
        return FALSE;
    }
    int height = GetItemNumber(dlg, idHEIGHT);
    if (height < 1 || height > kMaxCells) {
        gApp.Message(msgTEMPLATE_HEIGHT, mbOK, dlg);
        delete t;
        return FALSE;
    }
    // The height grows when the shapes do not fit, rounded up to whole rows: 10 shapes at width 4
    // and height 2 need (10 + 3) / 4 = 3 rows. With at most 64 shapes the result stays within
    // kMaxCells.
    if (width * height < count) height = (count + width - 1) / width;
    h.columns = uint16_t(width);
    h.rows = uint16_t(height);
    // The pointer is set only while the file dialog runs and is cleared before t can be deleted,
    // so it does not outlast the object.
    gpTemplateBeingSaved = t;
    BOOL chosen = RunFileDialog(dlg, fEdit ? fdSAVE : fdSAVE_NEW, kHelpSave);
    gpTemplateBeingSaved = nullptr;
    if (!chosen) {
        delete t;
        return FALSE;
    }
    BOOL ok = t->Write(fileName.c_str(), slots);
    // A failure the file object told of already gets no second message.
    if (!ok && !t->fReported) {
        WORD m = TemplateSaveMessage(t->GetError());
        if (m == msgNOT_FOUND || m == msgACCESS_DENIED) gApp.MessageArg(m, fileName.c_str(), mbOK, dlg);
        else gApp.Message(m, mbOK, dlg);
    }
    delete t;
    return ok;
}

// Returns TRUE when the dialog was ended. A save that fails or is cancelled leaves it open with
// the shapes list intact, so the user can try again.
BOOL CTemplateWindow::EndOrganizer(HWND dlg, BOOL fEdit, BOOL fSave)
{
    if (fSave) {
        if (SaveTemplate(dlg, fEdit)) {
            // fileName now holds the path chosen for the save, so this makes the saved template
            // the current one.
            LoadTemplate();
            EndDialog(dlg, 1);
            return TRUE;
        }
        fileName = prevFileName;
        if (!fEdit) LoadTemplate();
        return FALSE;
    }
    // An import may have changed fileName even though nothing was saved, so the old name returns
    // on this path too.
    fileName = prevFileName;
    if (!fEdit) LoadTemplate();
    EndDialog(dlg, 0);
    return TRUE;
}

LRESULT CTemplateWindow::OrganizerDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l, BOOL fEdit)
{
    switch (msg) {
    case WM_INITDIALOG: InitOrganizer(dlg, fEdit); return 1;
    // This message comes before WM_INITDIALOG for a fixed-height owner-drawn list, so the picture
    // size is found here and not in InitOrganizer.
    case WM_MEASUREITEM: {
        BCBitmap model(BCResID(WORD(710)));
        if (model.GetHandle()) pictureSize = model.GetSize();
        if (MEASUREITEMSTRUCT* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(l)) mi->itemHeight = UINT(pictureSize.height);
        return 1;
    }
    case WM_DRAWITEM: DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(l), pictureSize); return 1;
    // Each shapes item gives back its use here, whichever way the dialog ended. Import items are
    // not released one by one, since their uses go with pImport.
    case WM_DESTROY:
        for (int i = 0, n = Count(dlg, idSHAPES); i < n; ++i)
            if (CSymbolEntry* e = EntryAt(dlg, idSHAPES, i)) gSymbolDict.Release(e);
        Item(dlg, idSHAPES, LB_RESETCONTENT);
        delete pImport;
        pImport = nullptr;
        return 0;
    case WM_COMMAND: break;
    default: return 0;
    }
    // The notification code is taken from the high word of lParam and the control from wParam, the
    // 16-bit layout of WM_COMMAND.
    WORD id = WORD(w), code = HIWORD(DWORD(l));
    // This is tested before the control id, so typing in any edit field marks the template as
    // modified.
    if (code == EN_CHANGE) {
        fModified = 1;
        return 1;
    }
    switch (id) {
    case idINSERT: AddShape(dlg, FALSE); return 1;
    case idAPPEND: AddShape(dlg, TRUE); return 1;
    case idREMOVE: RemoveShape(dlg); return 1;
    case idIMPORT:
        if (RunFileDialog(dlg, fdOPEN, kHelpOpen)) ImportTemplate(dlg);
        return 1;
    case idHELP: ShowCurrentHelp(); return 1;
    case idSAVE: EndOrganizer(dlg, fEdit, TRUE); return 1;
    case IDCANCEL: {
        if (!fModified) {
            EndOrganizer(dlg, fEdit, FALSE);
            return 1;
        }
        // Yes tries to save and keeps the dialog open if that fails, No closes without saving, and
        // Cancel changes nothing.
        int answer = gApp.Message(msgTEMPLATE_MODIFIED, mbYESNOCANCEL, dlg);
        if (answer == idYES) EndOrganizer(dlg, fEdit, TRUE);
        else if (answer == idNO) EndOrganizer(dlg, fEdit, FALSE);
        return 1;
    }
    default: return 0;
    }
}
