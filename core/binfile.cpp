#include "core/binfile.h"

#include "core/message.h"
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
    : fileDate(0), fileTime(0), fQuiet(0), fRemovable(0), fileName(nullptr), hFile(-1),
      lastError(0), pBuffer(nullptr), pCursor(nullptr), bytesLeft(0), bytesPending(0),
      fWriting(0)
{
    // Without the buffer every Read and Write goes straight to the file.
    pBuffer = static_cast<BYTE*>(BCAllocMem(kBufferSize));
    pCursor = pBuffer;
}

CBinaryFile::~CBinaryFile()
{
    CBinaryFile::Close();
    BCFreeMem(pBuffer);
    BCFreeMem(fileName);
}

void CBinaryFile::Report(WORD messageId) const
{
    if (!fQuiet) gMessages.Message(messageId, mbOK, 0);
}

void CBinaryFile::Fail(WORD messageId, int error)
{
    lastError = SHORT(error);
    Report(messageId);
}

// Forgets the read-ahead and any bytes a failed flush left pending.
void CBinaryFile::DropBuffer()
{
    pCursor = pBuffer;
    bytesLeft = 0;
    bytesPending = 0;
    fWriting = 0;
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
    hFile = h;
    DropBuffer();
    if (DosGetFileTime(h, &fileDate, &fileTime) != 0) fileDate = fileTime = 0;
    lastError = 0;
    unsigned char c0 = static_cast<unsigned char>(fileName[0]);
    if (c0 && c0 < 0x80 && fileName[1] == ':') {
        char drive = char(c0 >= 'a' && c0 <= 'z' ? c0 - 'a' + 'A' : c0);
        fRemovable = DosIsRemovableDrive(drive) ? 1 : 0;
    }
    return 1;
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
    if (!Read(&version, 1)) return 0;
    if (version == 0 || version > newest) {
        Report(version == 0 ? msgINVALID_FILE : msgUNSUPPORTED_VERSION);
        return 0;
    }
    return version;
}

BOOL CBinaryFile::ReadTag(BYTE tag, BYTE& scratch)
{
    if (!Read(&scratch, 1)) return 0;
    if (scratch != tag) {
        Report(msgINVALID_FILE);
        return 0;
    }
    return 1;
}

BOOL CBinaryFile::Flush()
{
    if (!fWriting) {
        bytesLeft = 0;
        pCursor = pBuffer;
        return 1;
    }
    if (!bytesPending) return 1;
    // After a failure nothing more reaches the file: later bytes would land behind a gap.
    if (lastError) return 0;
    long n = DosWrite(hFile, pBuffer, bytesPending);
    if (n != long(bytesPending)) {
        Fail(msgWRITE_ERROR, SystemError(n, kWriteFault));
        return 0;
    }
    pCursor = pBuffer;
    bytesPending = 0;
    return 1;
}

BOOL CBinaryFile::Read(void* buffer, UINT count)
{
    if (lastError) return 0;
    if (fWriting) {
        if (!Flush()) return 0;
        fWriting = 0;
        bytesLeft = 0;
        pCursor = pBuffer;
    }
    BYTE* dst = static_cast<BYTE*>(buffer);
    UINT rest = count;
    if (pBuffer) {
        if (!bytesLeft && count < kBufferSize) {
            long n = DosRead(hFile, pBuffer, kBufferSize);
            if (n < 0) {
                Fail(msgREAD_ERROR, SystemError(n, kReadFault));
                return 0;
            }
            bytesLeft = WORD(n);
            pCursor = pBuffer;
        }
        UINT take = rest < bytesLeft ? rest : bytesLeft;
        if (take) {
            std::memcpy(dst, pCursor, take);
            pCursor += take;
            dst += take;
            bytesLeft = WORD(bytesLeft - take);
            rest -= take;
        }
        if (!rest) return 1;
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
    if (lastError) return 0;
    if (!fWriting) {
        // Writing starts at the logical position: step back over the read-ahead.
        if (bytesLeft && DosSeek(hFile, -long(bytesLeft), 1) < 0) {
            Fail(msgWRITE_ERROR, SystemError(-1, kWriteFault));
            return 0;
        }
        bytesLeft = 0;
        bytesPending = 0;
        pCursor = pBuffer;
        fWriting = 1;
    }
    if (pBuffer && count <= kBufferSize && UINT(kBufferSize - bytesPending) >= count) {
        if (count) std::memcpy(pCursor, buffer, count);
        pCursor += count;
        bytesPending = WORD(bytesPending + count);
        return 1;
    }
    if (!Flush()) return 0;
    if (!count) return 1;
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
    if (!fWriting && bytesLeft) {
        if (DosSeek(hFile, -long(bytesLeft), 1) < 0) return -1;
    }
    Flush();
    return LONG(DosSeek(hFile, delta, 1));
}

LONG CBinaryFile::Tell() { return CBinaryFile::SeekRel(0); }

LONG CBinaryFile::Size()
{
    LONG here = CBinaryFile::Tell();
    if (here < 0) return -1;
    CBinaryFile::Seek(0);
    LONG end = LONG(DosSeek(hFile, 0, 2));
    CBinaryFile::Seek(here);
    return end;
}

SHORT CBinaryFile::GetError() { return lastError; }

BOOL CBinaryFile::MakeTempName(const char* drive, const char* dir, const char* ext, char* result,
                               int size)
{
    if (!result || size <= 0) return 0;
    if (!ext) ext = ".TMP";
    // The fixed part: drive, folder with its separator; the name and extension follow.
    char head[4096];
    int h = 0;
    auto put = [&](char c) {
        if (h < int(sizeof head) - 1) head[h] = c;
        ++h;
    };
    if (drive && drive[0]) { put(drive[0]); put(':'); }
    if (dir && dir[0]) {
        size_t len = std::strlen(dir);
        for (size_t i = 0; i < len; ++i) put(dir[i]);
        if (dir[len - 1] != '/' && dir[len - 1] != '\\') put('/');
    }
    if (h >= int(sizeof head) - 1) return 0;
    head[h] = 0;
    const char* dot = (ext[0] && ext[0] != '.') ? "." : "";

    char path[sizeof head + 32];
    for (long n = 0; n < kMaxTempNumber; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "TD4%05ld", n);
        int len = std::snprintf(path, sizeof path, "%s%s%s%s", head, name, dot, ext);
        if (len < 0 || len >= int(sizeof path) || len >= size) return 0;
        if (FileExists(path)) continue;
        int fd = DosOpen(path, DOS_O_RDWR | DOS_O_CREAT | DOS_O_EXCL | DOS_O_BINARY, DOS_SH_DENYNO,
                         DOS_S_IREAD | DOS_S_IWRITE);
        if (fd >= 0) {
            DosClose(fd);
            std::memcpy(result, path, size_t(len) + 1);
            return 1;
        }
        // Taken between the test and the create: try the next number; else the folder fails.
        if (!FileExists(path)) return 0;
    }
    return 0;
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
