/*
 * Checks profile lookups and the two parsers that turn strftime-style formats into date pictures
 * and time styles. [Intl] answers follow the LC_ALL variable, while other sections are asked of
 * the installed provider; a key that gets no answer yields the caller's default. Both LC_ALL and
 * the provider are process-wide, so a test sets them before it looks anything up, and the fixture
 * puts them back to the C locale and no provider.
 */
#include "platform/kernel/intl.h"
#include "platform/kernel/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
class WinIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // LC_ALL outranks LANG and the other LC_ variables, so the results do not depend on the
        // locale of whoever runs the tests.
        setenv("LC_ALL", "C", 1);
        SetWinIniProvider(nullptr);
    }
    void TearDown() override
    {
        unsetenv("LC_ALL");
        SetWinIniProvider(nullptr);
    }
    // size must not exceed the 256 bytes of buf. The result ends at the first NUL, so a key list
    // would come back as its first name alone; the list tests use buffers of their own.
    static std::string Get(const char* section, const char* key, const char* def, int size = 128)
    {
        char buf[256];
        GetProfileString(section, key, def, buf, size);
        return buf;
    }
};

TEST_F(WinIniTest, IntlInThePlainLocaleHasTheWindowsDefaults)
{
    struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"sDate", "/"},        {"sTime", ":"},
        {"iDate", "0"},        {"iTime", "0"},
        {"iTLZero", "0"},      {"s1159", "AM"},
        {"s2359", "PM"},       {"sShortDate", "M/d/yy"},
        {"sLongDate", "dddd, MMMM dd, yyyy"},
        {"sDecimal", "."},     {"sThousand", ","},
        {"sList", ","},        {"sCurrency", "$"},
        {"iCountry", "1"},     {"iMeasure", "1"},
    };
    for (const char* locale : {"C", "POSIX", "C.UTF-8"}) {
        setenv("LC_ALL", locale, 1);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << locale << " " << c.key);
            // The default differs from each expected value, so a key that was not found cannot
            // pass by falling back to it.
            EXPECT_EQ(Get("Intl", c.key, "caller's"), c.value);
            EXPECT_EQ(Get("intl", c.key, "caller's"), c.value);   // names in any case
        }
    }
    EXPECT_EQ(GetProfileInt("Intl", "iTime", 5), 0);
    EXPECT_EQ(GetProfileInt("Intl", "iCurrDigits", 5), 2);
    EXPECT_EQ(Get("Intl", "sNoSuchKey", "d/m/yy"), "d/m/yy");
    EXPECT_EQ(GetProfileInt("Intl", "iNoSuchKey", 7), 7);
    EXPECT_EQ(Get("Intl", "sLongDate", "", 6), "dddd,");   // cut: size - 1
}

TEST_F(WinIniTest, IntlKeyList)
{
    char buf[1024];
    int n = GetProfileString("Intl", nullptr, "", buf, sizeof buf);
    ASSERT_GT(n, 0);
    bool sawShortDate = false;
    for (const char* p = buf; *p; p += strlen(p) + 1) sawShortDate |= !strcmp(p, "sShortDate");
    EXPECT_TRUE(sawShortDate);
    EXPECT_EQ(buf[n], '\0');
}

TEST_F(WinIniTest, DatesAndTimesFromLocaleFormats)
{
    // A null picture marks a format that must be refused. The order is 0 for month first, 1 for
    // day first, 2 for year first. Literal letters are quoted, so that the d of "de" is not taken
    // for a day.
    struct {
        const char* fmt;
        const char* picture;
        char separator;
        int order;
    } dates[] = {
        {"%m/%d/%y", "MM/dd/yy", '/', 0}, {"%d.%m.%Y", "dd.MM.yyyy", '.', 1},
        {"%Y-%m-%d", "yyyy-MM-dd", '-', 2}, {"%e/%-m/%y", "d/M/yy", '/', 1},
        {"%D", "MM/dd/yy", '/', 0},        {"%Y년 %m월", nullptr, 0, 0},
        {"%d de %B", "dd 'd''e' MMMM", ' ', 1}, {"%H:%M", nullptr, 0, 0},
    };
    for (const auto& d : dates) {
        SCOPED_TRACE(d.fmt);
        TDatePicture p;
        bool ok = IntlDateFromFormat(d.fmt, &p);
        EXPECT_EQ(ok, d.picture != nullptr);
        if (!ok || !d.picture) continue;
        EXPECT_STREQ(p.picture, d.picture);
        EXPECT_EQ(p.separator, d.separator);
        EXPECT_EQ(p.order, d.order);
    }
    struct {
        const char* fmt;
        int twentyFour, leadingZero;
        char separator;
    } times[] = {
        {"%H:%M:%S", 1, 1, ':'}, {"%r", 0, 1, ':'}, {"%k.%M", 1, 0, '.'},
        {"%T", 1, 1, ':'},       {"%l:%M %p", 0, 0, ':'},
    };
    for (const auto& t : times) {
        SCOPED_TRACE(t.fmt);
        TTimeStyle s;
        // The second format is what %r stands for: here %I:%M:%S %p, hence twelve hours with a
        // leading zero.
        ASSERT_TRUE(IntlTimeFromFormat(t.fmt, "%I:%M:%S %p", &s));
        EXPECT_EQ(s.fTwentyFour, t.twentyFour);
        EXPECT_EQ(s.fLeadingZero, t.leadingZero);
        EXPECT_EQ(s.separator, t.separator);
    }
    TTimeStyle s;
    EXPECT_FALSE(IntlTimeFromFormat("%r", "%r", &s));   // no endless expansion
}

TEST_F(WinIniTest, UnknownLocaleFallsBackToTheDefaults)
{
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    EXPECT_EQ(Get("Intl", "sShortDate", ""), "M/d/yy");
    EXPECT_EQ(Get("Intl", "sTime", ""), ":");
}

int gCalls = 0;
// Returns 1 when it has filled buf and 0 to decline; a null key asks for the section's list of
// keys.
int TestProvider(const char* section, const char* key, char* buf, int size)
{
    ++gCalls;
    if (!strcmp(section, "windows") && key && !strcmp(key, "device")) {
        snprintf(buf, size_t(size), "%s", "PDF,PDF,FILE:");
        return 1;
    }
    if (!strcmp(section, "devices") && !key) {
        // Eleven bytes: PDF and Laser with their NULs, 4 + 6, and the literal's own closing NUL,
        // which ends the list.
        memcpy(buf, "PDF\0Laser\0", 11);
        return 1;
    }
    return 0;
}

TEST_F(WinIniTest, OtherSectionsComeFromTheProvider)
{
    EXPECT_EQ(Get("windows", "device", "none"), "none");   // no provider yet
    SetWinIniProvider(TestProvider);
    EXPECT_EQ(Get("windows", "device", "none"), "PDF,PDF,FILE:");
    EXPECT_EQ(Get("windows", "device", "none", 4), "PDF");
    EXPECT_EQ(Get("windows", "spooler", "yes"), "yes");    // declined
    char list[32];
    // The count is 4 + 6; the NUL that ends the list is left out.
    EXPECT_EQ(GetProfileString("devices", nullptr, "", list, sizeof list), 10);
    EXPECT_EQ(std::string(list, 11), std::string("PDF\0Laser\0\0", 11));
    EXPECT_EQ(GetProfileString("devices", nullptr, "", list, 6), 4);   // cut list: size - 2
    gCalls = 0;
    Get("Intl", "sDate", "");
    EXPECT_EQ(gCalls, 0);   // [Intl] is the view's own
}
} // namespace
