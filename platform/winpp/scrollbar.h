// A window's scroll bar (SB_HORZ or SB_VERT) as an object.
#pragma once
#include "platform/winpp/values.h"
#include "platform/kernel/memory.h"

class BCWindow;

class BCScrollBar : public CMemObject {
public:
    BCScrollBar(BCWindow* owner, int bar);
    ~BCScrollBar();                  // the window forgets it
    void SetRange(int minPos, int maxPos);
    void GetRange(int* minPos, int* maxPos) const;
    void SetThumbPos(int pos);
    int  GetThumbPos() const;
    void Enable(UINT arrows);        // ESB_ flags
    int  GetBar() const { return bar; }
    void Forget() { pOwner = nullptr; }
private:
    BCWindow* pOwner;
    int bar;
};
