// Charts in windows as the frame manages them: opening a chart file (or importing a chart of
// the predecessor versions), finding a chart that is open already, making the window of a
// chart, and closing one.
#include "cedit/appstate.h"
#include "cedit/chartimport.h"
#include "cedit/chartwnd.h"
#include "cedit/mainframe.h"
#include "cedit/recent.h"
#include "cedit/task.h"
#include "core/cchart.h"
#include "core/message.h"
#include "platform/kernel/resstr.h"
#include "platform/user/user.h"
#include "platform/winpp/gdiobjects.h"
#include "resources/strids.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <strings.h>
#include <system_error>

namespace {
TChartImporter gImporter = nullptr;
WORD gUntitledCounter = 1;   // never reset while the program runs

namespace fs = std::filesystem;

// The path as the window shows it: absolute, case and links kept.
std::string FullPath(const char* path)
{
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    if (ec) return path;
    return p.lexically_normal().string();
}

// Two spellings name one chart when they lead to one file.
std::string CanonicalPath(const std::string& path)
{
    // weakly_canonical follows links in the part of the path that exists and keeps the rest, so a
    // missing file still gives a path to compare. On an error the path is compared as it was
    // given.
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::path(path), ec);
    return ec ? path : p.string();
}

bool IsImportExtension(const char* path)
{
    // The dot is sought only from the last slash on, so a folder such as "/old.cht/plan" does not
    // make its file an import.
    const char* slash = std::strrchr(path, '/');
    const char* dot = std::strrchr(slash ? slash : path, '.');
    if (!dot) return false;
    return strcasecmp(dot, ".tdd") == 0 || strcasecmp(dot, ".cht") == 0 || strcasecmp(dot, ".img") == 0;
}

class CChartWindows : public CChartSeam {
public:
    CChartWindow* OpenChart(CMainFrame* frame, const char* path) override;
    CChartWindow* OpenChartWindow(CMainFrame* frame, const char* path, CChart* chart) override;
};

CChartWindows gChartWindows;

CChartWindow* CChartWindows::OpenChart(CMainFrame* frame, const char* path)
{
    // The limit is tested before a chart is made or a file is read, so nothing has to be undone
    // here.
    if (frame->ChartCount() >= kMaxCharts) {
        gApp.Message(msgTOO_MANY_CHARTS, mbOK);
        return nullptr;
    }
    if (!path || !*path) return nullptr;
    CChart* chart = new CChart;
    if (!chart) {
        gApp.Message(msgNO_MEMORY, mbOK);
        return nullptr;
    }
    std::string full = FullPath(path);
    bool untitled;
    if (IsImportExtension(path)) {
        SHORT result = ImportChart(full.c_str(), chart);
        if (result != imCONVERTED) {
            // With imTOLD the user has seen a message already, and a second one is left out.
            if (result != imTOLD)
                gApp.Message(result == imNOOPEN ? msgCANNOT_OPEN_FILE : result == imNOMEMORY ? msgNO_MEMORY : msgCONVERSION_ERROR,
                             mbOK);
            delete chart;
            return nullptr;
        }
        // The chart has no file of its own yet, so its window gets a numbered name instead of the
        // path of the imported file.
        untitled = true;
    } else {
        // A file that is open already is not read again: the empty chart is dropped and the
        // existing window comes to the front.
        if (CChartWindow* open = frame->FindChartWindow(full.c_str())) {
            delete chart;
            if (open != frame->GetActiveChart()) open->MakeActive();
            return open;
        }
        BOOL ok;
        {
            HCURSOR old = gApp.hcWait ? SetCursor(gApp.hcWait->GetHandle()) : HCURSOR(0);
            ok = chart->Open(full.c_str());
            if (old) SetCursor(old);
        }
        if (!ok) {
            delete chart;
            return nullptr;
        }
        // Without a file in the held state the chart counts as untitled, and its path is not
        // passed on.
        untitled = !chart->GetFile() || chart->GetFile()->GetState() != CSharedFile::shHELD;
    }
    // A lone pristine chart makes room for the opened one. Commit runs before IsModified is asked,
    // and a chart that reports changes stays open.
    if (frame->IsPristine() && frame->ChartCount() == 1)
        if (CChartWindow* first = frame->ChartAt(0))
            if (CChart* c = first->GetChart()) {
                c->Commit();
                if (!c->IsModified()) frame->CloseChart(first);
            }
    return OpenChartWindow(frame, untitled ? nullptr : full.c_str(), chart);
}

CChartWindow* CChartWindows::OpenChartWindow(CMainFrame* frame, const char* path, CChart* chart)
{
    if (CTask* t = frame->GetToolTask()) t->OnCancel();
    if (!chart) return nullptr;
    // Tested here too, since this method can be called without OpenChart. The chart is deleted at
    // the limit, so a caller must not use it after a null result.
    if (frame->ChartCount() >= kMaxCharts) {
        delete chart;
        return nullptr;
    }
    DWORD style = 0;
    CChartWindow* active = frame->GetActiveChart();
    // The new window follows the active one: maximized if that is maximized or if there is none,
    // but not while the frame is an icon.
    if (!IsIconic(frame->GetHandle()) && (!active || active->IsMaximized())) style = WS_MAXIMIZE;
    if (!path) {
        char untitled[64], name[96];
        LoadString(strUNTITLED, untitled, sizeof untitled);
        std::snprintf(name, sizeof name, "%s #%u", untitled, unsigned(gUntitledCounter++));
        if (chart->GetFile()) chart->GetFile()->SetName(name);
        chart->fUntitled = 1;
    } else if (chart->GetFile() && std::strcmp(chart->GetFile()->GetName(), path) != 0) {
        chart->GetFile()->SetName(path);
    }
    CChartWindow* window = new CChartWindow(frame, chart, frame->ChartCount(), style);
    if (!window) {
        delete chart;
        return nullptr;
    }
    if (!window->GetHandle() || !frame->AddChartWindow(window)) {
        delete window;
        return nullptr;
    }
    return window;
}
} // namespace

void SetChartImporter(TChartImporter importer) { gImporter = importer; }

SHORT ImportChart(const char* path, CChart* chart) { return gImporter ? gImporter(path, chart) : imFAILED; }

void InstallChartWindows()
{
    // A seam set earlier stays in place, and repeated calls change nothing.
    if (!GetChartSeam()) SetChartSeam(&gChartWindows);
}

CChartWindow* CMainFrame::FindChartWindow(const char* path)
{
    if (!path) return nullptr;
    std::string wanted = CanonicalPath(path);
    for (int i = 0; i < chartWindows.ItemQty(); ++i) {
        CChartWindow* w = chartWindows[i];
        // The title of an untitled window is a made-up name, not a path, so it must not take part
        // in the comparison.
        if (!w || w->IsUntitled()) continue;
        if (CanonicalPath(w->GetTitleText()) == wanted) return w;
    }
    return nullptr;
}

void CMainFrame::CloseChart(CChartWindow* window)
{
    if (pToolTask) pToolTask->OnCancel();
    // If AskSave returns false the window stays open. The title is read after it, so a name given
    // while saving is the one recorded, and copied before the delete, which ends the window that
    // holds it.
    if (window && window->AskSave()) {
        std::string path = window->GetTitleText();
        bool titled = !window->IsUntitled() && !path.empty();
        delete window;
        if (titled && pRecentFiles) {
            pRecentFiles->Add(path.c_str());
            pRecentFiles->Update();
        }
    }
    if (numCharts == 0) GrayChartCommands();
    // The pristine mark is cleared even when the window stayed open.
    fPristineChart = 0;
}
