// Update regions, WM_PAINT and WM_ERASEBKGND, window DCs and ScrollWindow; the screen follows
// the backing images after each dispatch and at once after drawing done outside a paint.
#include "platform/user/impl/wnd.h"
#include "platform/user/impl/topwidget.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/qtbridge.h"

#include <cstring>

namespace {

// Tracks what must be redrawn and carries it to the screen in two stages. Invalidation adds to a
// window's update region, in client coordinates; FindPaintIn finds a window with something due,
// and BeginPaint takes the region over and returns a DC clipped to it. Drawing lands in the
// backing image of the top-level window, whose dirty region, in image coordinates, collects what
// changed until UserFlush repaints the widget. ScrollWindow moves pixels within the image and
// invalidates only what could not be moved.
QRegion ClientRegionOf(TWnd* w) { return QRegion(QRect(QPoint(0, 0), UserNcLayout(w).client.size())); }

// The region is in the client coordinates of w. It is clipped for w itself but passed on unclipped
// to the visible children it touches, translated for them at each level.
void InvalidateTree(TWnd* w, const QRegion& rgn, bool erase, bool children)
{
    QRegion r = rgn & ClientRegionOf(w);
    if (!r.isEmpty()) {
        w->update += r;
        // Only ever set here, so a later call without erase does not cancel an erase still
        // pending; BeginPaint clears it.
        if (erase) w->fErase = true;
    }
    if (!children) return;
    for (HWND c : w->children) {
        TWnd* cw = UserWnd(c);
        if (!cw || !(cw->style & WS_VISIBLE)) continue;
        QRegion cr = rgn & QRegion(cw->rect);
        if (cr.isEmpty()) continue;
        // A touched child also redraws its frame, since the region may cover more than its client
        // area.
        cw->fNcDirty = true;
        // A child at (10, 20) whose client starts at (2, 2) inside it has o = (12, 22), so the
        // parent's point (15, 25) becomes (3, 3).
        QPoint o = cw->rect.topLeft() + UserNcLayout(cw).client.topLeft();
        InvalidateTree(cw, cr.translated(-o), erase, true);
    }
}

QRegion ToClient(TWnd* w, const RECT* r)
{
    if (!r) return ClientRegionOf(w);
    // RECT's right and bottom are exclusive and QRect's corners inclusive: 0 to 10 becomes 0 to 9.
    return QRegion(QRect(QPoint(r->left, r->top), QPoint(r->right - 1, r->bottom - 1)));
}

// Searches depth first, a parent before its children and the children from the end of the list.
// Dirty frames are painted on the way, so a search that returns null may still have drawn. A
// hidden window ends the search of its whole branch.
TWnd* FindPaintIn(TWnd* w)
{
    if (!(w->style & WS_VISIBLE)) return nullptr;
    if (w->fNcDirty) {
        w->fNcDirty = false;
        UserNcPaint(w);
    }
    if (!w->update.isEmpty() || w->fInternalPaint) {
        if (!(w->style & WS_MINIMIZE)) return w;
        // A minimised window is not reported for painting: its update region is dropped and the
        // search goes on with its children.
        w->update = QRegion();
    }
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (TWnd* cw = UserWnd(*it))
            if (TWnd* f = FindPaintIn(cw)) return f;
    return nullptr;
}

} // namespace

void UserInvalidate(TWnd* w, const QRegion& clientRgn, bool erase, bool children)
{
    // With WS_CLIPCHILDREN the parent cannot draw over its children, so they stay valid.
    // UserInvalidateAll goes into them regardless.
    InvalidateTree(w, clientRgn, erase, children && !(w->style & WS_CLIPCHILDREN));
}

void UserInvalidateAll(TWnd* w, bool erase)
{
    w->fNcDirty = true;
    InvalidateTree(w, ClientRegionOf(w), erase, true);
}

void UserMarkDirty(TWnd* top, const QRegion& imageRgn)
{
    if (top) top->dirty += imageRgn;
}

void UserFlush()
{
    for (HWND t : UserTopLevels()) {
        TWnd* w = UserWnd(t);
        if (!w || w->dirty.isEmpty()) continue;
        QRegion d = w->dirty;
        // Cleared before the repaint, so that a region marked meanwhile is kept for the next
        // flush.
        w->dirty = QRegion();
        if (w->widget && w->widget->isVisible()) w->widget->repaint(d);
    }
}

TWnd* UserFindPaint(HWND filter)
{
    std::vector<HWND> tops = UserTopLevels();
    for (HWND t : tops) {
        TWnd* w = UserWnd(t);
        if (!w) continue;
        TWnd* f = FindPaintIn(w);
        if (f && (!filter || f->h == filter || IsChild(filter, f->h))) return f;
    }
    return nullptr;
}

HDC UserImageDC(TWnd* top, const QRegion& imageClip, QPoint origin)
{
    // The clip arrives in image coordinates and the DC counts from its origin: with origin (40,
    // 40), image point (50, 60) becomes (10, 20).
    QRegion vis = imageClip.translated(-origin);
    return GdiCreateImageDC(&top->image, origin, &vis);
}

HDC GetDC(HWND hwnd)
{
    TWnd* w = UserWnd(hwnd);
    TWnd* top = UserTop(w);
    if (!w || !top) return nullptr;
    // Clipped to what is visible, not to the update region; children are cut out only under
    // WS_CLIPCHILDREN.
    QRegion vis = UserVisibleInImage(w, true, (w->style & WS_CLIPCHILDREN) != 0);
    return UserImageDC(top, vis, UserClientInImage(w).topLeft());
}

HDC GetWindowDC(HWND hwnd)
{
    TWnd* w = UserWnd(hwnd);
    TWnd* top = UserTop(w);
    if (!w || !top) return nullptr;
    QRegion vis = UserVisibleInImage(w, false, false);
    return UserImageDC(top, vis, UserImageOrigin(w));
}

int ReleaseDC(HWND hwnd, HDC hdc)
{
    if (!hdc) return 0;
    TWnd* w = UserWnd(hwnd);
    if (TWnd* top = UserTop(w)) {
        // What the caller drew is not recorded, so the whole visible window counts as changed.
        UserMarkDirty(top, UserVisibleInImage(w, false, false));
        // Inside a dispatch the drawing is shown at once, so a long handler's progress can be
        // seen; otherwise it waits for a later flush.
        if (UserDispatchDepth() > 0) UserFlush();
    }
    DeleteDC(hdc);
    return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    TWnd* w = UserWnd(hwnd);
    if (!w || !ps) return nullptr;
    // EndPaint makes the opposite call, so the two functions must be used in pairs.
    UserCaretHideForPaint(hwnd, true);
    QRegion upd = w->update;
    bool erase = w->fErase;
    // Emptied before WM_ERASEBKGND is sent, so an area invalidated by that handler stays due for
    // another WM_PAINT.
    w->update = QRegion();
    w->fErase = false;
    w->fInternalPaint = false;
    TWnd* top = UserTop(w);
    QRegion vis = UserVisibleInImage(w, true, (w->style & WS_CLIPCHILDREN) != 0);
    QPoint org = UserClientInImage(w).topLeft();
    // The update region is shifted from client to image coordinates before it is cut with the
    // visible part.
    QRegion clip = vis & upd.translated(org);
    HDC hdc = top ? UserImageDC(top, clip, org) : nullptr;
    QRect b = upd.boundingRect();
    ps->hdc = hdc;
    ps->rcPaint = RECT {SHORT(b.left()), SHORT(b.top()), SHORT(b.right() + 1), SHORT(b.bottom() + 1)};
    if (upd.isEmpty()) ps->rcPaint = RECT {0, 0, 0, 0};
    ps->fErase = FALSE;
    ps->fRestore = ps->fIncUpdate = FALSE;
    // TRUE tells the painter that the background is still to be erased: an erase was due and the
    // handler returned 0.
    if (erase && hdc) ps->fErase = UserCall(w, WM_ERASEBKGND, WPARAM(hdc), 0) ? FALSE : TRUE;
    if (top) UserMarkDirty(top, clip);
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    if (ps && ps->hdc) DeleteDC(ps->hdc);
    UserCaretHideForPaint(hwnd, false);
    return TRUE;
}

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) {
        // A null handle invalidates all top-level windows completely, whatever rect says; another
        // unknown handle does nothing.
        if (!hwnd)
            for (HWND t : UserTopLevels())
                if (TWnd* tw = UserWnd(t)) UserInvalidateAll(tw, erase != 0);
        return;
    }
    UserInvalidate(w, ToClient(w, rect), erase != 0, true);
}

void InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return;
    UserInvalidate(w, rgn ? GdiRegionOf(rgn) : ClientRegionOf(w), erase != 0, true);
}

void ValidateRect(HWND hwnd, const RECT* rect)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return;
    w->update -= ToClient(w, rect);
    // Only validating the whole client also cancels a paint requested through RDW_INTERNALPAINT.
    if (!rect) w->fInternalPaint = false;
}

void ValidateRgn(HWND hwnd, HRGN rgn)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return;
    w->update -= rgn ? GdiRegionOf(rgn) : ClientRegionOf(w);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return FALSE;
    QRect b = w->update.boundingRect();
    if (rect) *rect = w->update.isEmpty() ? RECT {0, 0, 0, 0}
                    : RECT {SHORT(b.left()), SHORT(b.top()), SHORT(b.right() + 1), SHORT(b.bottom() + 1)};
    return !w->update.isEmpty();
}

void UpdateWindow(HWND hwnd)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return;
    // This window and the children inside it, parents first.
    for (int guard = 0; guard < 10000; ++guard) {
        TWnd* f = nullptr;
        if (w->fNcDirty) { w->fNcDirty = false; UserNcPaint(w); }
        // Searched afresh on each pass, because a handler may invalidate other windows; the loop's
        // bound ends a chain that would never settle.
        f = FindPaintIn(w);
        if (!f) break;
        // The handle is kept, not the pointer: the procedure may destroy its window, and the
        // lookup afterwards then finds nothing.
        HWND fh = f->h;
        UserCall(f, WM_PAINT, 0, 0);
        if (TWnd* fw = UserWnd(fh); fw && (!fw->update.isEmpty() || fw->fInternalPaint)) {
            fw->update = QRegion();   // a procedure that did not validate gets no second call
            fw->fInternalPaint = false;
        }
        if (!(w = UserWnd(hwnd))) break;
    }
    UserFlush();
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags)
{
    TWnd* w = UserWnd(hwnd);
    if (!w) return FALSE;
    QRegion r = rgn ? GdiRegionOf(rgn) : ToClient(w, rect);
    // RDW_ALLCHILDREN comes first, then RDW_NOCHILDREN; with neither, WS_CLIPCHILDREN decides.
    bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
    if (flags & RDW_INVALIDATE) InvalidateTree(w, r, (flags & RDW_ERASE) != 0, children);
    if (flags & RDW_VALIDATE) w->update -= r;
    if (flags & RDW_FRAME) w->fNcDirty = true;
    if (flags & RDW_INTERNALPAINT) w->fInternalPaint = true;
    // Last, so that it paints what the flags above have just marked.
    if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
    return TRUE;
}

BOOL LockWindowUpdate(HWND) { return TRUE; }

namespace {
// Moves the pixels of `src` (image coordinates) by `d`, whatever the overlap.
void MovePixels(QImage& image, const QRegion& dst, QPoint d)
{
    if (dst.isEmpty()) return;
    QRect b = dst.boundingRect();
    if (dst.rectCount() == 1) {
        // Pixels are taken as 4 bytes, here and below.
        int bpl = b.width() * 4;
        if (d.y() > 0) {
            // Moving down goes from the bottom row up: with d.y() = 5, row 20 reads row 15, which
            // must not be overwritten yet. Moving up takes the opposite order, and memmove covers
            // overlap within a row.
            for (int y = b.bottom(); y >= b.top(); --y)
                std::memmove(image.scanLine(y) + b.left() * 4, image.scanLine(y - d.y()) + (b.left() - d.x()) * 4, size_t(bpl));
        } else {
            for (int y = b.top(); y <= b.bottom(); ++y)
                std::memmove(image.scanLine(y) + b.left() * 4, image.scanLine(y - d.y()) + (b.left() - d.x()) * 4, size_t(bpl));
        }
        return;
    }
    // With several rectangles one could overwrite the source of another, so the source box is
    // copied first and then read relative to b.
    QImage copy = image.copy(b.translated(-d));
    for (const QRect& r : dst)
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(image.scanLine(y) + r.left() * 4,
                        copy.constScanLine(y - b.top()) + (r.left() - b.left()) * 4, size_t(r.width() * 4));
}
}

void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    TWnd* w = UserWnd(hwnd);
    TWnd* top = UserTop(w);
    if (!w || !top || (!dx && !dy)) return;
    // The caret would otherwise be moved along with the pixels. The early return stands before
    // this, so hiding and the ShowCaret at the end stay paired.
    HideCaret(hwnd);
    QPoint org = UserClientInImage(w).topLeft();
    QRect area = QRect(QPoint(0, 0), UserNcLayout(w).client.size());
    if (scroll) area &= QRect(QPoint(scroll->left, scroll->top), QPoint(scroll->right - 1, scroll->bottom - 1));
    if (clip) area &= QRect(QPoint(clip->left, clip->top), QPoint(clip->right - 1, clip->bottom - 1));
    QPoint d(dx, dy);
    QRegion vis = UserVisibleInImage(w, true, (w->style & WS_CLIPCHILDREN) != 0) & QRegion(area.translated(org));
    // Only pixels visible both before and after the move are copied. Scrolling a fully visible
    // area 100 high by dy = -10 fills rows 0 to 89 and leaves 90 to 99 uncovered.
    QRegion moved = vis.translated(d) & vis;
    MovePixels(top->image, moved, d);
    UserMarkDirty(top, vis);
    // The update region inside the area moves with the pixels; what was not moved is due.
    QRegion inArea = w->update & QRegion(area);
    // Done before the uncovered strip is added, which is already in its final place and must not
    // be shifted.
    w->update = (w->update - QRegion(area)) | (inArea.translated(d) & QRegion(area));
    QRegion uncovered = QRegion(area) - moved.translated(-org);
    if (!uncovered.isEmpty()) UserInvalidate(w, uncovered, true, true);
    // Children move along only when no scroll rect is given; their stored rects change and no
    // message is sent from here.
    if (!scroll)
        for (HWND c : w->children)
            if (TWnd* cw = UserWnd(c)) cw->rect.translate(d);
    ShowCaret(hwnd);
}
