/*
 * Keeps chart objects in stacking order in a ring of nodes closed by a sentinel, so linking and
 * unlinking need no special case for an empty list or either end. Additions go through the virtual
 * InsertAt and removals through the virtual DeleteHandle, which keep the count in step with the
 * nodes. Drawing and the unions of bounds walk forward from the bottom object, hit testing walks
 * backward from the top. CObjIter follows the same ring and stops on the sentinel's null object.
 */
#include "core/objlist.h"

#include "core/cobject.h"
#include "core/memzone.h"
#include "core/tassert.h"

CMemZone gObjHandleZone(1000, 250, WORD(sizeof(CObjHandle)), "CObjHandle");

// ---- nodes ----

CObjHandle::CObjHandle() : pObject(nullptr), code(0), prev(this), next(this) {}

CObjHandle::CObjHandle(CObjHandle* prevNode, CObject* obj)
    : pObject(obj), code(0), prev(prevNode), next(prevNode->next)
{
    // The old successor must be relinked first, while prevNode->next still leads to it. In an
    // empty list both neighbours are the sentinel, whose two links then point to this node.
    prevNode->next->prev = this;
    prevNode->next = this;
}

CObjHandle::~CObjHandle()
{
    prev->next = next;
    next->prev = prev;
}

// Being noexcept, a null result makes the new expression skip the constructor and yield null,
// which InsertAt relies on.
void* CObjHandle::operator new(size_t) noexcept { return gObjHandleZone.Alloc(); }

void CObjHandle::operator delete(void* p) noexcept { gObjHandleZone.Free(p); }

// ---- containers ----

CObjContainer::CObjContainer() : count(0) {}

// Derived parts are already destroyed here, so a derived class that must see these removals has to
// empty the list in its own destructor.
CObjContainer::~CObjContainer()
{
    while (!IsEmpty()) CObjContainer::DeleteHandle(head.next);
}

BOOL CObjContainer::AddFirst(CObject* obj) { return InsertAt(&head, obj) != nullptr; }

BOOL CObjContainer::AddLast(CObject* obj) { return InsertAt(head.prev, obj) != nullptr; }

void CObjContainer::Remove(CObject* obj)
{
    CObjHandle* node = FindHandle(obj);
    if (!node) AssertFailed("!\"The object is not in the list!\"", __FILE__, __LINE__);
    DeleteHandle(node);
}

void CObjContainer::RemoveAll()
{
    while (!IsEmpty()) DeleteHandle(head.next);
}

void CObjContainer::DrawAll()
{
    // The link is read after Draw returns, so drawing must not remove the object's own node.
    for (CObjHandle* node = head.next; node != &head; node = node->next) node->pObject->Draw();
}

BOOL CObjContainer::AddView(CVisContainer*) { return 0; }

void CObjContainer::RemoveView(CVisContainer*) {}

CObjHandle* CObjContainer::InsertAt(CObjHandle* prevNode, CObject* obj)
{
    // The count, the objects' list numbers and a chart file's object count are 16 bits: a list
    // that took one more would number its objects wrongly and save a chart it cannot read back.
    if (count == kMaxItems) return nullptr;
    CObjHandle* node = new CObjHandle(prevNode, obj);
    if (node) count++;
    return node;
}

void CObjContainer::DeleteHandle(CObjHandle* node)
{
    count--;
    delete node;
}

CObjHandle* CObjContainer::FindHandle(CObject* obj)
{
    for (CObjHandle* node = head.next; node != &head; node = node->next) {
        if (node->pObject == obj) return node;
    }
    return nullptr;
}

namespace {

void Widen(CVirtRect& total, const CVirtRect& r)
{
    if (r.left < total.left) total.left = r.left;
    if (r.top < total.top) total.top = r.top;
    if (r.right > total.right) total.right = r.right;
    if (r.bottom > total.bottom) total.bottom = r.bottom;
}

}  // namespace

void CObjContainer::GetBounds(CVirtRect& r, BOOL selectedOnly, BOOL variant)
{
    GatherBounds(r, selectedOnly, variant, &CObject::GetBounds);
}

void CObjContainer::GetPaintBounds(CVirtRect& r, BOOL selectedOnly, BOOL variant)
{
    GatherBounds(r, selectedOnly, variant, &CObject::GetPaintBounds);
}

void CObjContainer::GatherBounds(CVirtRect& r, BOOL selectedOnly, BOOL variant,
                                 void (CObject::*bounds)(CVirtRect&, BOOL))
{
    // The first object's bounds replace all four sides: 10, 20, 50, 60 widens this to exactly 10,
    // 20, 50, 60.
    r = CVirtRect(32767, 32767, -32767, -32767);
    for (CObjHandle* node = head.next; node != &head; node = node->next) {
        CObject* obj = node->pObject;
        if (selectedOnly && !obj->fSelected) continue;
        CVirtRect b;
        (obj->*bounds)(b, variant);
        Widen(r, b);
    }
}

CObject* CObjContainer::HitTest(const CVirtPoint& pt, SHORT tolerance, BOOL useFrame, BOOL linesOnly)
{
    for (CObjHandle* node = head.prev; node != &head; node = node->prev) {
        CObject* obj = node->pObject;
        if (obj->GetState() == stsDEAD) continue;
        CObject* hit = obj->HitTest(pt, tolerance, useFrame);
        // The line test asks the listed object, not the hit, which may be a different object. When
        // it refuses, the search goes on below it.
        if (hit && (!linesOnly || obj->AcceptsLines())) return hit;
    }
    return nullptr;
}

WORD CObjContainer::GetTypeMask()
{
    WORD mask = 0;
    for (CObjHandle* node = head.next; node != &head; node = node->next) {
        CObject* obj = node->pObject;
        WORD type = obj->GetType();
        mask |= type;
        if (type == otSHAPE && obj->HasText()) mask |= otTEXT;
    }
    return mask;
}

// ---- iteration ----

CObjIter::CObjIter() : pCurrent(nullptr), pNode(nullptr), pContainer(nullptr) {}

CObjIter::CObjIter(CObjContainer& container, BOOL backward) : CObjIter() { Start(container, backward); }

void CObjIter::Start(CObjContainer& container, BOOL backward)
{
    pContainer = &container;
    pNode = backward ? container.head.prev : container.head.next;
    // In an empty list this is the sentinel's null, so the first Next or Back already answers
    // null.
    pCurrent = pNode->pObject;
}

void CObjIter::Restart(BOOL backward)
{
    if (pContainer) Start(*pContainer, backward);
}

CObject* CObjIter::Next()
{
    CObject* obj = pCurrent;
    if (obj) {   // at the sentinel the walk has ended and stays ended
        pNode = pNode->next;
        pCurrent = pNode->pObject;
    }
    return obj;
}

// Back starts with the object the iterator stands on, not the one last handed out: in a list A, B,
// C, Next gives A, then Back gives B, then A.
CObject* CObjIter::Back()
{
    CObject* obj = pCurrent;
    if (obj) {
        pNode = pNode->prev;
        pCurrent = pNode->pObject;
    }
    return obj;
}
