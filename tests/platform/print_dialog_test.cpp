// The print dialogs on test queues and the built-in "PDF": the default, Print Setup's settings
// block, the printer errors, the program's template with its own box, and a returned DC that
// prints a PDF.
#include "tests/platform/dialog_fixture.h"
#include "tests/platform/pdf_check.h"
#include "platform/user/commdlg.h"
#include "platform/print/printers.h"
#include "platform/print/queues.h"

#include <cstring>
#include <unistd.h>

namespace {
// The list of papers must not be empty, as the first one becomes the default. Copying at most
// sizeof - 1 characters into a zeroed structure keeps the name terminated.
TQueueDesc Queue(const char* name, BOOL fDefault, std::vector<SHORT> papers)
{
    TQueueDesc q {};
    std::strncpy(q.name, name, sizeof q.name - 1);
    q.fDefault = fDefault;
    q.dpi = 300;
    q.numPapers = SHORT(papers.size());
    for (size_t i = 0; i < papers.size(); i++) q.papers[i] = papers[i];
    q.defaultPaper = papers[0];
    q.minMargin = 17;
    return q;
}

// Puts two known queues in place before a test and clears them before the base fixture is torn
// down. Laser is the default, and the order of Office's papers matters to the Print Setup test,
// which picks one by index.
class PrintDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        std::vector<TQueueDesc> q {Queue("Laser", TRUE, {DMPAPER_LETTER, DMPAPER_A4}), Queue("Office", FALSE, {DMPAPER_A4, DMPAPER_A3})};
        PrnSetTestQueues(q.data(), int(q.size()));
    }
    void TearDown() override
    {
        PrnSetTestQueues(nullptr, 0);
        DialogTest::TearDown();
    }
    static TDevNamesView Names(HGLOBAL h, std::string* device)
    {
        TDevNamesView v {};
        EXPECT_TRUE(PrnCheckDevNames(GlobalLock(h), GlobalSize(h), &v));
        *device = v.pDevice;
        GlobalUnlock(h);
        return v;
    }
    // The block is locked twice, once for the check and once for the copy, hence the two unlocks.
    static DEVMODE Mode(HGLOBAL h)
    {
        DEVMODE m {};
        EXPECT_TRUE(PrnCheckDevMode(GlobalLock(h), GlobalSize(h)));
        std::memcpy(&m, GlobalLock(h), sizeof m);
        GlobalUnlock(h);
        GlobalUnlock(h);
        return m;
    }
    // The caller owns the returned block; the tests hand it to a PRINTDLG and release it through
    // Free.
    static HGLOBAL MakeNames(const char* device, const char* driver, const char* port, WORD def)
    {
        BYTE buf[256];
        size_t n = PrnMakeDevNames(buf, sizeof buf, device, driver, port, def);
        HGLOBAL g = GlobalAlloc(GHND, DWORD(n));
        std::memcpy(GlobalLock(g), buf, n);
        GlobalUnlock(g);
        return g;
    }
    // Clears the handles as well as freeing them, so the same PRINTDLG can go into another call;
    // handles left in it would be taken as input.
    static void Free(PRINTDLG& pd)
    {
        GlobalFree(pd.hDevMode);
        GlobalFree(pd.hDevNames);
        pd.hDevMode = pd.hDevNames = nullptr;
        if (pd.hDC) DeleteDC(pd.hDC);
        pd.hDC = nullptr;
    }
};

// The hook is a plain function that can capture nothing, so it reports through this list. Clear it
// before a run.
std::vector<UINT>& Seen() { static std::vector<UINT> v; return v; }
// Ticks the template's own box 910 at the start and, when OK arrives, notes whether it is still
// ticked. Returning 0 leaves the command to the dialog, which still has to act on it.
UINT PrintHook(HWND dlg, UINT msg, WPARAM w, LPARAM)
{
    if (msg == WM_INITDIALOG) { Seen().push_back(msg); CheckDlgButton(dlg, 910, 1); return 1; }
    if (msg == WM_COMMAND && WORD(w) == IDOK) {
        Seen().push_back(IDOK);
        Seen().push_back(IsDlgButtonChecked(dlg, 910) ? 910 : 0);
    }
    return 0;
}
} // namespace

TEST_F(PrintDialogTest, ReturnDefaultNamesTheDefaultPrinter)
{
    PRINTDLG pd;
    pd.lStructSize = 52;
    // This mode opens no dialog, so nothing is scripted.
    pd.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlg(&pd));
    std::string device;
    TDevNamesView v = Names(pd.hDevNames, &device);
    EXPECT_EQ(device, "Laser");
    EXPECT_EQ(std::string(v.pDriver), PRN_Q_DRIVER);
    EXPECT_TRUE(v.wDefault & DN_DEFAULTPRN);
    EXPECT_STREQ(Mode(pd.hDevMode).dmDeviceName, "Laser");
    // Handles already given are refused.
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(PDERR_RETDEFFAILURE));
    Free(pd);
}

TEST_F(PrintDialogTest, PrintersNotInstalledOrNoLongerTheDefaultAreErrors)
{
    PRINTDLG pd;
    pd.hDevNames = MakeNames("Gone", PRN_Q_DRIVER, PRN_Q_PORT, 0);
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(PDERR_PRINTERNOTFOUND));
    Free(pd);
    // Office is installed, but the block claims it is the default while that is Laser.
    pd.hDevNames = MakeNames("Office", PRN_Q_DRIVER, PRN_Q_PORT, DN_DEFAULTPRN);
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(PDERR_DEFAULTDIFFERENT));
    Free(pd);
}

TEST_F(PrintDialogTest, PrintSetupHandsBackTheChosenPrinterOrientationAndPaper)
{
    PRINTDLG pd;
    pd.Flags = PD_PRINTSETUP;
    // PrintDlg does not return until its dialog closes, so the steps are handed over before the
    // call.
    Script({[&] {
        HWND d = GetActiveWindow();
        SendDlgItemMessage(d, 1136, CB_SETCURSEL, WPARAM(SendDlgItemMessage(d, 1136, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Office"))), 0);
        // CB_SETCURSEL sends no notification, so the change is announced by hand. Were the paper
        // list still Laser's, index 1 below would mean A4 and not A3.
        SendMessage(d, WM_COMMAND, 1136, MAKELPARAM(GetDlgItem(d, 1136), CBN_SELCHANGE));
        CheckRadioButton(d, 1058, 1059, 1059);
        SendDlgItemMessage(d, 1137, CB_SETCURSEL, 1, 0);   // the second paper Office offers: A3
        Key(VK_RETURN);
    }});
    ASSERT_TRUE(PrintDlg(&pd));
    std::string device;
    TDevNamesView v = Names(pd.hDevNames, &device);
    EXPECT_EQ(device, "Office");
    EXPECT_FALSE(v.wDefault & DN_DEFAULTPRN);
    DEVMODE m = Mode(pd.hDevMode);
    EXPECT_EQ(m.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(m.dmPaperSize, DMPAPER_A3);
    Free(pd);
}

TEST_F(PrintDialogTest, ProgramTemplateWithItsBoxAndPageRange)
{
    PRINTDLG pd;
    pd.Flags = PD_ENABLEPRINTTEMPLATE | PD_ENABLEPRINTHOOK | PD_COLLATE | PD_NOSELECTION;
    pd.lpPrintTemplateName = MAKEINTRESOURCE(909);
    pd.lpfnPrintHook = PrintHook;
    // 0xFFFF in both leaves the page fields blank at the start.
    pd.nFromPage = pd.nToPage = 0xFFFF;
    pd.nMinPage = 1;
    pd.nMaxPage = 999;
    pd.nCopies = 1;
    Seen().clear();
    bool selectionOff = false;
    Script({[&] {
        HWND d = GetActiveWindow();
        // Read here because the controls are gone once PrintDlg returns.
        selectionOff = !IsWindowEnabled(GetDlgItem(d, 1057));
        CheckRadioButton(d, 1056, 1058, 1058);
        SetDlgItemText(d, 1152, "2");
        SetDlgItemText(d, 1153, "3");
        SetDlgItemText(d, 1154, "2");
        Key(VK_RETURN);
    }});
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_TRUE(selectionOff);
    // The trailing 910 tells that the box was still ticked at OK; otherwise there would be a 0.
    EXPECT_EQ(Seen(), (std::vector<UINT> {WM_INITDIALOG, IDOK, 910}));
    EXPECT_TRUE(pd.Flags & PD_PAGENUMS);
    EXPECT_TRUE(pd.Flags & PD_COLLATE);
    EXPECT_EQ(pd.nFromPage, 2);
    EXPECT_EQ(pd.nToPage, 3);
    EXPECT_EQ(pd.nCopies, 2);
    Free(pd);
}

TEST_F(PrintDialogTest, ReturnedDcPrintsAPdfToTheChosenFile)
{
    PrnSetTestQueues(nullptr, 0);   // only the built-in printer
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/tandril-print-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    PRINTDLG pd;
    pd.Flags = PD_RETURNDC;
    pd.nFromPage = pd.nToPage = 0xFFFF;
    pd.nMinPage = 1;
    pd.nMaxPage = 9;
    // Two steps for two dialogs: the first ticks print to file and confirms, the second fills in
    // the file dialog that follows. Control 1152 is the first page number in one and the file name
    // in the other.
    Script({[&] { CheckDlgButton(GetActiveWindow(), 1040, 1); Key(VK_RETURN); },
            [&] { SetDlgItemText(GetActiveWindow(), 1152, (dir + "/out").c_str()); Key(VK_RETURN); }});
    ASSERT_TRUE(PrintDlg(&pd));
    ASSERT_TRUE(pd.hDC);
    EXPECT_TRUE(pd.Flags & PD_PRINTTOFILE);
    // The name was typed without an extension and comes back with one.
    EXPECT_EQ(pd.sOutput, dir + "/out.pdf");
    DOCINFO di {DOCINFO_SIZE, "Chart", pd.sOutput.c_str()};
    ASSERT_EQ(StartDoc(pd.hDC, &di), 1);
    StartPage(pd.hDC);
    TextOut(pd.hDC, 100, 100, "Printed page", 12);
    EndPage(pd.hDC);
    ASSERT_EQ(EndDoc(pd.hDC), 1);
    EXPECT_EQ(pdfcheck::Info(pd.sOutput).pages, 1);
    Free(pd);
    std::system(("rm -rf '" + dir + "'").c_str());
}
