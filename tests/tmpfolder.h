// A unique temporary folder for one test, so that tests run in parallel, removed with all it
// holds, also where a test took the owner's rights away.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <string>
#include <sys/stat.h>

class CTmpFolder {
public:
    ~CTmpFolder() { RemoveTmpFolder(); }

    // Makes /tmp/<tag>-XXXXXX; answers whether it was made.
    bool MakeTmpFolder(const char* tag)
    {
        std::string tmpl = std::string("/tmp/") + tag + "-XXXXXX";
        if (!mkdtemp(tmpl.data())) return false;
        dir = tmpl;
        return true;
    }
    void RemoveTmpFolder()
    {
        if (dir.empty()) return;
        chmod(dir.c_str(), 0700);
        // Folders made read-only are opened again so that everything can go.
        nftw(dir.c_str(), [](const char* p, const struct stat*, int, struct FTW*) {
            chmod(p, 0700);
            return 0;
        }, 16, FTW_PHYS);
        nftw(dir.c_str(), [](const char* p, const struct stat*, int, struct FTW*) {
            return remove(p);
        }, 16, FTW_DEPTH | FTW_PHYS);
        dir.clear();
    }

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    // A file `name` in the folder holding exactly `bytes`; answers its path.
    std::string Make(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    static std::string ReadAll(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }

    std::string dir;
};
