/*
 * Owns a list of objects and moves it to and from a file record. The record is a 15-byte head, the
 * objects, the symbol block and the font table; Write fills in the head last, and Read uses its
 * positions to load symbols and fonts before the objects that stand ahead of them. Links between
 * objects travel as list numbers from 1 and become attachments once the whole list is loaded.
 * While objects are read or written, gpFileFontTable points at a table that lives just for that
 * pass. Deletion runs through Kill and Commit, with DeleteHandle taking the object and its node.
 */
#include "core/physcont.h"
#include "core/lebytes.h"

#include "core/binfile.h"
#include "core/cobject.h"
#include "core/fonttable.h"
#include "core/message.h"
#include "core/symdict.h"
#include "core/tassert.h"
#include "resources/strids.h"

namespace {

enum : BYTE { kListVersion = 1 };
enum : LONG {
    kHeadSize = 15,       // version, three positions, the count
    kLeastObjectSize = 16 // a signature and the smallest object base record
};

// The symbol dictionary block: the symbols of the shapes in the list.
BOOL WriteSymbolBlock(CBinaryFile& file) { return gSymbolDict.Write(file); }
BOOL ReadSymbolBlock(CBinaryFile& file) { return gSymbolDict.Read(file); }
void EndSymbolRead() { gSymbolDict.EndRead(); }

// Clears gpFileFontTable and deletes the table on every way out.
class CFileFontScope {
public:
    CFileFontScope() : pTable(new CFontTable) { gpFileFontTable = pTable; }
    ~CFileFontScope()
    {
        gpFileFontTable = nullptr;
        delete pTable;
    }
    CFileFontScope(const CFileFontScope&) = delete;
    CFileFontScope& operator=(const CFileFontScope&) = delete;
    CFontTable* pTable;
};

}  // namespace

CPhysContainer::CPhysContainer() {}

CPhysContainer::~CPhysContainer()
{
    // Only this class's own operations: a derived container is already gone.
    CPhysContainer::Commit();
    // The list is a ring with head as its sentinel. The walk depends on Kill leaving the nodes in
    // place; the Commit after it removes the objects that are stsDEAD, and the last loop whatever
    // is left.
    for (CObjHandle* node = head.next; node != &head; node = node->next) node->pObject->Kill();
    CPhysContainer::Commit();
    while (!IsEmpty()) CPhysContainer::DeleteHandle(head.next);
}

CObjHandle* CPhysContainer::InsertAt(CObjHandle* prevNode, CObject* obj)
{
    CObjHandle* node = CObjContainer::InsertAt(prevNode, obj);
    // On null the object still belongs to the caller; Read then deletes it itself.
    if (node) obj->fCannotDelete = 1;
    return node;
}

void CPhysContainer::DeleteHandle(CObjHandle* node)
{
    if (!node) AssertFailed("ph != 0", __FILE__, __LINE__);
    CObject* obj = node->pObject;
    // The ownership mark goes first, then the object, then the node. After the delete,
    // node->pObject must not be followed.
    obj->fCannotDelete = 0;
    delete obj;
    CObjContainer::DeleteHandle(node);
}

BOOL CPhysContainer::Commit()
{
    BOOL changed = 0;
    // The |= commits every object; a short-circuiting || would stop committing after the first
    // change.
    for (CObjHandle* node = head.next; node != &head; node = node->next) changed |= node->pObject->Commit();
    // Then the dead ones go, bottom to top; the walk takes the next node before the deletion.
    for (CObjHandle* node = head.next; node != &head;) {
        CObjHandle* next = node->next;
        if (node->pObject->GetState() == stsDEAD) DeleteHandle(node);
        node = next;
    }
    return changed;
}

void CPhysContainer::DeleteAll()
{
    Commit();
    for (CObjHandle* node = head.next; node != &head; node = node->next) node->pObject->Kill();
    Commit();
    RemoveAll();
}

BOOL CPhysContainer::Write(CBinaryFile& file)
{
    // Dead objects go first, so they take no list number and are not counted.
    Commit();
    CFileFontScope fonts;
    if (!fonts.pTable) {
        gMessages.Message(msgNO_MEMORY, mbOK);
        return 0;
    }

    LONG start = file.Tell();
    if (start < 0) return 0;
    // Positions and count stay 0 until the end. If writing breaks off, Read refuses the record:
    // with start 100 the objects begin at 115, and a dictPos of 0 lies before them.
    BYTE head15[kHeadSize] = {kListVersion};
    if (!file.Write(head15, kHeadSize)) return 0;

    WORD number = 0;
    // Numbers are given before the first object is written, so a record can name an object further
    // down the list.
    for (CObjHandle* node = head.next; node != &head; node = node->next) node->pObject->listNumber = ++number;
    BOOL ok = 1;
    WORD written = 0;
    for (CObjHandle* node = head.next; ok && node != &head; node = node->next) {
        CObject* obj = node->pObject;
        BYTE signature = obj->GetClassId();
        ok = file.WriteByte(signature) && obj->Write(file);
        if (ok) written++;
    }
    for (CObjHandle* node = head.next; node != &head; node = node->next) node->pObject->listNumber = 0;
    if (!ok) {
        // The dictionary's write also forgets the save indexes the shapes took.
        WriteSymbolBlock(file);
        return 0;
    }

    LONG dictPos = file.Tell();
    if (dictPos < 0 || !WriteSymbolBlock(file)) return 0;
    LONG fontPos = file.Tell();
    if (fontPos < 0 || !fonts.pTable->Write(file)) return 0;
    LONG endPos = file.Tell();
    if (endPos < 0) return 0;

    BYTE fix[14];
    PutDword(fix, DWORD(dictPos));
    PutDword(fix + 4, DWORD(fontPos));
    PutDword(fix + 8, DWORD(endPos));
    PutWord(fix + 12, written);
    // The version byte at start is already right and is stepped over. The seek after this puts the
    // file behind the record again.
    if (file.Seek(start + 1) < 0 || !file.Write(fix, sizeof fix)) return 0;
    if (file.Seek(endPos) < 0) return 0;
    return 1;
}

BOOL CPhysContainer::Read(CBinaryFile& file)
{
    DeleteAll();

    if (!file.ReadVersion(kListVersion)) return 0;
    BYTE rest[kHeadSize - 1];
    if (!file.Read(rest, sizeof rest)) return 0;
    DWORD dictPos = GetDword(rest), fontPos = GetDword(rest + 4), endPos = GetDword(rest + 8);
    WORD qty = GetWord(rest + 12);

    // The three positions stand in order behind the objects and inside the file, and the count
    // fits the bytes of the objects.
    LONG first = file.Tell();
    LONG size = file.Size();
    if (first < 0 || size < 0) return 0;
    // dictPos is tested against first before the subtraction, which could otherwise wrap. With
    // first 115 and dictPos 163 there are 48 bytes, room for at most 3 objects.
    if (dictPos < DWORD(first) || fontPos < dictPos || endPos < fontPos || endPos > DWORD(size) ||
        DWORD(qty) > (dictPos - DWORD(first)) / kLeastObjectSize) {
        file.Report(msgINVALID_FILE);
        return 0;
    }

    // Filled from 1 up to match the list numbers Write gives; slot 0 is left unset.
    CObject** table = static_cast<CObject**>(BCAllocMem(uint32_t(qty + 1) * sizeof(CObject*)));
    if (!table) {
        gMessages.Message(msgNO_MEMORY, mbOK);
        return 0;
    }
    BOOL ok;
    {
        CFileFontScope fonts;
        if (!fonts.pTable) {
            gMessages.Message(msgNO_MEMORY, mbOK);
            BCFreeMem(table);
            return 0;
        }
        // The dictionary read stays open until the objects are loaded, hence EndSymbolRead both
        // here on failure and after the loop.
        if (file.Seek(LONG(dictPos)) < 0 || !ReadSymbolBlock(file)) {
            EndSymbolRead();
            BCFreeMem(table);
            return 0;
        }
        ok = file.Seek(LONG(fontPos)) >= 0 && fonts.pTable->Read(file) && file.Seek(first) >= 0;
        for (WORD i = 1; ok && i <= qty; i++) {
            BYTE signature;
            if (!file.ReadByte(signature)) {
                ok = 0;
                break;
            }
            CObject* obj = CObject::CreateBySignature(signature);
            if (!obj) {
                // A byte that names no kind is damage, not a shortage of memory.
                if (FindObjectKind(TypeOfSignature(signature)))
                    gMessages.Message(msgNO_MEMORY, mbOK);
                else
                    file.Report(msgINVALID_FILE);
                ok = 0;
                break;
            }
            // The list owns obj once InsertAt succeeds, so until then a failure must delete it
            // here. Inserting behind head.prev appends, which keeps the stored order.
            if (!obj->Read(file) || !InsertAt(head.prev, obj)) {
                delete obj;
                ok = 0;
                break;
            }
            table[i] = obj;
        }
        EndSymbolRead();
    }
    // The line ends stored as object numbers become attachments.
    for (CObjHandle* node = head.next; ok && node != &head; node = node->next) {
        CObject* obj = node->pObject;
        const CObjKind* kind = FindObjectKind(obj->GetType());
        if (kind && kind->resolveEnds && !kind->resolveEnds(*obj, table, qty)) {
            file.Report(msgINVALID_FILE);
            ok = 0;
        }
    }
    BCFreeMem(table);
    if (!ok) {
        DeleteAll();
        return 0;
    }
    for (CObjHandle* node = head.next; node != &head; node = node->next) node->pObject->twinAddr = nullptr;
    // Makes the new objects normal, so loading is not left as an open undo step.
    Commit();
    return 1;
}
