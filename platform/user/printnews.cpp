// WM_WININICHANGE for "windows" when the application is activated and the print service
// reports another default printer or another list of queues than it did before.
#include "platform/user/impl/wnd.h"
#include "platform/print/printers.h"

#include <string>

namespace {
std::string Snapshot()
{
    char buf[64];
    std::string s;
    PrnGetDefaultPrinter(buf, sizeof buf);
    s = buf;
    for (int i = 0, n = PrnGetPrinterCount(); i < n; ++i) {
        PrnGetPrinterName(i, buf, sizeof buf);
        s += '\n';
        s += buf;
    }
    return s;
}
}

void UserCheckPrinters(bool first)
{
    static std::string last;
    static bool known = false;
    if (first || !known) {
        last = Snapshot();
        known = true;
        return;
    }
    PrnRefresh();
    std::string now = Snapshot();
    if (now == last) return;
    last = now;
    SendMessage(0xFFFF, WM_WININICHANGE, 0, LPARAM("windows"));
}
