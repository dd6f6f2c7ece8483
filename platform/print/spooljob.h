// A print job: a document of pages spooled to PDF at the printer's resolution and paper size.
// A job for a queue of the print service is handed to that queue when it ends; a job for the
// built-in printer, or one that names an output file, keeps the PDF. The file appears only
// when the document ends well: until then what was there stays.
//
// Drawing happens through the page's painter (platform/print/spoolqt.h), in device pixels with
// (0, 0) at the top-left corner of the printable area, as on a printer DC.
#pragma once
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"
#include "platform/print/printers.h"

#include <cstddef>

// Spooler results (the values of StartDoc, StartPage and EndPage failures).
enum : int {
    SP_ERROR       = -1,
    SP_APPABORT    = -2,
    SP_USERABORT   = -3,
    SP_OUTOFDISK   = -4,
    SP_OUTOFMEMORY = -5,
};

class CSpoolJob : public CMemObject {
public:
    CSpoolJob();
    ~CSpoolJob();   // a document still open is abandoned

    // Opens a document on `device` with the settings `pDevMode` (null: the printer's own;
    // otherwise merged by its dmFields as PrnExtDeviceMode does). `title` names the document
    // (Windows-1252). `output` null prints to the printer (the built-in one keeps the PDF in
    // the documents folder under the title's name, never replacing a file); otherwise it is the
    // path of the PDF to write. Answers 1 or an SP_ code.
    int StartDoc(const char* device, const void* pDevMode, size_t devModeSize, const char* title,
                 const char* output);
    int StartPage();   // 1 or an SP_ code; needs an open document and no page in progress
    int EndPage();     // 1 or an SP_ code (the document is then abandoned)
    int EndDoc();      // 1 or an SP_ code; a document without pages writes and sends nothing
    int AbortDoc();    // abandons the document: nothing is written or sent; 1

    BOOL IsOpen() const;
    BOOL InPage() const;
    int  GetPageCount() const;              // pages ended so far
    const TPrnMetrics* GetMetrics() const;  // of the open document, null when none
    // Path of the last document's PDF (UTF-8), empty when it went to a queue.
    const char* GetOutputPath() const;

    struct TImpl;
    TImpl* GetImpl() const { return pImpl; }

private:
    CSpoolJob(const CSpoolJob&) = delete;
    CSpoolJob& operator=(const CSpoolJob&) = delete;
    TImpl* pImpl;
};
