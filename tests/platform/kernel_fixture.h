// A unique temporary folder per test, removed afterwards, with helpers for whole files.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

#include "tests/tmpfolder.h"

class CKernelTempDir : public ::testing::Test, protected CTmpFolder {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(MakeTmpFolder("tandril-kernel")); }
    void TearDown() override { RemoveTmpFolder(); }
    // Replaces earlier content; the stream is closed on return, so the bytes can be read back at
    // once.
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << bytes;
    }
    static std::string ReadFile(const std::string& path) { return ReadAll(path); }
    // lstat does not follow links, so a dangling symbolic link counts as existing.
    static bool Exists(const std::string& path)
    {
        struct stat st;
        return lstat(path.c_str(), &st) == 0;
    }
};
