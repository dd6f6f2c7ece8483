// The editor: start-up, the class library's entry with the main routine, shut-down. The entry
// binds the import, which stands above the shell.
#include "cedit/appmain.h"
#include "cedit/chartimport.h"
#include "convert/convopen.h"

namespace {
// The import of the predecessor's charts, which tells its own failures.
SHORT Import(const char* path, CChart* chart) { return chart && ConvertChartFile(path, *chart) ? imCONVERTED : imTOLD; }
} // namespace

int main(int argc, char** argv)
{
    AppStartup();
    SetChartImporter(Import);
    int code = BCRunApplication(argc, argv, AppMain);
    AppShutdown();
    return code;
}
