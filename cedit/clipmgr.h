// The one way to the clipboard. Copied objects stay here and are only announced as a metafile
// picture and a bitmap; another program asking for one gets it rendered then. Copied text goes
// out as plain text at once, its cells kept for pasting inside the program. Pasting prefers the
// program's own copies, then a foreign metafile picture, then a foreign bitmap.
//
// States: nothing held; objects held (pPhys, its formats announced); text held (pOwnText, with
// its CF_TEXT on the clipboard). A copy of either kind releases the other; another program
// taking the clipboard releases both.
#pragma once
#include "core/physcont.h"
#include "platform/user/usertypes.h"

class BCWindow;
class CTextCellBuffer;

class CClipMgr {
public:
    CClipMgr();
    ~CClipMgr();
    CClipMgr(const CClipMgr&) = delete;
    CClipMgr& operator=(const CClipMgr&) = delete;

    // The owner of the clipboard: the frame. Enables the manager; answers 1.
    BOOL Init(BCWindow* pOwner);
    BOOL CanPaste();
    // Takes the container over; nothing is rendered until somebody asks.
    void CopyObjects(CPhysContainer* pObjects);
    // The owner's WM_RENDERFORMAT: the held objects in that format on the clipboard. Without
    // objects, or for a format it does not render, nothing is given.
    void RenderFormat(UINT format);
    // WM_RENDERALLFORMATS and Exit's Yes: both pictures put on the clipboard, the objects freed.
    void RenderAllFormats();
    // WM_DESTROYCLIPBOARD: the held objects and text go.
    void DestroyClipboard();
    // The objects to paste (copies of them go into the chart), or null. A foreign picture
    // becomes one picture object kept in pasteList until the next such paste.
    CPhysContainer* PasteObjects();
    // Puts the cells' text on the clipboard at once and keeps a copy of the cells.
    void CopyText(const CTextCellBuffer* pCells);
    BOOL HasOwnText() const { return pOwnText != nullptr; }
    CTextCellBuffer* GetOwnText() const { return pOwnText; }
    BOOL HasText() const;
    // A new NUL-terminated string (free it with BCFreeMem): the own text first, else the
    // clipboard's CF_TEXT; null when there is none.
    char* GetText();

    BOOL HoldsObjects() const { return pPhys != nullptr; }
    // At the program's end, while the symbols the objects use and the zone of the containers'
    // nodes are still there: everything held goes, the last pasted picture too.
    void FreeHeld();
    BCWindow* GetOwner() const { return pOwnerWindow; }

    HWND hwndOwner;
    const UINT* pFormats;
    SHORT numFormats;
    SHORT fEnabled;
    CPhysContainer* pPhys;
    CPhysContainer pasteList;
    CTextCellBuffer* pOwnText;

private:
    HWND Owner();
    void Release();
    BCWindow* pOwnerWindow;
};

extern CClipMgr gClipMgr;
