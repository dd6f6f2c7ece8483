/*
 * Keeps a chart's objects in a ring of nodes and passes every insertion and deletion on to the
 * registered views. Editing methods open with Commit, which ends the previous step, so that Undo
 * or RollBack affects the new edit alone. Copying works through twins: they are first gathered in
 * a temporary container and leave it one by one as the chart or the target container takes them.
 * Whatever is still in it after a failure has no other owner and is destroyed there.
 */
#include "core/cchart.h"

#include "core/cobject.h"
#include "core/message.h"
#include "core/settings.h"
#include "core/tassert.h"
#include "resources/strids.h"

#include <cstdint>

namespace {

// Destroys copies that never reached a container that owns them. They share the attachment
// chains of the objects they were made from, which keep the nodes.
void DestroyCopies(CObjContainer& copies)
{
    for (CObjIter it(copies); CObject* copy = it.Next();) {
        CObject* from = copy->twinAddr;
        // The original must not keep pointing at a copy about to be deleted; a link that already
        // leads elsewhere is left alone.
        if (from && from->twinAddr == copy) from->twinAddr = nullptr;
        copy->pAttach = nullptr;
        delete copy;
    }
    copies.RemoveAll();
}

// MoveBy takes 16-bit steps; a longer move is made of several.
void MoveByLong(CObject* obj, int64_t dx, int64_t dy)
{
    // Each axis is clamped by itself, and a finished one adds 0: a dx of 70000 becomes steps of
    // 32767, 32767 and 4466.
    while (dx || dy) {
        SHORT sx = SHORT(dx > 32767 ? 32767 : dx < -32767 ? -32767 : dx);
        SHORT sy = SHORT(dy > 32767 ? 32767 : dy < -32767 ? -32767 : dy);
        obj->MoveBy(sx, sy);
        dx -= sx;
        dy -= sy;
    }
}

}  // namespace

CChart::CChart()
    : visList(1, 1), fModified(0), fModifiedBefore(0), pSelection(new CObjContainer),
      pFile(new CChartFile), fUntitled(1)
{
    if (gSession.pChartSetup) chartSetup.Assign(*gSession.pChartSetup);
}

CChart::~CChart()
{
    Commit();
    for (CObjIter it(*this); CObject* obj = it.Next();) obj->Kill();
    Commit();
    // Views have to be taken off with RemoveView before the chart is destroyed.
    if (visList.ItemQty() != 0) AssertFailed("visList.ItemQty() == 0", __FILE__, __LINE__);
    delete pSelection;
    delete pFile;
}

BOOL CChart::AddFirst(CObject*) { return 0; }

BOOL CChart::AddLast(CObject* obj)
{
    Commit();
    // head closes the ring, so head.prev is the topmost node, or head itself in an empty chart.
    return InsertAt(head.prev, obj) != nullptr;
}

void CChart::Remove(CObject*) { AssertFailed("0", __FILE__, __LINE__); }

BOOL CChart::AddView(CVisContainer* view) { return visList.Add(view); }

void CChart::RemoveView(CVisContainer* view)
{
    int at = visList.Find(view);
    if (at >= 0) visList.RemoveAt(at);
}

// Does not commit, so a caller can insert several objects within one step. The views are told only
// once the node exists.
CObjHandle* CChart::InsertAt(CObjHandle* prevH, CObject* obj)
{
    if (!prevH) AssertFailed("prevH != 0", __FILE__, __LINE__);
    CObjHandle* node = CPhysContainer::InsertAt(prevH, obj);
    if (node) {
        for (WORD i = 0; i < visList.ItemQty(); i++) visList[i]->InsertAfter(prevH->pObject, obj);
    }
    return node;
}

void CChart::DeleteHandle(CObjHandle* ph)
{
    if (!ph) AssertFailed("ph != 0", __FILE__, __LINE__);
    // The views let go first, while ph and its object can still be read.
    for (WORD i = 0; i < visList.ItemQty(); i++) visList[i]->Remove(ph->pObject);
    CPhysContainer::DeleteHandle(ph);
}

BOOL CChart::Commit()
{
    undoState.Clear();
    undoState.UpdateMenu();
    // The step being ended counts before the flag is kept for an undo of the next one, so that
    // undoing that step does not forget a committed change.
    if (CPhysContainer::Commit()) fModified = 1;
    fModifiedBefore |= fModified;
    // The flag covers the chart's whole past: it can be 1 even if this call had nothing to commit.
    return fModified;
}

void CChart::Undo()
{
    undoState.Toggle();
    for (CObjIter it(*this); CObject* obj = it.Next();) obj->FlipState();
    fModified = fModifiedBefore;
}

// Commit after Undo closes the undone step, so it cannot be toggled back. The arguments are the
// flags as the caller read them after its own opening Commit.
void CChart::RollBack(BOOL16 modified, BOOL16 modifiedBefore)
{
    Undo();
    Commit();
    // Nothing of the step is left, so the chart is as modified as it was before it.
    fModified = modified;
    fModifiedBefore = modifiedBefore;
}

// On success the caller owns the returned list but not the copies in it, which belong to the
// chart. Null means an empty list or a failure, after which the step is rolled back.
CObjContainer* CChart::ReplaceByTwins(CObjContainer& list, SHORT position, BOOL withAttached)
{
    if (list.IsEmpty()) return nullptr;
    Commit();
    BOOL16 modified = fModified, modifiedBefore = fModifiedBefore;
    CObjContainer* result = new CObjContainer;
    if (!result) return nullptr;
    CObjContainer copies;

    BOOL ok = 1;
    for (CObjIter it(list); CObject* obj = it.Next();) {
        if (!obj->ReplaceByTwin(copies, withAttached)) {
            ok = 0;
            break;
        }
    }

    // Copies go after their objects, or after one another on top or at the bottom.
    CObjHandle* place = position == rpTOP ? head.prev : &head;
    // Walking the chart instead of the list gives the copies stacking order. With A B C and twins
    // of A and C, rpINPLACE gives A A' B C C', rpTOP gives A B C A' C', and otherwise the result
    // is A' C' A B C.
    for (CObjHandle* node = head.next; ok && node != &head; node = node->next) {
        CObject* obj = node->pObject;
        // The walk also meets copies it has just inserted; fIsTwin keeps them from being handled
        // as originals.
        if (!obj->twinAddr || obj->fIsTwin) continue;
        CObject* copy = obj->twinAddr;
        CObjHandle* made = InsertAt(position == rpINPLACE ? node : place, copy);
        if (!made) {
            ok = 0;
            break;
        }
        copies.Remove(copy);
        if (position != rpINPLACE) place = made;
        if (!result->AddLast(copy)) ok = 0;
    }
    // A copy left over belongs to an object that is not in this chart.
    if (ok && !copies.IsEmpty()) ok = 0;
    if (ok) return result;

    RollBack(modified, modifiedBefore);
    DestroyCopies(copies);
    delete result;
    return nullptr;
}

CObject* CChart::ReplaceByTwin(CObject* obj)
{
    CObjContainer one;
    if (!obj || !one.AddLast(obj)) return nullptr;
    CObjContainer* result = ReplaceByTwins(one, rpINPLACE, 0);
    if (!result) return nullptr;
    CObjIter it(*result);
    CObject* copy = it.Next();
    delete result;
    return copy;
}

// The copies go into a separate container owned by the caller, and the chart's ring stays
// unchanged. An empty list yields an empty container, not null.
CPhysContainer* CChart::CopyObjects(CObjContainer& list)
{
    Commit();
    CPhysContainer* pCopy = new CPhysContainer;
    if (!pCopy) return nullptr;
    CObjContainer copies;
    BOOL ok = 1;
    for (CObjIter it(list); CObject* obj = it.Next();) {
        if (!obj->MakeTwin(copies)) {
            ok = 0;
            break;
        }
    }
    // In the chart's stacking order.
    for (CObjHandle* node = head.next; ok && node != &head; node = node->next) {
        CObject* obj = node->pObject;
        CObject* copy = obj->twinAddr;
        if (!copy) continue;
        if (!pCopy->AddLast(copy)) {
            ok = 0;
            break;
        }
        obj->Commit();
        copy->Commit();
        copies.Remove(copy);
    }
    if (ok) {
        if (!copies.IsEmpty()) AssertFailed("copies.IsEmpty()", __FILE__, __LINE__);
        return pCopy;
    }
    Commit();
    DestroyCopies(copies);
    delete pCopy;
    return nullptr;
}

CObjContainer* CChart::Paste(CPhysContainer& source, const CVirtPoint& pt)
{
    if (source.IsEmpty()) return nullptr;
    CVirtRect b;
    source.GetBounds(b, 0, 0);
    // In 32 bits (and wider where a damaged source could overflow them).
    int64_t w = int64_t(b.right) - b.left + 1;
    // Bounds are inclusive, hence the + 1: left 100 and right 299 are 200 wide.
    int64_t h = int64_t(b.bottom) - b.top + 1;
    const int64_t cw = chartSetup.canvasWidth, ch = chartSetup.canvasHeight;
    if (w > cw || h > ch) {
        gMessages.Message(msgPASTE_TOO_LARGE, mbOK);
        return nullptr;
    }
    Commit();
    BOOL16 modified = fModified, modifiedBefore = fModifiedBefore;
    CObjContainer* result = new CObjContainer;
    if (!result) {
        gMessages.Message(msgNO_MEMORY, mbOK);
        return nullptr;
    }

    // Centres the source on pt, then pushes it back inside the canvas. With bounds 100 to 299,
    // pt.x 950 and a width of 1000, dx is 750, the right edge would be 1049, and dx becomes 700:
    // the copy covers 800 to 999. The size check above ensures that one clamp cannot undo the
    // other.
    int64_t dx = int64_t(pt.x) - b.left - w / 2;
    int64_t dy = int64_t(pt.y) - b.top - h / 2;
    if (b.left + dx < 0) dx = -int64_t(b.left);
    if (b.top + dy < 0) dy = -int64_t(b.top);
    if (b.right + dx >= cw) dx = cw - b.right - 1;
    if (b.bottom + dy >= ch) dy = ch - b.bottom - 1;

    CObjContainer copies;
    BOOL ok = 1;
    for (CObjIter it(source); CObject* obj = it.Next();) {
        if (!obj->MakeTwin(copies)) {
            ok = 0;
            break;
        }
    }
    for (CObjIter it(source); ok;) {
        CObject* obj = it.Next();
        if (!obj) break;
        CObject* copy = obj->twinAddr;
        if (!copy) continue;
        // Moved before insertion, so the views receive the copy at its final place.
        MoveByLong(copy, dx, dy);
        if (!InsertAt(head.prev, copy)) {
            ok = 0;
            break;
        }
        copies.Remove(copy);
        obj->Commit();
        if (!result->AddLast(copy)) ok = 0;
    }
    // Copies of lines that are not part of the source stay out.
    if (ok && !copies.IsEmpty()) ok = 0;
    if (ok) return result;

    for (CObjIter it(source); CObject* obj = it.Next();) obj->Commit();
    DestroyCopies(copies);
    RollBack(modified, modifiedBefore);
    delete result;
    gMessages.Message(msgNO_MEMORY, mbOK);
    return nullptr;
}

void CChart::DeleteObject(CObject* obj)
{
    // The kill itself stays uncommitted, so Undo can still reach it until the next Commit.
    Commit();
    if (obj) obj->Kill();
}

void CChart::DeleteObjects(CObjContainer& list)
{
    Commit();
    for (CObjIter it(list); CObject* obj = it.Next();) obj->Kill();
}

// Takes ownership: the container is deleted when another replaces it or with the chart. Passing
// the current one again must not delete it.
void CChart::SetSelection(CObjContainer* selection)
{
    if (selection == pSelection) return;
    delete pSelection;
    pSelection = selection;
}

void CChart::UpdatePageLayout() { chartSetup.FitCanvas(); }
