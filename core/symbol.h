// Symbols: the outline of a kind of shape (its name, primitives, wrap rectangle, attach points,
// shadow mode and sizing limits). A symbol is drawn, probed and measured on behalf of one shape,
// which supplies its origin, frame and scale factors; each primitive is mapped into that shape
// afresh. Symbols are owned by the symbol dictionary and never change once built.
#pragma once
#include "core/poly.h"
#include "core/sfixed.h"
#include "core/textcell.h"
#include "core/vector.h"
#include "core/virtual.h"
#include "platform/kernel/memory.h"

class CBinaryFile;
class CShapeObj;

enum {
    SYMBOL_VERSION = 4,
    SYMBOL_NAME_SIZE = 40,
    SYMBOL_DETAIL_SIZE = 68,
    SYMBOL_HEADER_SIZE = 78,
    SHADOW_OFFSET = 15,
    SHADOW_FILL_COLOR = 23,
    tagPOLY = 14,        // a path primitive in a symbol record
    tagPARAMPOLY = 15,   // a parametric primitive
};

// The head of a symbol record, 78 bytes stored little-endian field by field (Get and Put).
struct CSymbolHeader {
    int16_t wrapRectQty;
    uint16_t wrapSize;
    int16_t reserved4;       // carried, not interpreted
    uint16_t attachSize;
    int16_t attachQty;
    uint16_t idWord;         // bits 0-11 id, bits 12-15 version, both signed
    char name[SYMBOL_NAME_SIZE];   // as stored: the terminating zero may be missing
    int16_t fixedPoints;     // 1: plain points in the wrap and attach blocks; 0: expressions
    int32_t minPropRaw;      // sfixed
    int32_t maxPropRaw;      // sfixed
    int16_t defaultWidth;    // grid steps; below 2 counts as 1
    int16_t defaultHeight;
    int16_t shadowMode;      // 0 none, 1 to 4 the four diagonal directions
    int16_t reserved68;      // carried, not interpreted
    int16_t designLeft, designTop, designRight, designBottom;

    void Get(const BYTE* p);   // from SYMBOL_HEADER_SIZE stored bytes
    void Put(BYTE* p) const;
};

// The snap box around attach points in chart units (10 x 10 pixels on the active view); the
// shell installs the source. Without one, or when it answers 0, attach points do not snap.
typedef BOOL (*TAttachTolerance)(CVirtPoint& tolerance);
void SetAttachToleranceSource(TAttachTolerance source);

class CSymbol : public CMemObject {
public:
    CSymbol();
    ~CSymbol();
    CSymbol(const CSymbol&) = delete;
    CSymbol& operator=(const CSymbol&) = delete;

    // The name through a bounded copy; the id covers all 40 stored bytes.
    const char* GetName() const { return nameText; }
    // Stores up to 39 bytes of name, zero-filled behind, and recomputes the id.
    void SetName(const char* name);
    int GetId() const;        // 0..4095 as stored, 0..252 once computed
    int GetVersion() const;   // -8..7
    void SetVersion(int version);
    sfixed GetMinProp() const { return sfixed::FromRaw(header.minPropRaw); }
    sfixed GetMaxProp() const { return sfixed::FromRaw(header.maxPropRaw); }
    CRect16 GetDesignRect() const;
    void SetDesignRect(const CRect16& r);

    BOOL IsSame(const CSymbol& other) const;
    int CompareNames(const CSymbol& other) const;
    CSymbol* Clone() const;

    BOOL Load(CBinaryFile& file);
    BOOL Save(CBinaryFile& file) const;
    void MakeId();

    // Takes ownership of a valid primitive record; 0 (record not taken) when memory is short.
    BOOL AddPrimitive(BYTE* rec);
    int PrimitiveQty() const { return prims.ItemQty(); }
    const BYTE* Primitive(int i) const { return prims[i]; }
    // The primitive mapped into the shape (path layout) by its frame and scale factors; the
    // caller frees it. Null when memory is short.
    BYTE* MapPrimitive(int i, CShapeObj& shape) const;
    // Sets the wrap, attach or detail block (copied); 0 when memory is short.
    BOOL SetWrapData(const BYTE* data, uint16_t size, int16_t rectQty);
    BOOL SetAttachData(const BYTE* data, uint16_t size, int16_t pointQty);
    // The 68-byte block: the symbol's picture for the palette and the shape tray.
    BOOL SetDetail(const BYTE* data);
    const BYTE* GetDetail() const { return pDetail; }

    // Draws on gpDevice with the pen and fill the caller has set: shadow, then the primitives.
    void Draw(const CVirtPoint& origin, sfixed sx, sfixed sy, const CRect16& frame) const;
    // Non-zero when the probe hits (hit mode) or crosses the outline of the shape, which gives
    // its origin, frame and scales; the crossing nearest to the probe's end goes to out.
    int Probe(const CSegment16& probe, CPoint16& out, CShapeObj& shape, BOOL hitMode) const;
    BOOL GetWrapRegion(sfixed sx, sfixed sy, const CRect16& frame, CWrapRegion& region) const;
    BOOL GetAttachPoints(const CRect16& frame, CVector<CPoint16>& points, sfixed sx, sfixed sy) const;
    int FindOutlinePos(CShapeObj& shape, COutlinePos& pos) const;
    int PointAtOutlinePos(CShapeObj& shape, COutlinePos& pos) const;
    // The shadow's origin for the shape's origin; the origin itself when there is no shadow.
    CVirtPoint ShadowOrigin(const CVirtPoint& origin) const;

    CSymbolHeader header;

private:
    BOOL ReadBody(CBinaryFile& file);
    void RefreshName();

    BYTE* pDetail;
    BYTE* pWrapData;
    BYTE* pAttachData;
    CPtrVector<BYTE> prims;
    char nameText[SYMBOL_NAME_SIZE + 1];
};

// Case-insensitive order of names: Windows-1252 bytes compared in their lower-case forms.
int CompareSymbolNames(const char* a, const char* b);
