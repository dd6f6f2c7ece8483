// What the two picture kinds share: the rectangle the picture was made with beside its present
// bounds, whether the object holds its picture, and the geometry of a picture that is moved,
// sized and scaled as a plain rectangle. The kinds add the picture itself and its record.
#pragma once
#include "core/cobject.h"

enum : BYTE { kPictureRecordVersion = 1 };

class CPictureObj : public CObject {
public:
    CVirtPoint GetCenter() override;
    CRect16 GetImageRect() override;
    // Meets the picture where the segment does; an end inside the picture is the point met.
    BOOL IntersectSegment(const CSegment16& seg, CPoint16& out) override;
    // Step 0 makes the picture 8/10 of its size about centre, step 1 125/100.
    void ScaleStep(const CVirtPoint& centre, int step) override;
    // The frame is taken as it comes: a corner moved past the opposite one gives a negative
    // width or height. imageRect never changes.
    void ResizeCorner(int corner, const CVirtPoint& pt) override;
    void SetFrame(const CVirtRect& r) override;
    // The bytes the object holds in memory, picture included.
    virtual DWORD GetMemorySize() = 0;

    CRect16 imageRect;   // the picture's rectangle at creation, relative to origin
    BOOL16 fHasPicture;

protected:
    CPictureObj();

    // Assign's invariant: src is of this object's kind.
    void RequireSameKind(const CObject& src);

    // The version byte and the object base record of a picture record.
    BOOL ReadHead(CBinaryFile& file);
    BOOL WriteHead(CBinaryFile& file);
    // A new block holding the next `size` bytes of the file. Null after "Invalid file." when the
    // file does not hold that many, after the memory message when no block can be had, or when
    // the read fails (the file reports it).
    static BYTE* ReadPictureBits(CBinaryFile& file, DWORD size);
};

// Picture sizes in chart units are held to 1..31800 (the largest canvas).
SHORT HoldPictureSize(long v);
