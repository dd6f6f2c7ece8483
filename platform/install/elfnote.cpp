/*
 * Pulls a version block out of an ELF file that it reaches only through the caller's read
 * callback. ElfReadVersionNote checks the file header, walks the program headers and loads one
 * note segment at a time; FindInSegment steps through the notes in it, and VersionBlockValid
 * decides whether a matching descriptor may be copied out. Offsets and lengths come from the file,
 * so they are compared with the space left before they are used.
 */
#include "platform/install/elfnote.h"

#include "platform/install/ver.h"

#include <cstring>
#include <vector>

const char* const kVersionKeys[kVersionKeyQty] = {
    "Comments",       "CompanyName",      "FileDescription",  "FileVersion",  "InternalName", "LegalCopyright",
    "LegalTrademarks", "OriginalFilename", "PrivateBuild",     "ProductName",  "ProductVersion", "SpecialBuild"};

namespace {
const uint32_t kPtNote = 4;
const uint32_t kNoteType = 1;
const char kNoteName[] = "Tandril4";          // with its NUL: 9 bytes
const uint64_t kMaxNoteSegment = 1 << 20;     // a larger note segment is not ours

// Builds the value from the highest byte down, so the host's byte order and alignment do not
// matter: the bytes 34 12 give 0x1234.
uint64_t Get(const unsigned char* p, int n)
{
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

uint64_t AlignUp(uint64_t v, uint64_t a)
{
    return (v + a - 1) / a * a;
}

// Walks the notes of one segment; copies the version block when it is there.
size_t FindInSegment(const unsigned char* seg, uint64_t segSize, uint64_t align, void* block, size_t size)
{
    uint64_t pos = 0;
    while (segSize - pos >= 12) {
        uint64_t nameSize = Get(seg + pos, 4), descSize = Get(seg + pos + 4, 4), type = Get(seg + pos + 8, 4);
        uint64_t name = pos + 12;
        // For a note at 0 with the 9-byte name, 12 + 9 = 21 is rounded up to 24.
        uint64_t desc = AlignUp(name + nameSize, align);
        // Subtracting after the first test cannot wrap. Since the name ends at or before desc,
        // this also covers the bytes memcmp reads.
        if (desc > segSize || descSize > segSize - desc) return 0;
        if (type == kNoteType && nameSize == sizeof kNoteName && std::memcmp(seg + name, kNoteName, sizeof kNoteName) == 0) {
            if (!VersionBlockValid(seg + desc, size_t(descSize)) || descSize > size) return 0;
            std::memcpy(block, seg + desc, size_t(descSize));
            return size_t(descSize);
        }
        uint64_t next = AlignUp(desc + descSize, align);
        if (next <= pos || next > segSize) return 0;
        pos = next;
    }
    return 0;
}
} // namespace

bool VersionBlockValid(const unsigned char* block, size_t size)
{
    if (size < kVersionBlockMin || size > kVersionBlockMax || Get(block, 4) != size) return false;
    if (Get(block + 4, 4) != VS_FFI_SIGNATURE) return false;
    // The texts start after 4 + 52 + 4 bytes.
    size_t pos = 60;
    for (int k = 0; k < kVersionKeyQty; ++k) {
        const void* end = std::memchr(block + pos, 0, size - pos);
        if (!end) return false;
        pos = size_t(static_cast<const unsigned char*>(end) - block) + 1;
        // Only the last text may end exactly at the end of the block; an earlier one must leave
        // room for its successor.
        if (k + 1 < kVersionKeyQty && pos >= size) return false;
    }
    return true;
}

size_t ElfReadVersionNote(TReadAt read, void* ctx, uint64_t fileSize, void* block, size_t size)
{
    unsigned char eh[64];
    if (fileSize < 52 || !read(ctx, 0, eh, 52)) return 0;
    if (eh[0] != 0x7F || eh[1] != 'E' || eh[2] != 'L' || eh[3] != 'F' || eh[5] != 1) return 0;
    bool f64 = eh[4] == 2;
    if (!f64 && eh[4] != 1) return 0;
    if (f64 && (fileSize < 64 || !read(ctx, 52, eh + 52, 12))) return 0;
    uint64_t phOff = f64 ? Get(eh + 0x20, 8) : Get(eh + 0x1C, 4);
    uint64_t phEnt = f64 ? Get(eh + 0x36, 2) : Get(eh + 0x2A, 2);
    uint64_t phNum = f64 ? Get(eh + 0x38, 2) : Get(eh + 0x2C, 2);
    uint64_t minEnt = f64 ? 56 : 32;
    // Both factors are 16-bit fields, so the product cannot overflow. An entry may be longer than
    // minEnt: phEnt is the stride, minEnt the part read.
    if (phNum == 0 || phEnt < minEnt || phOff > fileSize || phNum * phEnt > fileSize - phOff) return 0;
    std::vector<unsigned char> seg;
    for (uint64_t i = 0; i < phNum; ++i) {
        unsigned char ph[56];
        if (!read(ctx, phOff + i * phEnt, ph, size_t(minEnt))) return 0;
        if (Get(ph, 4) != kPtNote) continue;
        uint64_t off = f64 ? Get(ph + 8, 8) : Get(ph + 4, 4);
        uint64_t len = f64 ? Get(ph + 32, 8) : Get(ph + 16, 4);
        // Anything but 8 counts as 4, even 0, so AlignUp never divides by zero.
        uint64_t align = (f64 ? Get(ph + 48, 8) : Get(ph + 28, 4)) == 8 ? 8 : 4;
        if (len > kMaxNoteSegment || off > fileSize || len > fileSize - off) continue;
        seg.resize(size_t(len));
        if (len && !read(ctx, off, seg.data(), size_t(len))) return 0;
        if (size_t n = FindInSegment(seg.data(), len, align, block, size)) return n;
    }
    return 0;
}
