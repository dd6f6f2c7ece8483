// The drawing surface of a print job's page, for the GDI layer's printer DC. Internal to
// platform/.
#pragma once
#include "platform/print/spooljob.h"

class QPainter;
class QPagedPaintDevice;

// The painter of the page in progress (device pixels, origin at the printable area's corner;
// its state is saved at StartPage and restored at EndPage), null outside a page.
QPainter* PrnJobPainter(const CSpoolJob* job);
// The paint device of the open document, null when none.
QPagedPaintDevice* PrnJobDevice(const CSpoolJob* job);
