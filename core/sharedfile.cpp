#include "core/sharedfile.h"
#include "core/lebytes.h"

#include "core/message.h"
#include "core/sessionstamp.h"
#include "core/settings.h"
#include "resources/strids.h"

#include <cstring>

namespace {

constexpr int kMagicAt = 0;
constexpr int kCounterAt = 4;
constexpr int kStampAt = 6;
constexpr int kNameAt = 10;
constexpr int kVersionAt = 50;
constexpr int kVersionSize = 14;
const char kVersionText[] = "1.03";

const unsigned kOpenWrite = DOS_O_BINARY | DOS_O_RDWR;
const unsigned kOpenRead = DOS_O_BINARY | DOS_O_RDONLY;
const unsigned kCreateNew = DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_EXCL;
const unsigned kPermRW = DOS_S_IREAD | DOS_S_IWRITE;

// This user's name as the header holds it: at most kNameSize - 1 bytes.
void UserNameField(BYTE out[CSharedFile::kNameSize])
{
    std::memset(out, 0, CSharedFile::kNameSize);
    const char* name = gSession.prefs.UserName;
    for (int i = 0; i < int(CSharedFile::kNameSize) - 1 && name[i]; i++)
        out[i] = BYTE(name[i]);
}

}  // namespace

CSharedFile::CSharedFile() : state(shCREATED), header{}, fHoldPending(0)
{
    FillHolder();
    std::memcpy(header + kVersionAt, kVersionText, sizeof kVersionText);
}

CSharedFile::~CSharedFile() { Close(); }

DWORD CSharedFile::GetMagic() const { return GetDword(header + kMagicAt); }
WORD CSharedFile::GetCounter() const { return GetWord(header + kCounterAt); }
LONG CSharedFile::GetStamp() const { return LONG(GetDword(header + kStampAt)); }
void CSharedFile::SetMagic(DWORD magic) { PutDword(header + kMagicAt, magic); }
void CSharedFile::SetCounter(WORD value) { PutWord(header + kCounterAt, value); }

void CSharedFile::GetHolderName(char* out, int size) const
{
    if (!out || size <= 0) return;
    int i = 0;
    for (; i < size - 1 && i < kNameSize - 1 && header[kNameAt + i]; i++) out[i] = char(header[kNameAt + i]);
    out[i] = 0;
}

WORD CSharedFile::NextCounter(WORD value) { return value >= kCounterWrap ? 1 : WORD(value + 1); }

void CSharedFile::FillHolder()
{
    PutDword(header + kStampAt, DWORD(gSessionStamp.Get()));
    UserNameField(header + kNameAt);
}

void CSharedFile::ClearHolder() { std::memset(header + kNameAt, 0, kNameSize); }

// Header bytes go straight to the handle: the body's buffer is written out first and the
// position is put back afterwards.
BOOL CSharedFile::WriteRaw(LONG offset, const void* data, UINT count, BOOL keepTime)
{
    if (!IsOpen()) return 0;
    LONG here = CBinaryFile::Tell();
    if (here < 0) return 0;
    WORD date = 0, time = 0;
    BOOL haveTime = keepTime && DosGetFileTime(hFile, &date, &time) == 0;
    BOOL ok = DosSeek(hFile, offset, 0) == offset && DosWrite(hFile, data, count) == long(count);
    if (haveTime) DosSetFileTime(hFile, date, time);
    if (ok) ok = DosFlushToDisk(hFile) == 0;
    if (DosSeek(hFile, here, 0) != here) ok = 0;
    return ok;
}

BOOL CSharedFile::ReadRaw(LONG offset, void* data, UINT count)
{
    if (!IsOpen()) return 0;
    LONG here = CBinaryFile::Tell();
    if (here < 0) return 0;
    BOOL ok = DosSeek(hFile, offset, 0) == offset && DosRead(hFile, data, count) == long(count);
    if (DosSeek(hFile, here, 0) != here) ok = 0;
    return ok;
}

BOOL CSharedFile::WriteHeader()
{
    std::memset(header + kVersionAt, 0, kVersionSize);
    std::memcpy(header + kVersionAt, kVersionText, sizeof kVersionText);
    return WriteRaw(0, header, kHeaderSize, 1);
}

BOOL CSharedFile::ReadHeader()
{
    BYTE in[kHeaderSize];
    if (!ReadRaw(0, in, kHeaderSize)) return 0;
    std::memcpy(header, in, kHeaderSize);
    // The texts are terminated whatever the file holds.
    header[kNameAt + kNameSize - 1] = 0;
    header[kHeaderSize - 1] = 0;
    return 1;
}

BOOL CSharedFile::WriteStamp() { return WriteRaw(kStampAt, header + kStampAt, 4 + int(kNameSize), 1); }

BOOL CSharedFile::ReadCounter(WORD& value)
{
    BYTE b[2];
    if (!ReadRaw(kCounterAt, b, 2)) return 0;
    value = GetWord(b);
    SetCounter(value);
    return 1;
}

BOOL CSharedFile::BumpCounter()
{
    // After a failed write the counter stays odd; the rest of the body goes out first.
    if (!IsOpen() || lastError || !Flush()) return 0;
    WORD next = NextCounter(GetCounter());
    BYTE b[2];
    PutWord(b, next);
    if (!WriteRaw(kCounterAt, b, 2, 0)) {
        Fail(msgWRITE_ERROR, DosLastError());
        return 0;
    }
    SetCounter(next);
    return 1;
}

BOOL CSharedFile::CounterUnchanged()
{
    WORD before = GetCounter();
    WORD now;
    return ReadCounter(now) && now == before;
}

BOOL CSharedFile::StartBody()
{
    if (!BumpCounter()) return 0;
    return (GetCounter() & 1) || BumpCounter();
}

BOOL CSharedFile::FinishBody()
{
    if (!Write(nullptr, 0) || !TruncateHere()) return 0;
    if (!BumpCounter()) return 0;
    return !(GetCounter() & 1) || BumpCounter();
}

BOOL CSharedFile::TruncateHere()
{
    if (!IsOpen() || lastError || !Flush()) return 0;
    LONG here = CBinaryFile::Tell();
    if (here < kHeaderSize || DosTruncate(hFile, here) != 0) {
        Fail(msgWRITE_ERROR, DosLastError());
        return 0;
    }
    return 1;
}

SHORT CSharedFile::Close()
{
    BOOL ok = 1;
    ClearHolder();
    if (IsOpen() && ((state == shHELD && !fHoldPending) || state == shCREATED)) ok = WriteHeader();
    fHoldPending = 0;
    SHORT result = CBinaryFile::Close();
    return ok ? result : SHORT(-1);
}

LONG CSharedFile::Seek(LONG position)
{
    if (position < 0 || position > LONG(0x7FFFFFFF) - LONG(kHeaderSize)) return -1;
    LONG r = CBinaryFile::Seek(position + kHeaderSize);
    return r < kHeaderSize ? -1 : r - kHeaderSize;
}

LONG CSharedFile::Size()
{
    LONG r = CBinaryFile::Size();
    if (r < 0) return -1;
    return r < kHeaderSize ? 0 : r - kHeaderSize;
}

LONG CSharedFile::Tell()
{
    LONG r = CBinaryFile::Tell();
    return r < 0 ? -1 : r - kHeaderSize;
}

SHORT CSharedFile::Open(const char* name, TMagic magic)
{
    if (!FileExists(name)) {
        if (IsOpen()) Close();
        fHoldPending = 0;
        return state = shNOTFOUND;
    }
    return OpenExisting(name, magic);
}

SHORT CSharedFile::CheckHeader(TMagic magic, SHORT invalid)
{
    LONG raw = CBinaryFile::Size();
    if (raw >= 0 && raw < kHeaderSize) {
        SetMagic(magic);
        return invalid;
    }
    if (raw < 0 || !ReadHeader()) {
        CBinaryFile::Close();
        return shNOREAD;
    }
    if (GetMagic() != magic) {
        SetMagic(magic);
        return invalid;
    }
    Seek(0);
    return shHELD;
}

SHORT CSharedFile::OpenExisting(const char* name, TMagic magic)
{
    if (IsOpen()) Close();
    fHoldPending = 0;
    if (OpenShared(name, kOpenWrite, DOS_SH_DENYWR, kPermRW)) {
        state = CheckHeader(magic, shINVALID);
        // Nothing is written before the body has been accepted (TakeHold).
        if (state == shHELD) fHoldPending = 1;
        return state;
    }

    if (!OpenShared(name, kOpenRead, DOS_SH_DENYNO, DOS_S_IREAD)) return state = shNOOPEN;
    state = CheckHeader(magic, shINVALIDRO);
    if (state != shHELD) return state;
    if (DosAccess(name, 2) != 0) return state = shREADONLY;
    BYTE mine[kNameSize];
    UserNameField(mine);
    if (GetStamp() == gSessionStamp.Get() && std::memcmp(mine, header + kNameAt, kNameSize) == 0)
        return state = shOPENHERE;
    return state = shINUSE;
}

BOOL CSharedFile::TakeHold()
{
    if (!fHoldPending) return 1;
    if (!IsOpen() || state != shHELD) {
        fHoldPending = 0;
        return 0;
    }
    // Plus one, not the wrapping step: above the wrap that would give 1, still odd.
    if (GetCounter() & 1) SetCounter(WORD(GetCounter() + 1));
    FillHolder();
    if (!WriteHeader()) {
        fHoldPending = 0;
        CBinaryFile::Close();
        state = shNOWRITE;
        return 0;
    }
    fHoldPending = 0;
    return 1;
}

BOOL CSharedFile::Stamp(SHORT newState)
{
    SetCounter(0);
    FillHolder();
    fHoldPending = 0;
    BOOL ok = WriteHeader();
    state = newState;
    Seek(0);
    return ok;
}

SHORT CSharedFile::Create(const char* name, TMagic magic)
{
    if (IsOpen()) Close();
    fHoldPending = 0;
    if (!OpenShared(name, kCreateNew, DOS_SH_DENYWR, kPermRW)) return OpenExisting(name, magic);
    return StartNew(name, magic);
}

SHORT CSharedFile::CreateReserved(const char* name, TMagic magic)
{
    if (IsOpen()) Close();
    fHoldPending = 0;
    if (!OpenShared(name, kOpenWrite, DOS_SH_DENYWR, kPermRW)) {
        DosDelete(name);
        return state = shNOOPEN;
    }
    return StartNew(name, magic);
}

SHORT CSharedFile::StartNew(const char* name, TMagic magic)
{
    SetMagic(magic);
    SetCounter(0);
    FillHolder();
    if (!WriteHeader()) {
        CBinaryFile::Close();
        DosDelete(name);
        return state = shNOWRITE;
    }
    Seek(0);
    return state = shCREATED;
}

BOOL CSharedFile::CopyBodyFrom(CSharedFile& dest, BOOL* pTouched)
{
    BOOL touchedHere = 0;
    BOOL& touched = pTouched ? *pTouched : touchedHere;
    touched = 0;
    WORD counter;
    if (!IsOpen() || !dest.IsOpen() || !ReadCounter(counter) || (counter & 1)) return 0;
    LONG length = Size();
    if (length < 0 || Seek(0) < 0) return 0;

    // The destination's own counter goes odd while its body is replaced.
    BYTE oldHeader[kHeaderSize];
    std::memcpy(oldHeader, dest.header, kHeaderSize);
    SHORT oldState = dest.state;
    WORD odd = NextCounter(dest.GetCounter());
    if (!(odd & 1)) odd = NextCounter(odd);
    // A failure of an earlier save does not stand in the way of this one.
    dest.DropBuffer();
    dest.lastError = 0;
    dest.SetMagic(GetMagic());
    dest.SetCounter(odd);
    dest.FillHolder();
    dest.state = shHELD;
    dest.fHoldPending = 0;
    auto putBack = [&]() {
        // Nothing of the body was written: the old counter goes back, as before the save.
        BYTE b[2];
        PutWord(b, GetWord(oldHeader + kCounterAt));
        if (dest.WriteRaw(kCounterAt, b, 2, 1)) dest.SetCounter(GetWord(b));
        return 0;
    };
    if (!dest.WriteHeader()) {
        // The header may have reached the disk all the same.
        putBack();
        std::memcpy(dest.header, oldHeader, kHeaderSize);
        dest.state = oldState;
        return 0;
    }
    if (DosSeek(dest.hFile, kHeaderSize, 0) != kHeaderSize) return putBack();

    UINT chunk = 0;
    BYTE* p = nullptr;
    for (UINT want = 32768; want >= 1024 && !p; want /= 2) {
        p = static_cast<BYTE*>(BCAllocMem(want));
        chunk = want;
    }
    if (!p) return putBack();
    LONG remaining = length;
    BOOL ok = 1;
    while (ok && remaining > 0) {
        UINT n = remaining < LONG(chunk) ? UINT(remaining) : chunk;
        if (!Read(p, n)) {
            ok = 0;
            break;
        }
        long w = DosWrite(dest.hFile, p, n);
        if (w > 0) touched = 1;
        if (w != long(n)) {
            dest.Fail(msgWRITE_ERROR, DosLastError());
            ok = 0;
            break;
        }
        remaining -= LONG(n);
    }
    BCFreeMem(p);
    if (!ok) return touched ? 0 : putBack();
    // Old bytes behind the new body go; the counter goes even (written to disk with it).
    if (DosTruncate(dest.hFile, kHeaderSize + length) != 0) {
        touched = 1;
        dest.Fail(msgWRITE_ERROR, DosLastError());
        return 0;
    }
    touched = 1;
    if (!dest.BumpCounter()) return 0;
    return CounterUnchanged();
}
