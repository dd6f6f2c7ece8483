/*
 * Checks three small system services: the atom table, which numbers names and counts their uses,
 * the local clock, and the path of the running program. The atom tests share one table within the
 * process, so each removes the names it added.
 */
#include "platform/kernel/system.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
TEST(AtomTest, NamesWithoutCaseAndCountedUses)
{
    ATOM a = AddAtom("Arial");
    ASSERT_GE(a, 0xC000);
    // The second add returns the same atom but counts another use, which is why two deletes are
    // needed below.
    EXPECT_EQ(AddAtom("ARIAL"), a);
    EXPECT_EQ(GlobalFindAtom("arial"), a);
    EXPECT_NE(AddAtom("Arial Narrow"), a);

    char buf[16];
    EXPECT_EQ(GetAtomName(a, buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "Arial");   // the first spelling
    EXPECT_EQ(GetAtomName(a, buf, 3), 2u);
    EXPECT_STREQ(buf, "Ar");

    // DeleteAtom gives 0 on success and the atom itself when it is unknown.
    EXPECT_EQ(DeleteAtom(a), 0);
    EXPECT_EQ(FindAtom("Arial"), a);   // one use is left
    EXPECT_EQ(DeleteAtom(a), 0);
    EXPECT_EQ(FindAtom("Arial"), 0);
    EXPECT_EQ(DeleteAtom(a), a);       // unknown now
    EXPECT_EQ(GetAtomName(a, buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(DeleteAtom(FindAtom("Arial Narrow")), 0);
}

TEST(AtomTest, InvalidNamesAndExhaustion)
{
    EXPECT_EQ(AddAtom(""), 0);
    EXPECT_EQ(AddAtom(nullptr), 0);
    EXPECT_EQ(AddAtom(std::string(256, 'x').c_str()), 0);
    EXPECT_NE(AddAtom(std::string(255, 'x').c_str()), 0);
    DeleteAtom(FindAtom(std::string(255, 'x').c_str()));
    char buf[4] = "abc";
    EXPECT_EQ(GetAtomName(0, buf, sizeof buf), 0u);

    std::vector<ATOM> all;
    for (int i = 0;; ++i) {
        ATOM a = AddAtom(("face " + std::to_string(i)).c_str());
        if (!a) break;
        all.push_back(a);
        // Atoms from 0xC000 to 0xFFFF make 0x4000 values; the bound also ends the loop should
        // AddAtom never run out.
        ASSERT_LE(all.size(), 0x4000u);
    }
    EXPECT_GT(all.size(), 0x3F00u);   // a few may be held by others
    for (ATOM a : all) EXPECT_EQ(DeleteAtom(a), 0);
    EXPECT_NE(AddAtom("after"), 0);   // a freed slot is used again
    DeleteAtom(FindAtom("after"));
}

TEST(ClockTest, TimeAndDateAreLocalAndInRange)
{
    // Taken before the calls, so the year they report cannot be smaller.
    time_t before = time(nullptr);
    TDosTime t;
    TDosDate d;
    DosGetTime(&t);
    DosGetDate(&d);
    struct tm tm;
    localtime_r(&before, &tm);
    EXPECT_GE(t.hour, 0);
    EXPECT_LE(t.hour, 23);
    EXPECT_LE(t.minute, 59);
    EXPECT_LE(t.second, 59);
    EXPECT_GE(t.hundredths, 0);
    EXPECT_LE(t.hundredths, 99);
    EXPECT_GE(d.year, tm.tm_year + 1900);
    EXPECT_GE(d.month, 1);
    EXPECT_LE(d.month, 12);
    EXPECT_GE(d.day, 1);
    EXPECT_LE(d.day, 31);
    EXPECT_LE(d.dayOfWeek, 6);
    // Midnight may pass between the two readings, so weekdays are compared only for the same day.
    if (d.day == tm.tm_mday) {
        EXPECT_EQ(d.dayOfWeek, tm.tm_wday);
    }
}

TEST(ProgramPathTest, IsThisProgramAndCutToTheBuffer)
{
    char expect[4096];
    // readlink adds no terminator; one byte is kept free for it.
    ssize_t n = readlink("/proc/self/exe", expect, sizeof expect - 1);
    ASSERT_GT(n, 0);
    expect[n] = '\0';
    char buf[4096];
    EXPECT_EQ(GetProgramPath(buf, sizeof buf), int(n));
    EXPECT_STREQ(buf, expect);
    char small[5];
    // The count is what was copied, four characters and a NUL in five bytes, not the full length.
    EXPECT_EQ(GetProgramPath(small, sizeof small), 4);
    EXPECT_EQ(std::string(small), std::string(expect, 4));
    EXPECT_EQ(GetProgramPath(buf, 0), 0);
}
} // namespace
