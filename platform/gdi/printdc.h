// Printer device and information contexts, and the printing calls on them.
//
// A printer is named by driver and device as the printer service knows them (the device by its
// whole name, the driver as the service reports it, with or without ".DRV"); nothing is loaded
// from either name. A printer DC paints the pages of a print job, in device pixels with (0, 0)
// at the corner of the printable area; an information context answers the same questions and
// draws nothing.
#pragma once
#include "platform/gdi/gditypes.h"
#include "platform/print/spooljob.h"   // the SP_ results

// The document of StartDoc: cbSize at least 10; the name shown for the job (Windows-1252), and
// the path of the PDF to write (Windows-1252; null prints to the printer).
struct DOCINFO {
    SHORT       cbSize;
    const char* lpszDocName;
    const char* lpszOutput;
};
enum { DOCINFO_SIZE = 10 };   // cbSize of the 16-bit structure

// Called between pages with code 0; FALSE cancels the job.
typedef BOOL (*ABORTPROC)(HDC hdc, int code);

// Printer escapes.
enum {
    NEWFRAME          = 1,
    ABORTDOC          = 2,
    QUERYESCSUPPORT   = 8,
    SETABORTPROC      = 9,
    STARTDOC          = 10,
    ENDDOC            = 11,
    GETPHYSPAGESIZE   = 12,
    GETPRINTINGOFFSET = 13,
    GETSCALINGFACTOR  = 14,
};

// A printer DC with the settings `pDevMode` (null: the printer's own; otherwise merged by its
// dmFields). `output` (the port) is not used. 0 for a printer not installed, a driver that does
// not serve the device, or a bad settings block. DeleteDC abandons a document still open.
HDC CreateDC(const char* driver, const char* device, const char* output, const void* pDevMode);
// CreateIC for a printer (CreateIC passes every driver but "DISPLAY" here).
HDC GdiCreatePrinterIC(const char* driver, const char* device, const char* output,
                       const void* pDevMode);

// Escape with 16-bit data: QUERYESCSUPPORT reads the escape number (a 16-bit integer) from
// `inData`; GETPHYSPAGESIZE, GETPRINTINGOFFSET and GETSCALINGFACTOR write a POINT to
// `outData`; SETABORTPROC takes the procedure as `inData`; STARTDOC takes the document name
// (`cbInput` bytes at most); NEWFRAME ends the page. Answers > 0 for success, 0 for an escape
// not offered, or an SP_ code.
int Escape(HDC hdc, int escape, int cbInput, const void* inData, void* outData);

int StartDoc(HDC hdc, const DOCINFO* info);   // 1 or an SP_ code
int StartPage(HDC hdc);
int EndPage(HDC hdc);       // then calls the abort procedure; SP_APPABORT when it cancels
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
int SetAbortProc(HDC hdc, ABORTPROC proc);   // 1, or SP_ERROR for a DC that is no printer's
