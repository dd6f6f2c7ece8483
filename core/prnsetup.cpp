/*
 * Implements the printer information that stands for no printer and the reading and writing of
 * printer records in chart files. The base class answers with fixed paper and margins and
 * otherwise copies the default through the virtual Assign, so a derived class brings its own way
 * of copying. The records are built from words and length-prefixed names, and their readers must
 * consume exactly what was written, since other chart data may follow.
 */
#include "core/prnsetup.h"

#include "core/binfile.h"
#include "core/lebytes.h"
#include "core/settings.h"
#include "core/tassert.h"

#include <cstring>

namespace {

TPrinterSetupMaker gpMaker = nullptr;

BOOL ReadWord(CBinaryFile& file, WORD& value) { return file.ReadWord(value); }
BOOL WriteWord(CBinaryFile& file, WORD value) { return file.WriteWord(value); }

// One name of the record: a length word and that many bytes, all of them consumed. `fFits` is
// cleared when the name is not terminated inside its bytes or longer than 79 characters. 0 when
// the file ends first.
BOOL ReadName(CBinaryFile& file, char* out, BOOL16& fFits)
{
    // Set first, so that an empty, unterminated or overlong name leaves an empty text.
    out[0] = 0;
    WORD len;
    if (!ReadWord(file, len)) return 0;
    if (len == 0) return 1;
    // The length counts the NUL, so 80 bytes hold the longest name of 79 characters.
    if (len <= kPrintNameSize) {
        char bytes[kPrintNameSize];
        if (!file.Read(bytes, len)) return 0;
        // Only the part up to the first NUL is kept: ten bytes starting with "LPT1:" and a NUL
        // copy six.
        if (std::memchr(bytes, 0, len)) std::memcpy(out, bytes, strnlen(bytes, len) + 1);
        else fFits = 0;
        return 1;
    }
    // Longer than any name can be: passed over.
    fFits = 0;
    BYTE scratch[256];
    // A length of 600 is consumed as 256, 256 and 88 bytes.
    while (len) {
        WORD chunk = len < sizeof scratch ? len : WORD(sizeof scratch);
        if (!file.Read(scratch, chunk)) return 0;
        len = WORD(len - chunk);
    }
    return 1;
}

BOOL WriteName(CBinaryFile& file, const char* name)
{
    // An empty name is stored with length 1, for its NUL; length 0 is what the default-printer
    // form uses. ReadName yields an empty text for both.
    WORD len = WORD(std::strlen(name) + 1);
    if (!WriteWord(file, len)) return 0;
    return file.Write(name, len);
}

} // namespace

void CPrinterSetup::ResetToDefault()
{
    if (!gSession.IsDefaultPInfo(this))
        AssertFailed("this == &gSession.GetDefaultPInfo()", "core/prnsetup.cpp", __LINE__);
    TakeSystemDefault();
}

BOOL CPrinterSetup::SyncWithDefault(const CPrinterSetup& def)
{
    // A printer information that names no printer always follows the default.
    CopyDefault(def);
    return 1;
}

BOOL CPrinterSetup::GetPaperExtent(SHORT& width, SHORT& height, BOOL fPortrait) const
{
    width = fPortrait ? 850 : 1100;
    height = fPortrait ? 1100 : 850;
    return 0;
}

void CPrinterSetup::GetMinMargins(SHORT& left, SHORT& top, SHORT& right, SHORT& bottom) const
{
    left = top = right = bottom = 25;
}

BOOL CPrinterSetup::Read(CBinaryFile& file, BOOL, SHORT, const CPrinterSetup& def)
{
    // The fields are not used, but reading them moves the file past the record. If that fails,
    // this object is left as it was.
    CPrinterRecord record;
    if (!record.Read(file)) return 0;
    CopyDefault(def);
    return 1;
}

BOOL CPrinterSetup::Write(CBinaryFile& file) const
{
    // Null names select the default-printer form of the record.
    return WritePrinterRecord(file, 0, 1, nullptr, nullptr, nullptr, 1);
}

void CPrinterSetup::WriteIni(const CPrinterSetup& def) { CopyDefault(def); }

void CPrinterSetup::ReadIni(BOOL, SHORT, const CPrinterSetup& def) { CopyDefault(def); }

void SetPrinterSetupMaker(TPrinterSetupMaker maker) { gpMaker = maker; }

CPrinterSetup* NewPrinterSetup() { return gpMaker ? gpMaker() : new CPrinterSetup; }

BOOL CPrinterRecord::Read(CBinaryFile& file)
{
    BYTE version = file.ReadVersion(2);
    if (!version) return 0;
    // Version 1 has no TrueType word, so the option is cleared here rather than kept from an
    // earlier read.
    trueType = 0;
    if (version == 2 && !ReadWord(file, trueType)) return 0;
    if (!ReadWord(file, source)) return 0;
    // ReadName only ever clears this, so one bad name among the three is remembered. The read
    // still succeeds, and the caller has to look at fFits.
    fFits = 1;
    if (!ReadName(file, device, fFits) || !ReadName(file, driver, fFits)
        || !ReadName(file, port, fFits))
        return 0;
    return ReadWord(file, fDefault);
}

BOOL WritePrinterRecord(CBinaryFile& file, WORD trueType, WORD source, const char* device,
                        const char* driver, const char* port, WORD fDefault)
{
    BYTE version = 2;
    BOOL fVersion = file.Write(&version, 1);
    // A failed write is remembered by the file: every later one fails too, and so does the last.
    BOOL ok = WriteWord(file, trueType);
    ok = WriteWord(file, source);
    if (fVersion && device && driver && port) {
        ok = WriteName(file, device);
        ok = WriteName(file, driver);
        ok = WriteName(file, port);
        ok = WriteWord(file, fDefault);
    } else {
        // Three zero lengths and a default flag of 1, whatever fDefault was passed; with the
        // version and the first two words the record takes 13 bytes.
        for (int i = 0; i < 3; i++) ok = WriteWord(file, 0);
        ok = WriteWord(file, 1);
    }
    return ok;
}

BOOL CPrinterNameRec::Read(CBinaryFile& file)
{
    BYTE version;
    if (!file.Read(&version, 1) || version != 1) return 0;
    WORD flag;
    if (!ReadWord(file, flag)) return 0;
    fDefault = BOOL16(flag);
    // Names follow only a flag of 0; reading them after another value would eat into the data
    // behind the record.
    if (flag == 0) {
        char name[kPrintNameSize];
        BOOL16 fFits = 1;
        // An ill-formed name is consumed like a good one, and fFits is ignored; only a file that
        // ends early fails.
        for (int i = 0; i < 3; i++)
            if (!ReadName(file, name, fFits)) return 0;
    }
    return 1;
}
