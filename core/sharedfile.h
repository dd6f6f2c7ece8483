// Chart and clip files on a disk that several users may share. Each begins with a 64-byte
// sharing header naming the program run and the user that hold the file, with a save counter
// that is odd while a body is being written. The header is hidden from everything else:
// positions, seeks and sizes count from the first byte behind it.
#pragma once
#include "core/binfile.h"

class CSharedFile : public CBinaryFile {
public:
    enum {
        kHeaderSize = 64,
        kNameSize = 40,       // the user name field, NUL included
        kCounterWrap = 65000  // the counter value followed by 1
    };
    // The first four bytes of each kind of file; a type of its own, so that Open(name, magic)
    // stays apart from the plain file's Open(name, flags).
    enum TMagic : DWORD { kChartMagic = 0xABCDEF0C, kClipMagic = 0xEDCBAF0C };

    // Results of Open and Create.
    enum : SHORT {
        shNOREAD = 0,      // the header cannot be read; closed
        shNOWRITE = 1,     // the header cannot be written; closed (a new file is deleted)
        shINVALID = 2,     // not of this kind, open for reading and writing
        shINVALIDRO = 3,   // not of this kind, open for reading
        shREADONLY = 4,    // valid but may not be written; open for reading
        shNOTFOUND = 5,
        shINUSE = 6,       // someone else holds it; open for reading
        shHELD = 7,        // open for reading and writing, others denied writing
        shNOOPEN = 8,      // cannot be opened at all
        shCREATED = 9,     // a new file with a fresh header
        shOPENHERE = 10,   // this run and user hold it under another path; open for reading
    };

    CSharedFile();
    ~CSharedFile() override;

    // Writes the header back without a user name when the file is held, then closes.
    SHORT Close() override;
    LONG Seek(LONG position) override;
    LONG Size() override;
    LONG Tell() override;

    SHORT Open(const char* name, TMagic magic);
    SHORT Create(const char* name, TMagic magic);
    // Like Create for a name MakeTempName reserved (an empty file that exists already); the
    // file is deleted when it cannot be made a file of this kind.
    SHORT CreateReserved(const char* name, TMagic magic);

    // A held file (shHELD) gets its header stamped only here, once its body has been accepted,
    // so that a file that is refused stays as it was. Ends an interrupted save (an odd counter
    // becomes even). 1 when nothing is pending. On failure the file is closed (shNOWRITE).
    BOOL TakeHold();
    BOOL IsHoldPending() const { return fHoldPending; }
    // Open for reading and writing with others denied writing: nobody else can be saving it.
    BOOL IsWriteHeld() const { return IsOpen() && (state == shHELD || state == shCREATED); }

    // A fresh header (counter 0, this run and user, the magic in memory), then the state.
    BOOL Stamp(SHORT newState);
    BOOL WriteHeader();
    BOOL ReadHeader();
    BOOL WriteStamp();
    BOOL ReadCounter(WORD& value);
    BOOL BumpCounter();
    BOOL CounterUnchanged();

    // The body protocol of a writer: StartBody makes the counter odd; FinishBody writes out the
    // buffered rest, cuts off whatever an older body left behind the new one and makes the
    // counter even.
    BOOL StartBody();
    BOOL FinishBody();
    BOOL TruncateHere();

    // The safe save's copy, called on a complete temporary file: its body replaces that of
    // dest, whose header stays (with a bumped counter). *pTouched tells whether dest's body was
    // written into, so that a failure before that leaves dest as it was.
    BOOL CopyBodyFrom(CSharedFile& dest, BOOL* pTouched);

    SHORT GetState() const { return state; }
    DWORD GetMagic() const;
    WORD GetCounter() const;
    LONG GetStamp() const;
    // The holder named in the header, bounded and terminated; "" when nobody.
    void GetHolderName(char* out, int size) const;
    static WORD NextCounter(WORD value);

protected:
    SHORT OpenExisting(const char* name, TMagic magic);
    // Reads the header of the file just opened: shHELD for a file of `magic`, `invalid` for a
    // file too short or of another kind, shNOREAD (closed) when it cannot be read.
    SHORT CheckHeader(TMagic magic, SHORT invalid);
    // Writes the first header of the file `name` just opened, held by us; a file that cannot take
    // it is removed (shNOWRITE).
    SHORT StartNew(const char* name, TMagic magic);
    void SetMagic(DWORD magic);
    void SetCounter(WORD value);
    // This run's stamp and this user's name into the header in memory.
    void FillHolder();
    void ClearHolder();
    BOOL WriteRaw(LONG offset, const void* data, UINT count, BOOL keepTime);
    BOOL ReadRaw(LONG offset, void* data, UINT count);

    SHORT state;
    BYTE header[kHeaderSize];
    BOOL16 fHoldPending;

private:
    // A shared file is opened only with its magic.
    using CBinaryFile::Open;
};

// The file of a chart.
class CChartFile : public CSharedFile {};
