/*
 * Moves objects, pictures and text between charts and the Windows clipboard. Objects are offered
 * without data and drawn only when the owner window is told to render them, while text is written
 * at once. Init must run first, since nearly everything else does nothing until fEnabled is set.
 * Emptying the clipboard can call back into DestroyClipboard, so new copies are stored only after
 * that step.
 */
#include "cedit/clipmgr.h"
#include "cedit/cliprender.h"
#include "core/objbitm.h"
#include "core/objmeta.h"
#include "core/textcell.h"
#include "platform/kernel/memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/user.h"
#include "platform/winpp/window.h"

#include <cstring>

CClipMgr gClipMgr;

namespace {
// The order is the preference: GetPriorityClipboardFormat takes the first one available. Init's
// count must match this table.
const UINT kPictureFormats[] = {CF_METAFILEPICT, CF_BITMAP};
}

CClipMgr::CClipMgr()
    : hwndOwner(0), pFormats(nullptr), numFormats(0), fEnabled(0), pPhys(nullptr), pOwnText(nullptr),
      pOwnerWindow(nullptr)
{
}

// Whatever is still held goes with the program.
CClipMgr::~CClipMgr() { FreeHeld(); }

// May run more than once, as Release clears its pointers; the destructor calls it again after an
// earlier call.
void CClipMgr::FreeHeld()
{
    Release();
    pasteList.DeleteAll();
}

void CClipMgr::Release()
{
    delete pPhys;   // with its objects
    pPhys = nullptr;
    delete pOwnText;
    pOwnText = nullptr;
}

BOOL CClipMgr::Init(BCWindow* pOwner)
{
    pOwnerWindow = pOwner;
    hwndOwner = pOwner ? pOwner->GetHandle() : 0;
    pFormats = kPictureFormats;
    numFormats = 2;
    fEnabled = 1;
    return fEnabled;
}

// The frame may call Init inside its creation, before its handle is known.
HWND CClipMgr::Owner()
{
    // Asked again on each call until a handle exists, then kept.
    if (!hwndOwner && pOwnerWindow) hwndOwner = pOwnerWindow->GetHandle();
    return hwndOwner;
}

BOOL CClipMgr::CanPaste()
{
    if (!fEnabled) return 0;
    if (pPhys) return 1;
    return IsClipboardFormatAvailable(CF_METAFILEPICT) || IsClipboardFormatAvailable(CF_BITMAP);
}

// The container is owned here from the call on, even on failure: if the manager is disabled or the
// clipboard cannot be opened, it is deleted.
void CClipMgr::CopyObjects(CPhysContainer* pObjects)
{
    if (!fEnabled) {
        delete pObjects;
        return;
    }
    if (!OpenClipboard(Owner())) {
        delete pObjects;
        return;
    }
    EmptyClipboard();   // the frame's earlier copies go here, through DestroyClipboard
    Release();
    // Stored only after EmptyClipboard and Release, either of which would otherwise free the new
    // objects.
    pPhys = pObjects;
    // A null handle announces the format without data; Windows sends WM_RENDERFORMAT when somebody
    // asks for it.
    SetClipboardData(CF_METAFILEPICT, nullptr);
    SetClipboardData(CF_BITMAP, nullptr);
    CloseClipboard();
}

// Does not open the clipboard: during WM_RENDERFORMAT the asking program has it open, and
// RenderAllFormats opens it beforehand. A handle that is set belongs to the system afterwards.
void CClipMgr::RenderFormat(UINT format)
{
    // A late request, or one for a format never offered, gets nothing.
    if (!fEnabled || !pPhys || pPhys->IsEmpty()) return;
    if (format == CF_METAFILEPICT) {
        CMetafileClip renderer(pPhys);
        if (HGLOBAL g = renderer.Render()) SetClipboardData(CF_METAFILEPICT, g);
    } else if (format == CF_BITMAP) {
        CBitmapClip renderer(pPhys);
        if (HBITMAP bm = renderer.Render()) SetClipboardData(CF_BITMAP, bm);
    }
}

void CClipMgr::RenderAllFormats()
{
    if (!fEnabled || !pPhys) return;
    HWND owner = Owner();
    BOOL opened = OpenClipboard(owner);
    RenderFormat(CF_METAFILEPICT);
    RenderFormat(CF_BITMAP);
    // Closed only if this call opened it.
    if (opened) CloseClipboard();
    delete pPhys;
    pPhys = nullptr;
}

void CClipMgr::DestroyClipboard()
{
    if (!fEnabled) return;
    Release();
}

// The result stays owned by the manager, so the caller must not delete it.
CPhysContainer* CClipMgr::PasteObjects()
{
    if (!fEnabled) return nullptr;
    if (pPhys) return pPhys;
    int format = GetPriorityClipboardFormat(pFormats, numFormats);
    // Also catches 0 for an empty clipboard and -1 for no listed format.
    if (format != int(CF_METAFILEPICT) && format != int(CF_BITMAP)) return nullptr;
    pasteList.DeleteAll();
    if (!OpenClipboard(Owner())) return nullptr;
    CPictureObj* obj = nullptr;
    if (format == int(CF_METAFILEPICT)) {
        HGLOBAL g = static_cast<HGLOBAL>(GetClipboardData(CF_METAFILEPICT));
        // The size is checked before locking, so a block too short for the structure is never
        // read.
        const METAFILEPICT* mp = g && GlobalSize(g) >= sizeof(METAFILEPICT) ? static_cast<const METAFILEPICT*>(GlobalLock(g)) : nullptr;
        if (mp) {
            obj = new CMetafileObj(*mp);
            GlobalUnlock(g);
        }
    } else {
        HBITMAP bm = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
        if (bm) obj = new CBitmapObj(bm);
    }
    // An object without a picture, or one the list did not take, is still owned here and deleted
    // below. It is built before CloseClipboard because the clipboard's handles are only good while
    // it is open.
    BOOL kept = obj && obj->fHasPicture && pasteList.AddLast(obj);
    CloseClipboard();
    if (!kept) {
        delete obj;
        return nullptr;
    }
    return &pasteList;
}

void CClipMgr::CopyText(const CTextCellBuffer* pCells)
{
    if (!fEnabled || !pCells) return;
    // Copied before the clipboard is emptied: the cells given may be the own copy it releases.
    CTextCellBuffer* copy = new CTextCellBuffer(*pCells);
    // A copy with fewer cells than the source is dropped; the plain text still goes out.
    if (copy && copy->count != pCells->count) {
        delete copy;
        copy = nullptr;
    }
    WORD n = pCells->TextLength();
    // With no text there is no block, and the function leaves the clipboard and the held copies
    // untouched.
    HGLOBAL g = n ? GlobalAlloc(GHND, n) : nullptr;
    if (char* p = g ? static_cast<char*>(GlobalLock(g)) : nullptr) {
        pCells->ExportText(p);
        GlobalUnlock(g);
    } else if (g) {
        GlobalFree(g);
        g = nullptr;
    }
    // The block may be freed only up to here; once set on the clipboard it belongs to the system.
    if (!g || !OpenClipboard(Owner())) {
        if (g) GlobalFree(g);
        delete copy;
        return;
    }
    EmptyClipboard();
    Release();
    SetClipboardData(CF_TEXT, g);
    pOwnText = copy;
    CloseClipboard();
}

BOOL CClipMgr::HasText() const { return IsClipboardFormatAvailable(CF_TEXT); }

char* CClipMgr::GetText()
{
    if (!fEnabled) return nullptr;
    if (pOwnText) {
        WORD n = pOwnText->TextLength();
        char* s = static_cast<char*>(BCAllocMem(n ? n : 1));
        if (!s) return nullptr;
        if (n) pOwnText->ExportText(s);
        // TextLength counts the closing NUL: a length of 6 puts it at index 5. A length of 0 gives
        // a one-byte empty string.
        s[n ? n - 1 : 0] = 0;
        return s;
    }
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(Owner())) return nullptr;
    char* s = nullptr;
    HGLOBAL g = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    if (const char* p = g ? static_cast<const char*>(GlobalLock(g)) : nullptr) {
        // Bounded by the block: foreign text need not end in a NUL.
        size_t n = strnlen(p, GlobalSize(g));
        if (n < 0xFFFFFFFFu) s = static_cast<char*>(BCAllocMem(uint32_t(n + 1)));
        if (s) std::memcpy(s, p, n);
        GlobalUnlock(g);
    }
    CloseClipboard();
    return s;
}
