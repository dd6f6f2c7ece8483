// The world of the import's tests: a folder and an OSTREL.INI of the test's own, the chart object
// kinds, the program's folder where the build puts tand3.tdt, a progress view that records what
// the job shows, and a text port: the fixed-width one, or the font manager over the real fonts.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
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
#include "platform/user/dialog.h"
#include "platform/user/inject.h"
#include "platform/user/input.h"
#include "platform/user/resource.h"
#include "platform/user/window.h"
#include "tests/convert/v3chart.h"
#include "tests/core/textfake.h"
#include "tests/tmpfolder.h"

// What the job showed, one line a call, read back from the dialog the dialog layer made: texts
// shown under the wait cursor marked so, and item texts that changed the dialog's image at once
// (nobody pumps its messages) marked drawn. What the dialog showed last stays to be asked.
class CRecordingView : public CConvertView {
public:
    std::vector<std::string> log;
    int dialogs = 0;
    bool fRefuse = false;
    std::string imageFile;   // where the dialog's image is written to be read; none: not read

    HWND CreateDialog() override
    {
        ++dialogs;
        HWND dlg = fRefuse ? 0 : CConvertView::CreateDialog();
        log.push_back(dlg && IsWindowVisible(dlg) ? "create shown" : dlg ? "create" : "create failed");
        shown.clear();
        image = Image(dlg);
        return dlg;
    }
    void DestroyDialog(HWND dlg) override
    {
        for (int item : {idcCONVERT_SHAPES, idcCONVERT_LINES, idcCONVERT_CUSTOM, idcCONVERT_TEXT, idcCONVERT_TOTAL,
                         idcCONVERT_STAGE})
            shown[item] = GetDlgItemText(dlg, item);
        shown[0] = GetWindowText(dlg);
        log.push_back("destroy");
        CConvertView::DestroyDialog(dlg);
    }
    // Without a dialog nothing is shown.
    void SetTitle(HWND dlg, const char* text) override
    {
        CConvertView::SetTitle(dlg, text);
        if (dlg) log.push_back("title " + GetWindowText(dlg) + Cursor());
    }
    void SetItemText(HWND dlg, int item, const char* text) override
    {
        CConvertView::SetItemText(dlg, item, text);
        if (!dlg) return;
        std::string now = Image(dlg);
        bool drawn = !now.empty() && now != image;
        image = now;
        log.push_back(std::to_string(item) + " " + GetDlgItemText(dlg, item) + Cursor() + (drawn ? " drawn" : ""));
    }
    void HideStatusHelp() override { log.push_back("hide status help"); }

    // The dialog's title and an item's text as the dialog showed them last.
    const char* GetTitle() const { return Shown(0); }
    const char* GetItemText(int item) const { return Shown(item); }

private:
    std::map<int, std::string> shown;
    std::string image;

    const char* Shown(int item) const
    {
        auto it = shown.find(item);
        return it == shown.end() ? "" : it->second.c_str();
    }
    static std::string Cursor() { return GetCursor() == LoadCursor(0, MAKEINTRESOURCE(IDC_WAIT)) ? " (waiting)" : ""; }
    // The bytes of the dialog's image as the screen is to show it; empty when there is none.
    std::string Image(HWND dlg) const
    {
        if (!dlg || imageFile.empty() || !UserSaveBackingImage(dlg, imageFile.c_str())) return "";
        std::ifstream in(imageFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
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
