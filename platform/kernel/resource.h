// Resources of the program found by type and number: the kernel's FindResource, LoadResource,
// LockResource and FreeResource over the typed tables compiled in from resources/ ("ENDCAPS").
// The program is the only module, so every instance finds the same resources; a number that
// is not there answers 0, as on Windows.
#pragma once
#include "platform/kernel/wintypes.h"

#include <cstdint>

typedef WORD HINSTANCE;

// A resource named by number, as the loaders take it.
inline const char* MAKEINTRESOURCE(WORD id) { return reinterpret_cast<const char*>(uintptr_t(id)); }
inline bool IS_INTRESOURCE(const char* p) { return uintptr_t(p) < 0x10000; }

struct TResData;
typedef const TResData* HRSRC;      // a resource found
typedef const TResData* HRESDATA;   // a resource loaded

// name is a number (MAKEINTRESOURCE), type a name compared without regard to case.
HRSRC       FindResource(HINSTANCE inst, const char* name, const char* type);
HRESDATA    LoadResource(HINSTANCE inst, HRSRC res);
DWORD       SizeofResource(HINSTANCE inst, HRSRC res);
const void* LockResource(HRESDATA data);   // the bytes, valid until the resource is freed
BOOL        UnlockResource(HRESDATA data);
BOOL        FreeResource(HRESDATA data);
