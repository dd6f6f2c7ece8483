/*
 * Keeps the program-wide editing state: the current tool, the tool to go back to, and the cursors.
 * Tool changes pass through SetTool, which updates this state and then tells the main frame, if
 * there is one. The cursors are owned here, made by LoadCursors and deleted by FreeCursors.
 * Separately, a command number is turned into a help context and handed to the help service.
 */
#include "cedit/appstate.h"
#include "cedit/mainframe.h"
#include "platform/winpp/gdiobjects.h"

CAppState gApp;

// The cursor pointers must start null, because LoadCursors deletes whatever they hold before it
// fills them.
CAppState::CAppState()
    : pFrame(nullptr), pTemplateWindow(nullptr), reserved(0), toolMode(0), lastTool(0),
      hcArrow(nullptr), hcShape(nullptr), hcCross(nullptr), hcIBeam(nullptr), hcWait(nullptr),
      hcSizing(nullptr), hcZoomIn(nullptr), hcZoomOut(nullptr), hcZoomCenter(nullptr),
      hcAddPoint(nullptr), hcDeletePoint(nullptr), hcMovePoint(nullptr), hcMovePointAlt(nullptr),
      hcAddBypass(nullptr), hcDeleteBypass(nullptr)
{
}

SHORT CAppState::SetTool(SHORT mode)
{
    // Remembers the tool being left, not the one chosen, and passes over select, zoom and centre.
    // Going from a drawing tool to zoom and then to select therefore still leaves the drawing tool
    // in lastTool.
    if (toolMode != toolSELECT && toolMode != toolZOOMIN && toolMode != toolZOOMOUT && toolMode != toolCENTER)
        lastTool = toolMode;
    toolMode = mode;
    if (pFrame) pFrame->SetTool(mode);
    return 1;
}

// From any tool but select this goes to select; from select it returns to lastTool, which is 0
// until a tool has been remembered.
void CAppState::ToggleTool() { SetTool(toolMode != toolSELECT ? SHORT(toolSELECT) : lastTool); }

void CAppState::EnableCommand(UINT command, BOOL enable)
{
    if (pFrame) pFrame->EnableCommand(command, enable);
}

void CAppState::LoadCursors()
{
    // Makes a repeated load possible without leaking the earlier set.
    FreeCursors();
    struct TCursor { BCCursor* CAppState::*member; WORD id; BOOL fSystem; };
    static const TCursor kCursors[] = {
        {&CAppState::hcArrow, IDC_ARROW, TRUE},    {&CAppState::hcShape, 251, FALSE},
        {&CAppState::hcCross, IDC_CROSS, TRUE},    {&CAppState::hcIBeam, IDC_IBEAM, TRUE},
        {&CAppState::hcWait, IDC_WAIT, TRUE},      {&CAppState::hcSizing, 260, FALSE},
        {&CAppState::hcZoomIn, 252, FALSE},        {&CAppState::hcZoomOut, 253, FALSE},
        {&CAppState::hcZoomCenter, 254, FALSE},    {&CAppState::hcAddPoint, 255, FALSE},
        {&CAppState::hcDeletePoint, 256, FALSE},   {&CAppState::hcMovePoint, 261, FALSE},
        {&CAppState::hcMovePointAlt, 262, FALSE},  {&CAppState::hcAddBypass, 263, FALSE},
        {&CAppState::hcDeleteBypass, 264, FALSE},
    };
    for (const TCursor& c : kCursors) this->*c.member = new BCCursor(BCResID(c.id), c.fSystem);
}

// Each pointer is cleared after its delete, so a second call does nothing. A cursor added to the
// class needs an entry here as well as in LoadCursors.
void CAppState::FreeCursors()
{
    for (BCCursor** c : {&hcArrow, &hcShape, &hcCross, &hcIBeam, &hcWait, &hcSizing, &hcZoomIn, &hcZoomOut,
                         &hcZoomCenter, &hcAddPoint, &hcDeletePoint, &hcMovePoint, &hcMovePointAlt, &hcAddBypass,
                         &hcDeleteBypass}) {
        delete *c;
        *c = nullptr;
    }
}

void ShowCommandHelp(int command)
{
    static const struct { SHORT context; SHORT command; } kTable[] = {
        {1228, 502}, {1222, 504}, {1221, 506}, {1226, 508}, {1225, 509}, {1227, 514},
        {1224, 515}, {1010, 516}, {2004, 517}, {1210, 520}, {1065, 522}, {1060, 524},
        {1060, 526}, {1120, 528}, {1130, 530}, {1200, 532}, {1171, 534}, {1172, 536},
        {1114, 560}, {1114, 562}, {1111, 566}, {1111, 568}, {1111, 570}, {1111, 572},
        {1111, 574}, {1111, 576}, {1157, 564}, {101, 551}, {1149, 590}, {7010, 592},
        {1190, 596}, {1190, 597}, {1229, 537}, {1229, 538}, {1229, 539}, {1033, 600},
        {1033, 601}, {1033, 602}, {1031, 605}, {1035, 606}, {1035, 608}, {1035, 610},
        {1035, 612}, {1035, 614}, {1000, 620}, {1090, 622}, {4000, 624}, {1070, 626},
        {6010, 628}, {1054, 101}, {1051, 103}, {1052, 104}, {2061, 102}};
    // Command 0 and commands absent from the table get context 1000. Entries hold the context
    // first: command 504 matches {1222, 504} and shows 1222.
    int context = 1000;
    if (command)
        for (const auto& e : kTable)
            if (e.command == command) { context = e.context; break; }
    ShowHelp(context);
}
