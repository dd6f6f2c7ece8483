// Object lists: circular doubly linked lists of nodes, each pointing to one chart object, behind a
// sentinel. Forward is the stacking order from the bottom object to the top one (drawing order),
// backward is hit-testing order. A plain container refers to its objects and never deletes them;
// derived containers see every insertion in InsertAt and every removal in DeleteHandle.
#pragma once
#include "core/virtual.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CObject;
class CVisContainer;

// A list node; allocated from gObjHandleZone.
class CObjHandle {
public:
    // The sentinel: no object, linked to itself.
    CObjHandle();
    // A node linked in right after prevNode.
    CObjHandle(CObjHandle* prevNode, CObject* obj);
    ~CObjHandle();   // unlinks the node
    CObjHandle(const CObjHandle&) = delete;
    CObjHandle& operator=(const CObjHandle&) = delete;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    CObject* pObject;   // null only in a sentinel
    WORD code;          // the container's own use (a view's visibility code)
    CObjHandle* prev;
    CObjHandle* next;
};

class CObjContainer : public CMemObject {
public:
    CObjContainer();
    // Removes every node through this class's own DeleteHandle; the objects are not touched.
    virtual ~CObjContainer();
    CObjContainer(const CObjContainer&) = delete;
    CObjContainer& operator=(const CObjContainer&) = delete;

    virtual BOOL AddFirst(CObject* obj);   // at the bottom
    virtual BOOL AddLast(CObject* obj);    // on top
    // Removes the first node of obj; an object not in the list is a broken invariant.
    virtual void Remove(CObject* obj);
    virtual void RemoveAll();
    // Draws every object bottom to top, whatever its state: for lists without dead objects.
    virtual void DrawAll();
    virtual BOOL AddView(CVisContainer* view);
    virtual void RemoveView(CVisContainer* view);
    // A node for obj right after prevNode (the sentinel: at the start); null when none was made
    // (no memory, or the list already holds kMaxItems).
    virtual CObjHandle* InsertAt(CObjHandle* prevNode, CObject* obj);
    virtual void DeleteHandle(CObjHandle* node);

    enum { kMaxItems = 0xFFFF };
    WORD ItemQty() const { return count; }
    BOOL IsEmpty() const { return head.next == &head; }
    CObjHandle* Sentinel() { return &head; }
    // The node of obj, walking forward; null when it is not in the list.
    CObjHandle* FindHandle(CObject* obj);

    // Union of the objects' bounds (only of the selected ones with selectedOnly); starts from
    // the inverted rectangle 32767, 32767, -32767, -32767, which an empty union keeps.
    void GetBounds(CVirtRect& r, BOOL selectedOnly, BOOL variant);
    void GetPaintBounds(CVirtRect& r, BOOL selectedOnly, BOOL variant);
    // The topmost live object hit; with linesOnly, objects that take no line ends are passed over.
    CObject* HitTest(const CVirtPoint& pt, SHORT tolerance, BOOL useFrame, BOOL linesOnly);
    // The kinds present, plus the free-text bit for shapes holding text.
    WORD GetTypeMask();

protected:
    friend class CObjIter;

    WORD count;
    CObjHandle head;

private:
    // The union that GetBounds and GetPaintBounds answer, of what `bounds` gives for each object.
    void GatherBounds(CVirtRect& r, BOOL selectedOnly, BOOL variant, void (CObject::*bounds)(CVirtRect&, BOOL));
};

// Walks a list. The iterator has moved on when it hands out an object, so the node of the object
// just handed out may be removed during the walk.
class CObjIter {
public:
    CObjIter();
    explicit CObjIter(CObjContainer& container, BOOL backward = 0);

    void Start(CObjContainer& container, BOOL backward = 0);
    void Restart(BOOL backward = 0);
    CObject* Next();   // the current object, then on to the next one; null at the end
    CObject* Back();   // the current object, then on to the previous one

private:
    CObject* pCurrent;
    CObjHandle* pNode;
    CObjContainer* pContainer;
};
