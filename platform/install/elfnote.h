// The version note the build embeds in each of its programs, read through the ELF program
// headers (so that a stripped program keeps it).
//
// The note is named "Tandril4", type 1, in a PT_NOTE segment. Its descriptor is the version block:
//   DWORD length of the block (the descriptor's size)
//   52 bytes of fixed information (VS_FIXEDFILEINFO, signature 0xFEEF04BD)
//   WORD language, WORD code page
//   twelve NUL-terminated texts: Comments, CompanyName, FileDescription, FileVersion,
//   InternalName, LegalCopyright, LegalTrademarks, OriginalFilename, PrivateBuild, ProductName,
//   ProductVersion, SpecialBuild (an empty one is missing)
// all little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

enum { kVersionKeyQty = 12, kVersionBlockMin = 4 + 52 + 4 + kVersionKeyQty, kVersionBlockMax = 16384 };
extern const char* const kVersionKeys[kVersionKeyQty];

// Reads `size` bytes at `offset` of the file into `buf`; false when they are not all there.
typedef bool (*TReadAt)(void* ctx, uint64_t offset, void* buf, size_t size);

// Finds the version note of an ELF file of `fileSize` bytes and checks its block. Copies the
// block to `block` (at most `size` bytes) and answers its length, 0 when there is none.
size_t ElfReadVersionNote(TReadAt read, void* ctx, uint64_t fileSize, void* block, size_t size);

// True when `block` of `size` bytes is a whole version block.
bool VersionBlockValid(const unsigned char* block, size_t size);
