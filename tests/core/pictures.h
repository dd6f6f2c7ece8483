// Pictures for the tests of the picture objects: bitmaps of every layout with patterned bits, and
// small recorded metafiles.
#pragma once
#include <vector>

#include "core/objbitm.h"
#include "core/objmeta.h"
#include "platform/gdi/gdi.h"

// A width x height bitmap of the layout whose bytes follow a pattern.
inline HBITMAP PatternBitmap(int width, int height, int planes, int bitsPixel)
{
    long row = ((long(width) * bitsPixel + 15) / 16) * 2;
    std::vector<BYTE> bits(size_t(row * planes * height));
    for (size_t i = 0; i < bits.size(); i++) bits[i] = BYTE(i * 37 + 11);
    return CreateBitmap(width, height, UINT(planes), UINT(bitsPixel), bits.data());
}

// A picture of a red rectangle over a window of w x h units, with a blue diagonal line.
inline HMETAFILE RectanglePicture(int w, int h)
{
    HDC mdc = CreateMetaFile(nullptr);
    SetWindowOrg(mdc, 0, 0);
    SetWindowExt(mdc, w, h);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HPEN blue = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
    HGDIOBJ oldBrush = SelectObject(mdc, red);
    HGDIOBJ oldPen = SelectObject(mdc, blue);
    Rectangle(mdc, 0, 0, w, h);
    MoveTo(mdc, 0, 0);
    LineTo(mdc, w, h);
    SelectObject(mdc, oldBrush);
    SelectObject(mdc, oldPen);
    DeleteObject(red);
    DeleteObject(blue);
    return CloseMetaFile(mdc);
}

inline METAFILEPICT MakePict(int mm, int xExt, int yExt, HMETAFILE hmf)
{
    METAFILEPICT p = {};
    p.mm = SHORT(mm);
    p.xExt = SHORT(xExt);
    p.yExt = SHORT(yExt);
    p.hMF = hmf;
    return p;
}

inline std::vector<BYTE> MetaBits(HMETAFILE hmf)
{
    std::vector<BYTE> b(GetMetaFileBits(hmf, nullptr, 0));
    GetMetaFileBits(hmf, b.data(), DWORD(b.size()));
    return b;
}

inline std::vector<BYTE> BitmapBits(HBITMAP bm)
{
    BITMAP info = {};
    GetObject(bm, sizeof info, &info);
    std::vector<BYTE> b(size_t(info.bmWidthBytes) * info.bmPlanes * size_t(info.bmHeight));
    GetBitmapBits(bm, LONG(b.size()), b.data());
    return b;
}

// A picture object holding a copy of a new picture, the caller's picture deleted again.
inline CBitmapObj* NewBitmapObj(int width, int height, int planes = 1, int bitsPixel = 24)
{
    HBITMAP bm = PatternBitmap(width, height, planes, bitsPixel);
    CBitmapObj* obj = new CBitmapObj(bm);
    DeleteObject(bm);
    return obj;
}

inline CMetafileObj* NewMetafileObj(int mm, int xExt, int yExt)
{
    HMETAFILE hmf = RectanglePicture(1000, 1000);
    CMetafileObj* obj = new CMetafileObj(MakePict(mm, xExt, yExt, hmf));
    DeleteMetaFile(hmf);
    return obj;
}
