// A unique temporary folder per test, removed afterwards, with helpers for whole files.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class CKernelTempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/tandril-kernel-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        // Folders made read-only by a test are opened again so that everything can go.
        nftw(dir.c_str(), [](const char* p, const struct stat*, int, struct FTW*) {
            chmod(p, 0700);
            return 0;
        }, 16, FTW_PHYS);
        nftw(dir.c_str(), [](const char* p, const struct stat*, int, struct FTW*) {
            return remove(p);
        }, 16, FTW_DEPTH | FTW_PHYS);
    }
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << bytes;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static bool Exists(const std::string& path)
    {
        struct stat st;
        return lstat(path.c_str(), &st) == 0;
    }

    std::string dir;
};
