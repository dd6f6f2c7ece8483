// The outlines of the line ends: 39 path records read once from the resources "ENDCAPS" (1 to 38
// the caps a line end may carry, 39 the hop mark, asked for as 255). Line drawing gets a scaled
// copy of an outline, turns it to the line's direction and renders it; the end-cap pickers get
// the pictures 1000 (no cap) to 1038.
#pragma once
#include "core/sfixed.h"
#include "platform/gdi/gditypes.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/wintypes.h"

enum : WORD {
    kLastEndCap = 38,       // caps a line end may carry: 1 to 38, 0 none
    kHopMarkCap = 39,       // the outline of the hop mark
    kEndCapQty = 40,        // table entries; entry 0 (no cap) is never used
    kHopMarkId = 255,       // asks for the hop mark, outline 39
    kCapPictureBase = 1000, // the picture of cap n is bitmap 1000 + n
};

class CEndCapMgr {
public:
    CEndCapMgr();
    // Frees the outlines when Free was not called (an early exit).
    ~CEndCapMgr();
    CEndCapMgr(const CEndCapMgr&) = delete;
    CEndCapMgr& operator=(const CEndCapMgr&) = delete;

    // Loads resources 1 to 39 of the type "ENDCAPS"; a missing or malformed one stays null.
    void Load(HINSTANCE inst);
    // Takes a copy of one outline record of size bytes as outline id (1 to 39) when it is a
    // well-formed path; 0 and the entry left empty otherwise.
    BOOL SetOutline(WORD id, const void* record, DWORD size);
    // A copy of outline id (255: the hop mark) scaled by scale, which the caller frees with
    // CPoly::Free; null for no cap, an id outside 1 to 39, a missing outline or short memory.
    BYTE* GetCap(WORD id, sfixed scale) const;
    // Turns a copy in place to the direction (cosine, sine); draws nothing.
    void DrawCap(BYTE* cap, sfixed c, sfixed s) const;
    // The size of the pickers' pictures, from bitmap 1000; 0 x 0 when it is missing.
    void GetBitmapSize(SHORT& width, SHORT& height) const;
    // A bitmap of the program (the caller deletes it); 0 when there is none.
    HBITMAP LoadBitmap(const char* name) const;
    void Free();

    BOOL16 initialized;

private:
    HINSTANCE hInstance;
};

extern CEndCapMgr gEndCapMgr;
// The outlines by id, owned by the manager; null where none was loaded.
extern BYTE* gEndCapTable[kEndCapQty];
