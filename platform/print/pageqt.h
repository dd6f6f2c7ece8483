// Qt forms of the printer service's values. Internal to platform/.
#pragma once
#include "platform/kernel/wintypes.h"

#include <QPageLayout>
#include <QPageSize>
#include <QString>

// The page size of a DMPAPER code (Letter for a code this system does not know).
QPageSize PrnPageSizeOf(int code);
// The page of a printer: paper, orientation and the printer's smallest margins. Measures in
// device pixels are taken from it, so that they are those of the page a job paints on.
struct TQueueDesc;
QPageLayout PrnPageLayout(const TQueueDesc& q, int code, bool landscape);
// The DMPAPER code of a page size within 1 mm, 0 when none.
SHORT PrnCodeOfPageSize(const QPageSize& size);
// Letter where the locale measures in inches, else A4.
SHORT PrnLocalePaper();
// Windows-1252 text as a QString.
QString PrnFrom1252(const char* text);
