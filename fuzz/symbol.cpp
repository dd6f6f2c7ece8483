// Feeds bytes to the symbol record reader; an accepted symbol is probed, measured, written and
// read back the same.
#include "core/symbol.h"
#include "core/binfile.h"
#include "core/shapeobj.h"
#include "fuzz/memfile.h"

#include <cstring>

namespace {
const std::string gIn = MemoryFile("in");
const std::string gOut = MemoryFile("out");

// A sink that only counts, so that every figure is built.
class CCountSink : public CPolySink {
public:
    long points = 0;
    void FillPolygons(const CPoint16*, SHORT n, const SHORT*, SHORT) override { points += n; }
    void StrokePolyline(const CPoint16*, SHORT n) override { points += n; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetMessagePresenter(SilentPresenter);
    FillMemoryFile(gIn, data, size);

    CSymbol symbol, again;
    if (!RoundTrip(gIn, gOut, symbol, again, [](CSymbol& s, CBinaryFile& f) { return s.Load(f); },
                   [](const CSymbol& s, CBinaryFile& f) { return s.Save(f); }))
        return 0;
    BYTE first[SYMBOL_HEADER_SIZE], second[SYMBOL_HEADER_SIZE];
    symbol.header.Put(first);
    again.header.Put(second);
    if (!again.IsSame(symbol) || again.PrimitiveQty() != symbol.PrimitiveQty() ||
        std::memcmp(first, second, sizeof first) != 0)
        abort();

    CShapeObj place;   // no symbol of its own: it only gives the frame and the scales
    place.frameRect = CRect16(-50, -40, 250, 160);
    place.xScale = sfixed(2);
    place.yScale = sfixed(0, 0x8000);
    CCountSink sink;
    for (int i = 0; i < symbol.PrimitiveQty(); ++i) {
        BYTE* mapped = symbol.MapPrimitive(i, place);
        if (!mapped)
            continue;
        CPoly::Render(mapped, CPoint16(10, 10), 1, sink);
        CPoly::Free(mapped);
    }
    CPoint16 out;
    symbol.Probe(CSegment16({-100, 50}, {300, 60}), out, place, 0);
    symbol.Probe(CSegment16({0, 0}, {20, 20}), out, place, 1);
    COutlinePos pos;
    pos.probeLine = CSegment16({100, 50}, {300, 50});
    if (symbol.FindOutlinePos(place, pos))
        symbol.PointAtOutlinePos(place, pos);
    CWrapRegion region;
    symbol.GetWrapRegion(place.xScale, place.yScale, place.frameRect, region);
    CVector<CPoint16> attach(4, 4);
    symbol.GetAttachPoints(place.frameRect, attach, place.xScale, place.yScale);
    return 0;
}
