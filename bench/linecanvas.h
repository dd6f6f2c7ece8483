// A bitmap that the line benchmarks draw on: a screen device over a memory DC, installed as
// gpDevice with the end caps loaded for as long as it lives.
#pragma once
#include "cedit/scrdev.h"
#include "core/endcapmgr.h"
#include "tests/pixeldc.h"

struct CLineCanvas {
    CPixelDC surface;
    CScreenDevice dev;

    // pixelsPerInch pixels for every 300 chart units.
    CLineCanvas(int width, int height, SHORT pixelsPerInch) : surface(width, height)
    {
        gEndCapMgr.Load(1);
        dev.SetViewportExt(pixelsPerInch, pixelsPerInch);
        dev.SetSize(SHORT(width), SHORT(height));
        dev.SetDC(surface.hdc);
        gpDevice = &dev;
    }
    ~CLineCanvas()
    {
        gpDevice = nullptr;
        dev.SetDC(0);
        gEndCapMgr.Free();
    }
    CLineCanvas(const CLineCanvas&) = delete;
    CLineCanvas& operator=(const CLineCanvas&) = delete;
};
