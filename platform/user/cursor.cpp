// Cursors, icons and bitmaps: the system's and the program's pictures from resources/.
#include "platform/user/impl/wnd.h"
#include "platform/user/impl/restables.h"
#include "platform/user/impl/topwidget.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/qtbridge.h"

#include <QBitmap>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <map>
#include <strings.h>

namespace {
// Keeps cursors and icons in two maps keyed by handle, filled from the resource pictures or from
// the toolkit's stock shapes. A load call adds an entry; SetCursor then records the handle in
// gCurrent and puts that cursor on the top-level widgets, while UserApplyCursorTo gives it to a
// single widget. System cursors use their resource id as the handle and are made on first request;
// the others get a handle from UserNewHandle and a new entry for each load. Icons stay as images
// until they are drawn pixel by pixel or become a window icon. Bitmaps are not stored here but
// handed to GDI.
struct TCursor { QCursor cursor; bool fSystem = false; };
std::map<HCURSOR, TCursor> gCursors;
std::map<HICON, QImage> gIcons;
HCURSOR gCurrent = 0;
int gShowCount = 0;

// Gives -1 for a name that is a string. A null name counts as the number 0.
int FindId(const char* name) { return IS_INTRESOURCE(name) ? int(uintptr_t(name)) : -1; }

// Copies the values unchanged. ARGB32 is not premultiplied, so a pixel with alpha 0 keeps its
// colour, and DrawIcon needs that to tell 0x00FFFFFF (invert) from plain transparency.
QImage PictureImage(const TResPicture* p)
{
    QImage img(p->width, p->height, QImage::Format_ARGB32);
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) img.setPixel(x, y, p->pixels[y * p->width + x]);
    return img;
}

QCursor CursorOf(const TResPicture* p)
{
    // Black and white through the two masks; inverted pixels show as X11 does them.
    QBitmap bits(p->width, p->height), mask(p->width, p->height);
    QImage b(p->width, p->height, QImage::Format_Mono), m(p->width, p->height, QImage::Format_Mono);
    b.fill(0);
    m.fill(0);
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) {
            // Bits and mask for the possible values: 0xFF000000 gives 1/1 (black), 0xFFFFFFFF
            // gives 0/1 (white), 0x00FFFFFF gives 1/0 (inverted), 0 gives 0/0 (transparent).
            // Another opaque colour such as 0xFF808080 comes out white.
            uint32_t v = p->pixels[y * p->width + x];
            bool opaque = (v >> 24) == 0xFF;
            bool inverted = v == 0x00FFFFFFu;
            bool black = opaque && (v & 0xFFFFFF) == 0;
            b.setPixel(x, y, (black || inverted) ? 1 : 0);
            m.setPixel(x, y, opaque ? 1 : 0);
        }
    bits = QBitmap::fromImage(b);
    mask = QBitmap::fromImage(m);
    return QCursor(bits, mask, p->hotX, p->hotY);
}

void Apply(const QCursor& c)
{
    for (HWND t : UserTopLevels())
        if (TWnd* w = UserWnd(t); w && w->widget) w->widget->setCursor(c);
}
}

const TResPicture* UserFindPicture(int kind, int id)
{
    for (int i = 0; i < gResPictureCount; ++i)
        if (gResPictures[i].kind == kind && gResPictures[i].id == id) return &gResPictures[i];
    return nullptr;
}

const TResPicture* UserFindPicture(int kind, const char* name)
{
    // Null must go first, or it would be looked up as number 0.
    if (!name) return nullptr;
    if (IS_INTRESOURCE(name)) return UserFindPicture(kind, int(uintptr_t(name)));
    for (int i = 0; i < gResPictureCount; ++i)
        if (gResPictures[i].kind == kind && gResPictures[i].name && strcasecmp(gResPictures[i].name, name) == 0)
            return &gResPictures[i];
    return nullptr;
}

// The handle is the id itself, so asking twice gives the same cursor. An id outside the table
// gives 0.
HCURSOR UserStandardCursor(WORD id)
{
    static const struct { WORD id; Qt::CursorShape shape; } kShapes[] = {
        {IDC_ARROW, Qt::ArrowCursor}, {IDC_IBEAM, Qt::IBeamCursor}, {IDC_WAIT, Qt::WaitCursor},
        {IDC_CROSS, Qt::CrossCursor}, {IDC_UPARROW, Qt::UpArrowCursor},
        {IDC_SIZE, Qt::SizeAllCursor}, {IDC_ICON, Qt::ArrowCursor},
        {IDC_SIZENWSE, Qt::SizeFDiagCursor}, {IDC_SIZENESW, Qt::SizeBDiagCursor},
        {IDC_SIZEWE, Qt::SizeHorCursor}, {IDC_SIZENS, Qt::SizeVerCursor}};
    for (auto& s : kShapes)
        if (s.id == id) {
            // A cursor needs the toolkit: a class registered before any window makes it.
            if (!gCursors.count(id) && !UserEnsureApp()) return 0;
            if (!gCursors.count(id)) gCursors[id] = TCursor {QCursor(s.shape), true};
            return id;
        }
    return 0;
}

HCURSOR LoadCursor(HINSTANCE inst, const char* name)
{
    int id = FindId(name);
    // Numbers from 32512 up are system cursors even when an instance is given; without an instance
    // every number is. A string name without an instance finds no picture below and gives 0.
    if (id >= 32512 || (!inst && id >= 0)) return UserStandardCursor(WORD(id));
    const TResPicture* p = inst ? UserFindPicture(rpCURSOR, name) : nullptr;
    if (!p || !UserEnsureApp()) return 0;
    HCURSOR h = UserNewHandle(hkCURSOR);
    if (!h) return 0;
    gCursors[h] = TCursor {CursorOf(p), false};
    return h;
}

BOOL DestroyCursor(HCURSOR cursor)
{
    auto it = gCursors.find(cursor);
    if (it == gCursors.end() || it->second.fSystem) return FALSE;
    // Cleared before the entry goes, so gCurrent does not name a cursor that no longer exists.
    // Widgets already showing it keep their own copy.
    if (gCurrent == cursor) gCurrent = 0;
    gCursors.erase(it);
    return TRUE;
}

// Returns the handle that was current before. A handle not in the map, 0 included, makes the
// current cursor 0 and shows a blank one; repeating the current handle does nothing.
HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = gCurrent;
    if (cursor == gCurrent) return old;
    auto it = gCursors.find(cursor);
    gCurrent = it == gCursors.end() ? 0 : cursor;
    // Before the toolkit runs the handle is only recorded.
    if (QCoreApplication::instance()) {
        Apply(it == gCursors.end() ? QCursor(Qt::BlankCursor) : it->second.cursor);
        if (UserDispatchDepth() > 0) QGuiApplication::sync();   // seen at once, even without pumping
    }
    return old;
}

HCURSOR GetCursor() { return gCurrent; }

// The result is the count after the change: starting from 0, hiding gives -1 and showing again
// gives 0.
int ShowCursor(BOOL show) { return show ? ++gShowCount : --gShowCount; }

HICON LoadIcon(HINSTANCE inst, const char* name)
{
    if (!name) return 0;
    const TResPicture* p = inst ? UserFindPicture(rpICON, name) : nullptr;
    // A string name that is not found fails, but a number that is not found still gets the plain
    // icon below.
    if (!p && !IS_INTRESOURCE(name)) return 0;
    HICON h = UserNewHandle(hkCURSOR);
    if (!h) return 0;
    if (p) {
        gIcons[h] = PictureImage(p);
    } else {
        QImage img(32, 32, QImage::Format_ARGB32);   // the system's plain application icon
        img.fill(0xFFFFFFFFu);
        for (int i = 0; i < 32; ++i) {
            img.setPixel(i, 0, 0xFF000000u); img.setPixel(i, 31, 0xFF000000u);
            img.setPixel(0, i, 0xFF000000u); img.setPixel(31, i, 0xFF000000u);
        }
        gIcons[h] = img;
    }
    return h;
}

BOOL DestroyIcon(HICON icon) { return gIcons.erase(icon) ? TRUE : FALSE; }

void GetIconSize(HICON icon, int* width, int* height)
{
    auto it = gIcons.find(icon);
    if (width) *width = it == gIcons.end() ? 0 : it->second.width();
    if (height) *height = it == gIcons.end() ? 0 : it->second.height();
}

// An unknown handle gives a null image. The image returned stays valid after DestroyIcon, because
// QImage shares its data by reference count.
QImage UserIconImage(HICON icon)
{
    auto it = gIcons.find(icon);
    return it == gIcons.end() ? QImage() : it->second;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    auto it = gIcons.find(icon);
    if (it == gIcons.end() || !hdc) return FALSE;
    const QImage& img = it->second;
    // Opaque pixels are copied, transparent ones leave the screen, inverted ones invert it.
    for (int yy = 0; yy < img.height(); ++yy)
        for (int xx = 0; xx < img.width(); ++xx) {
            QRgb v = img.pixel(xx, yy);
            if (qAlpha(v) == 0xFF) SetPixel(hdc, x + xx, y + yy, GdiRgbToColor(v));
            else if ((v & 0xFFFFFF) == 0xFFFFFF) {
                // Flips all 24 colour bits: 0x0000FF becomes 0xFFFF00. Opaque white never gets
                // here, since the alpha test comes first.
                COLORREF c = GetPixel(hdc, x + xx, y + yy);
                SetPixel(hdc, x + xx, y + yy, c ^ 0xFFFFFF);
            }
        }
    return TRUE;
}

HBITMAP LoadBitmap(HINSTANCE, const char* name)
{
    const TResPicture* p = UserFindPicture(rpBITMAP, name);
    if (!p) return nullptr;
    QImage img(p->width, p->height, QImage::Format_RGB32);
    // The alpha byte is forced to full, so 0x00C0C0C0 is stored as 0xFFC0C0C0 and a bitmap has no
    // transparent pixels.
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x) img.setPixel(x, y, 0xFF000000u | p->pixels[y * p->width + x]);
    return GdiBitmapFromImage(img, p->mono != 0);
}

// When no cursor is current the widget keeps the one it has. The widget must not be null.
void UserApplyCursorTo(QWidget* w)
{
    auto it = gCursors.find(gCurrent);
    if (it != gCursors.end()) w->setCursor(it->second.cursor);
}

void UserSetIcon(HWND h, HICON icon)
{
    TWnd* w = UserWnd(h);
    if (!w) return;
    // The handle is stored even when no image belongs to it or the window has no widget yet;
    // DefWindowProc returns it for WM_QUERYDRAGICON.
    w->icon = icon;
    auto it = gIcons.find(icon);
    if (w->widget && it != gIcons.end()) w->widget->setWindowIcon(QIcon(QPixmap::fromImage(it->second)));
    if (w->IsChild() && (w->style & WS_MINIMIZE)) UserNcPaint(w);
}
