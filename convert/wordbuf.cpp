/*
 * Hands out a file's bytes as 16-bit words, reading the next block from the file's current
 * position whenever the words in hand run out. A failed fill clears fFillOk, and NextWord then
 * returns before it could fill again, so reading has ended for good.
 */
#include "convert/wordbuf.h"

#include "core/binfile.h"
#include "core/lebytes.h"

CWordBuffer::CWordBuffer(CBinaryFile& f) : fFillOk(0), file(f), pBuffer(nullptr), pCursor(nullptr), wordsLeft(0)
{
    pBuffer = static_cast<BYTE*>(BCAllocMem(kBufferSize));
    if (pBuffer) Fill();
}

CWordBuffer::~CWordBuffer() { BCFreeMem(pBuffer); }

void CWordBuffer::Fill()
{
    pCursor = pBuffer;
    wordsLeft = 0;
    LONG position = file.Tell();
    LONG length = file.Size();
    fFillOk = position >= 0 && length >= 0;
    if (!fFillOk) return;
    LONG rest = length > position ? length - position : 0;
    UINT count = rest < LONG(kBufferSize) ? UINT(rest) : UINT(kBufferSize);
    if (count && !file.Read(pBuffer, count)) {
        fFillOk = 0;
        return;
    }
    // The count rounds down: 5 bytes read give 2 words.
    wordsLeft = WORD(count / 2);
}

BOOL CWordBuffer::NextWord(WORD& word)
{
    word = 0;
    if (!pBuffer || !fFillOk) return 0;
    if (!wordsLeft) Fill();
    if (!wordsLeft) return 0;
    word = GetWord(pCursor);
    pCursor += 2;
    --wordsLeft;
    return 1;
}
