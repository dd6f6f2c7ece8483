// The application object with the message loop step, the accelerator table and the modeless
// windows that see each message first.
#pragma once
#include "platform/winpp/values.h"
#include <string>
#include <vector>

class BCAccelTable;
class BCWindow;

enum { kBCVersion = 223 };

class BCApplication {
public:
    BCApplication(HINSTANCE inst, HINSTANCE prev, const char* cmdLine, int show);
    ~BCApplication();
    static BCApplication* Get();

    // One step of the loop: the MDI keys, the accelerators, the modeless windows, then
    // translation and dispatch. 0 once the application is stopped.
    SHORT DoEvent();
    void  Stop(int exitCode);
    int   GetExitCode() const { return exitCode; }
    BOOL  IsStopped() const { return fStopped; }

    void  SetAccel(BCAccelTable* table, BCWindow* target = nullptr);
    void  SetMainWindow(BCWindow* window);
    BCWindow* GetMainWindow() const { return pMain; }
    void  AddModeless(BCWindow* window);
    void  RemoveModeless(BCWindow* window);

    HINSTANCE GetInstance() const { return inst; }
    const char* GetCmdLine() const { return cmdLine.c_str(); }
    int   GetShowCmd() const { return show; }
private:
    HINSTANCE inst;
    std::string cmdLine;
    int   show;
    bool  fStopped = false;
    bool  fQuitPosted = false;
    int   exitCode = 0;
    BCAccelTable* pAccel = nullptr;
    BCWindow* pAccelTarget = nullptr;
    BCWindow* pMain = nullptr;
    std::vector<HWND> modeless;
};

// The class library's entry for a program's main(): checks the version, makes the application
// object from the command line and runs `appMain`, whose answer is the exit code.
typedef SHORT (*TAppMain)(BCApplication& app);
int BCRunApplication(int argc, char** argv, TAppMain appMain);
