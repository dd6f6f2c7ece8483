#include "core/endcapmgr.h"

CEndCapMgr gEndCapMgr;

void CEndCapMgr::Load(WORD) { initialized = 1; }

void CEndCapMgr::Free() { initialized = 0; }
