/*
 * Runs the reader of setup scripts on text in memory and on files on disk, and checks what it
 * leaves in the global gInf. Parse frees gInf before each script, so one test can read many of
 * them in turn, and TearDown frees it a last time. The two entry points answer differently:
 * ParseSetupInf gives 1 for a script that is read and 0 for one refused, while ReadSetupInf gives
 * 0 for success and 1 to 3 for failures. The table of short scripts runs twice, with LF and with
 * CR LF ends.
 */
#include "setup/setupinf.h"

#include "platform/kernel/memory.h"
#include "tests/setup/setupfixture.h"

namespace {
// A script that uses every section, with CR LF ends.
std::string Script(const std::string& body)
{
    std::string s;
    for (char c : body) s += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return s;
}

// The stray blanks matter, because the checks below count on where they are dropped and where they
// stay. The second file line has them around its numbers, and the second disk line has them on
// both sides of the '='.
const char* const kFull =
    "; comment\n"
    "[App]\nAppName=My Program\nAppName2=Second line\nDefDir=~/app\nSpaceNeeded=120\n"
    "DefPMGroup=APP.GRP , My Application \nShowSubDirCreateStats=yes\nAddUser=n\n"
    "[Disks]\n1=Disk 1\n2 = Disk 2\n"
    "[SrcDirs]\n1=.\n2=sub\\dir\n"
    "[DstDirs]\n1=.\n2=C:\\windows\\system\n3=bin\n"
    "[Files]\nMain program,1-1:PROG.EX_,1:PROG.EXE,N\nShared, 2 - 2 : LIB.DL_ , 2 : LIB.DLL , y\n"
    "[PM Info]\nPROG.EXE,My Program,2\n{DELETE},Old,x\n"
    "[End]\ngarbage that is never read\n";

class InfTest : public CSetupTest {
protected:
    void TearDown() override
    {
        // gInf is global and outlives the test object, so the entries of the last script are
        // released here.
        FreeSetupInf(&gInf);
        CSetupTest::TearDown();
    }
    int Parse(const std::string& text)
    {
        // Releases what an earlier call left, so a test may call this as often as it likes.
        // Pointers taken from gInf before the call must not be used after it.
        FreeSetupInf(&gInf);
        // No length goes along, so the text ends at its first NUL.
        return ParseSetupInf(text.c_str(), &gInf);
    }
};

TEST_F(InfTest, ReadsEverySection)
{
    // ASSERT rather than EXPECT, since the lines below follow pointers that a refused script need
    // not have set.
    ASSERT_EQ(Parse(Script(kFull)), 1);
    EXPECT_STREQ(gInf.appName, "My Program");
    EXPECT_STREQ(gInf.appName2, "Second line");
    EXPECT_STREQ(gInf.defDir, "~/app");
    EXPECT_EQ(gInf.spaceNeeded, 120);
    // 'APP.GRP , My Application ' splits at its comma, and the blanks before the comma, after it
    // and at the end are gone.
    EXPECT_STREQ(gInf.pmGroupFile, "APP.GRP");
    EXPECT_STREQ(gInf.pmGroupName, "My Application");
    EXPECT_EQ(gInf.showSubDirCreateStats, 1);
    EXPECT_EQ(gInf.addUser, 0);
    EXPECT_EQ(gInf.state, infEND);
    ASSERT_EQ(gInf.numDisks, 2);
    EXPECT_EQ(gInf.disks[0]->number, 1);
    EXPECT_STREQ(gInf.disks[0]->label, "Disk 1");
    EXPECT_STREQ(gInf.disks[1]->label, " Disk 2");   // blanks around '=' stay in the text
    EXPECT_STREQ(gInf.srcDirs[1]->path, "sub\\dir");
    ASSERT_EQ(gInf.numFiles, 2);
    const FileEntry* f = gInf.files[0];
    EXPECT_STREQ(f->description, "Main program");
    EXPECT_EQ(f->diskNumber, 1);
    EXPECT_EQ(f->srcDirNumber, 1);
    EXPECT_STREQ(f->sourceName, "PROG.EX_");
    EXPECT_EQ(f->dstDirNumber, 1);
    EXPECT_STREQ(f->destName, "PROG.EXE");
    EXPECT_EQ(f->shared, 0);
    // A lower-case y counts as shared. Of ': LIB.DL_ ,' the blank after the colon is dropped and
    // the one before the comma stays.
    EXPECT_EQ(gInf.files[1]->shared, 1);
    EXPECT_STREQ(gInf.files[1]->sourceName, "LIB.DL_ ");   // a name runs to the comma
    ASSERT_EQ(gInf.numPmItems, 2);
    EXPECT_STREQ(gInf.pmItems[0]->file, "PROG.EXE");
    // The caption still holds ',2', although the same 2 is read as iconNumber. The x of the second
    // item is no number and gives 0.
    EXPECT_STREQ(gInf.pmItems[0]->caption, "My Program,2");
    EXPECT_EQ(gInf.pmItems[0]->iconNumber, 2);
    EXPECT_EQ(gInf.pmItems[1]->iconNumber, 0);

    TFileLookup l;
    // The index counts from zero, so 1 is the second file; its numbers '2 - 2' and '2' lead to the
    // second disk, source folder and destination. Index 2 is past the last file.
    ASSERT_TRUE(GetFileEntry(1, &l));
    EXPECT_STREQ(l.diskLabel, " Disk 2");
    EXPECT_STREQ(l.srcDir, "sub\\dir");
    EXPECT_STREQ(l.dstDir, "C:\\windows\\system");
    EXPECT_FALSE(GetFileEntry(2, &l));
    // This index counts from zero as well: 2 finds the entry written as '3=bin', and 3 is past the
    // end.
    EXPECT_STREQ(GetDstDir(2), "bin");
    EXPECT_EQ(GetDstDir(3), nullptr);
}

// One row of the table below. The rows about files repeat valid disks and folders, so that only
// the [Files] line can be the reason for a refusal. One row puts [Files] first and is still read,
// so the numbers in a file line may refer to sections that come later.
struct TInfCase {
    const char* name;
    // Some texts sit right at a limit. 'DefDir=' is 7 characters, so 92 more make a line of 99,
    // which is read, and 93 make 100, which is refused. 'AppName=' with 80 more is a line of only
    // 88, so there the value itself is too long.
    std::string text;
    int result;
};

// Scripts that are read, and scripts that are refused, never cut.
const TInfCase kCases[] = {
    {"line of 99 characters that fits", "[App]\nDefDir=" + std::string(92, 'x') + "\n", 1},
    {"line of 100 characters", "[App]\nDefDir=" + std::string(93, 'x') + "\n", 0},
    {"AppName of 79", "[App]\nAppName=" + std::string(79, 'x') + "\n", 1},
    {"AppName of 80", "[App]\nAppName=" + std::string(80, 'x') + "\n", 0},
    {"group name of 30", "[App]\nDefPMGroup=A," + std::string(30, 'x') + "\n", 0},
    {"lower-case header", "[app]\nAppName=X\n", 1},
    {"no [End]: read to the end", "[App]\nAppName=X", 1},
    {"LF ends", "[App]\nAppName=X\n[End]\n", 1},
    {"blank key: nothing set", "[App]\nAppName = X\n", 1},
    {"lines before a header", "hello\n[App]\n", 1},
    {"SpaceNeeded with a leading blank is 0", "[App]\nSpaceNeeded= 12\n", 1},
    {"SpaceNeeded 65535", "[App]\nSpaceNeeded=65535\n", 1},
    {"unknown header", "[Application]\n", 0},
    {"header after text", "[App] x\n", 0},
    {"SpaceNeeded over 16 bits", "[App]\nSpaceNeeded=70000\n", 0},
    {"DefPMGroup without a comma", "[App]\nDefPMGroup=APP.GRP\n", 0},
    {"disk without '='", "[Disks]\n1 Disk\n", 0},
    {"disk number over 16 bits", "[Disks]\n65536=Disk\n", 0},
    {"sixteen disks", "[Disks]\n1=a\n2=a\n3=a\n4=a\n5=a\n6=a\n7=a\n8=a\n9=a\n10=a\n11=a\n12=a\n13=a\n14=a\n15=a\n16=a\n", 0},
    {"source folder with ..", "[SrcDirs]\n1=a\\..\\..\\etc\n", 0},
    {"source folder absolute", "[SrcDirs]\n1=/etc\n", 0},
    {"source folder with a drive", "[SrcDirs]\n1=D:\\x\n", 0},
    {"source folder word", "[SrcDirs]\n1=C:\\WINDOWS\n", 0},
    {"destination with ..", "[DstDirs]\n1=..\n", 0},
    {"destination with a drive", "[DstDirs]\n1=D:\\APP\n", 0},
    {"destination backslash first", "[DstDirs]\n1=\\APP\n", 0},
    {"destination words", "[DstDirs]\n1=c:\\windows\n2=C:\\WINDOWS\\SYSTEM\n3=a\\b\n", 1},
    {"file without separators", "[Disks]\n1=d\n[SrcDirs]\n1=.\n[DstDirs]\n1=.\n[Files]\nMain,1-1:A,1:B\n", 0},
    {"file without '-'", "[Disks]\n1=d\n[SrcDirs]\n1=.\n[DstDirs]\n1=.\n[Files]\nMain,1 1:A,1:B,N\n", 0},
    {"file of an unknown disk", "[Disks]\n1=d\n[SrcDirs]\n1=.\n[DstDirs]\n1=.\n[Files]\nMain,2-1:A,1:B,N\n", 0},
    {"file of an unknown folder", "[Disks]\n1=d\n[SrcDirs]\n1=.\n[DstDirs]\n1=.\n[Files]\nMain,1-1:A,3:B,N\n", 0},
    {"known numbers after the files", "[Files]\nMain,1-1:A,1:B,N\n[Disks]\n1=d\n[SrcDirs]\n1=.\n[DstDirs]\n1=.\n", 1},
    {"file name with a slash", "[Disks]\n1=d\n[SrcDirs]\n1=.\n[DstDirs]\n1=.\n[Files]\nMain,1-1:A,1:../B,N\n", 0},
    {"file name ..", "[Disks]\n1=d\n[SrcDirs]\n1=.\n[DstDirs]\n1=.\n[Files]\nMain,1-1:..,1:B,N\n", 0},
    {"file name of 14", "[Disks]\n1=d\n[SrcDirs]\n1=.\n[DstDirs]\n1=.\n[Files]\nMain,1-1:ABCDEFGHIJKLMN,1:B,N\n", 0},
    {"description of 30", "[Disks]\n1=d\n[SrcDirs]\n1=.\n[DstDirs]\n1=.\n[Files]\n" + std::string(30, 'x') + ",1-1:A,1:B,N\n", 0},
    {"item without a comma", "[PM Info]\nPROG.EXE\n", 0},
    {"item file with a slash", "[PM Info]\n/bin/sh,Shell\n", 0},
    {"icon number over 16 bits", "[PM Info]\nP,Caption,99999\n", 0},
    {"text after [End] is not read", "[End]\n[Nothing]\n", 1},
};

TEST_F(InfTest, AcceptsAndRefusesAsTheTableSays)
{
    for (const TInfCase& c : kCases) {
        EXPECT_EQ(Parse(c.text), c.result) << c.name;
        // The line ends must not change the answer. With CR LF the row of 99 characters has 100
        // before its LF and is still read, so the CR does not count towards the limit.
        EXPECT_EQ(Parse(Script(c.text)), c.result) << c.name << " (CR LF)";
    }
}

TEST_F(InfTest, KeyGivenTwiceKeepsItsLastValue)
{
    // The second key is in lower case, so this also shows that keys match in any case.
    ASSERT_EQ(Parse("[App]\nAppName=One\nappname=Two\nAddUser=Y\n"), 1);
    EXPECT_STREQ(gInf.appName, "Two");
    EXPECT_EQ(gInf.addUser, 1);
}

TEST_F(InfTest, EveryPrefixIsReadOrRefusedWhole)
{
    const std::string full = Script(kFull);
    // The cut falls at every byte, also inside a number or between CR and LF. Either answer will
    // do, but no other value may come back.
    for (size_t n = 0; n <= full.size(); ++n) {
        int r = Parse(full.substr(0, n));
        ASSERT_TRUE(r == 0 || r == 1) << n;
        EXPECT_LE(gInf.numFiles, 2);
    }
}

TEST_F(InfTest, ReadingTheFile)
{
    std::string body = Script("[App]\nAppName=X\n");
    // The text comes to kInfBlockSize - 1 bytes, the longest that is accepted. The added newlines
    // are empty lines and set nothing.
    std::string padded = body + std::string(kInfBlockSize - 1 - body.size(), '\n');
    EXPECT_EQ(ReadSetupInf(Make("fits", padded).c_str(), &gInf), 0);
    EXPECT_STREQ(gInf.appName, "X");
    FreeSetupInf(&gInf);
    // One byte more than the block holds is refused, not cut.
    EXPECT_EQ(ReadSetupInf(Make("long", padded + " ").c_str(), &gInf), 3);
    EXPECT_EQ(ReadSetupInf(Path("missing").c_str(), &gInf), 2);
    EXPECT_EQ(ReadSetupInf(dir.c_str(), &gInf), 2);
    // The count of 18 takes in the NUL and what follows it; without it the string would end at the
    // X and the file would be a good script.
    EXPECT_EQ(ReadSetupInf(Make("nul", std::string("[App]\nAppName=X\0Y\n", 18)).c_str(), &gInf), 3);
    EXPECT_EQ(ReadSetupInf(Make("bad", "[Bad]\n").c_str(), &gInf), 3);
    EXPECT_EQ(gInf.numDisks, 0);

    // The argument picks the allocation that fails, 1 for the block and 2 for the disk entry, and
    // 0 switches this off again. Both failures come back as 1.
    BCFailAllocation(1);
    EXPECT_EQ(ReadSetupInf(Make("mem", body).c_str(), &gInf), 1);
    BCFailAllocation(0);
    BCFailAllocation(2);   // the block is there, an entry is not
    EXPECT_EQ(ReadSetupInf(Make("mem2", Script("[Disks]\n1=a\n")).c_str(), &gInf), 1);
    BCFailAllocation(0);
}
} // namespace
