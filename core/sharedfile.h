// Chart and clip files on a disk that several users may share. Each begins with a 64-byte
// sharing header naming the program run and the user that hold the file, with a save counter
// that is odd while a body is being written. The header is hidden from everything else:
// positions, seeks and sizes count from the first byte behind it.
#pragma once
#include "core/binfile.h"
#include "platform/kernel/filereplace.h"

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

    // A new file is written aside and then put in the place of the old one, so that a kill at
    // any moment leaves the old file or the new one whole. CreateBeside makes the temporary
    // file ("TD4nnnnn" + ext) in the folder of the file `name` stands for (links followed),
    // held as a held file is (others denied writing) and stamped for this run and user, its
    // counter going on from `counter`: shCREATED, or shNOOPEN (nothing made).
    SHORT CreateBeside(const char* name, TMagic magic, WORD counter, const char* ext);
    // The complete temporary file goes to disk and takes the old file's place and permission
    // bits: rpDONE, rpUNSAFE (in place, the folder not forced to disk), rpNOTDONE (the old file
    // stands, the whole temporary file is still there) or rpUNWRITTEN (the old file stands, the
    // temporary file could not be forced to disk).
    int PutInPlace();
    // After rpNOTDONE: the temporary file stays as a file of its own under its name.
    BOOL KeepAside();
    // Closes the temporary file and removes it.
    void Discard();
    // This object goes on with other's open file, header and state under `name`; the file it
    // had open is closed as it stands, nothing written into it (a replaced file is gone).
    BOOL TakeOver(CSharedFile& other, const char* name);

    // A held file (shHELD) gets its header stamped only here, once its body has been accepted,
    // so that a file that is refused stays as it was. Ends an interrupted save (an odd counter
    // becomes even). 1 when nothing is pending. On failure the file is closed (shNOWRITE).
    BOOL TakeHold();
    BOOL IsHoldPending() const { return fHoldPending; }
    // Open for reading and writing with others denied writing: nobody else can be saving it.
    BOOL IsWriteHeld() const { return IsOpen() && (state == shHELD || state == shCREATED); }

    // A fresh header (counter 0, this run and user, the magic in memory), then the state.
    BOOL Stamp(SHORT newState);
    // Header writes keep the file's date and time and are not forced to disk: the header only
    // names the holder, and a save forces the whole new file before it takes the old one's place.
    BOOL WriteHeader();
    BOOL ReadHeader();
    BOOL WriteStamp();
    BOOL ReadCounter(WORD& value);
    BOOL BumpCounter();
    BOOL CounterUnchanged();

    // The body protocol of a writer: StartBody makes the counter odd; FinishBody writes out the
    // buffered rest, cuts off whatever an older body left behind the new one and makes the
    // counter even. A file whose counter stays odd was left by a write that never finished.
    BOOL StartBody();
    BOOL FinishBody();
    BOOL TruncateHere();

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
    BOOL PutHeader(BOOL keepTime);
    BOOL ReadRaw(LONG offset, void* data, UINT count);

    SHORT state;
    BYTE header[kHeaderSize];
    BOOL16 fHoldPending;
    CFileReplace replace;   // while this is a temporary file of a replace

private:
    // A shared file is opened only with its magic.
    using CBinaryFile::Open;
};

// The file of a chart.
class CChartFile : public CSharedFile {};
