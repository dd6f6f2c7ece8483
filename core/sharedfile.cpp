/*
 * Keeps a sharing header in front of a buffered file's body, so that an opener can tell who holds
 * the file and whether a save was cut short. Opening reads the header into memory and settles the
 * state; an existing file opened for writing is stamped only in TakeHold, and Close blanks the
 * name again. A body is written between StartBody and FinishBody. For a replacement, CreateBeside
 * comes first, then PutInPlace, and TakeOver moves the open file into another object.
 */
#include "core/sharedfile.h"
#include "core/lebytes.h"

#include "core/message.h"
#include "core/sessionstamp.h"
#include "core/settings.h"
#include "resources/strids.h"

#include <cstring>

namespace {

// The fields follow each other without gaps: magic 0 to 3, counter 4 and 5, stamp 6 to 9, name 10
// to 49, version text 50 to 63.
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
    // Zeroing the whole field fixes the bytes behind the name, so OpenExisting can compare all 40
    // with memcmp.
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

// The wrap value is even and its successor 1 is odd, so odd and even still alternate there: 64999,
// 65000, 1, 2.
WORD CSharedFile::NextCounter(WORD value) { return value >= kCounterWrap ? 1 : WORD(value + 1); }

void CSharedFile::FillHolder()
{
    PutDword(header + kStampAt, DWORD(gSessionStamp.Get()));
    UserNameField(header + kNameAt);
}

void CSharedFile::ClearHolder() { std::memset(header + kNameAt, 0, kNameSize); }

// Header bytes go straight to their place in the file; the body's buffer and position stay.
BOOL CSharedFile::WriteRaw(LONG offset, const void* data, UINT count, BOOL keepTime)
{
    if (!IsOpen()) return 0;
    WORD date = 0, time = 0;
    BOOL haveTime = keepTime && DosGetFileTime(hFile, &date, &time) == 0;
    BOOL ok = DosWriteAt(hFile, offset, data, count) == long(count);
    if (haveTime) DosSetFileTime(hFile, date, time);
    return ok;
}

BOOL CSharedFile::ReadRaw(LONG offset, void* data, UINT count)
{
    return IsOpen() && DosReadAt(hFile, offset, data, count) == long(count);
}

BOOL CSharedFile::WriteHeader() { return PutHeader(1); }

BOOL CSharedFile::PutHeader(BOOL keepTime)
{
    // A header read from disk may carry another text here, so the field is renewed in full before
    // the header goes out.
    std::memset(header + kVersionAt, 0, kVersionSize);
    std::memcpy(header + kVersionAt, kVersionText, sizeof kVersionText);
    return WriteRaw(0, header, kHeaderSize, keepTime);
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

// Stamp and name lie side by side, so one write of 44 bytes from offset 6 covers both and leaves
// magic and counter on disk alone.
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
    // The file time is not kept here, so a save shows in the file's date. The counter in memory
    // moves on only once the disk has the new value.
    if (!WriteRaw(kCounterAt, b, 2, 0)) {
        Fail(msgWRITE_ERROR, DosLastError());
        return 0;
    }
    SetCounter(next);
    return 1;
}

BOOL CSharedFile::CounterUnchanged()
{
    // Saved first because ReadCounter overwrites the counter in memory. A change is therefore
    // reported once; the next call compares with the new value.
    WORD before = GetCounter();
    WORD now;
    return ReadCounter(now) && now == before;
}

// An interrupted save may have left the counter odd, and a single step would make it even. From 4
// one step gives 5; from 5 two steps give 7.
BOOL CSharedFile::StartBody()
{
    if (!BumpCounter()) return 0;
    return (GetCounter() & 1) || BumpCounter();
}

// The counter turns even last, so a failure in writing or cutting the body leaves it odd, the mark
// of an unfinished write.
BOOL CSharedFile::FinishBody()
{
    if (!Write(nullptr, 0) || !TruncateHere()) return 0;
    if (!BumpCounter()) return 0;
    return !(GetCounter() & 1) || BumpCounter();
}

BOOL CSharedFile::TruncateHere()
{
    if (!IsOpen() || lastError || !Flush()) return 0;
    // The base class position counts the header too; a cut below 64 would destroy it.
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
    // The name is blanked in memory in any case, but this reaches the disk only for a new file or
    // a held one already accepted. With a hold still pending nothing is written, so a refused file
    // stays unchanged.
    ClearHolder();
    if (IsOpen() && ((state == shHELD && !fHoldPending) || state == shCREATED)) ok = WriteHeader();
    fHoldPending = 0;
    SHORT result = CBinaryFile::Close();
    return ok ? result : SHORT(-1);
}

LONG CSharedFile::Seek(LONG position)
{
    // The upper bound leaves room for the 64 bytes added below, so the sum cannot pass 0x7FFFFFFF.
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
    BYTE in[kHeaderSize];
    long n = DosReadAt(hFile, 0, in, kHeaderSize);
    if (n >= 0 && n < kHeaderSize) {
        // A short file, even an empty one, stays open with the wanted magic in memory, so that a
        // later Stamp can make it a file of this kind.
        SetMagic(magic);
        return invalid;
    }
    if (n < 0) {
        CBinaryFile::Close();
        return shNOREAD;
    }
    std::memcpy(header, in, kHeaderSize);
    // The texts are terminated whatever the file holds.
    header[kNameAt + kNameSize - 1] = 0;
    header[kHeaderSize - 1] = 0;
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
    // Opening for writing has failed by now. If the file does not permit writing, that is the
    // reason; otherwise another open is taken as the cause, and stamp and name tell whether it is
    // our own.
    if (DosAccess(name, 2) != 0) return state = shREADONLY;
    BYTE mine[kNameSize];
    UserNameField(mine);
    if (GetStamp() == gSessionStamp.Get() && std::memcmp(mine, header + kNameAt, kNameSize) == 0)
        return state = shOPENHERE;
    return state = shINUSE;
}

BOOL CSharedFile::TakeHold()
{
    // This is also the answer for a file open only for reading, so 1 alone does not mean that the
    // file is held.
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
    // The exclusive create fails when the name exists; that file is then opened as it stands, not
    // emptied.
    if (!OpenShared(name, kCreateNew, DOS_SH_DENYWR, kPermRW)) return OpenExisting(name, magic);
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

SHORT CSharedFile::CreateBeside(const char* name, TMagic magic, WORD counter, const char* ext)
{
    if (IsOpen()) Close();
    fHoldPending = 0;
    int h = replace.Begin(name, ext, DOS_SH_DENYWR);
    if (h < 0 || !SetName(replace.TempName())) {
        lastError = SHORT(DosLastError() ? DosLastError() : DOSERR_ACCESS);
        // The handle is not attached to this object yet, so closing the object would not release
        // it.
        if (h >= 0) DosClose(h);
        replace.Drop();
        return state = shNOOPEN;
    }
    AttachHandle(h);
    SetMagic(magic);
    SetCounter(counter);
    FillHolder();
    if (!PutHeader(0)) {   // a new file: its time is now
        Discard();
        return state = shNOOPEN;
    }
    Seek(0);
    return state = shCREATED;
}

int CSharedFile::PutInPlace()
{
    // Finish gets only the raw handle, so bytes still in the buffer have to go out first.
    if (!IsOpen() || lastError || !Flush()) return rpUNWRITTEN;
    return replace.Finish(hFile);
}

BOOL CSharedFile::KeepAside() { return IsOpen() && replace.Keep(hFile); }

void CSharedFile::Discard()
{
    if (IsOpen()) CBinaryFile::Close();
    replace.Drop();
    state = shNOOPEN;
    fHoldPending = 0;
}

BOOL CSharedFile::TakeOver(CSharedFile& other, const char* name)
{
    if (&other == this || !other.IsOpen() || !SetName(name)) return 0;
    // The base Close is called on purpose: this class's own Close could write a header into the
    // old file.
    if (IsOpen()) CBinaryFile::Close();
    hFile = other.hFile;
    // Ownership of the handle moves here; otherwise the other object's destructor would close the
    // file still in use.
    other.hFile = -1;
    other.DropBuffer();
    DropBuffer();
    std::memcpy(header, other.header, kHeaderSize);
    state = other.state;
    fHoldPending = other.fHoldPending;
    lastError = other.lastError;
    fileDate = other.fileDate;
    fileTime = other.fileTime;
    fRemovable = other.fRemovable;
    other.state = shNOOPEN;
    other.fHoldPending = 0;
    return 1;
}
