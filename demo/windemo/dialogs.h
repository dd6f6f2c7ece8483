// The demonstration's dialogs: every dialog of the dialog layer from the frame's menu, the
// clipboard (a picture and a text out, the desktop's back in) and help on F1.
#pragma once
#include "platform/winpp/winpp.h"
#include <string>

// Runs the dialog of a frame command; FALSE for a command that is none of them.
BOOL DemoDialogCommand(HWND frame, WORD cmd);
void DemoInstallHelp(HWND frame, const std::string& helpFile);
void DemoRemoveHelp();
// The frame's clipboard messages (WM_RENDERFORMAT, WM_RENDERALLFORMATS, WM_DESTROYCLIPBOARD).
BOOL DemoClipboardMessage(UINT msg, WPARAM wParam);
// The picture pasted last, drawn into the views; null when none.
HMETAFILE DemoPastedPicture();
HBITMAP   DemoPastedBitmap();
