// The editor: start-up, the class library's entry with the main routine, shut-down.
#include "cedit/appmain.h"

int main(int argc, char** argv)
{
    AppStartup();
    int code = BCRunApplication(argc, argv, AppMain);
    AppShutdown();
    return code;
}
