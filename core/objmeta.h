// The metafile picture object: a picture in the standard metafile format pasted into the chart
// (or made by the import), drawn at its place and size. The object owns its metafile; the
// picture it was made from stays the caller's.
#pragma once
#include "core/objpict.h"
#include "platform/gdi/gditypes.h"

class CMetafileObj : public CPictureObj {
public:
    CMetafileObj();   // empty, for reading and for copies
    // Copies the picture and sizes the object from its extents by its mapping mode.
    // fHasPicture tells whether the copy was made.
    explicit CMetafileObj(const METAFILEPICT& pict);
    ~CMetafileObj() override;

    // Copies src's picture; 0 when it cannot be copied.
    BOOL Assign(const CObject& src) override;
    BOOL Read(CBinaryFile& file) override;
    // Fails without writing a byte when the bits cannot be had.
    BOOL Write(CBinaryFile& file) override;
    WORD GetType() override { return otMETAFILE; }
    BYTE GetClassId() override { return sigMETAFILE; }
    void Draw() override;
    DWORD GetMemorySize() override;

    static CObject* Create() { return new CMetafileObj; }

    METAFILEPICT mfp;    // mapping mode and extents as received; hMF owned
    float aspectScale;   // for a picture given by its aspect ratio: brings its longer side to 2 inches
};

// A new metafile with the picture's content, or 0.
HMETAFILE DuplicateMetaFile(const METAFILEPICT& pict);

// The size in chart units of a picture with these mapping mode and extents, each held to
// 1..31800; aspectScale is set only for a picture given by its aspect ratio.
CPoint16 PictureChartSize(SHORT mm, SHORT xExt, SHORT yExt, float& aspectScale);
