// Internal: Qt keys to Win16 virtual keys and the Windows-1252 characters they type.
#pragma once
#include "platform/user/usertypes.h"
#include <string>

class QKeyEvent;
struct TKeyInfo { UINT vk = 0; UINT scan = 0; bool extended = false; };
TKeyInfo    UserKeyInfo(const QKeyEvent* e);
std::string UserKeyChars(const QKeyEvent* e, UINT vk);
int         UserQtKeyOf(UINT vk);   // the Qt key of a virtual key (for tests and tools), 0 if none
