/*
 * Runs one print document at a time, painting either into a PDF save file or onto a Qt printer.
 * StartDoc fixes the settings and creates the device, StartPage and EndPage bracket each page, and
 * EndDoc commits the file or finishes the print job. One painter serves all pages of a document
 * and is created at its first page. A failure while starting or ending a page closes the whole
 * document, so a new StartDoc is then needed.
 */
#include "platform/print/spooljob.h"
#include "platform/print/pageqt.h"
#include "platform/print/queues.h"
#include "platform/print/spoolqt.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>
#include <new>

// A document has either pFile with pWriter or pPrinter alone. Close leaves numPages and outputPath
// as they are, so both can still be read after EndDoc.
struct CSpoolJob::TImpl {
    TPrnMetrics metrics{};
    bool fOpen = false;
    bool fInPage = false;
    int numPages = 0;
    QSaveFile* pFile = nullptr;
    QPdfWriter* pWriter = nullptr;
    QPrinter* pPrinter = nullptr;
    QPainter* pPainter = nullptr;
    QByteArray outputPath;

    QPagedPaintDevice* Device() const
    {
        if (pWriter) return pWriter;
        return pPrinter;
    }

    // Drops everything of the document; nothing is committed or sent.
    void Close()
    {
        // The abort must come while the painter is active, because deleting an active painter ends
        // it and would finish the job normally. After EndDoc has ended the painter this is
        // skipped.
        if (pPrinter && pPainter && pPainter->isActive()) pPrinter->abort();
        delete pPainter;   // ends the painter when still active
        // The order matters: the painter goes before the device it paints on, and the writer
        // before the file it writes to. Clearing the pointers below lets Close run again without
        // harm.
        delete pWriter;
        delete pFile;      // a save file that was not committed leaves no trace
        delete pPrinter;
        pPainter = nullptr;
        pWriter = nullptr;
        pFile = nullptr;
        pPrinter = nullptr;
        fOpen = fInPage = false;
    }

    // The spool file's state: 1, or the SP_ code of its first failure.
    int FileStatus() const
    {
        // A job on a print queue has no file and so reports 1 here.
        if (!pFile || pFile->error() == QFileDevice::NoError) return 1;
        return pFile->error() == QFileDevice::ResourceError ? SP_OUTOFDISK : SP_ERROR;
    }
};

namespace {

// A file name made of the document's title: its last path element without the extension,
// with characters that have a meaning in paths replaced.
QString NameFromTitle(const char* title)
{
    QString t = PrnFrom1252(title ? title : "");
    int cut = int(std::max(t.lastIndexOf(QLatin1Char('/')), t.lastIndexOf(QLatin1Char('\\'))));
    t = t.mid(cut + 1);
    int dot = int(t.lastIndexOf(QLatin1Char('.')));
    // Only the last extension goes: "C:\Docs\plan.old.txt" becomes "plan.old". A dot in first
    // place is kept, so ".txt" reaches the test below and becomes "Untitled".
    if (dot > 0) t.truncate(dot);
    for (QChar& c : t)
        if (c.unicode() < 0x20 || QStringLiteral(":*?\"<>|").contains(c)) c = QLatin1Char('_');
    t = t.trimmed().left(100);
    if (t.isEmpty() || t.startsWith(QLatin1Char('.'))) t = QStringLiteral("Untitled");
    return t;
}

// The built-in printer's file for a document printed without a file name: in the documents
// folder (the home folder when there is none), a name no file has yet.
QString DefaultOutput(const char* title)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) dir = QDir::homePath();
    QString base = NameFromTitle(title);
    // The names tried are "plan.pdf", "plan (2).pdf" and so on up to 999. When all are taken the
    // result is empty, which StartDoc reports as SP_ERROR.
    for (int n = 1; n < 1000; n++) {
        QString name = n == 1 ? base + QStringLiteral(".pdf")
                              : QStringLiteral("%1 (%2).pdf").arg(base).arg(n);
        QString path = QDir(dir).filePath(name);
        if (!QFileInfo::exists(path)) return path;
    }
    return QString();
}

}  // namespace

// An allocation failure leaves pImpl null. StartDoc then answers SP_OUTOFMEMORY, and the other
// methods test the pointer before using it.
CSpoolJob::CSpoolJob() : pImpl(new (std::nothrow) TImpl) {}

CSpoolJob::~CSpoolJob()
{
    // A document still open at this point is dropped, as with AbortDoc.
    if (pImpl) pImpl->Close();
    delete pImpl;
}

int CSpoolJob::StartDoc(const char* device, const void* pDevMode, size_t devModeSize,
                        const char* title, const char* output)
{
    if (!pImpl) return SP_OUTOFMEMORY;
    TImpl& d = *pImpl;
    if (d.fOpen) return SP_ERROR;
    const TQueueDesc* q = PrnFindQueue(device);
    if (!q) return SP_ERROR;
    DEVMODE dm;
    // DM_MODIFY is set only when there is a block, since PrnExtDeviceMode refuses it with a null
    // input.
    unsigned mode = DM_COPY | (pDevMode ? DM_MODIFY : 0u);
    if (PrnExtDeviceMode(device, &dm, sizeof dm, pDevMode, devModeSize, mode) != 1
        || !PrnGetMetrics(device, &dm, sizeof dm, &d.metrics))
        return SP_ERROR;
    // Cleared so that a job sent to a queue does not show the path of an earlier document.
    d.outputPath.clear();
    QPageLayout layout = PrnPageLayout(*q, dm.dmPaperSize, d.metrics.fLandscape);
    QString docName = PrnFrom1252(title ? title : "");

    // An output name sends the document of any printer to a PDF file; the built-in printer makes
    // up a name when none is given.
    if (output || q->fBuiltIn) {
        QString path = output ? QString::fromUtf8(output) : DefaultOutput(title);
        if (path.isEmpty()) return SP_ERROR;
        d.pFile = new (std::nothrow) QSaveFile(path);
        if (!d.pFile) return SP_OUTOFMEMORY;
        if (!d.pFile->open(QIODevice::WriteOnly)) {
            // The status is read before Close deletes the file object. If the file names no error
            // although opening failed, SP_ERROR is returned instead of 1.
            int status = d.FileStatus();
            d.Close();
            return status == 1 ? SP_ERROR : status;
        }
        d.pWriter = new (std::nothrow) QPdfWriter(d.pFile);
        if (!d.pWriter) {
            d.Close();
            return SP_OUTOFMEMORY;
        }
        // The device gets the resolution the metrics were computed with, so their pixel values fit
        // its coordinates.
        d.pWriter->setResolution(d.metrics.dpiX);
        d.pWriter->setPageLayout(layout);
        d.pWriter->setTitle(docName);
        d.outputPath = path.toUtf8();
    } else {
        d.pPrinter = new (std::nothrow) QPrinter(
            QPrinterInfo::printerInfo(QString::fromUtf8(q->name)), QPrinter::HighResolution);
        if (!d.pPrinter) return SP_OUTOFMEMORY;
        QPrinter& p = *d.pPrinter;
        p.setOutputFormat(QPrinter::NativeFormat);
        p.setResolution(d.metrics.dpiX);
        // If the device refuses the full layout, paper size and orientation are still set, and the
        // margins are left to the printer.
        if (!p.setPageLayout(layout)) {
            p.setPageSize(layout.pageSize());
            p.setPageOrientation(layout.orientation());
        }
        p.setDocName(docName);
        p.setCopyCount(dm.dmCopies);
        p.setColorMode(d.metrics.fColor ? QPrinter::Color : QPrinter::GrayScale);
    }
    // Set last, so a document that failed to start does not count as open.
    d.fOpen = true;
    d.numPages = 0;
    return 1;
}

int CSpoolJob::StartPage()
{
    if (!pImpl || !pImpl->fOpen || pImpl->fInPage) return SP_ERROR;
    TImpl& d = *pImpl;
    if (!d.pPainter) {
        d.pPainter = new (std::nothrow) QPainter;
        if (!d.pPainter) {
            d.Close();
            return SP_OUTOFMEMORY;
        }
        // Beginning the painter also opens the first page; the pages after it need newPage
        // instead.
        if (!d.pPainter->begin(d.Device())) {
            d.Close();
            return SP_ERROR;
        }
    } else if (!d.Device()->newPage()) {
        d.Close();
        return SP_ERROR;
    }
    int status = d.FileStatus();
    if (status != 1) {
        d.Close();
        return status;
    }
    // Paired with restore in EndPage, so pen, font or transform changes on one page do not carry
    // over to the next.
    d.pPainter->save();
    d.fInPage = true;
    return 1;
}

int CSpoolJob::EndPage()
{
    if (!pImpl || !pImpl->fInPage) return SP_ERROR;
    TImpl& d = *pImpl;
    d.pPainter->restore();
    d.fInPage = false;
    // The page is counted before the file status is checked, so the count includes a page whose
    // writing failed.
    d.numPages++;
    int status = d.FileStatus();
    if (status != 1) d.Close();
    return status;
}

int CSpoolJob::EndDoc()
{
    if (!pImpl || !pImpl->fOpen) return SP_ERROR;
    TImpl& d = *pImpl;
    if (d.fInPage) {
        // A page left open is ended first. EndPage has already closed the document if it fails, so
        // its status is returned directly.
        int status = EndPage();
        if (status != 1) return status;
    }
    if (d.numPages == 0) {   // nothing to write or send
        d.Close();
        return 1;
    }
    // Ending the painter completes the PDF data, so it has to come before the commit that puts the
    // file in place under its final name.
    bool ended = d.pPainter->end();
    int status = d.FileStatus();
    if (status == 1 && d.pFile && !d.pFile->commit()) {
        status = d.FileStatus();
        if (status == 1) status = SP_ERROR;
    }
    if (status == 1 && !ended) status = SP_ERROR;
    d.Close();   // a committed file stays; an uncommitted one goes
    return status;
}

int CSpoolJob::AbortDoc()
{
    if (pImpl) pImpl->Close();
    // Answers 1 even when no document is open.
    return 1;
}

BOOL CSpoolJob::IsOpen() const { return pImpl && pImpl->fOpen; }
BOOL CSpoolJob::InPage() const { return pImpl && pImpl->fInPage; }
int CSpoolJob::GetPageCount() const { return pImpl ? pImpl->numPages : 0; }

const TPrnMetrics* CSpoolJob::GetMetrics() const
{
    // The pointer leads into the job itself, and the next StartDoc overwrites the values.
    return pImpl && pImpl->fOpen ? &pImpl->metrics : nullptr;
}

const char* CSpoolJob::GetOutputPath() const
{
    return pImpl ? pImpl->outputPath.constData() : "";
}

QPainter* PrnJobPainter(const CSpoolJob* job)
{
    CSpoolJob::TImpl* d = job ? job->GetImpl() : nullptr;
    // The painter is handed out only between StartPage and EndPage; between pages the result is
    // null although the painter still exists.
    return d && d->fInPage ? d->pPainter : nullptr;
}

QPagedPaintDevice* PrnJobDevice(const CSpoolJob* job)
{
    CSpoolJob::TImpl* d = job ? job->GetImpl() : nullptr;
    // Unlike the painter, the device is available as soon as StartDoc succeeds, before the first
    // page.
    return d && d->fOpen ? d->Device() : nullptr;
}
