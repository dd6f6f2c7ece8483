// The connecting line of a chart: a chart object whose geometry is a point list. Either end may be
// attached to another object (a shape, a picture or a line) through a node of that object's chain
// of attached lines. Its origin stays (0, 0): its points are chart coordinates, and it moves by
// moving its points.
#pragma once
#include "core/cobject.h"
#include "core/linepath.h"
#include "core/seginfo.h"

// Re-route states: where a line stands in a re-routing pass.
enum : BYTE {
    rrSTART = 1,     // waits to be re-routed in the current pass
    rrROUTING = 2,   // being re-routed now
    rrVISITED = 3,   // reached again through a line end resting on it while being re-routed
    rrDONE = 4,      // not in a pass, or done
};

// Which ends FollowAttached adjusts.
enum : SHORT { feBOTH = 0, feSTART = 1, feEND = 2 };

class CLineObj : public CObject, public CLinePath {
public:
    using CObject::operator new;
    using CObject::operator delete;

    CLineObj();
    ~CLineObj() override;

    BOOL Assign(const CObject& src) override;
    CVirtPoint GetCenter() override;
    void MoveBy(SHORT dx, SHORT dy) override;
    BOOL Commit() override;
    CObject* ReplaceByTwin(CObjContainer& list, BOOL withAttached) override;
    CObject* MakeTwin(CObjContainer& list) override;
    BOOL Read(CBinaryFile& file) override;
    BOOL Write(CBinaryFile& file) override;
    CObject* HitTest(const CVirtPoint& pt, SHORT tolerance, BOOL useFrame) override;
    BOOL AddHandles(CPtrVector<CHandle>& handles) override;
    BOOL IntersectSegment(const CSegment16& seg, CPoint16& out) override;
    // Variant 0: the bounds with pen and caps; 1: the points alone.
    void GetBounds(CVirtRect& r, BOOL variant) override;
    void GetFrame(CVirtRect& r) override;
    void SetAttributes(CAttrBlock& block) override;
    void GetAttributes(CAttrBlock& block) override;
    CLineObj* AsLine() override { return this; }
    WORD GetType() override { return otLINE; }
    BYTE GetClassId() override { return sigLINE; }
    void Draw() override;
    void ScaleStep(const CVirtPoint& centre, int step) override;
    // Another line's end resting on this line: the side of this line it leaves toward.
    SHORT GetExitSide(const CLinePath& path, BOOL fromStart) override;
    SHORT GetSideToward(const CSegment16& seg) override;
    // Cap rectangles, the points' rectangle and the bounds from the points.
    virtual void Recalc();

    void AttachSource(CObject* obj);
    void AttachDest(CObject* obj);
    void DetachSource();
    void DetachDest();
    // The node's destructor tells the line that this attachment is gone.
    void ForgetAttachNode(CAttachNode* node);
    // The object numbers read for the ends become attachments to table[1..qty]; 0 for a number
    // beyond the list. An end on this line itself or on an object that takes no lines stays free.
    BOOL ResolveAttachments(CObject* const* table, WORD qty);
    CObject* GetSourceObject() const { return objSrc ? objSrc->pOwner : nullptr; }
    CObject* GetDestObject() const { return objDest ? objDest->pOwner : nullptr; }
    BOOL IsClone() const { return fIsTwin; }
    int HitSegment(const CVirtRect& r) const { return CLinePath::HitSegment(origin, r); }
    // The path's removals; the segment points are then put back on their segments.
    void RemoveDuplicatePoints();
    void RemoveCollinearPoints();
    void ApplyAttributes(CAttrBlock& block);
    void SetPathType(SHORT type);
    void MoveStartTo(CPoint16 pt);
    void Offset(SHORT dx, SHORT dy);
    // A placed copy takes up the objects its ends now lie on.
    void ReattachClone(CObjContainer& list);
    // The object a line end dropped at pt on obj attaches to: the object under the attached end
    // of a line, else obj itself.
    static CObject* EndTarget(CObject* obj, CPoint16 pt);
    // Each segment point back on the segment it now lies on.
    void SnapSegPoints();

    // ---- re-routing (reroute.cpp, movepoint.cpp) ----
    // A full re-route of a line waiting in a pass: its ends resolved on the lines they rest on,
    // a squared line routed anew, any other given its new ends. Ends that coincide change nothing.
    void Reroute();
    // Adjusts a waiting line to what it is attached to: ends at selected objects move by the
    // offset (unless noFollowSelected), ends on lines changed in this step follow them; a line
    // whose two ends moved alike moves whole, otherwise each moved end moves on its own.
    void FollowAttached(SHORT dx, SHORT dy, BOOL noFollowSelected, BOOL mapByLength, SHORT ends);
    // Where an end of this line resting on other lies now, by the state other is in.
    CPoint16 ResolveLineEnd(CLineObj* other, CPoint16 end, BOOL mapByLength, BOOL rerouteFirst);
    // The point on other's current path for end on its path before this step.
    CPoint16 MapLineEnd(CLineObj* other, CPoint16 end, BOOL mapByLength);
    // Moves point index of work (this line's own path or a copy of it) to pt; a squared line keeps
    // its legs horizontal and vertical by moving or adding corners next to it. Rebuilds segInfo;
    // answers where the point stands in work. Short of memory work is left as it was.
    SHORT MovePoint(SHORT index, CPoint16 pt, CLinePath& work);
    // A squared line that runs through an object it is attached to, or over itself.
    BOOL CrossesAttached(CObject* src, CObject* dst, BOOL wideMargin, BOOL exactSide, BOOL smallTrim);
    void RouteSquared(CPoint16 first, CPoint16 last);
    void SetEnds(CPoint16 first, CPoint16 last);

    static CObject* Create() { return new CLineObj; }

    CRect16 pointsRect;    // the points alone, without pen or caps
    CAttachNode* objSrc;   // the attachment of the first point, or null
    CAttachNode* objDest;  // of the last point
    BYTE rrState : 3;
    CSegInfo* segInfo;     // owned; which segment stands for which earlier one
    // The ends as read from a file (object numbers), until ResolveAttachments.
    WORD srcNumber;
    WORD destNumber;

private:
    void TrimForCurve();
    void ToSquared();
    void SnapWithoutSegInfo();
    // The side of this line's segment under end that a line with its neighbour there leaves to.
    SHORT SideAt(CPoint16 end, CPoint16 neighbour);
    // Where an end at obj goes in FollowAttached.
    CPoint16 FollowEnd(CObject* obj, CPoint16 end, CPoint16 offset, BOOL noFollowSelected, BOOL mapByLength);
    // One end moved through a working copy; 0 when it could not be.
    BOOL MoveEnd(SHORT index, CPoint16 pt);
};

// Registers the line kind with the object factory (a new line, the ends of a record resolved,
// an attachment node forgotten).
BOOL RegisterLineKind();
