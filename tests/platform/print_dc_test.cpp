/*
 * Drives the built-in PDF printer through the GDI calls a program would use: CreateDC or CreateIC,
 * then StartDoc, StartPage, drawing, EndPage and EndDoc, or the older escapes. Finished documents
 * go into a temporary folder and are read back with pdfcheck, which gives zero pages or empty text
 * when its tool fails. The tests also pin what must leave no file: refused calls, cancelled
 * documents and a DC deleted halfway. The abort procedures share global counters, which have to be
 * reset before printing.
 */
#include "platform/gdi/gdi.h"
#include "platform/gdi/font.h"
#include "platform/print/printers.h"
#include "platform/print/queues.h"
#include "tests/platform/pdf_check.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <string>

namespace {

// Starts from the printer's own defaults and then declares just paper and orientation as set, so
// the tests depend on those two fields.
DEVMODE Paper(SHORT paper, SHORT orientation)
{
    DEVMODE dm{};
    EXPECT_EQ(PrnExtDeviceMode("PDF", &dm, sizeof dm, nullptr, 0, DM_COPY), 1);
    dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    dm.dmPaperSize = paper;
    dm.dmOrientation = orientation;
    return dm;
}

POINT EscapePoint(HDC hdc, int escape)
{
    // Starts at -1, -1 so that an escape which reports success without filling the point does not
    // pass for a zero answer.
    POINT p { -1, -1 };
    EXPECT_EQ(Escape(hdc, escape, 0, nullptr, &p), 1);
    return p;
}

BOOL Supports(HDC hdc, int escape)
{
    // The query takes the escape number as a 16-bit value, and the length passed must cover it.
    SHORT asked = SHORT(escape);
    return Escape(hdc, QUERYESCSUPPORT, sizeof asked, &asked, nullptr);
}

// A negative height asks for the character height without internal leading. The caller owns the
// font and deletes it after its last use.
HFONT Arial(int height)
{
    LOGFONT lf{};
    lf.lfHeight = SHORT(height);
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, "Arial");
    return CreateFontIndirect(&lf);
}

class PrintDC : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears the test queues before as well as after each test, so none set elsewhere carries
        // over.
        PrnSetTestQueues(nullptr, 0);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { PrnSetTestQueues(nullptr, 0); }
    std::string File(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
    static bool Exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

    // Opens a document writing to `out` and draws `pages` pages, each a rectangle; answers the
    // first status that was not 1.
    static int PrintPages(HDC dc, const std::string& out, int pages)
    {
        DOCINFO di { DOCINFO_SIZE, "Chart", out.c_str() };
        int status = StartDoc(dc, &di);
        for (int i = 0; i < pages && status > 0; i++) {
            if ((status = StartPage(dc)) <= 0) break;
            Rectangle(dc, 100, 100, 600, 600);
            // The verdict of an abort procedure arrives here: a cancelled page gives a status of
            // zero or less, which ends the loop.
            status = EndPage(dc);
        }
        // Status still holds the first failure, and it is returned in place of whatever AbortDoc
        // answers.
        if (status <= 0) {
            AbortDoc(dc);
            return status;
        }
        return EndDoc(dc);
    }

    // Removes the folder and the files in it when the fixture object is destroyed.
    QTemporaryDir dir;
};

}  // namespace

TEST_F(PrintDC, CapsAndPageEscapesOfThePdfPrinterAt600Dpi)
{
    // At 600 dpi Letter is 8.5 * 600 = 5100 by 6600. The A4 numbers fit a page of 842 by 595
    // points: 842 * 600 / 72 = 7016.7, rounded to 7017, and 4958.3 to 4958. The sizes in
    // millimetres describe the printable area: (6600 - 300) / 600 * 25.4 = 266.7, so 267.
    struct TCase {
        SHORT paper, orientation;
        int physW, physH, horzSize, vertSize;
    } cases[] = {
        { DMPAPER_LETTER, DMORIENT_PORTRAIT, 5100, 6600, 203, 267 },
        { DMPAPER_A4, DMORIENT_LANDSCAPE, 7017, 4958, 284, 197 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.paper);
        DEVMODE dm = Paper(c.paper, c.orientation);
        HDC dc = CreateDC(PRN_PDF_DRIVER, PRN_PDF_NAME, PRN_PDF_PORT, &dm);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 600);
        // The built-in printer keeps a quarter inch on every side.
        POINT phys = EscapePoint(dc, GETPHYSPAGESIZE);
        POINT offset = EscapePoint(dc, GETPRINTINGOFFSET);
        EXPECT_EQ(phys.x, c.physW);
        EXPECT_EQ(phys.y, c.physH);
        EXPECT_EQ(offset.x, 150);
        EXPECT_EQ(offset.y, 150);
        // The margin of 150 pixels, a quarter inch, comes off on both sides.
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.physW - 300);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.physH - 300);
        EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), c.horzSize);
        EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), c.vertSize);
        POINT scale = EscapePoint(dc, GETSCALINGFACTOR);
        // The factors are exponents of two, so zero means no scaling.
        EXPECT_EQ(scale.x, 0);
        EXPECT_EQ(scale.y, 0);

        // The information context answers alike.
        HDC ic = CreateIC(PRN_PDF_DRIVER, PRN_PDF_NAME, PRN_PDF_PORT, &dm);
        ASSERT_NE(ic, nullptr);
        for (int index : { TECHNOLOGY, HORZRES, VERTRES, HORZSIZE, VERTSIZE, LOGPIXELSX, LOGPIXELSY,
                           BITSPIXEL, NUMCOLORS, RASTERCAPS })
            EXPECT_EQ(GetDeviceCaps(ic, index), GetDeviceCaps(dc, index)) << index;
        POINT icPhys = EscapePoint(ic, GETPHYSPAGESIZE);
        EXPECT_EQ(icPhys.x, phys.x);
        EXPECT_EQ(icPhys.y, phys.y);
        DeleteDC(ic);
        DeleteDC(dc);
    }
}

TEST_F(PrintDC, UnknownPrintersDriversAndSettingsGiveNoDC)
{
    DEVMODE bad = Paper(DMPAPER_LETTER, DMORIENT_PORTRAIT);
    // Each of the two settings is valid but for one field, so a refusal can be traced to that
    // field.
    bad.dmSize = 20;
    DEVMODE badField = Paper(DMPAPER_LETTER, DMORIENT_PORTRAIT);
    // Portrait is 1 and landscape 2; the orientation counts because Paper marks it as set in
    // dmFields.
    badField.dmOrientation = 7;
    struct TCase {
        const char* driver;
        const char* device;
        const void* devMode;
    } cases[] = {
        { "PDF", "No such printer", nullptr },
        { "PDF", nullptr, nullptr },
        { nullptr, "PDF", nullptr },
        { "CUPS", "PDF", nullptr },              // not the driver of that printer
        { "/usr/lib/PDF.so", "PDF", nullptr },   // never a file
        { "PDFX", "PDF", nullptr },
        { "PDF", "PDF", &bad },
        { "PDF", "PDF", &badField },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.driver ? c.driver : "(null)") + "/" + (c.device ? c.device : "(null)"));
        // Both calls must refuse alike, so a bad name cannot get through by way of an information
        // context.
        EXPECT_EQ(CreateDC(c.driver, c.device, "FILE:", c.devMode), nullptr);
        EXPECT_EQ(CreateIC(c.driver, c.device, "FILE:", c.devMode), nullptr);
    }
    // Names compare without regard to case; the driver may carry ".DRV".
    HDC dc = CreateDC("pdf.drv", "pdf", nullptr, nullptr);
    EXPECT_NE(dc, nullptr);
    DeleteDC(dc);
    HDC display = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_NE(display, nullptr);
    DeleteDC(display);
}

TEST_F(PrintDC, EscapesOfferedByTheDCAndTheIC)
{
    HDC dc = CreateDC("PDF", "PDF", nullptr, nullptr);
    HDC ic = CreateIC("PDF", "PDF", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    ASSERT_NE(ic, nullptr);
    for (int e : { QUERYESCSUPPORT, GETPHYSPAGESIZE, GETPRINTINGOFFSET, GETSCALINGFACTOR }) {
        EXPECT_TRUE(Supports(dc, e)) << e;
        EXPECT_TRUE(Supports(ic, e)) << e;
    }
    // These act on a document, which an information context does not have: there the query denies
    // them and the call itself answers 0.
    for (int e : { NEWFRAME, ABORTDOC, SETABORTPROC, STARTDOC, ENDDOC }) {
        EXPECT_TRUE(Supports(dc, e)) << e;
        EXPECT_FALSE(Supports(ic, e)) << e;
        EXPECT_EQ(Escape(ic, e, 0, nullptr, nullptr), 0) << e;
    }
    EXPECT_FALSE(Supports(dc, 3));     // no banding
    EXPECT_FALSE(Supports(dc, 256));
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, 1, "", nullptr), 0);   // too short to hold a number
    // The escape is supported, but without an output point there is nowhere to put the answer.
    EXPECT_EQ(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, nullptr), 0);

    // An information context has no document; a display context is no printer.
    std::string icPath = File("ic.pdf"), shortPath = File("short.pdf");
    DOCINFO di { DOCINFO_SIZE, "Chart", icPath.c_str() };
    EXPECT_EQ(StartDoc(ic, &di), SP_ERROR);
    EXPECT_EQ(StartPage(ic), SP_ERROR);
    // Whichever value Rectangle returns is accepted, as long as it is the same twice.
    EXPECT_EQ(Rectangle(ic, 0, 0, 10, 10), Rectangle(ic, 0, 0, 10, 10));   // draws nothing, no crash
    HDC display = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(StartDoc(display, &di), SP_ERROR);
    EXPECT_EQ(Escape(display, GETPHYSPAGESIZE, 0, nullptr, nullptr), 0);
    // The size field of 4 does not cover the structure, so StartDoc must refuse before it creates
    // the file.
    DOCINFO shortInfo { 4, "Chart", shortPath.c_str() };
    EXPECT_EQ(StartDoc(dc, &shortInfo), SP_ERROR);
    EXPECT_EQ(StartDoc(dc, nullptr), SP_ERROR);
    EXPECT_EQ(EndPage(dc), SP_ERROR);   // no page in progress
    DeleteDC(display);
    DeleteDC(ic);
    DeleteDC(dc);
    // Checked after the DCs are deleted, so a file written late during cleanup would be noticed
    // too.
    EXPECT_FALSE(Exists(icPath));
    EXPECT_FALSE(Exists(shortPath));
}

TEST_F(PrintDC, AnICMeasuresTextLikeTheDC)
{
    DEVMODE dm = Paper(DMPAPER_A4, DMORIENT_PORTRAIT);
    HDC dc = CreateDC("PDF", "PDF", nullptr, &dm);
    HDC ic = CreateIC("PDF", "PDF", nullptr, &dm);
    ASSERT_NE(dc, nullptr);
    ASSERT_NE(ic, nullptr);
    HFONT font = Arial(-83);   // 10 points at 600 dpi
    SelectObject(dc, font);
    SelectObject(ic, font);
    TEXTMETRIC a{}, b{};
    ASSERT_TRUE(GetTextMetrics(dc, &a));
    ASSERT_TRUE(GetTextMetrics(ic, &b));
    EXPECT_EQ(a.tmHeight, b.tmHeight);
    EXPECT_EQ(a.tmAscent, b.tmAscent);
    EXPECT_EQ(a.tmAveCharWidth, b.tmAveCharWidth);
    // The height of 83 leaves out internal leading, while tmHeight includes it and so must be
    // larger.
    EXPECT_GT(a.tmHeight, 83);
    const char* text = "Tandril prints charts";
    DWORD extent = GetTextExtent(dc, text, int(std::strlen(text)));
    EXPECT_EQ(extent, GetTextExtent(ic, text, int(std::strlen(text))));
    // The low word of the extent is the width; the lower bound rules out two contexts that agree
    // on zero.
    EXPECT_GT(LOWORD(extent), 500);
    ABC abcDC[26], abcIC[26];
    ASSERT_TRUE(GetCharABCWidths(dc, 'a', 'z', abcDC));
    ASSERT_TRUE(GetCharABCWidths(ic, 'a', 'z', abcIC));
    EXPECT_EQ(std::memcmp(abcDC, abcIC, sizeof abcDC), 0);
    // Both contexts go first, so the font is no longer selected anywhere when it is deleted.
    DeleteDC(ic);
    DeleteDC(dc);
    DeleteObject(font);
}

TEST_F(PrintDC, TextAndShapesReachThePage)
{
    std::string out = File("page.pdf");
    HDC dc = CreateDC("PDF", "PDF", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    DOCINFO di { DOCINFO_SIZE, "Chart", out.c_str() };
    ASSERT_EQ(StartDoc(dc, &di), 1);
    ASSERT_EQ(StartPage(dc), 1);
    HFONT font = Arial(-100);
    HGDIOBJ old = SelectObject(dc, font);
    EXPECT_TRUE(Rectangle(dc, 0, 0, 1200, 600));
    EXPECT_TRUE(TextOut(dc, 100, 200, "Quarterly flow", 14));
    // Puts the former font back so that the new one can be deleted later.
    SelectObject(dc, old);
    ASSERT_EQ(EndPage(dc), 1);
    ASSERT_EQ(EndDoc(dc), 1);
    DeleteDC(dc);
    DeleteObject(font);
    EXPECT_EQ(pdfcheck::Info(out).pages, 1);
    // pdftotext finds the words only if they were written as text; glyphs drawn as plain outlines
    // would not be found.
    EXPECT_NE(pdfcheck::Text(out).find("Quarterly flow"), std::string::npos);
}

// After NEWFRAME the next drawing call opens a page without a StartPage. A second NEWFRAME with
// nothing drawn still yields an empty page, but ENDDOC adds none, which makes three.
TEST_F(PrintDC, FramesOfTheEscapesMakePagesWithoutATrailingBlankOne)
{
    std::string out = File("frames.pdf");
    HDC dc = CreateDC("PDF", "PDF", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    DOCINFO di { DOCINFO_SIZE, "Chart", out.c_str() };
    ASSERT_EQ(StartDoc(dc, &di), 1);
    ASSERT_EQ(StartPage(dc), 1);
    Rectangle(dc, 0, 0, 100, 100);
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);   // page 1
    Rectangle(dc, 0, 0, 100, 100);                            // starts page 2
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);   // page 3, empty
    EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1);
    DeleteDC(dc);
    EXPECT_EQ(pdfcheck::Info(out).pages, 3);
}

namespace {
int gAbortCalls;
int gAbortAfter;     // the call that cancels
HDC gDeleteOnAbort;  // a DC the procedure deletes

// Answers TRUE while fewer than gAbortAfter calls were made. With 2, the first call gives 1 < 2
// and goes on, and the second gives 2 < 2 and cancels.
BOOL CountingAbort(HDC, int code)
{
    EXPECT_EQ(code, 0);
    return ++gAbortCalls < gAbortAfter;
}

// Deletes the DC from inside the call that is printing on it, and still answers TRUE, so the
// cancellation has to come from the missing DC and not from the answer.
BOOL DeletingAbort(HDC hdc, int)
{
    gAbortCalls++;
    if (hdc == gDeleteOnAbort)
        DeleteDC(hdc);
    return TRUE;
}
}

TEST_F(PrintDC, TheAbortProcedureRunsBetweenPagesAndMayCancel)
{
    struct TCase {
        int cancelAt, pages, status, calls;
        bool fFile;
    } cases[] = {
        { 99, 3, 1, 3, true },              // never cancels: one call a page
        { 1, 2, SP_APPABORT, 1, false },    // cancels after page 1: nothing is written
        { 2, 2, SP_APPABORT, 2, false },    // after the last page: still abandoned
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.cancelAt);
        std::string out = File("abort.pdf");
        HDC dc = CreateDC("PDF", "PDF", nullptr, nullptr);
        ASSERT_NE(dc, nullptr);
        gAbortCalls = 0;
        gAbortAfter = c.cancelAt;
        EXPECT_EQ(SetAbortProc(dc, CountingAbort), 1);
        // With cancelAt 1 the first EndPage fails, so page 2 is not started and the count stays at
        // 1. With cancelAt 2 the cancel comes at the last EndPage, before EndDoc could finish the
        // file.
        EXPECT_EQ(PrintPages(dc, out, c.pages), c.status);
        EXPECT_EQ(gAbortCalls, c.calls);
        EXPECT_EQ(Exists(out), c.fFile);
        EXPECT_EQ(EndDoc(dc), SP_ERROR);   // the document is over either way
        DeleteDC(dc);
        // The cases share one file name, so the file must go before the next case tests for its
        // absence.
        QFile::remove(QString::fromStdString(out));
    }

    // A DC deleted in the middle of a document leaves nothing behind.
    HDC open = CreateDC("PDF", "PDF", nullptr, nullptr);
    std::string openPath = File("open.pdf");
    DOCINFO di { DOCINFO_SIZE, "Chart", openPath.c_str() };
    ASSERT_EQ(StartDoc(open, &di), 1);
    ASSERT_EQ(StartPage(open), 1);
    Rectangle(open, 0, 0, 100, 100);
    DeleteDC(open);
    EXPECT_FALSE(Exists(openPath));

    // The escape form installs the procedure too.
    HDC dc = CreateDC("PDF", "PDF", nullptr, nullptr);
    gAbortCalls = 0;
    // Cancelling at the first call proves the procedure was installed: otherwise the single page
    // would print and the status would be 1.
    gAbortAfter = 1;
    // The input pointer is the procedure's address itself, not a pointer to a variable that holds
    // it.
    EXPECT_EQ(Escape(dc, SETABORTPROC, 0, reinterpret_cast<const void*>(&CountingAbort), nullptr), 1);
    EXPECT_EQ(PrintPages(dc, File("escape.pdf"), 1), SP_APPABORT);
    EXPECT_FALSE(Exists(File("escape.pdf")));
    DeleteDC(dc);
}

TEST_F(PrintDC, AnAbortProcedureThatDeletesTheDC)
{
    HDC dc = CreateDC("PDF", "PDF", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    gAbortCalls = 0;
    // Must be set before EndPage, where the procedure runs and compares its handle with this one.
    gDeleteOnAbort = dc;
    SetAbortProc(dc, DeletingAbort);
    std::string out = File("gone.pdf");
    DOCINFO di { DOCINFO_SIZE, "Chart", out.c_str() };
    ASSERT_EQ(StartDoc(dc, &di), 1);
    ASSERT_EQ(StartPage(dc), 1);
    EXPECT_EQ(EndPage(dc), SP_APPABORT);
    EXPECT_EQ(gAbortCalls, 1);
    // The handle is no longer known, so the query answers 0. The test does not call DeleteDC,
    // because the procedure already did.
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), 0);   // gone
    EXPECT_FALSE(Exists(out));
    // Cleared so that a later DC which happens to get the same handle value is not taken for this
    // one.
    gDeleteOnAbort = nullptr;
}
