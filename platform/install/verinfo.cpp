// The version information of files: the note of the build's programs; other files have none.
#include "platform/install/elfnote.h"
#include "platform/install/ver.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Reads exactly `size` bytes at `offset` or fails. A short pread is continued from where it
// stopped; the end of the file before that is a failure.
bool PreadAll(void* ctx, uint64_t offset, void* buf, size_t size)
{
    int fd = *static_cast<int*>(ctx);
    size_t done = 0;
    while (done < size) {
        ssize_t n = pread(fd, static_cast<char*>(buf) + done, size - done, off_t(offset + done));
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Reads the version block of `path` into `block`; answers its length, 0 when it has none.
size_t ReadBlock(const char* path, unsigned char* block, size_t size)
{
    // Non-blocking, so that a pipe or a device of that name is refused and never waited on.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    struct stat st;
    size_t n = 0;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = ElfReadVersionNote(PreadAll, &fd, uint64_t(st.st_size), block, size);
    close(fd);
    return n;
}

// Puts the bytes together from the lowest up, so neither the block's alignment nor the machine's
// byte order matters.
uint32_t Get32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

const struct { UINT lang; const char* name; } kLanguages[] = {
    {0x0401, "Arabic"},        {0x0402, "Bulgarian"},        {0x0403, "Catalan"},     {0x0405, "Czech"},
    {0x0406, "Danish"},        {0x0407, "German"},           {0x0408, "Greek"},       {0x0409, "U.S. English"},
    {0x040A, "Castilian Spanish"}, {0x040B, "Finnish"},      {0x040C, "French"},      {0x040E, "Hungarian"},
    {0x040F, "Icelandic"},     {0x0410, "Italian"},          {0x0411, "Japanese"},    {0x0412, "Korean"},
    {0x0413, "Dutch"},         {0x0414, "Norwegian - Bokmal"}, {0x0415, "Polish"},   {0x0416, "Brazilian Portuguese"},
    {0x0419, "Russian"},       {0x041D, "Swedish"},          {0x041F, "Turkish"},     {0x0807, "Swiss German"},
    {0x0809, "U.K. English"},  {0x080A, "Mexican Spanish"},  {0x080C, "Belgian French"}, {0x0C0C, "Canadian French"},
    {0x0816, "Portuguese"},
};
} // namespace

// The handle carries nothing from this call to GetFileVersionInfo, which ignores it and reads the
// file again.
DWORD GetFileVersionInfoSize(const char* path, DWORD* handle)
{
    if (handle) *handle = 0;
    unsigned char block[kVersionBlockMax];
    return path ? DWORD(ReadBlock(path, block, sizeof block)) : 0;
}

BOOL GetFileVersionInfo(const char* path, DWORD, DWORD len, void* data)
{
    unsigned char block[kVersionBlockMax];
    size_t n = path && data ? ReadBlock(path, block, sizeof block) : 0;
    // A file without a block and a buffer that is too short both leave `data` untouched.
    if (n == 0 || len < n) return FALSE;
    std::memcpy(data, block, n);
    return TRUE;
}

// Answers with pointers into the caller's block, not copies, so they last only as long as that
// block. The layout it relies on: length in bytes 0 to 3, fixed information from 4 to 55, language
// and code page words at 56 and 58, and from 60 the texts, each ended by a NUL.
BOOL VerQueryValue(const void* blockIn, const char* sub, void** buffer, UINT* len)
{
    if (!blockIn || !sub || !buffer || !len) return FALSE;
    const unsigned char* block = static_cast<const unsigned char*>(blockIn);
    size_t size = Get32(block);
    if (!VersionBlockValid(block, size)) return FALSE;
    if (std::strcmp(sub, "\\") == 0) {
        *buffer = const_cast<unsigned char*>(block + 4);
        *len = sizeof(VS_FIXEDFILEINFO);
        return TRUE;
    }
    if (strcasecmp(sub, "\\VarFileInfo\\Translation") == 0) {
        *buffer = const_cast<unsigned char*>(block + 56);
        *len = 4;
        return TRUE;
    }
    static const char kStrings[] = "\\StringFileInfo\\";
    const size_t prefix = sizeof kStrings - 1;
    if (strncasecmp(sub, kStrings, prefix) != 0) return FALSE;
    char code[9];
    // The words are stored low byte first, so the bytes are swapped for the text: 09 04 E4 04
    // gives "040904E4".
    std::snprintf(code, sizeof code, "%02X%02X%02X%02X", block[57], block[56], block[59], block[58]);
    // The prefix has 16 characters, so a path needs at least 25 to hold the code and the backslash
    // after it. The length is tested first so that sub[prefix + 8] lies within the string.
    if (std::strlen(sub) < prefix + 9 || strncasecmp(sub + prefix, code, 8) != 0 || sub[prefix + 8] != '\\') return FALSE;
    const char* key = sub + prefix + 9;
    const char* text = reinterpret_cast<const char*>(block + 60);
    // The texts carry no keys of their own; they stand in the order of kVersionKeys. An empty text
    // still takes up its NUL and so keeps the later ones in step, but asking for it gives FALSE.
    for (int k = 0; k < kVersionKeyQty; ++k) {
        size_t n = std::strlen(text);
        if (strcasecmp(key, kVersionKeys[k]) == 0) {
            if (n == 0) return FALSE;
            *buffer = const_cast<char*>(text);
            *len = UINT(n + 1);
            return TRUE;
        }
        text += n + 1;
    }
    return FALSE;
}

UINT VerLanguageName(UINT lang, char* buf, UINT size)
{
    const char* name = "Unknown language";
    for (const auto& l : kLanguages)
        if (l.lang == lang) name = l.name;
    if (!buf || size == 0) return 0;
    UINT n = UINT(std::strlen(name));
    // A name that does not fit is cut: "German" with size 4 gives "Ger" and the answer 3.
    if (n > size - 1) n = size - 1;
    std::memcpy(buf, name, n);
    buf[n] = '\0';
    return n;
}
