// Kinds of chart object for the tests of the object base and the containers: a box (shape code and
// signature) with a word of its own, a line that stores its two ends as object numbers, and a
// free text that takes no line ends. Registered with the factory by RegisterTestKinds.
#pragma once
#include "core/binfile.h"
#include "core/cobject.h"
#include "core/fonttable.h"

// Objects carry their data through files as a base part followed by their own low-byte-first
// words, and count draws and font-table use in one shared global. A line holds attach nodes while
// live but object numbers in a file, so loading takes two steps: Read stores the numbers, then
// Resolve turns them into attachments once the objects exist. Forget, the destructor and Commit
// each break the link between line and node from a different side. Registration hands the factory
// the creators, and for lines also Resolve and Forget.
struct CTestCounters {
    int draws = 0;
    int fontTableSeen = 0;   // records written or read while gpFileFontTable was set
};
// Shared by every source file that includes this header; nothing here sets it back to zero, so
// counts add up across tests.
inline CTestCounters gTestCounters;

class CTestBox : public CObject {
public:
    WORD tag = 0;
    BOOL16 fHasText = 0;
    // Makes Write fail on demand; Assign does not copy it.
    BOOL16 fFailWrite = 0;

    BOOL Assign(const CObject& src) override
    {
        // The cast is unchecked: src must be a box or a note.
        const CTestBox& box = static_cast<const CTestBox&>(src);
        if (!AssignBase(src)) return 0;
        tag = box.tag;
        fHasText = box.fHasText;
        return 1;
    }
    BOOL Read(CBinaryFile& file) override
    {
        if (gpFileFontTable) gTestCounters.fontTableSeen++;
        BYTE b[2];
        if (!ReadBase(file) || !file.Read(b, 2)) return 0;
        // Bytes 34 12 (hex) give tag 0x1234. fHasText is not stored, so reading leaves it as it
        // was.
        tag = WORD(b[0] | b[1] << 8);
        return 1;
    }
    BOOL Write(CBinaryFile& file) override
    {
        if (gpFileFontTable) gTestCounters.fontTableSeen++;
        // Fails before WriteBase, so this box writes nothing, though the font table count has
        // already gone up.
        if (fFailWrite) return 0;
        BYTE b[2] = {BYTE(tag & 0xFF), BYTE(tag >> 8)};
        WriteBase(file);
        return file.Write(b, 2);
    }
    BOOL HasText() override { return fHasText; }
    WORD GetType() override { return otSHAPE; }
    BYTE GetClassId() override { return sigSHAPE; }
    void Draw() override { gTestCounters.draws++; }
    void ScaleStep(const CVirtPoint&, int) override {}

    static CObject* Create() { return new CTestBox; }
};

class CTestNote : public CTestBox {
public:
    BOOL AcceptsLines() override { return 0; }
    WORD GetType() override { return otTEXT; }
    BYTE GetClassId() override { return sigTEXT; }
    static CObject* Create() { return new CTestNote; }
};

class CTestLine : public CObject {
public:
    CAttachNode* objSrc = nullptr;
    CAttachNode* objDest = nullptr;
    // The ends as read from a file, until they are resolved.
    WORD srcNumber = 0;
    WORD destNumber = 0;

    // Clears the back pointers in the nodes, which would otherwise point at a destroyed line; the
    // nodes themselves are not deleted here.
    ~CTestLine() override
    {
        if (objSrc) objSrc->pAttached = nullptr;
        if (objDest) objDest->pAttached = nullptr;
    }
    CObject* Source() const { return objSrc ? objSrc->pOwner : nullptr; }
    CObject* Dest() const { return objDest ? objDest->pOwner : nullptr; }
    // A null end is skipped and counts as success. If the second Attach fails, the first end stays
    // attached.
    BOOL AttachEnds(CObject* src, CObject* dest)
    {
        if (src && !(objSrc = src->Attach(this))) return 0;
        if (dest && !(objDest = dest->Attach(this))) return 0;
        return 1;
    }

    BOOL Assign(const CObject& src) override { return AssignBase(src); }
    BOOL Commit() override
    {
        // Only a dead line lets go of its ends, and does so before the base commit.
        if (objState == stsDEAD) {
            if (objSrc) objSrc->pOwner->Detach(objSrc);
            if (objDest) objDest->pOwner->Detach(objDest);
        }
        return CObject::Commit();
    }
    BOOL Read(CBinaryFile& file) override
    {
        BYTE b[4];
        if (!ReadBase(file) || !file.Read(b, 4)) return 0;
        srcNumber = WORD(b[0] | b[1] << 8);
        destNumber = WORD(b[2] | b[3] << 8);
        return 1;
    }
    BOOL Write(CBinaryFile& file) override
    {
        // An end without an object is written as 0, which Resolve reads back as no end.
        WORD s = Source() ? Source()->GetListNumber() : 0;
        WORD d = Dest() ? Dest()->GetListNumber() : 0;
        BYTE b[4] = {BYTE(s & 0xFF), BYTE(s >> 8), BYTE(d & 0xFF), BYTE(d >> 8)};
        WriteBase(file);
        return file.Write(b, 4);
    }
    WORD GetType() override { return otLINE; }
    BYTE GetClassId() override { return sigLINE; }
    void Draw() override { gTestCounters.draws++; }
    void ScaleStep(const CVirtPoint&, int) override {}

    static CObject* Create() { return new CTestLine; }
    static BOOL Resolve(CObject& obj, CObject* const* table, WORD qty)
    {
        CTestLine& line = static_cast<CTestLine&>(obj);
        // Numbers start at 1 and qty itself is valid: with qty 3, 3 passes and 4 is refused before
        // anything is attached. The table therefore needs qty + 1 slots.
        if (line.srcNumber > qty || line.destNumber > qty) return 0;
        CObject* src = line.srcNumber ? table[line.srcNumber] : nullptr;
        CObject* dest = line.destNumber ? table[line.destNumber] : nullptr;
        line.srcNumber = line.destNumber = 0;
        return line.AttachEnds(src, dest);
    }
    static void Forget(CObject& obj, CAttachNode* node)
    {
        CTestLine& line = static_cast<CTestLine&>(obj);
        // Drops the pointer without touching the node, so later calls no longer reach through it.
        if (line.objSrc == node) line.objSrc = nullptr;
        if (line.objDest == node) line.objDest = nullptr;
    }
};

inline CTestBox* MakeBox(int x, int y, SHORT w, SHORT h, WORD tag = 0)
{
    CTestBox* box = new CTestBox;
    box->origin = CVirtPoint(x, y);
    box->localBounds = CRect16(0, 0, w, h);
    box->tag = tag;
    return box;
}

inline void RegisterTestKinds()
{
    RegisterObjectKind({otSHAPE, CTestBox::Create, nullptr, nullptr});
    RegisterObjectKind({otTEXT, CTestNote::Create, nullptr, nullptr});
    RegisterObjectKind({otLINE, CTestLine::Create, CTestLine::Resolve, CTestLine::Forget});
}

inline void UnregisterTestKinds()
{
    UnregisterObjectKind(otSHAPE);
    UnregisterObjectKind(otTEXT);
    UnregisterObjectKind(otLINE);
}
