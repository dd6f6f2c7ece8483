// The installer:
//   setup                             installs the distribution this program lies in, asking
//   setup --dest DIR --unattended     installs it into DIR without asking
#include "setup/dialogui.h"
#include "setup/unattended.h"
#include "setup/winmain.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
int Usage()
{
    std::fprintf(stderr, "usage: setup\n       setup --dest DIR --unattended\n");
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    const char* dest = nullptr;
    bool fUnattended = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dest") == 0 && i + 1 < argc) dest = argv[++i];
        else if (std::strcmp(argv[i], "--unattended") == 0) fUnattended = true;
        else return Usage();
    }
    if (fUnattended) {
        if (!dest || !*dest) return Usage();
        CUnattendedUi ui(dest);
        gpUi = &ui;
        return WinMain();
    }
    if (dest) return Usage();
    // Without a screen the window system cannot start: say how to install without one.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "setup: there is no display to show Setup on; install with  setup --dest DIR --unattended\n");
        return 1;
    }
    CDialogUi ui;
    if (!ui.Ready()) return 1;
    gpUi = &ui;
    return WinMain();
}
