// The editor run in the test's own process, offscreen, on a temporary configuration folder:
// a small template beside it, OSTREL.INI as the test writes it, and a script of steps that runs
// from a timer inside whatever loop is going (the main loop, a dialog's, a message box's).
#pragma once
#include "cedit/appmain.h"
#include "cedit/appstate.h"
#include "cedit/chartview.h"
#include "cedit/chartwnd.h"
#include "cedit/mainframe.h"
#include "core/cchart.h"
#include "core/settings.h"
#include "core/symdict.h"
#include "core/tmplfile.h"
#include "platform/kernel/profile.h"
#include "platform/user/inject.h"
#include "platform/user/user.h"
#include "tests/tmpfolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace shell {

// A step answers true when it is done; false runs it again at the next tick (a wait).
typedef std::function<bool()> TStep;

inline std::deque<TStep>& Steps()
{
    static std::deque<TStep> s;
    return s;
}
inline int& Ticks()
{
    static int n = 0;
    return n;
}

// A step is taken off before it runs, so that a step running a loop of its own (a modal
// dialog) has the next steps run inside that loop; a step that waits goes back to the front.
inline void Tick(HWND, UINT, UINT id, DWORD)
{
    if (Steps().empty()) {
        KillTimer(0, id);
        return;
    }
    if (++Ticks() > 4000) {   // a wait that never ends: give up, and let the program go
        ADD_FAILURE() << "a step waited too long";
        Steps().clear();
        if (gApp.pFrame) gApp.pFrame->StopApp(99);
        return;
    }
    TStep step = Steps().front();
    Steps().pop_front();
    if (!step()) Steps().push_front(step);
}

inline void Script(std::initializer_list<TStep> steps)
{
    for (const TStep& s : steps) Steps().push_back(s);
    Ticks() = 0;
    SetTimer(0, 0, 5, Tick);
}

inline void Key(UINT vk, UINT mods = 0)
{
    UserInjectKey(vk, TRUE, mods);
    UserInjectKey(vk, FALSE, mods);
}

inline void Type(const char* text)
{
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c >= 'a' && c <= 'z') Key(UINT(c - 'a' + 'A'));
        else if (c >= 'A' && c <= 'Z') Key(UINT(c), MK_SHIFT);
        else if (c == ' ') Key(VK_SPACE);
        else Key(UINT(c));
    }
}

// The dialog or message box the user faces: the active window when it is one, else the
// newest shown and enabled one (offscreen, a box may come up without taking the activation).
inline HWND FrontDialog()
{
    HWND a = GetActiveWindow();
    if (a && GetClassName(a) == "#32770" && IsWindowVisible(a) && IsWindowEnabled(a)) return a;
    HWND found = 0;
    EnumWindows([](HWND h, LPARAM l) {
        if (GetClassName(h) == "#32770" && IsWindowVisible(h) && IsWindowEnabled(h) && h > *reinterpret_cast<HWND*>(l))
            *reinterpret_cast<HWND*>(l) = h;
        return TRUE;
    }, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The texts of a window's children, in order.
inline std::vector<std::string> ChildTexts(HWND h)
{
    std::vector<std::string> v;
    EnumChildWindows(h, [](HWND c, LPARAM l) {
        reinterpret_cast<std::vector<std::string>*>(l)->push_back(GetWindowText(c));
        return TRUE;
    }, reinterpret_cast<LPARAM>(&v));
    return v;
}

inline bool HasChildText(HWND h, const std::string& text)
{
    for (const std::string& t : ChildTexts(h))
        if (t == text) return true;
    return false;
}

inline bool HasChildTextIn(const std::vector<std::string>& texts, const std::string& text)
{
    for (const std::string& t : texts)
        if (t == text) return true;
    return false;
}

// Waits for a dialog in front that holds control `id` (0: any), lets `act` look at it and answer.
inline TStep OnDialog(WORD id, std::function<void(HWND)> act)
{
    return [id, act] {
        HWND d = FrontDialog();
        if (!d || (id && !GetDlgItem(d, id))) return false;
        if (GetActiveWindow() != d) SetActiveWindow(d);   // keys go to the active window
        act(d);
        return true;
    };
}

// Waits for a message box with this caption and presses `button`; its text and buttons go to
// `seen` when given.
inline TStep OnBox(std::string caption, int button, std::vector<std::string>* seen = nullptr)
{
    return [caption, button, seen] {
        HWND d = FrontDialog();
        if (!d || GetWindowText(d) != caption) return false;
        if (seen) *seen = ChildTexts(d);
        PostMessage(d, WM_COMMAND, WPARAM(button), 0);
        return true;
    };
}

inline TStep Until(std::function<bool()> cond) { return cond; }

inline TStep Do(std::function<void()> f)
{
    return [f] {
        f();
        return true;
    };
}

inline TStep Exit()
{
    return [] {
        if (gApp.pFrame) gApp.pFrame->Post(WM_COMMAND, 517, 0);
        return true;
    };
}

// A chart window as the chart windows' work will make one: a view, active when made.
class CFakeChartWindow : public CChartWindow {
public:
    CFakeChartWindow(CMainFrame* frame, const char* title) : CChartWindow(frame, new CChart)
    {
        Create(title);
        pView = new CChartView(this);
        pView->SetStyle(WS_VISIBLE);
        pView->Create("VIEW");
        frame->SetActiveChart(this);
    }
    ~CFakeChartWindow() override
    {
        delete pView;
        pView = nullptr;
    }
    BOOL AskSave() override { return ++asked, answer; }
    BOOL answer = 1;
    int asked = 0;
};

// Records what the frame opens; named charts open as windows when `fMakeWindows` is set.
class CRecordingSeam : public CChartSeam {
public:
    CChartWindow* OpenChart(CMainFrame* frame, const char* path) override
    {
        opened.push_back(path);
        return fMakeWindows ? Make(frame, path) : nullptr;
    }
    CChartWindow* OpenChartWindow(CMainFrame* frame, const char* path, CChart* chart) override
    {
        ++untitled;
        delete chart;
        return fMakeWindows ? Make(frame, path ? path : "Untitled") : nullptr;
    }
    CChartWindow* Make(CMainFrame* frame, const char* title)
    {
        CFakeChartWindow* w = new CFakeChartWindow(frame, title);
        if (!frame->AddChartWindow(w)) {
            delete w;
            return nullptr;
        }
        return w;
    }
    std::vector<std::string> opened;
    int untitled = 0;
    bool fMakeWindows = false;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.MakeTmpFolder("tand4-shell"));
        setenv("TANDRIL_CONFIG_DIR", folder.dir.c_str(), 1);
        SetChartSeam(&seam);
        Steps().clear();
    }
    void TearDown() override
    {
        SetChartSeam(nullptr);
        Steps().clear();
        unsetenv("TANDRIL_CONFIG_DIR");
    }

    std::string Ini() const { return folder.Path("OSTREL.INI"); }
    std::string IniText() const { return CTmpFolder::ReadAll(Ini()); }
    static std::string Get(const char* section, const char* key)
    {
        char buf[300];
        GetPrivateProfileString(section, key, "<none>", buf, sizeof buf, "OSTREL.INI");
        return buf;
    }

    // A template of the first shapes of the default template, five to a row.
    std::string MakeTemplate(int shapes, const char* name = "SMALL.TDT")
    {
        std::string def = std::string(TANDRIL_BINARY_DIR) + "/program/TANDCHT.TDT";
        CTemplateFile src;
        EXPECT_TRUE(src.Read(def.c_str())) << def;
        CTemplateFile out;
        CSymbolEntry* slots[64] = {};
        for (int i = 0; i < shapes && i < src.HeldCount(); ++i) slots[i] = src.GetEntry(i);
        *out.pHeader = *src.pHeader;
        std::snprintf(out.pHeader->title, sizeof out.pHeader->title, "Small");
        out.pHeader->columns = 5;
        out.pHeader->rows = 5;
        out.pHeader->symbolCount = uint16_t(shapes);
        std::string path = folder.Path(name);
        EXPECT_TRUE(out.Write(path.c_str(), slots));
        return path;
    }
    // OSTREL.INI naming the template and a user, so that the start asks nothing.
    void WriteIni(const std::string& templatePath, const char* user = "Tester", const std::string& more = "")
    {
        std::string text = "[DefaultDirectories]\nTemplate=" + templatePath + "\n";
        if (user) text += "[PREFERENCES]\nUserName=" + std::string(user) + "\n";
        folder.Make("OSTREL.INI", text + more);
    }

    // Runs the editor with these arguments; the script drives it. Its exit code.
    int Run(std::vector<std::string> args)
    {
        std::string line;
        for (const std::string& a : args) line += (line.empty() ? "" : " ") + a;
        BCApplication app(1, 0, line.c_str(), SW_SHOWNORMAL);
        app.SetArgs(args);
        AppStartup();
        int code = AppMain(app);
        AppShutdown();
        return code;
    }

    CTmpFolder folder;
    CRecordingSeam seam;
};

} // namespace shell
