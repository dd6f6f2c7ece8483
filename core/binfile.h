// The one file object of the program: a system file handle with a 64 KiB buffer that serves
// reading or writing, the version and tag checks of stored records, block moves, file copies and
// temporary names. A read or write failure is shown once and remembered: every later Read and
// Write fails silently until the next successful open. Fixed-size fields go in and out of the
// buffer inline (ReadBytes, ReadWord, WriteWord, ...); whatever the buffer cannot serve at once
// takes the way of the virtual Read and Write.
#pragma once
#include "platform/kernel/dosfile.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

#include <cstddef>
#include <cstring>

class CBinaryFile : public CMemObject {
public:
    enum : UINT { kBufferSize = 65536, kHugePiece = 0xFFFE, kMaxTempNumber = 99999 };

    CBinaryFile();
    // Closes with CBinaryFile::Close (never an override), then releases the buffer.
    virtual ~CBinaryFile();
    CBinaryFile(const CBinaryFile&) = delete;
    CBinaryFile& operator=(const CBinaryFile&) = delete;

    // 0, or -1 when the pending bytes could not be written or the system refused to close.
    virtual SHORT Close();
    virtual BOOL Open(const char* name, unsigned flags);
    virtual BOOL OpenShared(const char* name, unsigned flags, unsigned share, unsigned perm);
    // The stored version when it is 1 to `newest`; 0 after "Invalid file." for a stored 0 (no
    // record has version 0) or "Unsupported file version." for a newer one, and 0 when the read failed.
    virtual BYTE ReadVersion(BYTE newest);
    virtual BOOL ReadTag(BYTE tag, BYTE& scratch);
    // Shows a file message unless the file is quiet; the record readers use it for what they find wrong.
    void Report(WORD messageId) const;
    virtual BOOL Read(void* buffer, UINT count);
    virtual BOOL HugeRead(void* buffer, DWORD count);
    virtual BOOL Write(const void* buffer, UINT count);
    virtual BOOL HugeWrite(const void* buffer, DWORD count);
    virtual BOOL Commit();
    virtual BOOL CopyTo(CBinaryFile& dest);
    virtual LONG Seek(LONG position);
    virtual LONG SeekRel(LONG delta);
    virtual LONG Size();
    virtual LONG Tell();
    virtual SHORT GetError();
    // Reserves a free name "TD4nnnnn" by creating it empty and exclusively, so that no other
    // caller gets the same name; the full path goes to `result` (size bytes). A null extension
    // stands for ".TMP". The search starts at a number of its own on each call. 0 when every
    // name is taken, the folder is unusable or the path is longer than the result buffer.
    virtual BOOL MakeTempName(const char* drive, const char* dir, const char* ext, char* result,
                              int size);

    // Fixed-size fields, little-endian. Inline while the buffer holds the bytes (reading) or has
    // room for them (writing), else through Read and Write, whose rules and messages apply.
    BOOL ReadBytes(void* p, UINT n)
    {
        if (pReadLimit - pCursor >= ptrdiff_t(n) && n) {
            std::memcpy(p, pCursor, n);
            pCursor += n;
            return 1;
        }
        return Read(p, n);
    }
    BOOL WriteBytes(const void* p, UINT n)
    {
        if (pWriteLimit - pCursor >= ptrdiff_t(n) && n) {
            std::memcpy(pCursor, p, n);
            pCursor += n;
            return 1;
        }
        return Write(p, n);
    }
    BOOL ReadByte(BYTE& v) { return ReadBytes(&v, 1); }
    BOOL ReadWord(WORD& v)
    {
        BYTE b[2];
        if (!ReadBytes(b, 2)) return 0;
        v = WORD(b[0] | b[1] << 8);
        return 1;
    }
    BOOL ReadDword(DWORD& v)
    {
        BYTE b[4];
        if (!ReadBytes(b, 4)) return 0;
        v = DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
        return 1;
    }
    BOOL WriteByte(BYTE v) { return WriteBytes(&v, 1); }
    BOOL WriteWord(WORD v)
    {
        const BYTE b[2] = {BYTE(v), BYTE(v >> 8)};
        return WriteBytes(b, 2);
    }
    BOOL WriteDword(DWORD v)
    {
        const BYTE b[4] = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
        return WriteBytes(b, 4);
    }

    BOOL Flush();
    BOOL SetName(const char* name);   // the whole name is kept
    const char* GetName() const { return fileName ? fileName : ""; }
    BOOL GetFileTime(WORD& time, WORD& date);
    BOOL SetFileTime(DWORD dateAndTime);   // date in the high word, time in the low word
    BOOL IsOpen() const { return hFile >= 0; }

    WORD fileDate;
    WORD fileTime;
    BOOL16 fQuiet;
    mutable BOOL16 fReported;   // a failure was told to the user (Report)
    BOOL16 fRemovable;

protected:
    // Records the failure (the read-ahead goes, nothing more is buffered) and shows the message.
    void Fail(WORD messageId, int error);
    void DropBuffer();
    // Takes over an open handle as OpenShared would have opened it.
    void AttachHandle(int h);
    // Unread bytes of the read-ahead; bytes written into the buffer and not yet to the file.
    UINT BytesLeft() const { return fWriting ? 0 : UINT(pReadLimit - pCursor); }
    UINT BytesPending() const { return fWriting ? UINT(pCursor - pBuffer) : 0; }
    // The buffer serves reading up to `end` (nothing is pending), or writing.
    void StartReading(BYTE* end);
    void StartWriting();

    char* fileName;
    int hFile;
    SHORT lastError;
    BYTE* pBuffer;
    BYTE* pCursor;       // next byte to read or to fill
    // The inline fields may read up to pReadLimit and fill up to pWriteLimit; the one that does
    // not serve the buffer's direction, or any of them after a failure, lies at or before pCursor.
    BYTE* pReadLimit;
    BYTE* pWriteLimit;
    BOOL16 fWriting;
};

// 1 when a file of that name exists.
BOOL FileExists(const char* name);
