// The text port of the program: fonts through gFontMgr, output on gpDevice. Font indexes that
// are not in the program table are measured and drawn as the first font, so that no text can
// stop the program. The font manager installs it as the default text port when it is built.
#pragma once
#include "core/textport.h"

CTextPort* GetFontMgrTextPort();
