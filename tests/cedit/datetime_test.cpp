// The date and time texts on the examples of the international settings, and the two readers
// of typed text (a date picture, a margin) cut at every length.
#include "cedit/datetime.h"
#include "cedit/setupdlg.h"

#include <gtest/gtest.h>

namespace {

std::tm Moment(int year, int mon, int mday, int wday, int hour, int min)
{
    std::tm t {};
    t.tm_year = year - 1900, t.tm_mon = mon - 1, t.tm_mday = mday, t.tm_wday = wday, t.tm_hour = hour, t.tm_min = min;
    return t;
}

TEST(DateTime, PicturesOfTheDate)
{
    CDateTime christmas(Moment(1995, 12, 25, 1, 14, 5));
    const struct { const char* picture; const char* text; } cases[] = {
        {"d/m/yy", "25/12/95"},
        {"mmm' 'd', 'yyyy", "Dec 25, 1995"},
        {"dddd, MMMM dd, yyyy", "Monday, December 25, 1995"},
        {"ddd dd.mm.yyyy", "Mon 25.12.1995"},
        {"ddddd", ""},            // a run without a form adds nothing
        {"y", ""},
        {"d 'of m", "25 of m"},   // an open quote keeps the rest as it is
        {"'D'd", "D25"},
    };
    for (const auto& c : cases) EXPECT_EQ(christmas.FormatDate(c.picture), c.text) << c.picture;
    EXPECT_EQ(CDateTime(Moment(2005, 3, 4, 5, 9, 0)).FormatDate("yy-mm-dd"), "05-03-04");
    // A picture of many long names is cut to the date buffer.
    std::string many;
    for (int i = 0; i < 20; ++i) many += "MMMM ";
    EXPECT_EQ(christmas.FormatDate(many.c_str()).size(), size_t(CDateTime::kDateMax));
}

TEST(DateTime, TheTimeOnEitherClock)
{
    CTimeSettings twelve;   // the defaults
    CTimeSettings day;
    day.iTime = 1;
    day.s2359 = "";
    CTimeSettings zero;
    zero.iTLZero = 1;
    zero.sTime = '.';
    EXPECT_EQ(CDateTime(Moment(1995, 12, 25, 1, 14, 5)).FormatTime(twelve), "2:05 PM");
    EXPECT_EQ(CDateTime(Moment(1995, 12, 25, 1, 0, 30)).FormatTime(twelve), "12:30 AM");
    EXPECT_EQ(CDateTime(Moment(1995, 12, 25, 1, 12, 0)).FormatTime(twelve), "12:00 PM");
    EXPECT_EQ(CDateTime(Moment(1995, 12, 25, 1, 14, 5)).FormatTime(day), "14:05 ");
    EXPECT_EQ(CDateTime(Moment(1995, 12, 25, 1, 9, 7)).FormatTime(zero), "09.07 AM");
}

TEST(DateTime, PicturesAndMarginsCutAtEveryLength)
{
    CDateTime d(Moment(1995, 12, 25, 1, 14, 5));
    const std::string picture = "dddd', the 'd'th of 'MMMM yyyy 'at noon";
    for (size_t n = 0; n <= picture.size(); ++n) {
        std::string cut = picture.substr(0, n);
        EXPECT_LE(d.FormatDate(cut.c_str()).size(), size_t(CDateTime::kDateMax));
    }
    const std::string margin = "  12.75 mm and more";
    for (size_t n = 0; n <= margin.size(); ++n) {
        LONG v = ParseMargin(margin.substr(0, n).c_str());
        EXPECT_GE(v, 0) << n;
    }
}

} // namespace
