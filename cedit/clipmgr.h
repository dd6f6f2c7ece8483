// The clipboard manager as the frame calls it: its owner window, the render requests the frame
// passes on, and whether it holds objects the program copied. Copying objects comes with the
// clipboard commands; until then it holds nothing and renders nothing.
#pragma once
#include "platform/kernel/wintypes.h"

class BCWindow;

class CClipMgr {
public:
    void Init(BCWindow* pOwner) { pOwnerWindow = pOwner; }
    BOOL HoldsObjects() const { return 0; }
    void RenderFormat(UINT) {}
    void RenderAllFormats() {}
    void DestroyClipboard() {}
    BCWindow* GetOwner() const { return pOwnerWindow; }

private:
    BCWindow* pOwnerWindow = nullptr;
};

extern CClipMgr gClipMgr;
