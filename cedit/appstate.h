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

    // The tool modes: 0 Select, 1 Shape, 2 Line, 3 Text, 4 Zoom In, 5 Zoom Out, 6 Center Window.
    enum { toolSELECT = 0, toolSHAPE = 1, toolLINE = 2, toolTEXT = 3, toolZOOMIN = 4, toolZOOMOUT = 5,
           toolCENTER = 6 };
    // Remembers the tool left (unless it is the select tool or a zoom tool) and has the frame
    // install the new one.
    SHORT SetTool(SHORT mode);
    // The select tool, or back to the tool used before it.
    void ToggleTool();
    void EnableCommand(UINT command, BOOL enable);
    void LoadCursors();
    void FreeCursors();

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
