// The layers of the tree, as its includes show them: each folder includes only the folders below
// it (the chart core never the devices and the shell above it), Qt stays inside the platform
// layer, and so do the platform's internal headers (impl/, qtbridge.h). The platform's own tests
// and the benchmarks, which measure the platform against plain Qt, may reach inside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TRule {
    const char* folder;              // a folder of the tree, ending in '/'
    std::vector<const char*> may;    // the folders its files may include from
    bool fInside;                    // may include Qt and the platform's internal headers
};

// The most specific folder comes first.
const TRule kRules[] = {
    {"platform/", {"platform/", "resources/"}, true},
    // The chart core also loads the end-cap pickers' bitmaps, a window-layer resource.
    {"core/", {"core/", "platform/kernel/", "platform/gdi/", "platform/user/resource.h", "resources/"}, false},
    // The program's entry binds the import into the shell.
    {"cedit/main.cpp", {"cedit/", "convert/", "core/", "platform/", "resources/"}, false},
    {"cedit/", {"cedit/", "core/", "platform/", "resources/"}, false},
    {"convert/", {"convert/", "cedit/", "core/", "platform/", "resources/"}, false},
    {"setup/", {"setup/", "platform/", "resources/"}, false},
    {"tools/", {"tools/", "core/"}, false},
    {"demo/", {"demo/", "platform/", "resources/"}, false},
    {"tests/platform/", {"tests/platform/", "tests/", "platform/", "resources/"}, true},
    {"tests/core/", {"tests/core/", "tests/", "core/", "platform/kernel/", "platform/gdi/", "platform/user/resource.h",
                     "resources/"}, false},
    {"tests/cedit/", {"tests/cedit/", "tests/core/", "tests/platform/", "tests/", "cedit/", "core/", "platform/",
                      "resources/"}, false},
    {"tests/convert/", {"tests/convert/", "tests/cedit/", "tests/core/", "tests/", "convert/", "cedit/", "core/",
                        "platform/", "resources/"}, false},
    {"tests/setup/", {"tests/setup/", "tests/platform/", "tests/", "setup/", "platform/", "resources/", "tools/"}, false},
    // The editor on the X server: the shell's tests, with the screen read back through Qt.
    {"tests/x11/editor/", {"tests/x11/", "tests/cedit/", "tests/", "cedit/", "core/", "platform/", "resources/"}, true},
    {"tests/x11/", {"tests/x11/", "tests/platform/", "tests/", "platform/", "resources/"}, true},
    {"tests/layers/", {}, false},
    {"tests/", {"tests/", "core/", "platform/kernel/", "platform/gdi/"}, false},
    {"fuzz/setup/", {"fuzz/", "setup/", "platform/", "resources/"}, false},
    {"fuzz/", {"fuzz/", "tests/core/", "tests/cedit/", "tests/", "convert/", "cedit/", "core/", "platform/",
               "resources/"}, false},
    {"bench/", {"bench/", "tests/core/", "tests/cedit/", "tests/convert/", "tests/", "convert/", "cedit/", "core/",
                "platform/", "resources/", "tools/"}, true},
};

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

const TRule* RuleOf(const std::string& path)
{
    for (const TRule& r : kRules)
        if (StartsWith(path, r.folder)) return &r;
    return nullptr;
}

bool IsQt(const std::string& header)
{
    return header.size() > 1 && header[0] == 'Q' && (std::isupper((unsigned char)header[1]) || header[1] == 't');
}

bool IsPlatformInternal(const std::string& path)
{
    return StartsWith(path, "platform/")
        && (path.find("/impl/") != std::string::npos || fs::path(path).filename() == "qtbridge.h");
}

struct TInclude {
    std::string name;
    bool fAngle;
};

std::vector<TInclude> IncludesOf(const fs::path& file)
{
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<TInclude> out;
    std::ifstream in(file);
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, kInclude)) out.push_back({m[2], m[1] == "<"});
    return out;
}

// Every C++ file of the program and of its tests, named from the top of the tree.
std::vector<std::string> SourceFiles(const fs::path& top)
{
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
        std::string rel = fs::relative(it->path(), top).generic_string();
        if (it->is_directory()) {
            std::string name = it->path().filename().string();
            if (name[0] == '.' || StartsWith(name, "build") || rel == "tests/data" || rel == "fuzz/corpus")
                it.disable_recursion_pending();
            continue;
        }
        std::string ext = it->path().extension().string();
        if (ext == ".h" || ext == ".cpp") files.push_back(rel);
    }
    return files;
}

// The breaches of the layers in one file, one line each.
std::vector<std::string> Breaches(const std::string& file, const fs::path& top)
{
    std::vector<std::string> out;
    const TRule* rule = RuleOf(file);
    if (!rule) return {file + ": a folder without a layer of its own"};
    bool fHeader = fs::path(file).extension() == ".h";
    for (const TInclude& inc : IncludesOf(top / file)) {
        if (inc.fAngle) {
            if (IsQt(inc.name) && !rule->fInside)
                out.push_back(file + ": includes Qt (<" + inc.name + ">), which stays inside the platform");
            else if (IsQt(inc.name) && fHeader && !StartsWith(file, "platform/") && !StartsWith(file, "tests/platform/"))
                out.push_back(file + ": a header that includes Qt (<" + inc.name + ">)");
            continue;
        }
        // A name without a folder is one beside the file.
        std::string target = inc.name.find('/') == std::string::npos
            ? (fs::path(file).parent_path() / inc.name).generic_string()
            : inc.name;
        if (IsPlatformInternal(target) && !rule->fInside) {
            out.push_back(file + ": includes " + target + ", which is inside the platform");
            continue;
        }
        bool allowed = false;
        for (const char* may : rule->may) allowed = allowed || StartsWith(target, may);
        // "tests/" stands for the helpers at the top of tests/; a folder of tests below it must be
        // named on its own.
        if (allowed && StartsWith(target, "tests/") && target.find('/', 6) != std::string::npos) {
            bool named = false;
            for (const char* may : rule->may)
                named = named || (std::string(may) != "tests/" && StartsWith(target, may));
            allowed = named;
        }
        if (!allowed) out.push_back(file + ": includes " + target + " from above its layer");
    }
    return out;
}

TEST(Layers, EveryFolderIncludesOnlyTheLayersBelowIt)
{
    const fs::path top = TANDRIL_SOURCE_DIR;
    std::vector<std::string> files = SourceFiles(top);
    ASSERT_GT(files.size(), 100u);   // the tree was found
    std::string breaches;
    for (const std::string& file : files)
        for (const std::string& b : Breaches(file, top)) breaches += b + "\n";
    EXPECT_EQ(breaches, "");
}

}  // namespace
