// One message box of the message service on the screen: owned by the frame unless another
// owner is given, with the frame and the template window disabled while it is up (unless one
// of them owns it) and the message's help context current.
#pragma once
#include "platform/user/usertypes.h"

class CPromptBox {
public:
    CPromptBox(HWND owner, const char* text, const char* caption, WORD kind, SHORT helpContext);
    ~CPromptBox();
    CPromptBox(const CPromptBox&) = delete;
    CPromptBox& operator=(const CPromptBox&) = delete;

    HWND hOwner;
    const char* pCaption;
    const char* pText;
    int result;
    SHORT savedHelpContext;
};

// The message box style of a kind of the message service (2002 OK, 2003 OK and Cancel, 2005
// Yes and No, 2006 Yes, No and Cancel; any other is 2002).
UINT PromptStyle(WORD kind);
