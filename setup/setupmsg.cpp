#include "setup/setupmsg.h"

#include "platform/kernel/resstr.h"
#include "setup/setupglob.h"
#include "setup/setupui.h"

CSetupUi* gpUi;

int SetupMessage(UINT id, const char* caption, UINT style, std::initializer_list<TFmtArg> args)
{
    // Room for a whole path as an argument: a name in a message is never cut.
    char format[200], text[200 + kPathMax];
    LoadString(id, format, sizeof format);
    FormatBounded(text, sizeof text, format, args.begin(), int(args.size()));
    return gpUi->MessageBox(text, caption, style);
}

void ShowSetupHelp(int context)
{
    gpUi->ShowHelp(gHelp.path, context < 0 ? 1000 : context);
}
