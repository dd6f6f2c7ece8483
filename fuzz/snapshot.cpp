// Feeds text to the parser of "SnapShotSymbols" values (the first byte chooses the parametric
// form); a value it accepts is written and read back the same.
#include "core/snapshot.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    BOOL parametric = data[0] & 1;
    std::string value(reinterpret_cast<const char*>(data + 1), size - 1);   // to its first NUL
    CSnapShot snap;
    if (!ParseSnapShot(value.c_str(), parametric, snap)) return 0;
    if (snap.frame.right <= snap.frame.left || snap.frame.bottom <= snap.frame.top) abort();
    char text[SNAPSHOT_VALUE_SIZE];
    FormatSnapShot(snap, parametric, text, sizeof text);
    CSnapShot back;
    if (!ParseSnapShot(text, parametric, back) || !(back.frame == snap.frame)) abort();
    if (!parametric && (back.xScale != snap.xScale || back.yScale != snap.yScale)) abort();
    return 0;
}
