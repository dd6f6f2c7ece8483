// The shape stage run on a grid as the job runs it: tand3.tdt from the program's folder, the
// shared pens, the text converter for the grid and a chart that takes the shapes.
#pragma once
#include <memory>

#include "convert/convjob.h"
#include "convert/convstate.h"
#include "convert/shapefind.h"
#include "convert/template3.h"
#include "convert/textconv.h"
#include "core/cchart.h"
#include "tests/convert/gridreader.h"

struct CShapeStage {
    CChart chart;
    std::unique_ptr<CChartFileReader> reader;
    std::unique_ptr<CDefaultTemplate3> pTemplate;
    std::unique_ptr<CTextConverter> pConverter;
    CShapeFinder finder;
    BOOL loaded = 0;

    explicit CShapeStage(const v3chart::CGrid& g) : reader(ReaderOf(g)), pTemplate(new CDefaultTemplate3)
    {
        reader->ComputeScale();
        { CConvertJob pens(nullptr, &chart); }   // sets the shared pens
        loaded = pTemplate->Load();
        gTemplate3 = pTemplate.get();
        pConverter.reset(new CTextConverter(*reader, chart));
        gTextConverter = pConverter.get();
        gShapeCount = 0;
    }
    ~CShapeStage()
    {
        gTemplate3 = nullptr;
        gTextConverter = nullptr;
    }
    CShapeStage& Run()
    {
        finder.Scan(*reader, chart);
        chart.Commit();
        return *this;
    }
    // The n-th object of the chart (from 0), or null.
    CObject* Object(int n)
    {
        CObjIter it(chart);
        CObject* obj = nullptr;
        for (int i = 0; i <= n; ++i) obj = it.Next();
        return obj;
    }
};
