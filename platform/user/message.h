// The one message queue: posting, sending, retrieving, dispatching; timers and hooks.
// Sent and posted messages, then input, then WM_PAINT, then WM_TIMER, as Windows orders them.
#pragma once
#include "platform/user/usertypes.h"

BOOL    PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);   // hwnd 0: the queue
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);   // 0 for a bad window
void    PostQuitMessage(int exitCode);
BOOL    GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);   // FALSE for WM_QUIT
BOOL    PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
BOOL    TranslateMessage(const MSG* msg);   // posts WM_CHAR or WM_SYSCHAR for a key with text
LRESULT DispatchMessage(const MSG* msg);
BOOL    WaitMessage();
BOOL    InSendMessage();
DWORD   GetMessageTime();
DWORD   GetMessagePos();                    // MAKELONG(x, y), screen
DWORD   GetTickCount();                     // milliseconds
// Runs the filter hook (WH_MSGFILTER) on a message of a modal loop; TRUE when a hook took it.
BOOL    CallMsgFilter(MSG* msg, int code);

UINT SetTimer(HWND hwnd, UINT id, UINT ms, TIMERPROC proc);   // the id (a new one for hwnd 0), 0 on failure
BOOL KillTimer(HWND hwnd, UINT id);

HHOOK   SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE inst, WORD task);
BOOL    UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
WORD    GetCurrentTask();
