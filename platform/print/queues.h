// The printers the service offers, as plain descriptions: the queues of the desktop's print
// service (read through Qt PrintSupport) and the built-in printer "PDF". Internal to the
// printer service; tests may put a list of their own in place of the print service.
#pragma once
#include "platform/kernel/wintypes.h"
#include "platform/print/devmode.h"

struct TQueueDesc {
    char  name[CCHDEVICENAME];    // printable ASCII without commas, NUL-terminated
    BOOL  fDefault;               // the print service's default queue
    BOOL  fBuiltIn;               // the built-in printer "PDF"
    BOOL  fColor;
    SHORT dpi;                    // one resolution both ways
    SHORT defaultPaper;           // DMPAPER_ code, one of `papers`
    SHORT numPapers;
    SHORT papers[DMPAPER_LAST];   // the codes offered, ascending
    SHORT minMargin;              // 1/100 inch on every side; -1: ask the print service
};

// The printers in their order: the built-in one first, then the queues. Read from the print
// service on first use and by PrnQueueRefresh. `count` gets their number.
const TQueueDesc* PrnQueueList(int* count);
void PrnQueueRefresh();
// The printer of that whole name (compared without regard to case), null when not installed.
const TQueueDesc* PrnFindQueue(const char* name);

// Tests: the given queues stand in for the print service's (they are copied and checked like
// the service's); a count below 0 goes back to the print service.
void PrnSetTestQueues(const TQueueDesc* list, int count);

// The smallest margins of a queue for a paper and orientation, in device pixels at its `dpi`.
void PrnQueueMargins(const TQueueDesc& q, SHORT paper, BOOL landscape, int margins[4]);

// Whether `name` can stand as a printer name here: 1 to 31 printable ASCII characters, no comma.
BOOL PrnIsUsableName(const char* name, size_t len);
