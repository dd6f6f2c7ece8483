// Help: a topic, an unknown context, HELP_QUIT, a missing file; the help file reader at every
// truncation.
#include "tests/platform/dialog_fixture.h"
#include "platform/user/winhelp.h"

#include <fstream>
#include <set>
#include <sstream>

namespace {
// The name must begin with a slash, since it is appended to the build folder as it stands.
std::string Built(const char* name)
{
    return std::string(TANDRIL_BINARY_DIR) + name;
}
// Reads in binary mode so that offsets and lengths match the file. A file that cannot be opened
// gives an empty string.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}

TEST_F(DialogTest, HelpShowsTopicsTheIndexForUnknownOnesAndQuits)
{
    std::string file = Built("/program/TAND4.HLP");
    EXPECT_TRUE(WinHelp(0, file.c_str(), HELP_CONTEXT, 1222));
    EXPECT_EQ(HelpShownContext(file.c_str()), 1222);
    // An unknown context answers FALSE and yet changes what is shown: the index, 1000, replaces
    // topic 1222.
    EXPECT_FALSE(WinHelp(0, file.c_str(), HELP_CONTEXT, 4242));
    EXPECT_EQ(HelpShownContext(file.c_str()), 1000);
    EXPECT_TRUE(WinHelp(0, file.c_str(), HELP_CONTEXT, 18133));
    EXPECT_EQ(HelpShownContext(file.c_str()), 18133);
    EXPECT_TRUE(WinHelp(0, file.c_str(), HELP_QUIT, 0));
    // -1 stands for no topic shown, which is also the answer for a file that could not be opened.
    EXPECT_EQ(HelpShownContext(file.c_str()), -1);
    std::string setup = Built("/setup/SETUP.HLP");
    EXPECT_TRUE(WinHelp(0, setup.c_str(), HELP_CONTEXT, 1101));
    WinHelp(0, setup.c_str(), HELP_QUIT, 0);
}

TEST_F(DialogTest, AMissingHelpFileIsToldAndShowsNothing)
{
    std::string caption;
    // The step has to be queued before WinHelp is called, because it reads the caption of the
    // message and closes it with Return while that call is still running.
    Script({[&] { caption = GetWindowText(GetActiveWindow()); Key(VK_RETURN); }});
    EXPECT_FALSE(WinHelp(0, "/nonexistent/TAND4.HLP", HELP_CONTEXT, 1000));
    EXPECT_EQ(caption, "Help");
    EXPECT_EQ(HelpShownContext("/nonexistent/TAND4.HLP"), -1);
}

TEST(HelpFile, EveryTopicOfTheBuiltFilesHasItsTitleAndTheContextsTheProgramAsks)
{
    std::vector<THelpTopic> topics;
    std::string bytes = Bytes(Built("/program/TAND4.HLP"));
    ASSERT_TRUE(HelpParse(bytes.data(), bytes.size(), &topics));
    std::set<int> have;
    for (const THelpTopic& t : topics) {
        EXPECT_FALSE(t.title.empty()) << t.context;
        have.insert(t.context);
    }
    // The index, the command table, the dialogs, the tasks and the messages that promise help.
    for (int ctx : {1000, 1228, 1222, 1221, 1226, 1225, 1227, 1224, 1010, 2004, 1210, 1065, 1060, 1120, 1130,
                    1200, 1171, 1172, 1114, 1111, 1157, 101, 1149, 7010, 1190, 1229, 1033, 1031, 1035, 1090,
                    4000, 1070, 6010, 1054, 1051, 1052, 2061, 7064, 7061, 7066, 7060, 7068, 7067, 7065, 7101,
                    7063, 4010, 7022, 7102, 7062, 7047, 1050, 1163, 1165, 1146, 1180, 1141, 1142, 1156, 7011,
                    1169, 12506, 13500, 18133, 13506})
        EXPECT_TRUE(have.count(ctx)) << ctx;
    bytes = Bytes(Built("/setup/SETUP.HLP"));
    // The same vector is passed again. The exact comparison below would fail if topics of the
    // first file stayed in it.
    ASSERT_TRUE(HelpParse(bytes.data(), bytes.size(), &topics));
    have.clear();
    for (const THelpTopic& t : topics) have.insert(t.context);
    // Equality, not mere inclusion: a topic added to or dropped from the setup help must be
    // changed here too.
    EXPECT_EQ(have, (std::set<int> {1000, 1001, 1002, 1004, 1005, 1101}));
}

TEST(HelpFile, TruncatedAtEveryOffsetIsRefusedOrEndsAtATopic)
{
    std::string bytes = Bytes(Built("/setup/SETUP.HLP"));
    std::vector<THelpTopic> whole;
    ASSERT_TRUE(HelpParse(bytes.data(), bytes.size(), &whole));
    for (size_t n = 0; n < bytes.size(); ++n) {
        // The copy holds exactly n bytes with no terminator after them, so the parser has to rely
        // on the length it is given.
        std::vector<char> cut(bytes.begin(), bytes.begin() + long(n));
        // A marker topic shows whether a refused parse touched the caller's vector.
        std::vector<THelpTopic> topics {THelpTopic {1, "kept", ""}};
        bool ok = HelpParse(cut.data(), cut.size(), &topics);
        if (!ok) {
            ASSERT_EQ(topics.size(), 1u) << n;   // refused: nothing changed
            continue;
        }
        // A cut may succeed where it falls between topics, but then at least one topic must be
        // lost, and those left must match the start of the full list.
        ASSERT_LT(topics.size(), whole.size()) << n;
        for (size_t i = 0; i < topics.size(); ++i) EXPECT_EQ(topics[i].text, whole[i].text) << n;
    }
    std::vector<THelpTopic> t;
    // In turn: another number in the header, a length of 99 with 5 bytes following, a negative
    // context, a length that is no number, a context beyond 16 bits, and a topic line without its
    // sign.
    for (const char* bad : {"TANDHELP 2\n", "TANDHELP 1\n@12 99\nshort", "TANDHELP 1\n@-1 0\n", "TANDHELP 1\n@7 x\n",
                            "TANDHELP 1\n@70000 0\n", "TANDHELP 1\nno at sign\n"})
        EXPECT_FALSE(HelpParse(bad, std::strlen(bad), &t)) << bad;
}
