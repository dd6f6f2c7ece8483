// The installer:  setup --dest DIR --unattended
// installs the distribution this program lies in into DIR without asking. The interactive run
// needs the installer's dialogs, which the window layer does not provide yet.
#include "setup/unattended.h"
#include "setup/winmain.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const char* dest = nullptr;
    bool fUnattended = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dest") == 0 && i + 1 < argc) dest = argv[++i];
        else if (std::strcmp(argv[i], "--unattended") == 0) fUnattended = true;
        else {
            std::fprintf(stderr, "usage: setup --dest DIR --unattended\n");
            return 1;
        }
    }
    if (!fUnattended || !dest || !*dest) {
        std::fprintf(stderr, "setup: only the unattended run exists yet: setup --dest DIR --unattended\n");
        return 1;
    }
    CUnattendedUi ui(dest);
    gpUi = &ui;
    return WinMain();
}
