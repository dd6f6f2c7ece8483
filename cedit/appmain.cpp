#include "cedit/appmain.h"
#include "cedit/clipmgr.h"
#include "cedit/appstate.h"
#include "cedit/chartwnd.h"
#include "cedit/fontmgr.h"
#include "cedit/mainframe.h"
#include "cedit/promptbox.h"
#include "core/endcapmgr.h"
#include "core/objkinds.h"
#include "core/message.h"
#include "core/objkinds.h"
#include "core/settings.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/lstring.h"
#include "platform/kernel/resstr.h"
#include "platform/kernel/system.h"
#include "platform/print/printers.h"
#include "platform/user/user.h"
#include "resources/strids.h"

#include <string>
#include <unistd.h>

CChartWindow* gpActiveChart = nullptr;
char* gpScratch = nullptr;
char gHelpFile[4096] = "";
char gLastFileName[4096] = "";
SHORT gCtl3dActive = 0;

namespace {
char gScratch[80];
HINSTANCE ghInst = 0;

int PresentBox(const CPromptInfo& info)
{
    CPromptBox box(HWND(info.hOwner), info.text, info.caption, info.kind, info.helpContext);
    return box.result;
}

void PresentHelp(int context)
{
    HWND owner = gApp.pFrame ? gApp.pFrame->GetHandle() : 0;
    WinHelp(owner, gHelpFile, HELP_CONTEXT, DWORD(context));
}

// A start-up failure before the frame exists: a plain box of the system.
SHORT StartFailed(BCApplication& app, WORD messageId)
{
    char text[81], caption[81];
    LoadString(messageId, text, sizeof text);
    LoadString(strPROGRAM_CAPTION, caption, sizeof caption);
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(0, text, caption, MB_ICONERROR | MB_OK);
    app.Stop(1);
    return 1;
}
}

void InstallPresenters()
{
    SetMessagePresenter(PresentBox);
    SetHelpPresenter(PresentHelp);
}

void AppStartup()
{
    gpActiveChart = nullptr;
    gpScratch = gScratch;
    gHelpContext = -1;
    // The singletons (the object-handle zone, the clipboard manager, the font manager, gApp, the
    // end-cap manager and the settings) are static objects whose constructors only take memory.
}

SHORT AppMain(BCApplication& app)
{
    ghInst = app.GetInstance();
    gCtl3dActive = 0;
    SetProgramDir();
    char helpName[64];
    LoadString(strHELP_FILE, helpName, sizeof helpName);
    std::string help = std::string(gProgramDir) + helpName;
    lstrcpyn(gHelpFile, help.c_str(), sizeof gHelpFile);
    if (!getcwd(gLastFileName, sizeof gLastFileName)) gLastFileName[0] = 0;

    // Charts read their objects through the kinds registered here; the default chart setup
    // takes its canvas from the settings, so both come before the first chart.
    RegisterChartObjectKinds();
    gSession.LoadAll();
    RegisterChartObjectKinds();   // charts with objects can be read
    gEndCapMgr.Load(ghInst);
    PrnRegisterWinIni();
    if (!gFontMgr.Init()) return StartFailed(app, msgFONT_SYSTEM);
    gFontMgr.Start();

    InstallPresenters();
    InstallChartWindows();
    const std::vector<std::string>& args = app.GetArgs();
    CMainFrame* frame = new CMainFrame(app.GetCmdLine(), args.empty() ? nullptr : &args);
    if (!frame || !frame->GetHandle()) {
        delete frame;
        return 1;
    }
    while (app.DoEvent()) {}
    AppCleanup(app);
    return SHORT(app.GetExitCode());
}

void AppCleanup(BCApplication&)
{
    for (HBITMAP& b : gAlignBitmaps)
        if (b) {
            DeleteObject(b);
            b = nullptr;
        }
    gSession.SaveAll();
    gEndCapMgr.Free();
    delete gApp.pFrame;
    gApp.pFrame = nullptr;
}

void AppShutdown()
{
    // What is left to report goes to standard error: the windows are gone.
    SetMessagePresenter(nullptr);
    SetHelpPresenter(nullptr);
    gpActiveChart = nullptr;
    gClipMgr.FreeHeld();
}
