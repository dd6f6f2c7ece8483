// Feeds bytes to the line record reader (the object base, the point list, the ends); an accepted
// line is resolved against a few objects, written and read back the same, drawn on a bitmap
// device with its caps and hop marks, and put through the edits that rebuild its points.
#include "cedit/scrdev.h"
#include "core/binfile.h"
#include "core/endcapmgr.h"
#include "core/objline.h"
#include "fuzz/memfile.h"
#include "tests/core/testkinds.h"
#include "tests/pixeldc.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {
const std::string gIn = MemoryFile("in");
const std::string gOut = MemoryFile("out");
const std::string gAgain = MemoryFile("again");

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

BOOL Write(CLineObj& line, const std::string& path)
{
    CBinaryFile w;
    if (!w.OpenShared(path.c_str(), DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_TRUNC, DOS_SH_DENYRW,
                      DOS_S_IREAD | DOS_S_IWRITE))
        abort();
    return line.Write(w) && w.Close() == 0;
}

void Draw(CLineObj& line)
{
    static CPixelDC surface(320, 240);
    CScreenDevice dev;
    dev.SetViewportExt(100, 100);   // a third of a unit a pixel
    dev.SetSize(320, 240);
    dev.SetDC(surface.hdc);
    gpDevice = &dev;
    line.Draw();
    dev.SetOutline(1);
    line.Draw();
    gpDevice = nullptr;
    dev.SetDC(0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = [] {
        SetMessagePresenter(SilentPresenter);
        RegisterLineKind();
        gEndCapMgr.Load(1);
        return true;
    }();
    (void)started;
    FillMemoryFile(gIn, data, size);

    CLineObj* line = new CLineObj;
    {
        CBinaryFile file;
        OpenToRead(file, gIn);
        if (!line->Read(file)) {
            delete line;
            return 0;
        }
    }
    // The ends on a few objects, numbered as a list writer would.
    CTestBox* boxes[4];
    CObject* table[5] = {nullptr};
    for (int i = 0; i < 4; ++i) {
        boxes[i] = MakeBox(i * 100, 0, 50, 50);
        boxes[i]->listNumber = WORD(i + 1);
        table[i + 1] = boxes[i];
    }
    BOOL resolved = line->ResolveAttachments(table, 4);
    if (!resolved && (line->GetSourceObject() || line->GetDestObject())) abort();

    if (!Write(*line, gOut)) abort();   // what was accepted must be written
    CLineObj* again = new CLineObj;
    {
        CBinaryFile r;
        OpenToRead(r, gOut);
        if (!again->Read(r)) abort();   // and read back
    }
    again->ResolveAttachments(table, 4);
    if (!Write(*again, gAgain) || Contents(gAgain) != Contents(gOut)) abort();

    Draw(*line);
    CVirtRect near(line->pointsRect.left, line->pointsRect.top, line->pointsRect.left, line->pointsRect.top);
    near.Inflate(3, 3);
    line->HitSegment(near);
    for (SHORT type : {ptSQUARED, ptCURVED, ptSTRAIGHT}) {
        if (line->GetPointQty() >= 2) line->SetPathType(type);
    }
    line->RemoveCollinearPoints();
    line->RemoveDuplicatePoints();
    line->ScaleStep(line->GetCenter(), 1);
    Draw(*line);

    line->DetachSource();
    line->DetachDest();
    again->DetachSource();
    again->DetachDest();
    delete line;
    delete again;
    for (CTestBox* box : boxes) {
        if (box->pAttach) abort();
        delete box;
    }
    return 0;
}
