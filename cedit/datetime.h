// The date and time as text, in the forms of the user's international settings (WIN.INI
// [Intl]): the short date, the long date and the time. The moment is taken once, at
// construction; each text is formatted when it is asked for.
#pragma once
#include "platform/kernel/wintypes.h"
#include <ctime>
#include <string>

// How the time is written: [Intl] iTime, iTLZero, sTime, s1159 and s2359.
struct CTimeSettings {
    SHORT iTime = 0;          // 0 the 12-hour clock
    SHORT iTLZero = 0;        // hours with a leading zero
    char sTime = ':';
    std::string s1159 = "AM";
    std::string s2359 = "PM";
    // As WIN.INI has them now.
    static CTimeSettings Read();
};

class CDateTime {
public:
    enum { kDateMax = 127, kTimeMax = 23 };   // longest texts (a longer date is cut)

    CDateTime();   // now, local time
    explicit CDateTime(const std::tm& moment);

    std::string ShortDate() const;   // by sShortDate
    std::string LongDate() const;    // by sLongDate
    std::string TimeText() const;
    // The date by a picture: d, dd, ddd, dddd, m ... mmmm, yy, yyyy (either case), text in
    // quotes kept as it is, anything else copied.
    std::string FormatDate(const char* picture) const;
    // One run of `letter` `count` long; "" for a run without a form.
    std::string FormatElement(char letter, int count) const;
    std::string FormatTime(const CTimeSettings& s) const;

    SHORT sec, min, hour, mday, mon, year, wday, yday, isdst;
};
