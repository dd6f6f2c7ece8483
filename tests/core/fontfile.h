// Byte round trips of stored records through a temporary file and CBinaryFile.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/binfile.h"
#include "core/trayport.h"
#include "tests/tmpfolder.h"

typedef std::vector<unsigned char> TBytes;

// Gives each test its own folder and one file name in it. Saved and Loaded both replace the
// contents of that file, so a test can call them repeatedly and in either order.
class CFontFileTest : public ::testing::Test, protected CTmpFolder {
protected:
    std::string path;

    void SetUp() override
    {
        ASSERT_TRUE(MakeTmpFolder("tandril-font"));
        path = Path("record.bin");
    }
    void TearDown() override
    {
        RemoveTmpFolder();
        // A test may install a port that lives on its own stack; the global pointer must not
        // outlast it.
        SetTrayPort(nullptr);
    }

    // What `save` writes into a new file.
    template <class F> TBytes Saved(F save, bool* pResult = nullptr)
    {
        {
            // The inner block ends the life of the file object before the bytes are read back
            // through a second handle.
            CBinaryFile file;
            EXPECT_TRUE(file.OpenShared(path.c_str(), DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_TRUNC,
                                        DOS_SH_DENYRW, DOS_S_IREAD | DOS_S_IWRITE));
            bool ok = save(file);
            if (pResult)
                *pResult = ok;
            file.Close();
        }
        TBytes bytes;
        if (FILE* f = fopen(path.c_str(), "rb")) {
            // An int, so that a byte of 0xFF, common in negative heights, is not taken for EOF.
            int c;
            while ((c = fgetc(f)) != EOF)
                bytes.push_back((unsigned char)c);
            fclose(f);
        }
        return bytes;
    }

    // Lets `load` read a file holding exactly `bytes`.
    template <class F> bool Loaded(const TBytes& bytes, F load)
    {
        FILE* f = fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (!bytes.empty())
            fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        CBinaryFile file;
        EXPECT_TRUE(file.Open(path.c_str(), DOS_O_BINARY | DOS_O_RDONLY));
        return load(file);
    }
};

// Knows the faces the tests treat as installed.
class CTestTrayPort : public CTrayPort {
public:
    // Only these exact spellings are known; other faces get the answer of the base class.
    BYTE GetPitchAndFamily(const char* face) override
    {
        std::string f(face);
        if (f == "Arial" || f == "arial")
            return 34;
        if (f == "Courier New")
            return 49;
        return CTrayPort::GetPitchAndFamily(face);
    }
};
