// The one file object of the program: a system file handle with a 2048-byte buffer that serves
// reading or writing, the version and tag checks of stored records, block moves, file copies and
// temporary names. A read or write failure is shown once and remembered: every later Read and
// Write fails silently until the next successful open.
#pragma once
#include "platform/kernel/dosfile.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CBinaryFile : public CMemObject {
public:
    enum { kBufferSize = 2048, kHugePiece = 0xFFFE, kMaxTempNumber = 99999 };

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
    // stands for ".TMP". 0 when every name is taken, the folder is unusable or the path is
    // longer than the result buffer.
    virtual BOOL MakeTempName(const char* drive, const char* dir, const char* ext, char* result,
                              int size);

    BOOL Flush();
    BOOL SetName(const char* name);   // the whole name is kept
    const char* GetName() const { return fileName ? fileName : ""; }
    BOOL GetFileTime(WORD& time, WORD& date);
    BOOL SetFileTime(DWORD dateAndTime);   // date in the high word, time in the low word
    BOOL IsOpen() const { return hFile >= 0; }

    WORD fileDate;
    WORD fileTime;
    BOOL16 fQuiet;
    BOOL16 fRemovable;

protected:
    void Fail(WORD messageId, int error);
    void DropBuffer();

    char* fileName;
    int hFile;
    SHORT lastError;
    BYTE* pBuffer;
    BYTE* pCursor;
    WORD bytesLeft;
    WORD bytesPending;
    BOOL16 fWriting;
};

// 1 when a file of that name exists.
BOOL FileExists(const char* name);
