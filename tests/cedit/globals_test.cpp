/*
 * Checks that SetProgramDir stores an absolute folder path and that the drive string and the
 * global switches start out empty or zero.
 */
#include "cedit/clipstate.h"
#include "core/switches.h"
#include "platform/kernel/system.h"

#include <gtest/gtest.h>

#include <string>

TEST(Globals, ProgramDirEndsInTheSeparatorAndSwitchesStartOff)
{
    ASSERT_TRUE(SetProgramDir());
    std::string dir = gProgramDir;
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.front(), '/');
    EXPECT_EQ(dir.back(), '/');
    EXPECT_NE(dir.find("tests"), std::string::npos);   // the test program's own folder
    EXPECT_STREQ(gProgramDrive, "");
    // One sum covers four switches.
    EXPECT_EQ(gSwitchShowWrap + gSwitchUseAttach + gSwitchShowAttach + gSwitchShowPrtErrs, 0);
    EXPECT_EQ(gRenderingClipBitmap, 0);
}
