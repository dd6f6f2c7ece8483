/*
 * Tells from a file's name whether it needs the import, and runs the import as one job whose
 * result becomes at most one message, shown after the job and its shared state are gone.
 */
#include "convert/convopen.h"

#include <cstring>

#include "convert/convjob.h"
#include "core/message.h"
#include "platform/kernel/lstring.h"
#include "resources/strids.h"

BOOL IsPredecessorChart(const char* path)
{
    if (!path) return 0;
    const char* base = std::strrchr(path, '/');
    // The search starts after the last slash, so "a.cht/plan" is no chart.
    const char* dot = std::strrchr(base ? base + 1 : path, '.');
    return dot && (lstrcmpi(dot, ".tdd") == 0 || lstrcmpi(dot, ".cht") == 0 || lstrcmpi(dot, ".img") == 0);
}

BOOL ConvertChartFile(const char* path, CChart& chart)
{
    CConvertJob* job = new CConvertJob(path, &chart);
    SHORT result = job ? job->Run() : SHORT(crNO_MEMORY);
    delete job;
    WORD message = result == crDONE ? 0
                   : result == crNOT_OPENED ? WORD(msgCANNOT_OPEN_FILE)
                   : result == crNO_MEMORY  ? WORD(msgNO_MEMORY)
                                            : WORD(msgCONVERSION_ERROR);
    if (!message) return 1;
    gMessages.MessageArg(message, nullptr, mbOK);
    return 0;
}
