// Arbitrary bytes as a profile file: every section, key and value is read, a key is written and
// must read back, and every other value must stay as it was.
#include "fuzz/memfile.h"
#include "platform/kernel/profile.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>

namespace {
// Profiles are written aside and renamed into place, so the file lies in a real folder; memory
// backed, as every write forces the file to the disk.
const std::string gFile = RunFolder("profile") + "/fuzz.ini";

// Reads every value of every section (of the first few) into one text.
std::string ReadAll()
{
    std::string all;
    static char sections[65536], keys[65536], value[4096];
    GetPrivateProfileString(nullptr, nullptr, "", sections, sizeof sections, gFile.c_str());
    int numSections = 0;
    for (const char* s = sections; *s && numSections < 64; s += strlen(s) + 1, ++numSections) {
        GetPrivateProfileString(s, nullptr, "", keys, sizeof keys, gFile.c_str());
        int numKeys = 0;
        for (const char* k = keys; *k && numKeys < 256; k += strlen(k) + 1, ++numKeys) {
            GetPrivateProfileString(s, k, "", value, sizeof value, gFile.c_str());
            GetPrivateProfileInt(s, k, 0, gFile.c_str());
            if (strcasecmp(s, "FuzzAdded") != 0) all += std::string(s) + '\n' + k + '=' + value + '\n';
        }
    }
    return all;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FillMemoryFile(gFile, data, size);

    char small[7];
    GetPrivateProfileString(nullptr, nullptr, "", small, sizeof small, gFile.c_str());
    std::string before = ReadAll();
    if (!WritePrivateProfileString("FuzzAdded", "Key", "Value", gFile.c_str())) abort();
    char back[16];
    GetPrivateProfileString("FuzzAdded", "Key", "", back, sizeof back, gFile.c_str());
    if (strcmp(back, "Value") != 0) abort();
    if (!WritePrivateProfileString("FuzzAdded", nullptr, nullptr, gFile.c_str())) abort();
    if (ReadAll() != before) abort();
    return 0;
}
