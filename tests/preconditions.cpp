// What a test program needs of the machine (fonts it measures, programs it runs), checked once
// before its first test: a missing one ends the program with one line that names the package
// and tools/install-deps, instead of a wrong value deep inside a test. Linked into every test
// program; TANDRIL_TEST_FOLDER names the folder of tests it was built from.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

enum { kFont, kProgram };

struct TNeed {
    const char* folders;   // blank-separated folders of tests that need it
    int kind;
    const char* name;      // a font family or a program
    const char* package;
};

const TNeed kNeeds[] = {
    {"platform cedit", kFont, "Liberation Sans", "fonts-liberation2"},
    {"platform cedit", kFont, "Liberation Serif", "fonts-liberation2"},
    {"platform cedit", kFont, "Liberation Mono", "fonts-liberation2"},
    {"platform cedit", kFont, "Standard Symbols PS", "fonts-urw-base35"},
    {"platform cedit", kFont, "Nimbus Sans", "fonts-urw-base35"},
    {"platform cedit", kProgram, "wmf2svg", "libwmf-bin"},
    {"platform cedit", kProgram, "pdfinfo", "poppler-utils"},
    {"platform cedit", kProgram, "pdftotext", "poppler-utils"},
};

bool NeededHere(const char* folders)
{
    const std::string list = std::string(" ") + folders + " ";
    return list.find(std::string(" ") + TANDRIL_TEST_FOLDER + " ") != std::string::npos;
}

bool HasFont(FcConfig* config, const char* family)
{
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    bool found = false;
    if (pattern && objects
        && FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family))) {
        FcFontSet* fonts = FcFontList(config, pattern, objects);
        found = fonts && fonts->nfont > 0;
        if (fonts) FcFontSetDestroy(fonts);
    }
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    return found;
}

bool HasProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

class CPreconditions : public testing::Environment {
public:
    void SetUp() override
    {
        FcConfig* config = nullptr;
        for (const TNeed& need : kNeeds) {
            if (!NeededHere(need.folders)) continue;
            bool there;
            if (need.kind == kFont) {
                if (!config) config = FcInitLoadConfigAndFonts();
                there = config && HasFont(config, need.name);
            } else {
                there = HasProgram(need.name);
            }
            if (!there) {
                std::fprintf(stderr, "Missing package %s (%s \"%s\"): run tools/install-deps\n",
                             need.package, need.kind == kFont ? "font" : "program", need.name);
                std::exit(1);
            }
        }
        if (config) FcConfigDestroy(config);
    }
};

[[maybe_unused]] testing::Environment* const gpPreconditions =
    testing::AddGlobalTestEnvironment(new CPreconditions);

}  // namespace
