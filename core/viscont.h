// One view's list over a physical container: the same objects in the same order, each node's code
// telling where the object lies relative to the view's visible rectangle (0 inside or touching,
// else 8 left, 4 right, 2 above, 1 below), so that drawing skips what is out of sight.
#pragma once
#include "core/objlist.h"

class CPhysContainer;

class CVisContainer : public CObjContainer {
public:
    // Registers with the container and mirrors its objects, dead ones included; stops early when a
    // node cannot be made. The view owns viewRect and calls UpdateCodes when it changes it.
    CVisContainer(CPhysContainer* pPhys, CVirtRect* pViewRect);
    // A list over the objects in sight of another visual container, limited to viewRect (a
    // part of that view to repaint). It registers nowhere, so it must not outlive a change of
    // the chart.
    CVisContainer(CVisContainer* pOther, CVirtRect* pViewRect);
    // Unregisters and removes the nodes; the objects are not touched.
    ~CVisContainer() override;

    // Draws the live objects in sight, bottom to top.
    void DrawAll() override;

    // Inserts obj right after prevObj (null: at the bottom); prevObj must be in this list.
    BOOL InsertAfter(CObject* prevObj, CObject* obj);
    // Recomputes the codes of the live objects in sight and of those whose code shares a bit with
    // mask; 15 recomputes every live object.
    void UpdateCodes(WORD mask);
    WORD CountVisible();

    CPhysContainer* GetPhysContainer() const { return pPhysical; }

private:
    WORD CodeOf(CObject* obj);

    CPhysContainer* pPhysical;   // not owned
    CVirtRect* pViewRect;        // owned by the view
};
