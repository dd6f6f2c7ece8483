// The tool trays' manager as the frame and the tasks call it. The four trays come with the
// tray work; until then the manager keeps the kind it was asked to show and does nothing else.
#pragma once
#include "platform/winpp/values.h"

class CMainFrame;

class CTrayMgr {
public:
    explicit CTrayMgr(CMainFrame* frame) : pFrame(frame) {}

    void Move(const BCSize& size) { lastSize = size; }
    void ShowTray(SHORT kind) { trayKind = (kind == 1 || kind == 2 || kind == 4) ? kind : 0; }
    void SelectForTool(SHORT toolKind) { lastToolKind = toolKind; }
    void ToolChanged() {}
    void RefillFontList() {}
    void TextCommand(SHORT) {}

    SHORT GetTrayKind() const { return trayKind; }
    SHORT GetToolKind() const { return lastToolKind; }

private:
    [[maybe_unused]] CMainFrame* pFrame;
    BCSize lastSize;
    SHORT trayKind = 0;
    SHORT lastToolKind = 0;
};
