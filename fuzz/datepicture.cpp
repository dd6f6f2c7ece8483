// Arbitrary bytes as a date picture: the text is never longer than the date buffer holds.
#include "cedit/datetime.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string picture(reinterpret_cast<const char*>(data), size);
    std::tm t {};
    t.tm_mday = 25, t.tm_mon = 11, t.tm_year = 95, t.tm_wday = 1, t.tm_hour = 14, t.tm_min = 5;
    CDateTime d(t);
    if (d.FormatDate(picture.c_str()).size() > CDateTime::kDateMax) std::abort();
    return 0;
}
