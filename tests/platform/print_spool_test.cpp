/*
 * Prints real PDF files through the spool job and reads them back with the pdfinfo and pdftoppm
 * programs, which must be installed. A job runs from StartDoc through a StartPage and EndPage pair
 * for each page to EndDoc or AbortDoc; 1 means success and SP_ERROR a call refused. Drawing goes
 * through a painter that can be had while a page is open. The files go to a temporary directory
 * that lives as long as the test.
 */
#include "platform/print/queues.h"
#include "platform/print/spooljob.h"
#include "platform/print/spoolqt.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>

namespace {

// Qt allows one application object at a time, so an existing one is kept. The arguments are static
// because the application refers to them as long as it lives.
void EnsureApp()
{
    static int argc = 1;
    static char arg0[] = "print_spool_test";
    static char* argv[] = { arg0, nullptr };
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
}

// An empty result stands for a program that did not start, took over 30 seconds or returned
// non-zero.
QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct TPdfInfo { int pages = 0; double width = 0, height = 0; };

// Sizes are in points. If pdfinfo fails nothing matches and the page count stays 0, which the
// caller's expectation then catches.
TPdfInfo PdfInfo(const QString& path)
{
    TPdfInfo info;
    QString out = Run(QStringLiteral("pdfinfo"), { path });
    auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
                    .match(out);
    if (pages.hasMatch()) info.pages = pages.captured(1).toInt();
    if (size.hasMatch()) {
        info.width = size.captured(1).toDouble();
        info.height = size.captured(2).toDouble();
    }
    return info;
}

// The first page rendered in grey at `dpi`.
QImage Render(const QString& pdf, int dpi, const QString& dir)
{
    QString base = QDir(dir).filePath(QStringLiteral("render"));
    // With -singlefile the image is named base plus .pgm, without a page number, which is the name
    // loaded below.
    Run(QStringLiteral("pdftoppm"), { QStringLiteral("-gray"), QStringLiteral("-r"),
                                      QString::number(dpi), QStringLiteral("-singlefile"), pdf,
                                      base });
    return QImage(base + QStringLiteral(".pgm"));
}

// Narrows the marks to paper and orientation, leaving the rest to the printer's defaults. The
// paper code is not checked here, which lets a test pass 0.
DEVMODE Paper(const char* device, SHORT paper, SHORT orientation)
{
    DEVMODE dm{};
    EXPECT_EQ(PrnExtDeviceMode(device, &dm, sizeof dm, nullptr, 0, DM_COPY), 1);
    dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    dm.dmPaperSize = paper;
    dm.dmOrientation = orientation;
    return dm;
}

class Spool : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        PrnSetTestQueues(nullptr, 0);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { PrnSetTestQueues(nullptr, 0); }
    std::string File(const char* name) const
    {
        return QDir(dir.path()).filePath(name).toStdString();
    }

    // A one-page document with a black inch square at the printable area's corner.
    int PrintSquare(const char* device, const DEVMODE& dm, const std::string& out)
    {
        // Gives 1 or the first status that is not 1. On an early return the job's destructor
        // abandons a document still open.
        CSpoolJob job;
        int status = job.StartDoc(device, &dm, sizeof dm, "Chart", out.c_str());
        if (status != 1) return status;
        if ((status = job.StartPage()) != 1) return status;
        QPainter* p = PrnJobPainter(&job);
        if (!p) return 0;
        // Pixels per inch serve as the side of the square, so it measures one inch at whatever
        // resolution the printer has.
        int dpi = job.GetMetrics()->dpiX;
        p->fillRect(QRect(0, 0, dpi, dpi), Qt::black);
        if ((status = job.EndPage()) != 1) return status;
        return job.EndDoc();
    }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(Spool, LetterPortraitOnTheBuiltInPrinter)
{
    std::string out = File("letter.pdf");
    ASSERT_EQ(PrintSquare("PDF", Paper("PDF", DMPAPER_LETTER, DMORIENT_PORTRAIT), out), 1);
    TPdfInfo info = PdfInfo(QString::fromStdString(out));
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width, 612, 0.5);
    EXPECT_NEAR(info.height, 792, 0.5);

    // The square lies from 1/4 to 5/4 inch on the paper: the printable area starts there.
    QImage page = Render(QString::fromStdString(out), 40, dir.path());
    // 8.5 x 40 = 340. At this scale the square covers pixels 10 to 50, so 30 lies inside, 4 before
    // it and 60 beyond.
    ASSERT_EQ(page.width(), 340);
    EXPECT_LT(qGray(page.pixel(30, 30)), 64);    // 3/4 inch: inside the square
    EXPECT_GT(qGray(page.pixel(4, 4)), 192);     // 1/10 inch: the unprinted edge
    EXPECT_GT(qGray(page.pixel(60, 30)), 192);   // 3/2 inch: beside the square
}

TEST_F(Spool, A4LandscapeOnTheBuiltInPrinter)
{
    std::string out = File("a4.pdf");
    ASSERT_EQ(PrintSquare("PDF", Paper("PDF", DMPAPER_A4, DMORIENT_LANDSCAPE), out), 1);
    TPdfInfo info = PdfInfo(QString::fromStdString(out));
    EXPECT_EQ(info.pages, 1);
    // 297 and 210 mm in points. The tolerance also takes in a page of whole points, 842 x 595.
    EXPECT_NEAR(info.width, 841.89, 0.5);
    EXPECT_NEAR(info.height, 595.28, 0.5);
}

TEST_F(Spool, AQueuePrintedToAFileKeepsItsResolutionAndPaper)
{
    TQueueDesc q{};
    std::strcpy(q.name, "Laser");
    q.dpi = 300;
    q.numPapers = 1;
    q.papers[0] = q.defaultPaper = DMPAPER_A5;
    q.minMargin = 25;
    PrnSetTestQueues(&q, 1);
    std::string out = File("laser.pdf");
    CSpoolJob job;
    // No settings means the queue's defaults, here its one paper, A5.
    ASSERT_EQ(job.StartDoc("Laser", nullptr, 0, "Chart", out.c_str()), 1);
    const TPrnMetrics* m = job.GetMetrics();
    EXPECT_EQ(m->dpiX, 300);
    // The page a DC paints on is the printable area in device pixels.
    QPagedPaintDevice* device = PrnJobDevice(&job);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->width(), m->horzRes);
    EXPECT_EQ(device->height(), m->vertRes);
    EXPECT_EQ(device->logicalDpiX(), 300);
    for (int i = 0; i < 2; i++) {
        ASSERT_EQ(job.StartPage(), 1);
        // The painter is fetched again for each page, since it belongs to the page in progress.
        PrnJobPainter(&job)->fillRect(QRect(10, 10, 100, 100), Qt::black);
        ASSERT_EQ(job.EndPage(), 1);
    }
    ASSERT_EQ(job.EndDoc(), 1);
    EXPECT_EQ(job.GetPageCount(), 2);
    TPdfInfo info = PdfInfo(QString::fromStdString(out));
    EXPECT_EQ(info.pages, 2);
    EXPECT_NEAR(info.width, 419.53, 0.5);   // A5
    EXPECT_NEAR(info.height, 595.28, 0.5);
}

TEST(SpoolSystem, ThePrintServiceQueuesComeWithTheBuiltInPrinterAndOneDefault)
{
    EnsureApp();
    PrnSetTestQueues(nullptr, -1);   // whatever queues this machine has, if any
    int count = 0, defaults = 0;
    const TQueueDesc* list = PrnQueueList(&count);
    ASSERT_GE(count, 1);
    EXPECT_STREQ(list[0].name, "PDF");
    for (int i = 0; i < count; i++) {
        defaults += list[i].fDefault ? 1 : 0;
        EXPECT_TRUE(PrnIsUsableName(list[i].name, std::strlen(list[i].name)));
        EXPECT_GT(list[i].numPapers, 0);
    }
    EXPECT_EQ(defaults, 1);
    // This test runs outside the fixture, so it has to put the list back itself.
    PrnSetTestQueues(nullptr, 0);
}

TEST_F(Spool, AbortOrAnEmptyDocumentLeavesTheOldFileAsItWas)
{
    std::string out = File("old.pdf");
    {
        QFile f(QString::fromStdString(out));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    {
        // Each job has its own scope, so it is destroyed before the next one opens the same path.
        CSpoolJob job;
        ASSERT_EQ(job.StartDoc("PDF", nullptr, 0, "Chart", out.c_str()), 1);
        ASSERT_EQ(job.StartPage(), 1);
        PrnJobPainter(&job)->fillRect(QRect(0, 0, 50, 50), Qt::black);
        ASSERT_EQ(job.EndPage(), 1);
        EXPECT_EQ(job.AbortDoc(), 1);
        EXPECT_FALSE(job.IsOpen());
        EXPECT_EQ(job.StartPage(), SP_ERROR);
    }
    {
        CSpoolJob job;
        ASSERT_EQ(job.StartDoc("PDF", nullptr, 0, "Chart", out.c_str()), 1);
        // Ending a document without pages succeeds, yet the old file is not replaced.
        EXPECT_EQ(job.EndDoc(), 1);
    }
    {
        CSpoolJob job;   // left open: the destructor abandons it
        ASSERT_EQ(job.StartDoc("PDF", nullptr, 0, "Chart", out.c_str()), 1);
        ASSERT_EQ(job.StartPage(), 1);
    }
    QFile f(QString::fromStdString(out));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{ QStringLiteral("old.pdf") });
}

TEST_F(Spool, RefusesUnknownPrintersBadSettingsAndCallsOutOfOrder)
{
    CSpoolJob job;
    std::string out = File("x.pdf");
    // One job object takes these refusals in a row and still opens a document further down, so a
    // failed StartDoc must leave it closed.
    EXPECT_EQ(job.StartDoc("Nowhere", nullptr, 0, "Chart", out.c_str()), SP_ERROR);
    DEVMODE bad = Paper("PDF", 0, DMORIENT_PORTRAIT);
    EXPECT_EQ(job.StartDoc("PDF", &bad, sizeof bad, "Chart", out.c_str()), SP_ERROR);
    std::string nowhere = File("no/such/dir/x.pdf");
    // A missing directory is reported at the start, before anything is painted.
    EXPECT_EQ(job.StartDoc("PDF", nullptr, 0, "Chart", nowhere.c_str()), SP_ERROR);
    EXPECT_EQ(job.StartPage(), SP_ERROR);
    EXPECT_EQ(job.EndPage(), SP_ERROR);
    EXPECT_EQ(job.EndDoc(), SP_ERROR);
    EXPECT_EQ(PrnJobPainter(&job), nullptr);
    ASSERT_EQ(job.StartDoc("PDF", nullptr, 0, "Chart", out.c_str()), 1);
    EXPECT_EQ(job.StartDoc("PDF", nullptr, 0, "Chart", out.c_str()), SP_ERROR);
    EXPECT_EQ(job.EndPage(), SP_ERROR);
    // The painter has to wait for StartPage, while the device is there once the document is open.
    EXPECT_EQ(PrnJobPainter(&job), nullptr);
    EXPECT_NE(PrnJobDevice(&job), nullptr);
    ASSERT_EQ(job.StartPage(), 1);
    EXPECT_EQ(job.StartPage(), SP_ERROR);
    EXPECT_EQ(job.EndDoc(), 1);   // ends the page in progress first
    EXPECT_EQ(PdfInfo(QString::fromStdString(out)).pages, 1);
}

TEST_F(Spool, BuiltInPrinterWithoutAFileNameWritesBesideTheUserNeverOverAFile)
{
    QString home = dir.path();
    // Both variables point into the temporary directory, so the user's own folders and settings
    // stay out of it.
    setenv("HOME", home.toUtf8().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8().constData(), 1);
    // The file name is the part of the title after the last slash of either kind, with .pdf for
    // its extension and an underscore for the control character. The second title gives FLOW
    // again, and since FLOW.pdf exists by then it becomes FLOW (2).pdf.
    const char* titles[] = { "C:\\CHARTS\\FLOW.TDC", "/tmp/x/FLOW.TDC", "../../etc/pass\x01wd" };
    const char* expected[] = { "FLOW.pdf", "FLOW (2).pdf", "pass_wd.pdf" };
    for (int i = 0; i < 3; i++) {
        CSpoolJob job;
        ASSERT_EQ(job.StartDoc("PDF", nullptr, 0, titles[i], nullptr), 1);
        ASSERT_EQ(job.StartPage(), 1);
        ASSERT_EQ(job.EndPage(), 1);
        ASSERT_EQ(job.EndDoc(), 1);
        EXPECT_EQ(QString::fromUtf8(job.GetOutputPath()), QDir(home).filePath(expected[i]));
        EXPECT_EQ(PdfInfo(QString::fromUtf8(job.GetOutputPath())).pages, 1);
    }
}
