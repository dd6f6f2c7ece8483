#include "cedit/tmplwnd.h"
#include "cedit/appstate.h"
#include "cedit/mainframe.h"
#include "core/message.h"
#include "core/settings.h"
#include "core/symbol.h"
#include "core/symdict.h"
#include "core/tmplfile.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resstr.h"
#include "platform/kernel/system.h"
#include "platform/user/user.h"
#include "platform/winpp/gdiobjects.h"
#include "resources/strids.h"

#include <algorithm>
#include <cstring>

SHORT gTemplateClosing = 0;

namespace {
const COLORREF kGrey = RGB(127, 127, 127);

std::string String(WORD id)
{
    char buf[256];
    LoadString(id, buf, sizeof buf);
    return buf;
}

UINT TemplateDialogHook(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        RECT r;
        GetWindowRect(dlg, &r);
        SetWindowPos(dlg, 0, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return 1;
    }
    if (msg == WM_COMMAND && WORD(w) == 999) {
        ShowCurrentHelp();
        return 1;
    }
    return 0;
}

void Segment(HDC hdc, int x0, int y0, int x1, int y1)
{
    MoveTo(hdc, x0, y0);
    LineTo(hdc, x1, y1);
}
}

CTemplateWindow::CTemplateWindow(CMainFrame* frame, SHORT offset)
    : BCPopUpWindow(frame), fNoChartOpen(0), cellWidth(kCellWidth), cellHeight(kCellHeight),
      pictureSize(kPictureWidth, kPictureHeight), fDialogCancelled(0), fLoaded(1), topOffset(offset),
      pTemplate(nullptr), curCell(0), pFrame(frame)
{
    BCBitmap model(BCResID(WORD(710)));
    if (model.GetHandle()) pictureSize = model.GetSize();
    cellWidth = SHORT(pictureSize.width + 4);
    cellHeight = SHORT(pictureSize.height + 4);
    SetStyle(0);
    Create("Template");
    gTemplateClosing = 0;
}

CTemplateWindow::~CTemplateWindow()
{
    if (GetHandle()) {
        BCPosition p = GetPosition();
        gSession.SetTemplatePos(p.x, p.y);
    }
    delete pTemplate;
    pTemplate = nullptr;
    gTemplateClosing = 1;
    Destroy();
}

int CTemplateWindow::ShapeCount() const
{
    if (!pTemplate || !pTemplate->pHeader) return 0;
    return std::min<int>(std::min<int>(pTemplate->pHeader->symbolCount, pTemplate->HeldCount()), kMaxCells);
}

CTemplateFile* CTemplateWindow::ReadTemplate(const char* path) const
{
    CTemplateFile* t = new CTemplateFile;
    if (t && t->pHeader && path && *path && t->Read(path)) return t;
    delete t;
    return nullptr;
}

BCSize CTemplateWindow::SizeFor(const CTemplateFile* tmpl) const
{
    int c = 1, r = 1, n = 0;
    if (tmpl && tmpl->pHeader) {
        c = std::max<int>(1, tmpl->pHeader->columns);
        r = std::max<int>(1, tmpl->pHeader->rows);
        n = std::min<int>(tmpl->pHeader->symbolCount, kMaxCells);
    }
    int rows = (c * r - n >= c) ? (n + c - 1) / c : r;
    int w = c * cellWidth + 2 * GetSystemMetrics(SM_CXBORDER);
    int h = rows * cellHeight + 2 * GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION) - 1;
    // The menu bar counts once the window carries one.
    if (GetHandle() && ::GetMenu(GetHandle())) h += GetSystemMetrics(SM_CYMENU);
    return BCSize(SHORT(w), SHORT(h));
}

void CTemplateWindow::TakeTemplate(CTemplateFile* tmpl)
{
    delete pTemplate;
    pTemplate = tmpl;
    curCell = 0;
    if (CSymbolEntry* e = ShapeCount() ? pTemplate->GetEntry(0) : nullptr) gSymbolDict.SetCurrent(e->pSymbol);
    char title[41];
    std::memcpy(title, pTemplate->pHeader->title, 40);
    title[40] = 0;
    SetTitle(title);
    SetSize(SizeFor(pTemplate));
}

SHORT CTemplateWindow::Initialize(BCEvent*)
{
    const char* path = gSession.pTemplatePath ? gSession.pTemplatePath : "";
    delete pTemplate;
    pTemplate = nullptr;
    CTemplateFile* t = ReadTemplate(path);
    if (!t) {
        fLoaded = 0;
        gApp.MessageArg(msgTEMPLATE_ERROR, path, mbOK);
        return 0;
    }
    fileName = path;
    TakeTemplate(t);
    // A saved place well inside the frame, else the frame's top right.
    BCSize frame = pFrame ? pFrame->GetSize() : BCSize();
    BCSize me = GetSize();
    SHORT x = gSession.templateX, y = gSession.templateY;
    if (!(x > 0 && y > 0 && x + 10 <= frame.width && y + 10 <= frame.height)) {
        POINT p {SHORT(frame.width - me.width - pictureSize.width / 2 - 30), SHORT(topOffset + 25)};
        if (pFrame && pFrame->GetHandle()) ClientToScreen(pFrame->GetHandle(), &p);
        x = p.x;
        y = p.y;
    }
    SetPosition(BCPosition(x, y));
    return 0;
}

BOOL CTemplateWindow::LoadTemplate()
{
    BCCursor wait(BCResID(IDC_WAIT), TRUE);
    HCURSOR old = ::SetCursor(wait.GetHandle());
    CTemplateFile* t = ReadTemplate(fileName.c_str());
    ::SetCursor(old);
    if (!t) {
        gApp.MessageArg(msgTEMPLATE_ERROR, fileName.c_str(), mbOK);
        return FALSE;
    }
    TakeTemplate(t);
    // Kept where it is, but pulled back inside the frame.
    BCSize frame = pFrame ? pFrame->GetSize() : BCSize();
    BCSize me = GetSize();
    BCPosition p = GetPosition();
    int x = p.x, y = p.y;
    if (x + me.width - 8 > frame.width) x = frame.width - me.width - 8;
    if (y + me.height - 8 > frame.height) y = frame.height - me.height - 8;
    x = std::max(x, 0);
    y = std::max(y, 0);
    SetPosition(BCPosition(SHORT(x), SHORT(y)));
    gSession.SetTemplatePath(fileName.c_str());
    gSession.SetTemplatePos(SHORT(x), SHORT(y));
    RePaint(FALSE);
    return TRUE;
}

BOOL CTemplateWindow::AskForTemplate(CMainFrame* frame)
{
    pFrame = frame;
    OPENFILENAME o;
    o.lStructSize = 72;
    o.hwndOwner = frame ? frame->GetHandle() : 0;
    std::string filter = String(strTEMPLATE_FILTER);
    if (!filter.empty()) std::replace(filter.begin(), filter.end(), filter.back(), '\0');
    o.lpstrFilter = filter;
    o.nFilterIndex = 1;
    o.lpstrTitle = String(strOPEN_TEMPLATE);
    o.lpstrInitialDir = gProgramDir;
    o.lpstrDefExt = "TDT";
    o.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
    o.lpfnHook = TemplateDialogHook;
    o.lpTemplateName = MAKEINTRESOURCE(911);
    SHORT saved = gHelpContext;
    gHelpContext = 7062;
    BOOL chosen = GetOpenFileName(&o);
    gHelpContext = saved;
    fDialogCancelled = SHORT(chosen ? 0 : 1);
    if (!chosen) return FALSE;
    fLoaded = 0;
    fileName = o.lpstrFile;
    if (!LoadTemplate()) return FALSE;
    Initialize(nullptr);
    if (!pTemplate) return FALSE;
    fLoaded = 1;
    return TRUE;
}

const BYTE* CTemplateWindow::GetPicture(int index) const
{
    if (index == -1) index = curCell;
    if (!pTemplate || index < 0 || index >= ShapeCount()) return nullptr;
    CSymbolEntry* e = pTemplate->GetEntry(index);
    return e && e->pSymbol ? e->pSymbol->GetDetail() : nullptr;
}

void CTemplateWindow::DrawPicture(HDC hdc, int cell, int x, int y, DWORD rop) const
{
    const BYTE* pic = GetPicture(cell);
    if (!pic) return;
    HBITMAP bm = CreateBitmap(kPictureWidth, kPictureHeight, 1, 1, pic + 4);
    if (!bm) return;
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, bm);
    BitBlt(hdc, x, y, kPictureWidth, kPictureHeight, mem, 0, 0, rop);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bm);
}

SHORT CTemplateWindow::Paint(BCEvent* e)
{
    HDC hdc = e->GetPaintDC();
    if (!hdc || !pTemplate || !pTemplate->pHeader) return 1;
    int c = std::max<int>(1, pTemplate->pHeader->columns), r = std::max<int>(1, pTemplate->pHeader->rows);
    int n = ShapeCount();
    int w = GetClientSize().width, h = r * kCellHeight;
    RECT all {0, 0, SHORT(w), SHORT(h)};
    FillRect(hdc, &all, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(WHITE_PEN));
    for (int k = 0; k < c; ++k) Segment(hdc, k * kCellWidth, 0, k * kCellWidth, h);
    for (int k = 0; k < r; ++k) Segment(hdc, 0, k * kCellHeight, w, k * kCellHeight);
    HPEN grey = CreatePen(PS_SOLID, 1, kGrey);
    SelectObject(hdc, grey);
    for (int k = 0; k < c; ++k) Segment(hdc, k * kCellWidth + 25, 0, k * kCellWidth + 25, h);
    for (int k = 0; k < r; ++k) Segment(hdc, 0, k * kCellHeight + 19, w, k * kCellHeight + 19);
    for (int i = 0; i < n; ++i) {
        int x0 = (i % c) * kCellWidth, y0 = (i / c) * kCellHeight;
        if (i != curCell) {
            DrawPicture(hdc, i, x0 + 2, y0 + 2, SRCAND);
            continue;
        }
        SelectObject(hdc, grey);
        Segment(hdc, x0, y0 + 18, x0, y0);
        LineTo(hdc, x0 + 25, y0);
        SelectObject(hdc, GetStockObject(WHITE_PEN));
        for (int d = 1; d <= 2; ++d) {
            Segment(hdc, x0 + d, y0 + 18, x0 + d, y0 + d);
            LineTo(hdc, x0 + 25, y0 + d);
        }
        DrawPicture(hdc, i, x0 + 3, y0 + 3, SRCCOPY);
    }
    // The rest of the row after the last shape.
    int x0 = (n % c) * kCellWidth, y0 = (n / c) * kCellHeight;
    HBRUSH fill = CreateSolidBrush(kGrey);
    HGDIOBJ oldBrush = SelectObject(hdc, fill);
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    Rectangle(hdc, x0, y0, x0 + 2 + (c - n % c) * kCellWidth, y0 + 22);
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(fill);
    DeleteObject(grey);
    return 1;
}
