// Internal: the structure behind HMETAFILE and the checked view of its records.
#pragma once
#include "platform/gdi/impl/gdiobj.h"
#include <vector>

struct TGdiMetaFile : CMemObject {
    std::vector<BYTE>   bytes;      // header and records as given or recorded
    std::vector<size_t> records;    // byte offsets of the records that lie inside the data
    UINT                tableSize = 0;
};

TGdiMetaFile* GdiMetaFile(HMETAFILE h);                        // null unless live
HMETAFILE     GdiNewMetaFile(const BYTE* bits, size_t size);   // null when the header is bad
