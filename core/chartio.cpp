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

// The temporary file of a save is made in the folder of the chart's file.
BOOL TempNameBeside(CSharedFile& maker, const char* chartName, char* out, int size)
{
    size_t len = std::strlen(chartName);
    size_t start = 0;
    char drive[2] = {0, 0};
    if (len >= 2 && chartName[1] == ':') {
        drive[0] = chartName[0];
        start = 2;
    }
    size_t end = start;
    for (size_t i = start; i < len; i++)
        if (chartName[i] == '/' || chartName[i] == '\\') end = i + 1;
    char* dir = static_cast<char*>(BCAllocMem(uint32_t(end - start + 1)));
    if (!dir) return 0;
    std::memcpy(dir, chartName + start, end - start);
    dir[end - start] = 0;
    BOOL ok = maker.MakeTempName(drive[0] ? drive : nullptr, dir, ".TDC", out, size);
    BCFreeMem(dir);
    return ok;
}

char* CopyText(const char* text)
{
    size_t len = std::strlen(text);
    char* p = static_cast<char*>(BCAllocMem(uint32_t(len + 1)));
    if (p) std::memcpy(p, text, len + 1);
    return p;
}

void Discard(CChartFile* pTemp, const char* tempName)
{
    pTemp->Close();
    DosDelete(tempName);
    delete pTemp;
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
    if (ok && state == CSharedFile::shHELD && !pFile->TakeHold()) {
        gMessages.Message(msgWRITE_ERROR, mbOK);
        ok = 0;
    }
    // Only a held file on a fixed drive stays open, keeping other users from writing it.
    if (!ok || state != CSharedFile::shHELD || pFile->fRemovable) pFile->Close();
    return ok;
}

BOOL CChart::WaitForBody(CSharedFile& file)
{
    // A file this program holds for writing is written by nobody else: an odd counter there is
    // an interrupted save, which taking the hold gives up.
    if (file.IsWriteHeld()) return 1;
    int reads = 1;
    while (file.GetCounter() & 1) {
        if (reads >= kCounterReads && !ShowInUse(file, file.GetName())) return 0;
        WORD counter;
        if (!file.ReadCounter(counter)) return 0;
        reads++;
    }
    return 1;
}

BOOL CChart::ReadBody(CSharedFile& file)
{
    WORD counter;
    if (file.Seek(0) != 0 || !file.ReadCounter(counter) || !WaitForBody(file)) return 0;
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
    if (!ReadBody(file)) {
        DeleteAll();
        return 0;
    }
    fUntitled = 0;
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
    int size = name ? int(std::strlen(name)) + 32 : 0;
    char* tempName = name ? static_cast<char*>(BCAllocMem(uint32_t(size))) : nullptr;
    auto done = [&](BOOL result) {
        BCFreeMem(name);
        BCFreeMem(tempName);
        return result;
    };
    if (!tempName) {
        gMessages.Message(msgNO_MEMORY, mbOK);
        return done(0);
    }
    if (fRemovable && DosAccess(name, 6) != 0) {
        const char drive[2] = {name[0], 0};
        gMessages.MessageArg(msgDISK_GONE, drive, mbOK);
        return done(0);
    }

    CChartFile* pTemp = new CChartFile;
    if (!pTemp || !TempNameBeside(*pTemp, name, tempName, size) ||
        pTemp->CreateReserved(tempName, kChart) != CSharedFile::shCREATED) {
        delete pTemp;
        gMessages.Message(msgNO_TEMP_FILE, mbOK);
        return done(0);
    }
    pTemp->fRemovable = fRemovable;
    if (!WriteBody(*pTemp)) {
        Discard(pTemp, tempName);
        gMessages.Message(msgNO_TEMP_FILE, mbOK);
        return done(0);
    }

    // The body can only go into the chart's file while this program holds it for writing.
    if (!pFile->IsOpen()) {
        pFile->Open(name, kChart);
        pFile->fRemovable = fRemovable;
    }
    if (!pFile->IsWriteHeld() || !pFile->TakeHold()) {
        if (!pFile->IsWriteHeld()) pFile->Close();
        Discard(pTemp, tempName);
        gMessages.MessageArg(msgACCESS_DENIED, name, mbOK);
        return done(0);
    }

    BOOL fTouched = 0;
    if (pTemp->CopyBodyFrom(*pFile, &fTouched)) {
        Discard(pTemp, tempName);
        if (fRemovable) pFile->Close();
        fModified = fModifiedBefore = 0;
        return done(1);
    }
    if (!fTouched) {
        // The chart's file is as it was; the save is given up.
        Discard(pTemp, tempName);
        gMessages.Message(msgDISK_FAILED, mbOK);
        return done(0);
    }

    // The chart's file was partly overwritten: the complete temporary file takes its place and
    // the chart stays modified.
    pFile->Close();
    BOOL fDeleted = DosDelete(name) == 0;
    AskTwo(fDeleted ? msgCORRUPT_SAVED_AS : msgSAVED_AS, name, tempName, mbOK);
    delete pFile;
    pFile = pTemp;
    if (fRemovable) pFile->Close();
    return done(0);
}

BOOL CChart::SaveAs(CChartFile* pNewFile)
{
    Commit();
    if (!pNewFile || !pNewFile->TakeHold() || !Write(*pNewFile)) return 0;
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
    if (file.Seek(0) != 0 || !file.ReadCounter(counter) || !WaitForBody(file)) return nullptr;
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
    if (!pSelection || file.Seek(0) != 0 || !file.TakeHold() || !file.StartBody()) return 0;
    const BYTE head[2] = {kClipVersion, kTagObjects};
    if (!file.Write(head, 2)) return 0;
    CPhysContainer* pCopies = CopyObjects(*pSelection);
    if (!pCopies) return 0;
    BOOL ok = pCopies->Write(file) && file.FinishBody();
    delete pCopies;
    if (ok) ok = file.Close() == 0;
    return ok;
}
