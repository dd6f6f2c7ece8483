// The chart document's files: opening a chart and reading its body, writing it, the safe save
// through a temporary file, Save As, and the clip files of Copy to File and Paste from File.
#include "core/cchart.h"
#include "core/cobject.h"
#include "core/message.h"
#include "platform/kernel/resstr.h"
#include "resources/strids.h"

#include <cstring>

namespace {

enum { kCounterReads = 4, kNameBuffer = 64 };

const CSharedFile::TMagic kChart = CSharedFile::kChartMagic;

// A check of the file's kind: shown unless the file is quiet, like the file's own checks.
void Complain(CSharedFile& file, WORD messageId)
{
    if (!file.fQuiet) gMessages.Message(messageId, mbOK);
}

int AskTwo(WORD messageId, const char* first, const char* second, WORD kind)
{
    MessageRecord rec;
    rec.messageId = messageId;
    rec.kind = kind;
    rec.SetTextArg(0, first);
    rec.SetTextArg(1, second);
    return gMessages.ShowMessage(&rec);
}

// The version byte of a body: 0 is no body at all, anything but the one version is refused.
BOOL ReadBodyVersion(CSharedFile& file, BYTE version)
{
    BYTE v;
    if (!file.Read(&v, 1)) return 0;
    if (v == version) return 1;
    Complain(file, v == 0 ? msgINVALID_FILE : msgUNSUPPORTED_VERSION);
    return 0;
}

char* CopyText(const char* text)
{
    size_t len = std::strlen(text);
    char* p = static_cast<char*>(BCAllocMem(uint32_t(len + 1)));
    if (p) std::memcpy(p, text, len + 1);
    return p;
}

// A new body for `file` (held for writing) goes into a temporary file beside it, which is then
// put in the file's place; `file` goes on with the new file. The result of putting it in place,
// or -1 when the temporary file could not be made, written or forced to disk (it is gone then).
// After rpNOTDONE the complete temporary file is in `temp`, for the caller to keep or discard.
template <class F>
int ReplaceBody(CSharedFile& file, const char* name, CSharedFile::TMagic magic, const char* ext,
                CSharedFile& temp, F writeBody)
{
    if (temp.CreateBeside(name, magic, file.GetCounter(), ext) != CSharedFile::shCREATED) return -1;
    temp.fRemovable = file.fRemovable;
    if (!writeBody(temp)) {
        temp.Discard();
        return -1;
    }
    int placed = temp.PutInPlace();
    if (placed == rpUNWRITTEN) {
        temp.Discard();
        return -1;
    }
    if (placed != rpNOTDONE && !file.TakeOver(temp, name)) placed = rpUNSAFE;
    return placed;
}

// ReplaceBody for a file that is given up when it cannot be replaced: 1 when the new file took
// its place (the user is told when its folder could not be forced to disk).
template <class F> BOOL ReplaceOrNot(CSharedFile& file, CSharedFile::TMagic magic, const char* ext, F writeBody)
{
    char* name = CopyText(file.GetName());
    CSharedFile* pTemp = name ? new CSharedFile : nullptr;
    int placed = pTemp ? ReplaceBody(file, name, magic, ext, *pTemp, writeBody) : -1;
    if (!pTemp) gMessages.Message(msgNO_MEMORY, mbOK);
    if (placed == rpNOTDONE) pTemp->Discard();
    delete pTemp;
    BCFreeMem(name);
    if (placed == rpUNSAFE) gMessages.Message(msgDISK_FAILED, mbOK);
    return placed == rpDONE || placed == rpUNSAFE;
}

}  // namespace

BOOL CChart::ShowInUse(CSharedFile& file, const char* name)
{
    char who[CSharedFile::kNameSize];
    file.GetHolderName(who, sizeof who);
    if (!who[0]) LoadString(strUNKNOWN_USER, who, sizeof who);
    return AskTwo(msgCHART_IN_USE, name, who, mbYESNO) == idYES;
}

BOOL CChart::Open(const char* name)
{
    if (!pFile || !name) {
        gMessages.Message(msgNO_MEMORY, mbOK);
        return 0;
    }
    SHORT state = pFile->Open(name, kChart);
    BOOL fRead = 0;
    switch (state) {
    case CSharedFile::shHELD: fRead = 1; break;
    case CSharedFile::shREADONLY: fRead = gMessages.MessageArg(msgREAD_ONLY, name, mbYESNO) == idYES; break;
    case CSharedFile::shINUSE: fRead = ShowInUse(*pFile, name); break;
    case CSharedFile::shNOWRITE: gMessages.Message(msgWRITE_ERROR, mbOK); break;
    case CSharedFile::shNOREAD:
    case CSharedFile::shINVALID: gMessages.Message(msgINVALID_FILE, mbOK); break;
    case CSharedFile::shNOTFOUND: gMessages.MessageArg(msgNOT_FOUND, name, mbOK); break;
    case CSharedFile::shNOOPEN: gMessages.MessageArg(msgACCESS_DENIED, name, mbOK); break;
    case CSharedFile::shOPENHERE: gMessages.Message(msgOPEN_ELSEWHERE, mbOK); break;
    default: gMessages.Message(msgDISK_FAILED, mbOK); break;
    }
    if (!fRead) {
        pFile->Close();
        return 0;
    }
    BOOL ok = Read(*pFile);
    // A body whose save never finished is read as it stands into an untitled chart; the file
    // stays as it was.
    BOOL fInterrupted = ok && fUntitled;
    if (ok && state == CSharedFile::shHELD && !fInterrupted && !pFile->TakeHold()) {
        gMessages.Message(msgWRITE_ERROR, mbOK);
        DeleteAll();
        ok = 0;
    }
    // Only a held file on a fixed drive stays open, keeping other users from writing it.
    if (!ok || state != CSharedFile::shHELD || fInterrupted || pFile->fRemovable) pFile->Close();
    return ok;
}

BOOL CChart::WaitForBody(CSharedFile& file, BOOL* pInterrupted)
{
    // An odd counter: another program is writing the body, or a write never finished. The
    // counter is read again, four readings in all; then the user decides, and a body still
    // odd after Yes is read as it stands.
    *pInterrupted = 0;
    for (int reads = 1; file.GetCounter() & 1; reads++) {
        if (reads > kCounterReads) {
            *pInterrupted = 1;
            return 1;
        }
        if (reads == kCounterReads && !ShowInUse(file, file.GetName())) return 0;
        WORD counter;
        if (!file.ReadCounter(counter)) return 0;
    }
    return 1;
}

BOOL CChart::ReadBody(CSharedFile& file, BOOL* pInterrupted)
{
    WORD counter;
    if (file.Seek(0) != 0 || !file.ReadCounter(counter) || !WaitForBody(file, pInterrupted)) return 0;
    if (!ReadBodyVersion(file, kChartVersion)) return 0;
    BYTE scratch;
    if (!file.ReadTag(kTagSetup, scratch) || !chartSetup.Read(file) ||
        !file.ReadTag(kTagObjects, scratch) || !CPhysContainer::Read(file))
        return 0;
    Commit();
    if (!file.CounterUnchanged()) {
        // Another program saved the file while it was read.
        Complain(file, msgREAD_ERROR);
        return 0;
    }
    return 1;
}

BOOL CChart::Read(CSharedFile& file)
{
    BOOL fInterrupted = 0;
    if (!ReadBody(file, &fInterrupted)) {
        DeleteAll();
        return 0;
    }
    fUntitled = fInterrupted;
    return 1;
}

BOOL CChart::WriteBody(CSharedFile& file)
{
    if (file.Seek(0) != 0 || !file.StartBody()) return 0;
    const BYTE head[2] = {kChartVersion, kTagSetup};
    const BYTE tag = kTagObjects;
    if (!file.Write(head, 2) || !chartSetup.Write(file) || !file.Write(&tag, 1) ||
        !CPhysContainer::Write(file))
        return 0;
    return file.FinishBody();
}

BOOL CChart::Write(CSharedFile& file)
{
    if (!WriteBody(file)) return 0;
    fModified = fModifiedBefore = 0;
    return 1;
}

BOOL CChart::Save()
{
    Commit();
    if (IsEmpty()) return gMessages.Message(msgEMPTY_CHART, mbOKCANCEL) == idOK;
    if (!pFile) return 0;
    BOOL16 fRemovable = pFile->fRemovable;
    // The name is kept apart: opening the file again replaces the file object's copy.
    char* name = CopyText(pFile->GetName());
    CChartFile* pTemp = name ? new CChartFile : nullptr;
    auto done = [&](BOOL result) {
        delete pTemp;
        BCFreeMem(name);
        return result;
    };
    if (!pTemp) {
        gMessages.Message(msgNO_MEMORY, mbOK);
        return done(0);
    }
    if (fRemovable && DosAccess(name, 6) != 0) {
        const char drive[2] = {name[0], 0};
        gMessages.MessageArg(msgDISK_GONE, drive, mbOK);
        return done(0);
    }
    // The new chart can only take the place of the chart's file while this program holds it
    // for writing.
    if (!pFile->IsOpen()) {
        pFile->Open(name, kChart);
        pFile->fRemovable = fRemovable;
    }
    if (!pFile->IsWriteHeld()) {
        pFile->Close();
        gMessages.MessageArg(msgACCESS_DENIED, name, mbOK);
        return done(0);
    }

    int placed = ReplaceBody(*pFile, name, kChart, ".TDC", *pTemp,
                             [&](CSharedFile& temp) { return WriteBody(temp); });
    if (placed < 0) {
        if (fRemovable) pFile->Close();
        gMessages.Message(msgNO_TEMP_FILE, mbOK);
        return done(0);
    }
    if (placed == rpNOTDONE) {
        if (!pTemp->KeepAside()) {
            pTemp->Discard();
            if (fRemovable) pFile->Close();
            gMessages.Message(msgDISK_FAILED, mbOK);
            return done(0);
        }
        // The chart's file stays as it was; the chart lives on in the temporary file beside
        // it, which holds all of it, and stays modified.
        char* tempName = CopyText(pTemp->GetName());
        pFile->Close();
        pFile->TakeOver(*pTemp, tempName ? tempName : pTemp->GetName());
        AskTwo(msgSAVED_AS, name, pFile->GetName(), mbOK);
        BCFreeMem(tempName);
        if (fRemovable) pFile->Close();
        return done(0);
    }
    if (fRemovable) pFile->Close();
    // In place, but the folder may not be on the disk yet: the user hears of it.
    if (placed == rpUNSAFE) gMessages.Message(msgDISK_FAILED, mbOK);
    fModified = fModifiedBefore = 0;
    return done(1);
}

BOOL CChart::SaveAs(CChartFile* pNewFile)
{
    Commit();
    if (!pNewFile || !pNewFile->IsWriteHeld() ||
        !ReplaceOrNot(*pNewFile, kChart, ".TDC", [&](CSharedFile& temp) { return WriteBody(temp); }))
        return 0;
    fModified = fModifiedBefore = 0;
    if (pNewFile != pFile) {
        delete pFile;
        pFile = pNewFile;
    }
    fUntitled = 0;
    return 1;
}

CPhysContainer* CChart::ReadClip(CSharedFile& file)
{
    WORD counter;
    BOOL fInterrupted = 0;
    if (file.Seek(0) != 0 || !file.ReadCounter(counter) || !WaitForBody(file, &fInterrupted)) return nullptr;
    BYTE scratch;
    if (!ReadBodyVersion(file, kClipVersion) || !file.ReadTag(kTagObjects, scratch)) return nullptr;
    CPhysContainer* pClip = new CPhysContainer;
    if (!pClip) {
        gMessages.Message(msgNO_MEMORY, mbOK);
        return nullptr;
    }
    if (!pClip->Read(file)) {
        delete pClip;
        return nullptr;
    }
    for (CObjIter it(*pClip); CObject* obj = it.Next();) obj->Select(1);
    Commit();
    if (!file.CounterUnchanged()) {
        Complain(file, msgREAD_ERROR);
        delete pClip;
        return nullptr;
    }
    return pClip;
}

BOOL CChart::WriteClip(CSharedFile& file)
{
    if (!pSelection || !file.IsWriteHeld()) return 0;
    CPhysContainer* pCopies = CopyObjects(*pSelection);
    if (!pCopies) return 0;
    BOOL ok = ReplaceOrNot(file, CSharedFile::kClipMagic, ".TDI", [&](CSharedFile& temp) {
        const BYTE head[2] = {kClipVersion, kTagObjects};
        return temp.Seek(0) == 0 && temp.StartBody() && temp.Write(head, 2) && pCopies->Write(temp) &&
               temp.FinishBody();
    });
    delete pCopies;
    if (ok) ok = file.Close() == 0;
    return ok;
}
