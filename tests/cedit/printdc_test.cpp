// Printing through the printer information's DC (the Print dialog's choice for a printer that
// is gone), and the font manager's information context, on the built-in printer "PDF".
#include "cedit/fontmgric.h"
#include "cedit/printinfo.h"
#include "cedit/prnport.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/profile.h"
#include "platform/print/printers.h"
#include "platform/print/queues.h"
#include "tests/cedit/shellfixture.h"
#include "tests/platform/pdf_check.h"
#include "tests/tmpfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// SetUp changes process-wide state: the config directory, the printer queues, the win.ini provider
// and the printer port. A failed ASSERT there skips the test body, but TearDown still runs.
class PrinterDC : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.MakeTmpFolder("tandril-printdc"));
        setenv("TANDRIL_CONFIG_DIR", folder.dir.c_str(), 1);
        PrnSetTestQueues(nullptr, 0);   // the built-in printer alone, the default
        PrnRegisterWinIni();
        SetPrinterPort(nullptr);
    }
    void TearDown() override
    {
        SetWinIniProvider(nullptr);
        PrnSetTestQueues(nullptr, -1);
        unsetenv("TANDRIL_CONFIG_DIR");
    }
    std::string File(const char* name) const { return folder.Path(name); }

    // The built-in printer with that paper, as a chart's printer information holds it.
    static void PdfPrinter(CPrintInfo& p, BOOL fLandscape, SHORT paper)
    {
        // A failed ASSERT returns from this helper only, so callers still check the DC they get.
        // The mode is made from the names, so they come first.
        HMEMBLOCK names = MakeDevNames(PRN_PDF_NAME, PRN_PDF_DRIVER, PRN_PDF_PORT, 0);
        ASSERT_NE(names, nullptr);
        HMEMBLOCK mode = MakeDevMode(names, fLandscape, paper, 1);
        ASSERT_NE(mode, nullptr);
        p.SetHandles(mode, names);
    }

    CTmpFolder folder;
};

// A negative height sets the character height without internal leading; a positive one would be
// the cell height. The caller deletes the font.
HFONT Arial(int height)
{
    LOGFONT lf{};
    lf.lfHeight = SHORT(height);
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, "Arial");
    return CreateFontIndirect(&lf);
}

// An abort procedure gets no user data, so the count is a global that the test sets back to 0.
int gAbortCalls;
// FALSE tells the printing calls to give up the job; TRUE would let it go on.
BOOL CancelAtOnce(HDC, int)
{
    gAbortCalls++;
    return FALSE;
}

}  // namespace

TEST_F(PrinterDC, APageWithARectangleAndTextOnThePapersAskedFor)
{
    // One point is 1/72 inch: Letter is 8.5 inches wide, 8.5 * 72 = 612, and landscape A4 puts its
    // 297 mm across, 297 / 25.4 * 72 = 841.89.
    struct TCase {
        BOOL fLandscape;
        SHORT paper;
        double width, height;   // points
    } cases[] = {
        { 0, DMPAPER_LETTER, 612, 792 },
        { 1, DMPAPER_A4, 841.89, 595.28 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.paper);
        CPrintInfo info;
        PdfPrinter(info, c.fLandscape, c.paper);
        HDC dc = info.CreateDC();
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
        std::string out = File(c.fLandscape ? "landscape.pdf" : "portrait.pdf");
        DOCINFO di { DOCINFO_SIZE, "Org chart.tch", out.c_str() };
        ASSERT_EQ(StartDoc(dc, &di), 1);
        ASSERT_EQ(StartPage(dc), 1);
        int dpi = GetDeviceCaps(dc, LOGPIXELSX);
        HFONT font = Arial(-dpi / 6);   // 12 points
        HGDIOBJ old = SelectObject(dc, font);
        EXPECT_TRUE(Rectangle(dc, dpi, dpi, 4 * dpi, 2 * dpi));
        EXPECT_TRUE(TextOut(dc, dpi + dpi / 4, dpi + dpi / 4, "Sales and Marketing", 19));
        // The font must leave the DC before it is deleted.
        SelectObject(dc, old);
        DeleteObject(font);
        ASSERT_EQ(EndPage(dc), 1);
        ASSERT_EQ(EndDoc(dc), 1);
        DeleteDC(dc);

        // The file is read only after EndDoc, which completes it.
        pdfcheck::TPdfInfo pdf = pdfcheck::Info(out);
        EXPECT_EQ(pdf.pages, 1);
        EXPECT_NEAR(pdf.width, c.width, 0.5);
        EXPECT_NEAR(pdf.height, c.height, 0.5);
        EXPECT_NE(pdfcheck::Text(out).find("Sales and Marketing"), std::string::npos);
    }
}

TEST_F(PrinterDC, CancellingAfterTheFirstPageLeavesNoFile)
{
    CPrintInfo info;
    PdfPrinter(info, 0, DMPAPER_LETTER);
    HDC dc = info.CreateDC();
    ASSERT_NE(dc, nullptr);
    gAbortCalls = 0;
    // Set before StartDoc so that the procedure is in force for the whole job; EndPage then
    // reports its FALSE as SP_APPABORT.
    ASSERT_EQ(SetAbortProc(dc, CancelAtOnce), 1);
    std::string out = File("cancelled.pdf");
    DOCINFO di { DOCINFO_SIZE, "Chart", out.c_str() };
    ASSERT_EQ(StartDoc(dc, &di), 1);
    ASSERT_EQ(StartPage(dc), 1);
    Rectangle(dc, 0, 0, 600, 600);
    EXPECT_EQ(EndPage(dc), SP_APPABORT);
    EXPECT_EQ(gAbortCalls, 1);
    EXPECT_LE(StartPage(dc), 0);   // the job is over
    AbortDoc(dc);
    DeleteDC(dc);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(PrinterDC, APrinterThatIsNotInstalledAsksThePrintDialog)
{
    CPrintInfo info;
    PdfPrinter(info, 0, DMPAPER_LETTER);
    // The same settings for a device the service does not know: the standard Print dialog
    // chooses. Cancel gives nothing; OK gives the DC of the printer chosen there.
    HMEMBLOCK names = MakeDevNames("Gone", PRN_PDF_DRIVER, PRN_PDF_PORT, 0);
    // info already holds its mode block, so a copy goes in with the new names, which differ from
    // the installed printer's only in the device name.
    info.SetHandles(CopyGlobalHandle(info.hDevMode), names);
    int asked = 0;
    for (int button : {IDCANCEL, IDOK}) {
        // The message is posted, not sent, so the dialog handles the button after this callback
        // has returned.
        shell::Script({shell::OnDialog(0, [&asked, button](HWND d) {
            ++asked;
            PostMessage(d, WM_COMMAND, WPARAM(button), 0);
        })});
        HDC dc = info.CreateDC();
        if (button == IDCANCEL) {
            EXPECT_EQ(dc, nullptr);
        } else {
            ASSERT_NE(dc, nullptr);
            EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
            DeleteDC(dc);
        }
    }
    // One dialog for each CreateDC: the cancelled round must not keep the second from asking.
    EXPECT_EQ(asked, 2);
}

TEST_F(PrinterDC, TheFontManagersContextIsTheDefaultPrintersIC)
{
    CInfoContext ic;
    ASSERT_TRUE(ic.fDevModeValid);
    ASSERT_NE(ic.hdc, nullptr);
    EXPECT_STREQ(ic.pDevice, PRN_PDF_NAME);
    EXPECT_EQ(GetDeviceCaps(ic.hdc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(ic.hdc, LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(ic.hdc, LOGPIXELSY), 600);

    // Text measures on it as on the printer's DC.
    CPrintInfo info;
    PdfPrinter(info, 0, DMPAPER_LETTER);
    HDC dc = info.CreateDC();
    ASSERT_NE(dc, nullptr);
    // At 600 dpi, 83 pixels are about 10 points.
    HFONT font = Arial(-83);
    SelectObject(dc, font);
    SelectObject(ic.hdc, font);
    const char* text = "Quarterly results";
    // The result packs width and height into one value, so this compares both.
    EXPECT_EQ(GetTextExtent(ic.hdc, text, int(std::strlen(text))), GetTextExtent(dc, text, int(std::strlen(text))));
    // Deleting dc releases its hold on the font, but ic lives on, so the font is swapped out of it
    // before DeleteObject.
    SelectObject(ic.hdc, GetStockObject(SYSTEM_FONT));
    DeleteDC(dc);
    DeleteObject(font);

    // Without a default printer the display stands in.
    SetWinIniProvider(nullptr);
    // Refresh has to run after the provider is gone, so that it finds no default printer.
    ic.Refresh();
    ASSERT_NE(ic.hdc, nullptr);
    EXPECT_FALSE(ic.fDevModeValid);
    EXPECT_EQ(GetDeviceCaps(ic.hdc, TECHNOLOGY), DT_RASDISPLAY);
}

TEST_F(PrinterDC, APortThatMakesNoICFallsBackToTheDisplay)
{
    // Only CreateIC is overridden; other calls keep the base class behaviour, so the printer's
    // settings can still be found.
    struct CNoIC : CPrinterPort {
        HDC CreateIC(const char*, const char*, const char*, const void*) override { return nullptr; }
    } port;
    SetPrinterPort(&port);
    CInfoContext ic;
    EXPECT_TRUE(ic.fDevModeValid);   // the printer answered; only its context is missing
    ASSERT_NE(ic.hdc, nullptr);
    EXPECT_EQ(GetDeviceCaps(ic.hdc, TECHNOLOGY), DT_RASDISPLAY);
    // port is a local, so it is unregistered before it goes out of scope.
    SetPrinterPort(nullptr);
}
