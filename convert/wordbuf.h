// A read-ahead buffer of little-endian words over a file, for the grid decoders: the file is
// read 2000 bytes at a time from where it stands.
#pragma once
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CBinaryFile;

class CWordBuffer : public CMemObject {
public:
    enum { kBufferSize = 2000 };

    // Allocates the buffer and fills it once; IsValid is 0 when memory is short.
    explicit CWordBuffer(CBinaryFile& file);
    ~CWordBuffer();
    CWordBuffer(const CWordBuffer&) = delete;
    CWordBuffer& operator=(const CWordBuffer&) = delete;

    BOOL IsValid() const { return pBuffer != nullptr; }
    // The next word; 0 when none is left: the file ended (an odd last byte is dropped) or the
    // last fill failed (fFillOk 0).
    BOOL NextWord(WORD& word);

    BOOL16 fFillOk;

private:
    void Fill();

    CBinaryFile& file;
    BYTE* pBuffer;
    BYTE* pCursor;
    WORD wordsLeft;
};
