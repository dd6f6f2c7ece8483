// The base of every chart object: position and bounds, selection, the undo state with the undo
// twin, the chain of lines attached to the object and an optional link to another chart. The
// containers, the chart and the tasks handle objects only through its virtual operations. Kinds
// are made from a kind code or a file signature by the factory, which knows the kinds that
// registered themselves.
#pragma once
#include "core/sfixed.h"
#include "core/vector.h"
#include "core/virtual.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CAttachNode;
class CAttrBlock;
class CBinaryFile;
class CHandle;
class CLineObj;
class CLinePath;
class CObjContainer;
class CObject;
class CShapeObj;
class CText;
class CTextObj;

// Undo states.
enum : BYTE {
    stsNORMAL = 0,
    stsDEAD = 1,      // deleted or replaced in the current step
    stsPENDING = 2,   // made in the current step
};

// Kind codes, one bit each so that kinds collect in a mask.
enum : WORD {
    otSHAPE = 1,
    otLINE = 2,
    otTEXT = 4,
    otBITMAP = 8,
    otMETAFILE = 16,
};

// File signatures: the byte in front of each object record.
enum : BYTE {
    sigSHAPE = 8,
    sigLINE = 9,
    sigTEXT = 10,
    sigBITMAP = 11,
    sigMETAFILE = 12,
};

// What a kind tells the factory. resolveEnds turns the object numbers a record stored for its line
// ends into attachments (table[1..qty] are the objects read, 0 means none); it answers 0 when a
// number is out of range. forgetNode is told that an attachment node of this object's ends is
// being destroyed. Both are for lines only; other kinds leave them null.
typedef CObject* (*TCreateObject)();
typedef BOOL (*TResolveEnds)(CObject& obj, CObject* const* table, WORD qty);
typedef void (*TForgetNode)(CObject& obj, CAttachNode* node);

struct CObjKind {
    WORD type;             // one of the kind codes
    TCreateObject create;  // a new empty object, or null when memory is short
    TResolveEnds resolveEnds;
    TForgetNode forgetNode;
};

// Registers (or replaces) the kind of kind.type; 0 for a code that is not a kind code.
BOOL RegisterObjectKind(const CObjKind& kind);
void UnregisterObjectKind(WORD type);
// The registration of a kind code, or null.
const CObjKind* FindObjectKind(WORD type);
// The kind code of a file signature (0 when the byte is no signature); and the reverse.
WORD TypeOfSignature(BYTE signature);
BYTE SignatureOfType(WORD type);

// The link from an object to another chart file.
class CLink : public CMemObject {
public:
    CLink();
    // Copies the name; chartName stays null when memory is short.
    CLink(const CLink& src);
    ~CLink();
    CLink& operator=(const CLink&) = delete;

    BOOL SetName(const char* name);   // copies; 0 when memory is short
    BOOL Read(CBinaryFile& file);
    BOOL Write(CBinaryFile& file) const;

    char* chartName;    // owned, NUL-terminated
    CRect16 viewRect;   // the page of the linked chart to show, in chart units
};

// One attachment of a line end to an object: a node of that object's chain.
class CAttachNode : public CMemObject {
public:
    CAttachNode(CObject* line, CObject* owner);
    // Unlinks the node and tells the attached line that its end is free.
    ~CAttachNode();
    CAttachNode(const CAttachNode&) = delete;
    CAttachNode& operator=(const CAttachNode&) = delete;

    // Gives this node and every node behind it to obj.
    static void SetChainOwner(CAttachNode* node, CObject* obj);

    CAttachNode* prev;
    CAttachNode* next;
    CObject* pAttached;   // the line; null once the line let go of the node
    CObject* pOwner;      // the object whose chain holds the node
};

class CObject : public CMemObject {
public:
    CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    // Each kind copies its part after AssignBase; src is of the same kind.
    virtual BOOL Assign(const CObject& src) = 0;
    virtual ~CObject();
    virtual void Relayout();
    virtual CVirtPoint GetOrigin();
    virtual CVirtPoint GetCenter();
    virtual CRect16 GetImageRect();
    virtual void SetOrigin(const CVirtPoint& pt);
    virtual void MoveBy(SHORT dx, SHORT dy);
    virtual void FlipState();
    virtual BOOL Commit();
    virtual CObject* ReplaceByTwin(CObjContainer& list, BOOL withAttached);
    virtual CObject* MakeTwin(CObjContainer& list);
    virtual BOOL Read(CBinaryFile& file) = 0;
    virtual BOOL Write(CBinaryFile& file) = 0;
    virtual void RestoreSnapShot();
    virtual void Kill();
    virtual CObject* HitTest(const CVirtPoint& pt, SHORT tolerance, BOOL useFrame);
    virtual BOOL AddHandles(CPtrVector<CHandle>& handles);
    virtual BOOL HasText();
    virtual BOOL CanHoldText();
    // The text kinds own one text: oldText is theirs (or null) and newText becomes it.
    virtual BOOL ReplaceText(CText* oldText, CText* newText);
    virtual BOOL AttachText(CText* pText);
    virtual void ReleaseText(CText* pText);
    virtual BOOL AcceptsLines();
    virtual BOOL IntersectSegment(const CSegment16& seg, CPoint16& out);
    virtual void SetLocalBounds(const CRect16& r);
    virtual void GetBounds(CVirtRect& r, BOOL variant);
    virtual void GetRedrawBounds(CVirtRect& r, BOOL variant);
    virtual void GetPaintBounds(CVirtRect& r, BOOL variant);
    virtual void GetFrame(CVirtRect& r);
    virtual CRect16 GetLocalBounds();
    virtual CRect16 GetLocalFrame();
    virtual CRect16 GetRouteRect();
    virtual sfixed GetMinProportion();
    virtual sfixed GetMaxProportion();
    virtual void SetAttributes(CAttrBlock& block);
    virtual void GetAttributes(CAttrBlock& block);
    virtual CLineObj* AsLine();
    virtual CShapeObj* AsShape();
    virtual CTextObj* AsText();
    virtual WORD GetType() = 0;
    virtual BYTE GetClassId() = 0;
    virtual void Draw() = 0;   // on gpDevice
    virtual void ScaleStep(const CVirtPoint& centre, int step) = 0;
    virtual void SetState(BYTE state);
    virtual CPoint16 MapPoint(const CSegment16& seg);
    virtual void GetDefaultBounds(CRect16& r);
    virtual void ResizeCorner(int corner, const CVirtPoint& pt);
    virtual void SetFrame(const CVirtRect& r);
    // The side at which a line end leaves this object: the first point of path (fromStart) or
    // its last point.
    virtual SHORT GetExitSide(const CLinePath& path, BOOL fromStart);
    virtual SHORT GetSideToward(const CSegment16& seg);

    // A new empty object of a registered kind; null when memory is short or, for a signature
    // read from a file, when no kind has that signature.
    static CObject* CreateBySignature(BYTE signature);
    // The same by kind code; a code no kind registered is a broken invariant.
    static CObject* CreateByType(WORD type);

    BOOL AssignBase(const CObject& src);
    CAttachNode* Attach(CObject* line);
    void Detach(CAttachNode* node);
    BOOL ReadBase(CBinaryFile& file);
    BOOL WriteBase(CBinaryFile& file);
    BOOL SetLink(const char* chartName, const CRect16& viewRect);   // 0 when memory is short
    void RemoveLink();
    const char* GetLinkName() const;
    CRect16 GetLinkRect() const;
    void Select(BOOL flag) { fSelected = flag & 1; }
    BYTE GetState() const { return objState; }
    // The 1-based place of the object in the list being written; 0 otherwise.
    WORD GetListNumber() const { return listNumber; }

    CVirtPoint origin;
    CRect16 localBounds;
    CObject* twinAddr;     // the undo twin, or null
    CAttachNode* pAttach;  // first node of the chain of lines attached here
    BYTE objState : 2;
    BYTE fSelected : 1;
    BYTE fCannotDelete : 1;   // a physical container owns the object
    BYTE fIsTwin : 1;         // the editable copy of the current undo step
    CLink* pLink;
    WORD listNumber;   // set only while an object list is written

protected:
    // The side of localBounds (moved by origin's low 16 bits) the segment meets first.
    SHORT SideMet(const CSegment16& seg);
};
