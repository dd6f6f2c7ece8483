// The template window is disabled while a question or dialog about a chart is up, and gets
// back the state it had.
#pragma once
#include "cedit/appstate.h"
#include "cedit/tmplwnd.h"
#include "platform/user/user.h"

class CTemplateWindowOff {
public:
    CTemplateWindowOff() : hwnd(gApp.pTemplateWindow ? gApp.pTemplateWindow->GetHandle() : 0)
    {
        fWasEnabled = hwnd && IsWindowEnabled(hwnd);
        if (fWasEnabled) EnableWindow(hwnd, FALSE);
    }
    ~CTemplateWindowOff()
    {
        if (fWasEnabled) EnableWindow(hwnd, TRUE);
    }
    CTemplateWindowOff(const CTemplateWindowOff&) = delete;
    CTemplateWindowOff& operator=(const CTemplateWindowOff&) = delete;

private:
    HWND hwnd;
    bool fWasEnabled;
};
