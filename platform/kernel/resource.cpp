// Typed resources: the table lives in the program's read-only data, so loading and locking hand
// out the compiled bytes themselves and freeing has nothing to give back.
#include "platform/kernel/resource.h"
#include "platform/kernel/lstring.h"
#include "platform/user/impl/restables.h"

HRSRC FindResource(HINSTANCE, const char* name, const char* type)
{
    if (!name || !IS_INTRESOURCE(name) || !type || IS_INTRESOURCE(type)) return nullptr;
    int id = int(uintptr_t(name));
    for (int i = 0; i < gResDataCount; ++i)
        if (gResData[i].id == id && lstrcmpi(gResData[i].type, type) == 0) return &gResData[i];
    return nullptr;
}

HRESDATA LoadResource(HINSTANCE, HRSRC res) { return res; }

DWORD SizeofResource(HINSTANCE, HRSRC res) { return res ? res->size : 0; }

const void* LockResource(HRESDATA data) { return data ? data->bytes : nullptr; }

BOOL UnlockResource(HRESDATA) { return FALSE; }   // as GlobalUnlock: no lock remains

BOOL FreeResource(HRESDATA) { return FALSE; }     // as Windows: FALSE when it was freed
