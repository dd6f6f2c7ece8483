/*
 * Keeps a global table of path outlines and hands out private copies of them. Load empties the
 * table and refills it from resources through SetOutline, which checks each record before cloning
 * it. GetCap clones and scales an entry and DrawCap then turns that clone in place, so the stored
 * outlines keep their size and direction for the next request.
 */
#include "core/endcapmgr.h"

#include "core/poly.h"
#include "platform/gdi/gdi.h"
#include "platform/user/resource.h"

BYTE* gEndCapTable[kEndCapQty];
CEndCapMgr gEndCapMgr;

namespace {
const char kEndCapType[] = "ENDCAPS";
}

CEndCapMgr::CEndCapMgr() : initialized(0), hInstance(0) {}

CEndCapMgr::~CEndCapMgr() { Free(); }

void CEndCapMgr::Load(HINSTANCE inst)
{
    Free();
    hInstance = inst;
    for (WORD id = 1; id <= kHopMarkCap; ++id) {
        HRSRC res = FindResource(inst, MAKEINTRESOURCE(id), kEndCapType);
        if (!res) continue;
        HRESDATA data = LoadResource(inst, res);
        if (!data) continue;
        if (const void* bytes = LockResource(data)) {
            // SetOutline clones the record, so the resource can be unlocked and freed right after.
            SetOutline(id, bytes, SizeofResource(inst, res));
            UnlockResource(data);
        }
        FreeResource(data);
    }
    initialized = 1;
}

BOOL CEndCapMgr::SetOutline(WORD id, const void* record, DWORD size)
{
    if (id < 1 || id > kHopMarkCap) return 0;
    // The old outline goes before the new record is checked, so a rejected record leaves null
    // here, not the previous outline.
    CPoly::Free(gEndCapTable[id]);
    gEndCapTable[id] = nullptr;
    const BYTE* rec = static_cast<const BYTE*>(record);
    // Caps are scaled, turned and drawn as paths: a parametric record is no outline.
    if (!CPoly::IsValid(rec, size) || CPoly::GetType(rec) != ptPATH) return 0;
    gEndCapTable[id] = CPoly::Clone(rec);
    return gEndCapTable[id] != nullptr;
}

BYTE* CEndCapMgr::GetCap(WORD id, sfixed scale) const
{
    // The hop mark's id must be mapped before the range test, which would refuse 255.
    if (id == kHopMarkId) id = kHopMarkCap;
    if (id < 1 || id > kHopMarkCap || !gEndCapTable[id]) return nullptr;
    BYTE* cap = CPoly::Clone(gEndCapTable[id]);
    if (cap) CPoly::Scale(cap, scale);
    return cap;
}

void CEndCapMgr::DrawCap(BYTE* cap, sfixed c, sfixed s) const
{
    if (cap) CPoly::Rotate(cap, c, s);
}

void CEndCapMgr::GetBitmapSize(SHORT& width, SHORT& height) const
{
    width = height = 0;
    HBITMAP bm = LoadBitmap(MAKEINTRESOURCE(kCapPictureBase));
    if (!bm) return;
    BITMAP info;
    if (GetObject((HGDIOBJ)bm, sizeof info, &info) == int(sizeof info)) {
        width = info.bmWidth;
        height = info.bmHeight;
    }
    DeleteObject((HGDIOBJ)bm);
}

HBITMAP CEndCapMgr::LoadBitmap(const char* name) const { return ::LoadBitmap(hInstance, name); }

void CEndCapMgr::Free()
{
    for (BYTE*& cap : gEndCapTable) {
        // Nulling each entry lets Free run again, from Load or the destructor, without releasing
        // an outline twice.
        CPoly::Free(cap);
        cap = nullptr;
    }
    initialized = 0;
}
