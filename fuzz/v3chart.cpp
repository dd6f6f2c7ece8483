// Feeds bytes to the reader of the predecessor's charts, as a version-3 chart, a version I/II
// chart or an image by the first byte, and runs the import's stages of this build on what it
// reads: the page setup, the shapes with their texts, the rewriting pass. Every refusal has its
// reason, the page must be one a chart file takes and every shape must lie on the grid's extent.
#include "convert/cellscale.h"
#include "convert/chartreader.h"
#include "convert/convjob.h"
#include "convert/convstate.h"
#include "convert/shapefind.h"
#include "convert/template3.h"
#include "convert/textconv.h"
#include "core/cchart.h"
#include "core/cobject.h"
#include "core/objkinds.h"
#include "core/symdict.h"
#include "fuzz/maxlen.h"
#include "fuzz/memfile.h"
#include "platform/kernel/system.h"
#include "tests/core/textfake.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct CWorld {
    CFakeTextPort port;
    CDefaultTemplate3* pTemplate = nullptr;
    std::string paths[3];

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

    CChart chart;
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
    reader.RewriteCells();
    delete gTextConverter;
    gTextConverter = nullptr;
    gTemplate3 = nullptr;

    // Shapes lie on the grid's extent, scaled.
    CRect16 extent(0, 0, int16_t(reader.width * CELL_UNITS_X), int16_t(reader.height * CELL_UNITS_Y));
    ScaleRect16(extent);
    CObjIter it(chart);
    while (CObject* obj = it.Next()) {
        CVirtRect f;
        obj->GetFrame(f);
        if (f.left < extent.left || f.top < extent.top || f.right > extent.right || f.bottom > extent.bottom) abort();
    }
    return 0;
}
