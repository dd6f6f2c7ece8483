/*
 * Runs one import from the template to the finished objects and clears the shared state behind it.
 * Run loads the template, makes the progress dialog, reads the file into the grid and sets up the
 * page, then hands the same reader and chart to the stages. The result starts as crDONE, and a
 * later step runs only while it still is. The stages share globals, so two jobs must not overlap;
 * the destructor frees whatever an early return left.
 */
#include "convert/convjob.h"

#include <cstring>

#include "convert/cellscale.h"
#include "convert/chartreader.h"
#include "convert/convstate.h"
#include "convert/convview.h"
#include "convert/custoutline.h"
#include "convert/custshape.h"
#include "convert/linetrace.h"
#include "convert/shapefind.h"
#include "convert/template3.h"
#include "convert/textconv.h"
#include "core/cchart.h"
#include "core/message.h"
#include "platform/kernel/resstr.h"
#include "resources/strids.h"

namespace {

enum { kStageSize = 80 };

// Fill white, pen black, solid and plain; the width set apart.
void ResetPen(CPenAttr& pen, BYTE thickness)
{
    pen.fillColor = 253;
    pen.penColor = 0;
    pen.lineStyle = 0;
    pen.pattern = 0;
    pen.thickness = thickness;
}

void ShowStage(WORD id)
{
    char text[kStageSize];
    LoadString(id, text, sizeof text);
    ShowConvertStage(text);
}

}  // namespace

CConvertJob::CConvertJob(const char* name, CChart* chart)
    : pFileName(nullptr), result(crDONE), pReader(nullptr), pChart(chart), pShapeFinder(nullptr)
{
    ResetPen(gShapePen, 2);
    ResetPen(gLinePen, 0);
    // With a null name taken as empty, a null pFileName can only mean that memory was short.
    if (!name) name = "";
    size_t size = std::strlen(name) + 1;
    pFileName = static_cast<char*>(BCAllocMem(uint32_t(size)));
    if (pFileName) std::memcpy(pFileName, name, size);
    gTemplate3 = nullptr;
}

CConvertJob::~CConvertJob()
{
    BCFreeMem(pFileName);
    delete pReader;
    delete pShapeFinder;
    delete gTextConverter;
    gTextConverter = nullptr;
    delete gTemplate3;
    gTemplate3 = nullptr;
    GetConvertView().HideStatusHelp();
}

SHORT CConvertJob::Run()
{
    gShapeCount = gLineCount = gCustomCount = gTextCount = 0;
    gConvertObjectLost = 0;
    delete gTemplate3;
    gTemplate3 = new CDefaultTemplate3;
    if (!gTemplate3 || !gTemplate3->pHeader || !gTemplate3->Load()) {
        delete gTemplate3;
        gTemplate3 = nullptr;
        return result = crNO_TEMPLATE;
    }

    // Without a copy of the name no dialog is made, so both shortages end as crNO_MEMORY.
    gConvertDlg = pFileName ? GetConvertView().CreateDialog() : 0;
    if (!gConvertDlg) {
        result = crNO_MEMORY;
    } else {
        GetConvertView().BeginWait();
        SetConvertTitle(pFileName);
        ShowStage(strCONVERT_READING);
        pReader = new CChartFileReader(pFileName);
        // Of the reader's reasons only lack of memory keeps its own result; a wrong header, a
        // failed read or a failed seek becomes crNOT_OPENED.
        if (!pReader) result = crNO_MEMORY;
        else if (!pReader->Open(pFileName)) result = pReader->status == rsNO_MEMORY ? crNO_MEMORY : crNOT_OPENED;
        if (result == crDONE) {
            SetupPage();
            pShapeFinder = new CShapeFinder;
            gTextConverter = new CTextConverter(*pReader, *pChart);
            if (!pShapeFinder || !gTextConverter) result = crNO_MEMORY;
        }
        if (result == crDONE) {
            // The factors were set while the header was read. One of them below 1 is enough for
            // the thin pen: 0.8 and 1.2 give 1, 1 and 1 give 2.
            gShapePen.thickness = gScaleX < sfixed(1) || gScaleY < sfixed(1) ? 1 : 2;
            // Compared after the stages, this count tells whether a memory message was shown
            // meanwhile.
            const DWORD told = NoMemoryShownQty();
            ScanShapes();
            ScanLines();
            ScanCustomShapes();
            // Line ends are attached to objects already in the chart, so the stages that make
            // shapes, lines and custom shapes come first.
            ConnectLines();
            ScanFreeText();
            // The import is no step to undo.
            pChart->Commit();
            // The chart opens with what could be made; what could not is said once, unless
            // what ran out of memory said it already.
            if (gConvertObjectLost && NoMemoryShownQty() == told) gMessages.MessageArg(msgNO_MEMORY, nullptr, mbOK);
        }
        GetConvertView().EndWait();
        GetConvertView().DestroyDialog(gConvertDlg);
        gConvertDlg = 0;
    }
    delete gTemplate3;
    gTemplate3 = nullptr;
    return result;
}

void CConvertJob::ScanShapes()
{
    ShowStage(strCONVERT_SHAPES);
    pShapeFinder->Scan(*pReader, *pChart);
}

void CConvertJob::ScanLines()
{
    ShowStage(strCONVERT_LINES);
    CLineTracer tracer;
    tracer.Scan(*pReader, *pChart);
}

void CConvertJob::ScanCustomShapes()
{
    ShowStage(strCONVERT_CUSTOM_SHAPES);
    // The pass rewrites the grid in place, so the shape and line stages must have read it before.
    pReader->RewriteCells();
    ResetCustMessages();
    CCustShapeFinder finder;
    finder.Scan(*pReader, *pChart);
}

void CConvertJob::ConnectLines()
{
    ShowStage(strCONVERT_CONNECTING);
    CLineTracer tracer;
    tracer.ConnectLines(*pChart);
}

void CConvertJob::ScanFreeText()
{
    ShowStage(strCONVERT_FREE_TEXT);
    gTextConverter->Scan();
    // The pointer is cleared because the destructor deletes it too.
    delete gTextConverter;
    gTextConverter = nullptr;
}
