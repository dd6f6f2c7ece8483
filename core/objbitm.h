// The bitmap object: a device-dependent bitmap pasted into the chart, stretched over its
// rectangle when drawn. The object owns its bitmap; the one it was made from stays the caller's.
#pragma once
#include "core/objpict.h"
#include "platform/gdi/gditypes.h"

class CBitmapObj : public CPictureObj {
public:
    CBitmapObj();   // empty, for reading and for copies
    // Copies bm and sizes the object to its pixels at the current device's resolution at 100 %
    // (96 dpi when there is no current device). fHasPicture tells whether the copy was made.
    explicit CBitmapObj(HBITMAP bm);
    ~CBitmapObj() override;

    // Copies src's bitmap; 0 when it cannot be copied.
    BOOL Assign(const CObject& src) override;
    BOOL Read(CBinaryFile& file) override;
    // Fails without writing a byte when the bits cannot be had.
    BOOL Write(CBinaryFile& file) override;
    WORD GetType() override { return otBITMAP; }
    BYTE GetClassId() override { return sigBITMAP; }
    void Draw() override;
    DWORD GetMemorySize() override;

    // A new bitmap with the bits of bm, its description left in bmInfo; 0 when it cannot be made.
    HBITMAP CopyBitmap(HBITMAP bm);

    static CObject* Create() { return new CBitmapObj; }

    BITMAP bmInfo;
    HBITMAP hBitmap;   // owned
};

// The byte count of a bitmap's bits, planes and rows included (0 for a description that is no
// bitmap), in 64 bits so that no stored description can overflow it.
uint64_t BitmapBitsSize(const BITMAP& bm);
