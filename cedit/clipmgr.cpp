#include "cedit/clipmgr.h"

CClipMgr gClipMgr;
