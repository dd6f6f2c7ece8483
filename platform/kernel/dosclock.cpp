// The local time of day and the date.
#include "platform/kernel/system.h"

#include <ctime>

namespace {
void Now(struct tm* tm, long* nanoseconds)
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    time_t t = ts.tv_sec;
    if (!localtime_r(&t, tm)) *tm = {};
    *nanoseconds = ts.tv_nsec;
}
} // namespace

void DosGetTime(TDosTime* t)
{
    if (!t) return;
    struct tm tm;
    long ns;
    Now(&tm, &ns);
    t->hour = tm.tm_hour;
    t->minute = tm.tm_min;
    t->second = tm.tm_sec > 59 ? 59 : tm.tm_sec;   // a leap second stays within the minute
    t->hundredths = int(ns / 10000000);
}

void DosGetDate(TDosDate* d)
{
    if (!d) return;
    struct tm tm;
    long ns;
    Now(&tm, &ns);
    d->year = tm.tm_year + 1900;
    d->month = tm.tm_mon + 1;
    d->day = tm.tm_mday;
    d->dayOfWeek = tm.tm_wday;
}
