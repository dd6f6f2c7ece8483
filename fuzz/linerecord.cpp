// Feeds bytes to the line record reader (the object base, the point list, the ends); an accepted
// line is resolved against a few objects, written and read back the same, drawn on a bitmap
// device with its caps and hop marks, and put through the edits that rebuild its points. A
// squared line is also routed and re-routed between two shapes: whatever its points and sides,
// the router ends with horizontal and vertical legs from one end to the other.
#include "cedit/scrdev.h"
#include "core/binfile.h"
#include "core/endcapmgr.h"
#include "core/objline.h"
#include "core/router.h"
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

void CheckSquared(const CLineObj& line, SHORT strategy)
{
    if (strategy == rsSTRAIGHT) return;   // no side to leave by: the two ends joined
    for (int i = 1; i < line.GetPointQty(); ++i) {
        CPoint16 a = line.GetPoint(i - 1), b = line.GetPoint(i);
        if (a.x != b.x && a.y != b.y) abort();
    }
}

// The line between a shape that moves and one that stays, routed from its sides and from given
// sides, followed, tested and moved point by point; then it lets go of the shapes.
void Route(CLineObj& line, CTestBox* from, CTestBox* to)
{
    line.AttachSource(from);
    line.AttachDest(to);
    line.CrossesAttached(from, to, 1, 0, 0);
    const CPoint16 first = line.FirstPoint(), last = line.LastPoint();
    {
        CLineRouter router(&line, first, last);
        if (router.IsPlaced() && (!(line.FirstPoint() == first) || !(line.LastPoint() == last))) abort();
        CheckSquared(line, router.GetStrategy());
    }
    {
        CLineRouter router(&line, from, line.startSide, to, SHORT(line.endSide ^ 5));
        CheckSquared(line, router.GetStrategy());
    }
    line.rrState = rrSTART;
    line.Reroute();
    line.rrState = rrSTART;
    to->Select(1);
    to->MoveBy(40, -25);
    line.FollowAttached(40, -25, 0, 0, feBOTH);
    to->MoveBy(-40, 25);
    to->Select(0);
    line.CrossesAttached(from, to, 0, 1, 1);
    if (line.GetPointQty() >= 2) line.MovePoint(SHORT(line.GetPointQty() - 1), CPoint16(3, 4), line);
    line.DetachSource();
    line.DetachDest();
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
    if (again->pathType == ptSQUARED && again->GetPointQty() >= 2) Route(*again, boxes[0], boxes[1]);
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
