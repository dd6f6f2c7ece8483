/*
 * Checks message boxes, argument formatting, help numbers, the session stamp and the fatal exit.
 * With no presenter set, messages are recorded and answered from a script or by default, and the
 * tests read the record back through Last(). gHelpContext and gSessionStamp outlive a single test,
 * so the tests that change the help context or the stamp's preferences reset them before they end.
 */
#include "cedit/appstate.h"

#include "core/prefs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Clearing the record first lets a test count its own messages from zero; removing the presenter
// afterwards lets the next test record again.
class MessageService : public testing::Test {
protected:
    void SetUp() override { ClearShownMessages(); }
    void TearDown() override { SetMessagePresenter(nullptr); }
    static const CShownMessage& Last()
    {
        // EXPECT_NE does not end the function, so a null result is replaced by a blank static
        // record that callers can still refer to.
        const CShownMessage* m = GetShownMessage(ShownMessageQty() - 1);
        EXPECT_NE(m, nullptr);
        static CShownMessage none{};
        return m ? *m : none;
    }
};

TEST_F(MessageService, CaptionNamesErrorOrWarningAndTheNumber)
{
    // 2999 and 3000 pin the step from Warning to Error; 3498 and 3499 lie above it yet keep the
    // plain caption.
    struct { WORD id; const char* caption; const char* text; } cases[] = {
        {3703, "Tandril 4 Error: 3703", "Disk operation failed."},
        {3000, "Tandril 4 Error: 3000", ""},   // no such string: empty text, default caption
        {2500, "Tandril 4 Warning: 2500", "Do you want to leave the data on the clipboard?"},
        {2999, "Tandril 4 Warning: 2999", ""},
        {3498, "Tandril 4",
         "Windows has reported low memory conditions.  Close other applications before continuing."},
        {3499, "Tandril 4", "Not enough memory to complete the operation."},
    };
    for (auto& c : cases) {
        EXPECT_EQ(gApp.Message(c.id, mbOK), idOK);
        EXPECT_EQ(Last().messageId, c.id);
        EXPECT_STREQ(Last().caption, c.caption);
        EXPECT_STREQ(Last().text, c.text);
        EXPECT_EQ(Last().kind, mbOK);
        EXPECT_EQ(Last().helpContext, c.id + 10000);
    }
}

TEST_F(MessageService, DefaultAndScriptedAnswers)
{
    EXPECT_EQ(gApp.Message(3705, mbOKCANCEL), idOK);
    EXPECT_EQ(gApp.Message(3705, mbYESNO), idYES);
    EXPECT_EQ(gApp.Message(3705, mbYESNOCANCEL), idYES);
    // Scripted answers are used up in the order given, one a message; after idNO and idCANCEL the
    // default idYES returns.
    ScriptMessageAnswer(idNO);
    ScriptMessageAnswer(idCANCEL);
    EXPECT_EQ(gApp.Message(3705, mbYESNOCANCEL), idNO);
    EXPECT_EQ(gApp.Message(3705, mbYESNOCANCEL), idCANCEL);
    EXPECT_EQ(gApp.Message(3705, mbYESNO), idYES);
    EXPECT_EQ(Last().kind, mbYESNO);
    // Scripted or not, every call is recorded: three before the script, two from it, one after.
    EXPECT_EQ(ShownMessageQty(), 6);
}

TEST_F(MessageService, TextArgumentsAreNeverFormats)
{
    gApp.MessageArg(3712, "/home/u/%s%n%x.TDC");
    EXPECT_STREQ(Last().text, "The file, /home/u/%s%n%x.TDC, was not found.");

    MessageRecord r;
    r.messageId = 3714;
    r.SetTextArg(0, "A.TDC");
    r.SetTextArg(1, "TD400000.TDC");
    gApp.ShowMessage(&r);
    EXPECT_STREQ(Last().text, "Write error. A.TDC has been saved as TD400000.TDC.");

    // A format asking for more or other arguments than it was given formats them as nothing.
    MessageRecord bad;
    bad.messageId = 2500;
    // Each conversion takes the slot at its own position: %s finds a number and gives nothing, %d
    // finds text and gives 0, and the two unset slots give nothing and 0.
    bad.formatText = "[%s|%d|%s|%ld]";
    bad.SetNumberArg(0, 7);
    bad.SetTextArg(1, "t");
    gApp.ShowMessage(&bad);
    EXPECT_STREQ(Last().text, "[|0||0]");
}

TEST_F(MessageService, CaptionTextOrNumberAndLongTextsAreCut)
{
    MessageRecord r;
    r.messageId = 3712;
    r.captionId = 8002;
    const std::string longPath(600, 'p');
    r.SetTextArg(0, longPath.c_str());
    gApp.ShowMessage(&r);
    EXPECT_STREQ(Last().caption, "Tandril 4");
    EXPECT_EQ(std::string(Last().text).size(), 255u);
    EXPECT_EQ(std::string(Last().text).substr(0, 12), "The file, pp");

    // captionId is still 8002 here, so this shows that the text wins over the number.
    r.captionText = "Own caption";
    gApp.ShowMessage(&r);
    EXPECT_STREQ(Last().caption, "Own caption");
}

TEST(FormatArgs, ConversionsAndBounds)
{
    CMsgArg a[4];
    a[0].kind = a[1].kind = a[2].kind = CMsgArg::maNUMBER;
    a[0].value = -5;
    a[1].value = 255;
    a[2].value = 'Q';
    a[3].kind = CMsgArg::maTEXT;
    a[3].pText = "abcdef";
    char out[64];
    // The sign counts towards the width, so -5 in %03d gives "-05"; %-4X pads FF on the right, and
    // the unknown %q is copied as it stands.
    FormatArgs(out, sizeof out, "%03d|%-4X|%c|%.3s|%%|%q", a, 4);
    EXPECT_STREQ(out, "-05|FF  |Q|abc|%|%q");
    char small[5];
    // Five bytes hold four characters and the terminator; the result is the length written, not
    // the 7 that "abcdef!" would need.
    EXPECT_EQ(FormatArgs(small, sizeof small, "%s!", &a[3], 1), 4);
    EXPECT_STREQ(small, "abcd");
    FormatArgs(out, sizeof out, "end%", nullptr, 0);
    EXPECT_STREQ(out, "end%");
    FormatArgs(out, sizeof out, "%99999999999999d", a, 1);   // an absurd width stays bounded
    EXPECT_EQ(std::string(out).size(), 63u);
}

TEST_F(MessageService, HelpContextIsTheMessagesWhileTheBoxIsUp)
{
    // Static, so the lambda can set it without a capture.
    static SHORT seen;
    SetMessagePresenter([](const CPromptInfo& info) {
        seen = gHelpContext;
        EXPECT_STREQ(info.caption, "Tandril 4 Error: 3712");
        return int(idCANCEL);
    });
    gHelpContext = 7101;
    EXPECT_EQ(gApp.Message(3712, mbOKCANCEL, 5), idCANCEL);
    // While the box is up the context is 3712 + 10000; the caller's 7101 is back once Message
    // returns.
    EXPECT_EQ(seen, 13712);
    EXPECT_EQ(gHelpContext, 7101);
    EXPECT_EQ(ShownMessageQty(), 0);   // another presenter: nothing recorded here
    gHelpContext = -1;
}

TEST(Help, ContextNumbers)
{
    // Zero gives the general 1000, not 0 + 10000; ShowHelp(-1) ends at the same number.
    EXPECT_EQ(HelpContextOf(0), 1000);
    EXPECT_EQ(HelpContextOf(3712), 13712);
    ShowHelp(-1);
    EXPECT_EQ(LastShownHelp(), 1000);
    gHelpContext = 7101;
    ShowCurrentHelp();
    EXPECT_EQ(LastShownHelp(), 7101);
    gHelpContext = -1;
    // The last two commands, 0 and 9999, get the general context 1000.
    struct { int command, context; } cases[] = {
        {502, 1228}, {526, 1060}, {576, 1111}, {102, 2061}, {0, 1000}, {9999, 1000}};
    for (auto& c : cases) {
        ShowCommandHelp(c.command);
        EXPECT_EQ(LastShownHelp(), c.context) << c.command;
    }
}

TEST(SessionStamp, FixedForTheRunWhateverTheUserName)
{
    CPreferences prefs;
    prefs.SetUserName("Ann");
    gSessionStamp.SetPreferences(&prefs);
    LONG first = gApp.GetSessionStamp();
    // "hh:mm:ss:cc" sums to at least 8 digits and 3 colons, plus the name.
    EXPECT_GE(first, 8 * '0' + 3 * ':' + 'A' + 'n' + 'n');
    prefs.SetUserName("Somebody else entirely");
    EXPECT_EQ(gApp.GetSessionStamp(), first);
    // prefs is local, so the global stamp must let go of it before the test returns.
    gSessionStamp.SetPreferences(nullptr);
}

TEST(SessionStamp, SignedBytesAndOnlyTheFirst40Count)
{
    // A name of high bytes, counted negative, beyond the 40th character ignored.
    CSessionStamp run;
    CPreferences prefs;
    // The time takes 11 characters, so these 29 fill the 40 exactly. As a signed byte E9 is -23,
    // together -667, which puts the stamp between -109 and -37; a single counted z would add 122
    // and break the upper bound.
    std::string name(29, '\xE9');
    prefs.SetUserName((name + "zzzzzz").c_str());
    run.SetPreferences(&prefs);
    LONG stamp = run.Get();
    EXPECT_LE(stamp, 8 * '9' + 3 * ':' - 29 * 23);
    EXPECT_GE(stamp, 8 * '0' + 3 * ':' - 29 * 23);
}

TEST(FatalError, EndsTheProgramWithTheAssertionReport)
{
    // EXPECT_EXIT runs the call in a child process, so the exit with code 3 does not end the test
    // program; the text is matched against the child's error output.
    EXPECT_EXIT(gApp.FatalError(3499), testing::ExitedWithCode(3),
                "Assertion failed: 0, file core/message.cpp, line [0-9]+");
}

} // namespace
