/*
 * Fills a list of nodes from a physical container or from another view's list, and stamps each
 * node with its object's position relative to the view rectangle. DrawAll and CountVisible trust
 * these stored codes and do not look at bounds again, so UpdateCodes has to run after a change of
 * the rectangle.
 */
#include "core/viscont.h"

#include "core/cobject.h"
#include "core/physcont.h"
#include "core/tassert.h"

CVisContainer::CVisContainer(CPhysContainer* pPhys, CVirtRect* pRect) : pPhysical(pPhys), pViewRect(pRect)
{
    pPhysical->AddView(this);
    for (CObjHandle* node = pPhysical->Sentinel()->next; node != pPhysical->Sentinel(); node = node->next) {
        // Inserting after the last node appends, which keeps the source's bottom to top order.
        CObjHandle* mine = InsertAt(head.prev, node->pObject);
        if (!mine) break;
        mine->code = CodeOf(node->pObject);
    }
}

CVisContainer::CVisContainer(CVisContainer* pOther, CVirtRect* pRect) : pPhysical(nullptr), pViewRect(pRect)
{
    for (CObjHandle* node = pOther->head.next; node != &pOther->head; node = node->next) {
        // Selection relies on the other list's stored codes, so those must be current.
        if (node->code != 0 || node->pObject->GetState() == stsDEAD) continue;
        CObjHandle* mine = InsertAt(head.prev, node->pObject);
        if (!mine) break;
        mine->code = CodeOf(node->pObject);
    }
}

CVisContainer::~CVisContainer()
{
    // A list made from another view has no container and was never registered.
    if (pPhysical) pPhysical->RemoveView(this);
    while (!IsEmpty()) CObjContainer::DeleteHandle(head.next);
}

WORD CVisContainer::CodeOf(CObject* obj)
{
    CVirtRect bounds;
    obj->GetBounds(bounds, 0);
    return WORD(VirtRectRelation(bounds, *pViewRect));
}

void CVisContainer::DrawAll()
{
    for (CObjHandle* node = head.next; node != &head; node = node->next) {
        if (node->code == 0 && node->pObject->GetState() != stsDEAD) node->pObject->Draw();
    }
}

BOOL CVisContainer::InsertAfter(CObject* prevObj, CObject* obj)
{
    CObjHandle* prevNode = &head;
    if (prevObj) {
        prevNode = FindHandle(prevObj);
        if (!prevNode) AssertFailed("!\"The object, 'prevObj', does not exist!\"", __FILE__, __LINE__);
    }
    CObjHandle* node = InsertAt(prevNode, obj);
    if (!node) return 0;
    node->code = CodeOf(obj);
    return 1;
}

void CVisContainer::UpdateCodes(WORD mask)
{
    for (CObjHandle* node = head.next; node != &head; node = node->next) {
        if (node->pObject->GetState() == stsDEAD) continue;
        // Objects in sight are always checked because they may have left it. Mask 8 also rechecks
        // a node with code 10 (8 + 2) but leaves one with code 4.
        if (mask == 15 || node->code == 0 || (node->code & mask)) node->code = CodeOf(node->pObject);
    }
}

WORD CVisContainer::CountVisible()
{
    WORD n = 0;
    for (CObjHandle* node = head.next; node != &head; node = node->next) {
        if (node->code == 0 && node->pObject->GetState() != stsDEAD) n++;
    }
    return n;
}
