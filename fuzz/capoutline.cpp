// Feeds bytes to the end-cap outline check as one resource "ENDCAPS" would hold them; an accepted
// outline is handed out scaled, turned, measured into a line's cap rectangles and drawn at both
// ends of a line and as its hop mark on a bitmap device.
#include "cedit/scrdev.h"
#include "core/endcapmgr.h"
#include "core/linepath.h"
#include "core/poly.h"
#include "fuzz/memfile.h"
#include "tests/pixeldc.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetMessagePresenter(SilentPresenter);
    if (!gEndCapMgr.SetOutline(1, data, DWORD(size))) {
        if (gEndCapTable[1]) abort();   // a refused outline leaves no cap
        return 0;
    }
    if (CPoly::GetSize(gEndCapTable[1]) != size || std::memcmp(gEndCapTable[1], data, size) != 0) abort();
    gEndCapMgr.SetOutline(39, data, DWORD(size));   // the hop mark too

    for (int k = 0; k < 8; ++k) {
        BYTE* cap = gEndCapMgr.GetCap(255, CapScale(k));
        if (!cap || CPoly::GetSize(cap) != size) abort();
        gEndCapMgr.DrawCap(cap, sfixed(0, 0xB505), sfixed(0, 0xB505));
        CPoly::Free(cap);
    }

    static CPixelDC surface(200, 200);
    CScreenDevice dev;
    dev.SetViewportExt(300, 300);
    dev.SetSize(200, 200);
    dev.SetDC(surface.hdc);
    gpDevice = &dev;
    CLinePath path;
    for (CPoint16 p : {CPoint16(20, 20), CPoint16(180, 20), CPoint16(180, 180), CPoint16(30, 120)}) path.AppendPoint(p);
    path.startCap = path.endCap = 1;
    path.pen.lineStyle = 0;
    path.AddSegPoint(1, CPoint16(100, 20));
    path.AddSegPoint(2, CPoint16(180, 100));
    for (BYTE width : {0, 3, 6}) {
        path.pen.thickness = width;
        path.CalcCapRects();
        path.Draw();
    }
    gpDevice = nullptr;
    dev.SetDC(0);
    gEndCapMgr.Free();
    return 0;
}
