// Feeds bytes to the reader of the predecessor's charts, as a version-3 chart, a version I/II
// chart or an image by the first byte, and runs the import's stages on what it reads: the page
// setup, the shapes with their texts, the lines, the rewriting pass, the custom figures, the connection of line ends
// and the free text. Every refusal has its reason, the page must be one a chart file takes,
// every shape and line must lie on the grid's extent, and the chart made must be written as a
// chart file and read back with the same objects.
#include "convert/cellscale.h"
#include "convert/chartreader.h"
#include "convert/convjob.h"
#include "convert/convstate.h"
#include "convert/custoutline.h"
#include "convert/custshape.h"
#include "convert/linetrace.h"
#include "convert/shapefind.h"
#include "convert/template3.h"
#include "convert/textconv.h"
#include "core/cchart.h"
#include "core/cobject.h"
#include "core/objkinds.h"
#include "core/objline.h"
#include "core/sharedfile.h"
#include "core/textobj.h"
#include "core/symdict.h"
#include "fuzz/maxlen.h"
#include "fuzz/memfile.h"
#include "platform/kernel/system.h"
#include "tests/core/textfake.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct CWorld {
    CFakeTextPort port;
    CDefaultTemplate3* pTemplate = nullptr;
    std::string paths[3];
    std::string saved;

    CWorld()
    {
        SetMessagePresenter(SilentPresenter);
        SetTextPort(&port);
        RegisterChartObjectKinds();
        std::snprintf(gProgramDir, sizeof gProgramDir, "%s/program/", TANDRIL_BINARY_DIR);
        pTemplate = new CDefaultTemplate3;
        if (!pTemplate->Load()) abort();   // the build makes it
        const std::string& dir = RunFolder("v3chart");
        const char* names[3] = {"/in.tdd", "/in.cht", "/in.img"};
        for (int i = 0; i < 3; ++i) paths[i] = dir + names[i];
        saved = dir + "/out.tdc";
    }
    // Before the symbol dictionary goes.
    ~CWorld() { delete pTemplate; }
};

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size) fwrite(data, 1, size, f);
    fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    BoundInputLength(argc, argv, 4096);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CWorld world;
    if (size < 1) return 0;
    const std::string& path = world.paths[data[0] % 3];
    WriteFile(path, data + 1, size - 1);

    std::unique_ptr<CChart> owner(new CChart);
    CChart& chart = *owner;
    CConvertJob job(path.c_str(), &chart);
    job.pReader = new CChartFileReader(path.c_str());
    CChartFileReader& reader = *job.pReader;
    if (!reader.Open(path.c_str())) {
        if (reader.status == rsNONE) abort();   // every refusal has its reason
        return 0;
    }
    if (reader.width < 1 || reader.width > V3_MAX_WIDTH || reader.height < 1 || reader.height > V3_MAX_HEIGHT) abort();
    job.SetupPage();
    BYTE record[CChartSetup::kRecordSize];
    chart.chartSetup.ToRecord(record);
    CChartSetup check;
    if (!check.FromRecord(record, 0)) abort();   // a page a chart file takes

    gTemplate3 = world.pTemplate;
    gTextConverter = new CTextConverter(reader, chart);
    CShapeFinder finder;
    finder.Scan(reader, chart);
    CLineTracer tracer;
    tracer.Scan(reader, chart);
    reader.RewriteCells();
    ResetCustMessages();
    CCustShapeFinder custom;
    custom.Scan(reader, chart);
    tracer.ConnectLines(chart);
    gTextConverter->Scan();
    if (gFreeTextScan) abort();
    chart.Commit();
    delete gTextConverter;
    gTextConverter = nullptr;
    gTemplate3 = nullptr;

    // Shapes and lines lie on the grid's extent, scaled; a text starts on it (its frame is wider
    // than its cells and grows to its text).
    CRect16 extent(0, 0, int16_t(reader.width * CELL_UNITS_X), int16_t(reader.height * CELL_UNITS_Y));
    ScaleRect16(extent);
    // A custom figure's origin and extents are scaled apart: each may round a unit outward.
    extent.left -= 1, extent.top -= 1, extent.right += 1, extent.bottom += 1;
    std::string kinds;
    CObjIter it(chart);
    while (CObject* obj = it.Next()) {
        kinds += char('0' + obj->GetType());
        CVirtRect f;
        // A line's points; its frame takes in the pen.
        if (obj->AsLine()) obj->GetBounds(f, 1);
        else obj->GetFrame(f);
        if (obj->AsText()) f.right = f.left, f.bottom = f.top;
        if (f.left < extent.left || f.top < extent.top || f.right > extent.right || f.bottom > extent.bottom) abort();
        if (CLineObj* line = obj->AsLine())
            if (line->GetPointQty() < 2) abort();
    }

    // What was made is a chart that is written and read back whole.
    std::remove(world.saved.c_str());
    CChartFile* out = new CChartFile;
    if (out->Create(world.saved.c_str(), CSharedFile::kChartMagic) != CSharedFile::shCREATED || !chart.SaveAs(out))
        abort();
    owner.reset();   // the file is free to be read again
    CChart again;
    if (!again.Open(world.saved.c_str())) abort();
    std::string back;
    CObjIter it2(again);
    while (CObject* obj = it2.Next()) back += char('0' + obj->GetType());
    if (back != kinds) abort();
    return 0;
}
