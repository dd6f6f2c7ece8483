/*
 * Runs a message box to its end inside a constructor, so the answer is in result as soon as the
 * object exists. The help context stays switched until the destructor restores it, so nested boxes
 * must end in reverse order.
 */
#include "cedit/promptbox.h"
#include "cedit/appstate.h"
#include "cedit/mainframe.h"
#include "cedit/tmplwnd.h"
#include "core/message.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"

UINT PromptStyle(WORD kind)
{
    switch (kind) {
    case mbOKCANCEL: return MB_OKCANCEL | MB_ICONEXCLAMATION;
    case mbYESNO: return MB_YESNO | MB_ICONQUESTION;
    case mbYESNOCANCEL: return MB_YESNOCANCEL | MB_ICONQUESTION;
    default: return MB_OK | MB_ICONEXCLAMATION;
    }
}

CPromptBox::CPromptBox(HWND owner, const char* text, const char* caption, WORD kind, SHORT helpContext)
    : hOwner(owner), pCaption(caption), pText(text), result(0), savedHelpContext(gHelpContext)
{
    HWND frame = gApp.pFrame ? gApp.pFrame->GetHandle() : 0;
    HWND tmpl = gApp.pTemplateWindow ? gApp.pTemplateWindow->GetHandle() : 0;
    if (!hOwner) hOwner = frame;
    gHelpContext = helpContext;
    // Tested after the owner is settled, so a frame standing in as owner is not disabled here.
    bool frameWasOn = frame && frame != hOwner && IsWindowEnabled(frame);
    bool tmplWasOn = tmpl && tmpl != hOwner && IsWindowEnabled(tmpl);
    if (frameWasOn) EnableWindow(frame, FALSE);
    if (tmplWasOn) EnableWindow(tmpl, FALSE);
    result = MessageBox(hOwner, pText, pCaption, PromptStyle(kind));
    // Only windows that were enabled before are enabled again; one already disabled by an outer
    // dialog stays so.
    if (tmplWasOn) EnableWindow(tmpl, TRUE);
    if (frameWasOn) EnableWindow(frame, TRUE);
}

CPromptBox::~CPromptBox() { gHelpContext = savedHelpContext; }
