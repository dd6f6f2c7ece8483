// Files dropped on a window that accepts them (WM_DROPFILES with an HDROP).
#pragma once
#include "platform/user/usertypes.h"
#include <string>
#include <vector>

void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFF answers the count; otherwise the name's length, with the name in `name`.
UINT DragQueryFile(HDROP drop, UINT index, std::string* name);
BOOL DragQueryPoint(HDROP drop, POINT* pt);   // client point of the drop
void DragFinish(HDROP drop);
// The local files of a text/uri-list (file:// lines, %-escapes decoded); others are left out.
std::vector<std::string> ReadUriList(const char* data, size_t size);
