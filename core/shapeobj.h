// The shape: one symbol of the template drawn into a frame, stretched by its own factor each way,
// with rich text wrapped inside the symbol's wrap area. The symbol is held through its entry in
// the symbol dictionary, a counted use for every shape and twin. The frame a new shape takes for
// its symbol is remembered in "SnapShotSymbols".
#pragma once
#include "core/attr.h"
#include "core/sfixed.h"
#include "core/textblock.h"

class CSymbol;
class CSymbolEntry;

enum : BYTE { SHAPE_VERSION = 2 };

class CShapeObj : public CTextBlock {
public:
    // An empty shape, for reading: no symbol, white fill, black thin pen.
    CShapeObj();
    // A shape of the symbol (its remembered frame), with the default pen record.
    explicit CShapeObj(const CSymbol* pSymbol);
    ~CShapeObj() override;

    BOOL Assign(const CObject& src) override;
    BOOL Read(CBinaryFile& file) override;
    BOOL Write(CBinaryFile& file) override;
    void RestoreSnapShot() override;
    CObject* HitTest(const CVirtPoint& pt, SHORT tolerance, BOOL useFrame) override;
    BOOL AddHandles(CPtrVector<CHandle>& handles) override;
    BOOL CanHoldText() override;
    BOOL IntersectSegment(const CSegment16& seg, CPoint16& out) override;
    void GetRedrawBounds(CVirtRect& r, BOOL variant) override;
    void GetPaintBounds(CVirtRect& r, BOOL variant) override;
    sfixed GetMinProportion() override;
    sfixed GetMaxProportion() override;
    void SetAttributes(CAttrBlock& block) override;
    void GetAttributes(CAttrBlock& block) override;
    CShapeObj* AsShape() override { return this; }
    WORD GetType() override { return otSHAPE; }
    BYTE GetClassId() override { return sigSHAPE; }
    void Draw() override;
    void ScaleStep(const CVirtPoint& centre, int step) override;
    CPoint16 MapPoint(const CSegment16& seg) override;
    void GetDefaultBounds(CRect16& r) override;
    void ResizeCorner(int corner, const CVirtPoint& pt) override;
    void SetFrame(const CVirtRect& r) override;
    CText* CreateText(const CTextAttr& attr) override;
    void UpdateBounds() override;

    // Remembers this shape's frame (and scales) for new shapes of its symbol.
    virtual void WriteSnapShot();
    // The frame, the wrap area from the symbol (else the frame 20 units inside) and the layout.
    virtual void SetTextArea(const CRect16& r);

    // Takes a use of the symbol's entry, gives the old one back and takes the remembered frame;
    // 0 when the dictionary cannot add the use.
    BOOL SetSymbol(const CSymbol* pSymbol);
    CSymbol* GetSymbol() const;
    // The symbol's first primitive is parametric: the outline follows the frame, not the scales.
    BOOL IsParametric() const;

    static CObject* Create() { return new CShapeObj; }

    sfixed xScale;
    sfixed yScale;
    CPenAttr shapeAttr;
    CSymbolEntry* pSym;

private:
    // The scales of frame F against the design rectangle.
    void ScalesFor(const CRect16& f);
    // The origin that puts the design rectangle's top-left, scaled, on topLeft.
    CVirtPoint OriginFor(const CVirtPoint& topLeft) const;
    void Place(const CVirtRect& r);
};
