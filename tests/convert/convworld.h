// The world of the import's tests: a folder and an OSTREL.INI of the test's own, the chart object
// kinds, the program's folder where the build puts tand3.tdt, a progress view that records what
// the job shows, and a text port: the fixed-width one, or the font manager over the real fonts.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cedit/fontmgr.h"
#include "cedit/fontmgrback.h"
#include "convert/convview.h"
#include "core/cchart.h"
#include "core/ctext.h"
#include "core/fonttable.h"
#include "core/message.h"
#include "core/objkinds.h"
#include "core/symdict.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/system.h"
#include "tests/convert/v3chart.h"
#include "tests/core/textfake.h"
#include "tests/tmpfolder.h"

// What the job showed, one line a call, texts shown under the wait cursor marked so.
class CRecordingView : public CConvertView {
public:
    std::vector<std::string> log;
    int dialogs = 0;
    bool fRefuse = false;

    HWND CreateDialog() override
    {
        ++dialogs;
        log.push_back("create");
        return fRefuse ? 0 : CConvertView::CreateDialog();
    }
    void DestroyDialog(HWND dlg) override
    {
        log.push_back("destroy");
        CConvertView::DestroyDialog(dlg);
    }
    void SetTitle(HWND dlg, const char* text) override
    {
        CConvertView::SetTitle(dlg, text);
        log.push_back(std::string("title ") + text + Cursor());
    }
    void SetItemText(HWND dlg, int item, const char* text) override
    {
        CConvertView::SetItemText(dlg, item, text);
        log.push_back(std::to_string(item) + " " + text + Cursor());
    }
    void HideStatusHelp() override { log.push_back("hide status help"); }
    void BeginWait() override
    {
        fWaiting = true;
        log.push_back("wait");
    }
    void EndWait() override
    {
        fWaiting = false;
        log.push_back("end wait");
    }

private:
    bool fWaiting = false;
    std::string Cursor() const { return fWaiting ? " (waiting)" : ""; }
};

class CConvertWorld : public testing::Test, protected CTmpFolder {
protected:
    CRecordingView view;
    CFakeTextPort textPort;
    bool fRealFonts = false;
    std::string savedDir;

    void SetUp() override
    {
        ASSERT_TRUE(MakeTmpFolder("tandril-convert"));
        setenv("TANDRIL_CONFIG_DIR", dir.c_str(), 1);
        RegisterChartObjectKinds();
        savedDir = gProgramDir;
        SetProgramFolder(std::string(TANDRIL_BINARY_DIR) + "/program/");
        SetConvertView(&view);
        if (fRealFonts) UseRealFonts();
        else SetTextPort(&textPort);
        ClearShownMessages();
    }
    void TearDown() override
    {
        SetTextPort(nullptr);
        SetConvertView(nullptr);
        std::strcpy(gProgramDir, savedDir.c_str());
        unsetenv("TANDRIL_CONFIG_DIR");
        EXPECT_EQ(gSymbolDict.Count(), 0) << "every symbol use given back";
    }
    static void SetProgramFolder(const std::string& folder)
    {
        gProgramDrive[0] = 0;
        std::snprintf(gProgramDir, sizeof gProgramDir, "%s", folder.c_str());
    }
    // The font manager measuring the real fonts on the default printer.
    static void UseRealFonts()
    {
        SetFontBackEnd(nullptr);
        ASSERT_TRUE(gFontMgr.Init());
        gFontMgr.Start();
        SetTextPort(nullptr);
    }
    // The chart written as a file of that name; its path.
    std::string File(const std::string& name, const std::string& bytes) const { return Make(name, bytes); }
};

// A font of the program's table as "face height/width/style".
inline std::string FontText(WORD index)
{
    CFontTable* table = GetTextPort()->GetFontTable();
    const CStoredFont* f = table && index < table->ItemQty() ? (*table)[index] : nullptr;
    if (!f) return "?";
    return std::string(f->GetFaceName() ? f->GetFaceName() : "") + " " + std::to_string(f->height) + "/" +
           std::to_string(f->width) + "/" + f->GetStyleCode() + "/" + std::to_string(f->lineSpacing);
}

// The characters of a text with its line ends as '|' and, where the font changes, the font as
// {face height/width/style/spacing}.
inline std::string TextOf(const CText& t)
{
    std::string s;
    const BYTE* p = t.GetStream();
    for (WORD pos = 0; p && pos < t.used;) {
        if (p[pos]) {
            BYTE c = p[pos];
            if (c == chEOT) break;
            s += c == chCR ? '|' : char(c);
            ++pos;
            continue;
        }
        WORD kind = t.KindAt(pos);
        if (kind == tt_EOS) break;
        if (kind == tt_FONT) s += "{" + FontText(WORD(t.ParamAt(pos, 0))) + "}";
        WORD next = t.NextPiece(pos);
        if (!next) break;
        pos = next;
    }
    return s;
}
