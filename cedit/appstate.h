// The application state: the one instance gApp with the window side of the program (the frame,
// the template window, the tool and its cursors) and the help on commands. Its message
// operations are the message service every layer calls.
#pragma once
#include "core/message.h"
#include "core/sessionstamp.h"
#include "platform/kernel/wintypes.h"

class CMainFrame;
class CTemplateWindow;
class BCCursor;

class CAppState : public CMessageService {
public:
    CAppState();

    LONG GetSessionStamp() { return gSessionStamp.Get(); }

    CMainFrame* pFrame;
    CTemplateWindow* pTemplateWindow;
    SHORT reserved;
    SHORT toolMode;
    SHORT lastTool;
    BCCursor* hcArrow;
    BCCursor* hcShape;
    BCCursor* hcCross;
    BCCursor* hcIBeam;
    BCCursor* hcWait;
    BCCursor* hcSizing;
    BCCursor* hcZoomIn;
    BCCursor* hcZoomOut;
    BCCursor* hcZoomCenter;
    BCCursor* hcAddPoint;
    BCCursor* hcDeletePoint;
    BCCursor* hcMovePoint;
    BCCursor* hcMovePointAlt;
    BCCursor* hcAddBypass;
    BCCursor* hcDeleteBypass;
};

extern CAppState gApp;

void ShowCommandHelp(int command);
