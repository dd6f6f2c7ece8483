#include "core/binfile.h"

#include "core/message.h"
#include "platform/kernel/filereplace.h"
#include "resources/strids.h"

#include <cstdio>
#include <cstring>

namespace {

// Error numbers kept when the system reports none (a short read at the end of the file, a
// short write): the DOS read and write faults.
enum { kReadFault = 30, kWriteFault = 29, kNoMemory = 8 };

int SystemError(long result, int fallback)
{
    int e = result < 0 ? DosLastError() : 0;
    return e ? e : fallback;
}

} // namespace

CBinaryFile::CBinaryFile()
    : fileDate(0), fileTime(0), fQuiet(0), fReported(0), fRemovable(0), fileName(nullptr), hFile(-1),
      lastError(0), pBuffer(nullptr), pCursor(nullptr), pReadLimit(nullptr), pWriteLimit(nullptr),
      fWriting(0)
{
    // Without the buffer every Read and Write goes straight to the file.
    pBuffer = static_cast<BYTE*>(BCAllocMem(kBufferSize));
    DropBuffer();
}

CBinaryFile::~CBinaryFile()
{
    CBinaryFile::Close();
    BCFreeMem(pBuffer);
    BCFreeMem(fileName);
}

void CBinaryFile::Report(WORD messageId) const
{
    if (fQuiet) return;
    fReported = 1;
    gMessages.Message(messageId, mbOK, 0);
}

void CBinaryFile::Fail(WORD messageId, int error)
{
    lastError = SHORT(error);
    // The inline fields stop at once; bytes a failed flush left pending stay counted.
    if (!fWriting) pReadLimit = pCursor;
    pWriteLimit = pBuffer;
    Report(messageId);
}

void CBinaryFile::StartReading(BYTE* end)
{
    fWriting = 0;
    pReadLimit = end;
    pWriteLimit = pBuffer;
}

void CBinaryFile::StartWriting()
{
    fWriting = 1;
    pCursor = pBuffer;
    pReadLimit = pBuffer;
    pWriteLimit = pBuffer && !lastError ? pBuffer + kBufferSize : pBuffer;
}

// Forgets the read-ahead and any bytes a failed flush left pending.
void CBinaryFile::DropBuffer()
{
    pCursor = pBuffer;
    StartReading(pBuffer);
}

SHORT CBinaryFile::Close()
{
    if (hFile < 0) return 0;
    SHORT result = Flush() ? 0 : -1;
    DropBuffer();
    if (DosClose(hFile) != 0) result = -1;
    hFile = -1;
    return result;
}

BOOL CBinaryFile::Open(const char* name, unsigned flags)
{
    return OpenShared(name, flags & ~unsigned(DOS_O_CREAT | DOS_O_EXCL), 0, 0);
}

BOOL CBinaryFile::OpenShared(const char* name, unsigned flags, unsigned share, unsigned perm)
{
    fRemovable = 0;
    if (hFile >= 0) Close();
    if (!SetName(name)) {
        lastError = kNoMemory;
        return 0;
    }
    int h = DosOpen(fileName, flags, share, (flags & DOS_O_CREAT) ? perm : 0);
    if (h < 0) {
        lastError = SHORT(SystemError(-1, kReadFault));
        return 0;
    }
    AttachHandle(h);
    return 1;
}

void CBinaryFile::AttachHandle(int h)
{
    fRemovable = 0;
    hFile = h;
    DropBuffer();
    if (DosGetFileTime(h, &fileDate, &fileTime) != 0) fileDate = fileTime = 0;
    lastError = 0;
    const char* name = GetName();
    unsigned char c0 = static_cast<unsigned char>(name[0]);
    if (c0 && c0 < 0x80 && name[1] == ':') {
        char drive = char(c0 >= 'a' && c0 <= 'z' ? c0 - 'a' + 'A' : c0);
        fRemovable = DosIsRemovableDrive(drive) ? 1 : 0;
    }
}

BOOL CBinaryFile::SetName(const char* name)
{
    if (!name) name = "";
    size_t len = std::strlen(name);
    char* p = static_cast<char*>(BCAllocMem(uint32_t(len + 1)));
    if (!p) return 0;
    std::memcpy(p, name, len + 1);
    BCFreeMem(fileName);
    fileName = p;
    return 1;
}

BYTE CBinaryFile::ReadVersion(BYTE newest)
{
    BYTE version;
    if (!ReadBytes(&version, 1)) return 0;
    if (version == 0 || version > newest) {
        Report(version == 0 ? msgINVALID_FILE : msgUNSUPPORTED_VERSION);
        return 0;
    }
    return version;
}

BOOL CBinaryFile::ReadTag(BYTE tag, BYTE& scratch)
{
    if (!ReadBytes(&scratch, 1)) return 0;
    if (scratch != tag) {
        Report(msgINVALID_FILE);
        return 0;
    }
    return 1;
}

BOOL CBinaryFile::Flush()
{
    if (!fWriting) {
        pCursor = pBuffer;
        StartReading(pBuffer);
        return 1;
    }
    UINT pending = BytesPending();
    if (!pending) return 1;
    // After a failure nothing more reaches the file: later bytes would land behind a gap.
    if (lastError) return 0;
    long n = DosWrite(hFile, pBuffer, pending);
    if (n != long(pending)) {
        Fail(msgWRITE_ERROR, SystemError(n, kWriteFault));
        return 0;
    }
    StartWriting();
    return 1;
}

BOOL CBinaryFile::Read(void* buffer, UINT count)
{
    if (count && pReadLimit - pCursor >= ptrdiff_t(count)) return ReadBytes(buffer, count);
    if (lastError) return 0;
    if (fWriting) {
        if (!Flush()) return 0;
        pCursor = pBuffer;
        StartReading(pBuffer);
    }
    BYTE* dst = static_cast<BYTE*>(buffer);
    UINT rest = count;
    // What the buffer holds is taken; a rest smaller than the buffer comes through a new
    // read-ahead, a larger one straight from the file.
    for (int fill = 0; pBuffer && fill < 2; fill++) {
        UINT take = rest < BytesLeft() ? rest : BytesLeft();
        if (take) {
            std::memcpy(dst, pCursor, take);
            pCursor += take;
            dst += take;
            rest -= take;
        }
        if (!rest) return 1;
        if (rest >= kBufferSize) break;
        long n = DosRead(hFile, pBuffer, kBufferSize);
        if (n < 0) {
            Fail(msgREAD_ERROR, SystemError(n, kReadFault));
            return 0;
        }
        pCursor = pBuffer;
        StartReading(pBuffer + n);
        if (n < long(rest)) break;   // the end of the file: a read error below
    }
    long n = DosRead(hFile, dst, rest);
    if (n != long(rest)) {
        Fail(msgREAD_ERROR, SystemError(n, kReadFault));
        return 0;
    }
    return 1;
}

BOOL CBinaryFile::HugeRead(void* buffer, DWORD count)
{
    BYTE* p = static_cast<BYTE*>(buffer);
    while (count) {
        UINT piece = count < kHugePiece ? UINT(count) : UINT(kHugePiece);
        if (!Read(p, piece)) return 0;
        p += piece;
        count -= piece;
    }
    return 1;
}

BOOL CBinaryFile::Write(const void* buffer, UINT count)
{
    if (count && pWriteLimit - pCursor >= ptrdiff_t(count)) return WriteBytes(buffer, count);
    if (lastError) return 0;
    if (!fWriting) {
        // Writing starts at the logical position: step back over the read-ahead.
        UINT left = BytesLeft();
        if (left && DosSeek(hFile, -long(left), 1) < 0) {
            Fail(msgWRITE_ERROR, SystemError(-1, kWriteFault));
            return 0;
        }
        StartWriting();
        if (pWriteLimit - pCursor >= ptrdiff_t(count)) return count ? WriteBytes(buffer, count) : 1;
    }
    // Data that does not fit into the free part of the buffer is never split: the buffer is
    // written out and the new data goes into the empty buffer, or directly to the file when it
    // is larger than the buffer.
    if (!Flush()) return 0;
    if (pWriteLimit - pCursor >= ptrdiff_t(count)) return count ? WriteBytes(buffer, count) : 1;
    long n = DosWrite(hFile, buffer, count);
    if (n != long(count)) {
        Fail(msgWRITE_ERROR, SystemError(n, kWriteFault));
        return 0;
    }
    return 1;
}

BOOL CBinaryFile::HugeWrite(const void* buffer, DWORD count)
{
    const BYTE* p = static_cast<const BYTE*>(buffer);
    while (count) {
        UINT piece = count < kHugePiece ? UINT(count) : UINT(kHugePiece);
        if (!Write(p, piece)) return 0;
        p += piece;
        count -= piece;
    }
    return 1;
}

BOOL CBinaryFile::Commit()
{
    if (hFile < 0 || !Flush()) return 0;
    return DosFlushToDisk(hFile) == 0;
}

BOOL CBinaryFile::CopyTo(CBinaryFile& dest)
{
    LONG length = Size();
    if (length < 0 || Seek(0) < 0 || dest.Seek(0) < 0) return 0;
    DWORD chunk = length >= 65500 ? 65500 : DWORD(length);
    void* p = nullptr;
    for (;;) {
        p = BCAllocMem(chunk);
        if (p) break;
        if (chunk <= 32000) return 0;
        chunk -= 16000;
    }
    DWORD remaining = DWORD(length);
    while (remaining) {
        UINT n = UINT(remaining < chunk ? remaining : chunk);
        if (!Read(p, n) || !dest.Write(p, n)) {
            BCFreeMem(p);
            return 0;
        }
        remaining -= n;
    }
    dest.Write(p, 0);
    BCFreeMem(p);
    return 1;
}

LONG CBinaryFile::Seek(LONG position)
{
    Flush();
    return LONG(DosSeek(hFile, position, 0));
}

LONG CBinaryFile::SeekRel(LONG delta)
{
    if (UINT left = BytesLeft()) {
        if (DosSeek(hFile, -long(left), 1) < 0) return -1;
    }
    Flush();
    return LONG(DosSeek(hFile, delta, 1));
}

LONG CBinaryFile::Tell()
{
    // The logical position from the system's and the buffer's: nothing is written or dropped
    // on the way. Bytes a failed flush left pending never reached the file.
    long pos = DosSeek(hFile, 0, 1);
    if (pos < 0) return -1;
    if (fWriting) return LONG(lastError ? pos : pos + long(BytesPending()));
    return LONG(pos - long(BytesLeft()));
}

LONG CBinaryFile::Size()
{
    // What is pending belongs to the file; the read-ahead and the position stay as they are.
    if (hFile < 0) return -1;
    if (fWriting) Flush();
    return LONG(DosFileLength(hFile));
}

SHORT CBinaryFile::GetError() { return lastError; }

BOOL CBinaryFile::MakeTempName(const char* drive, const char* dir, const char* ext, char* result,
                               int size)
{
    if (!result || size <= 0) return 0;
    if (!ext) ext = ".TMP";
    // The folder: drive and directory with its separator; the name and extension follow.
    size_t dirLen = dir ? std::strlen(dir) : 0;
    char* head = static_cast<char*>(BCAllocMem(uint32_t(dirLen + 4)));
    char* dotted = static_cast<char*>(BCAllocMem(uint32_t(std::strlen(ext) + 2)));
    BOOL ok = head && dotted;
    if (ok) {
        size_t h = 0;
        if (drive && drive[0]) {
            head[h++] = drive[0];
            head[h++] = ':';
        }
        if (dirLen) {
            std::memcpy(head + h, dir, dirLen);
            h += dirLen;
            if (dir[dirLen - 1] != '/' && dir[dirLen - 1] != '\\') head[h++] = '/';
        }
        head[h] = 0;
        std::snprintf(dotted, std::strlen(ext) + 2, "%s%s", (ext[0] && ext[0] != '.') ? "." : "", ext);
        int fd = DosCreateTempFile(head, dotted, DOS_SH_DENYNO, 0, result, size);
        ok = fd >= 0;
        if (ok) DosClose(fd);
    }
    BCFreeMem(head);
    BCFreeMem(dotted);
    return ok;
}

BOOL CBinaryFile::GetFileTime(WORD& time, WORD& date)
{
    if (hFile < 0) return 0;
    return DosGetFileTime(hFile, &date, &time) == 0;
}

BOOL CBinaryFile::SetFileTime(DWORD dateAndTime)
{
    if (hFile < 0) return 0;
    Flush();
    return DosSetFileTime(hFile, HIWORD(dateAndTime), LOWORD(dateAndTime)) == 0;
}

BOOL FileExists(const char* name) { return name && DosAccess(name, 0) == 0; }
