// The conversion job: turns one chart of the predecessor products (a version-3 chart .TDD, a
// version I, II or II+ chart .CHT, an image .IMG) into the objects of a new, empty chart. It
// loads the version-3 template, reads the file into a character grid, sets the chart's page up
// for the grid's printed size and runs the stages in their order, each making objects of the
// cells it takes: shapes with their texts, lines, custom shapes (after the rewriting pass), the
// connection of line ends and free text. Its progress dialog shows the file, the stage and the
// counts meanwhile.
#pragma once
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

class CChart;
class CChartFileReader;
class CShapeFinder;

// What Run answers.
enum {
    crDONE = 0,
    crNOT_OPENED = 1,     // the file could not be read as a chart of a predecessor
    crNO_MEMORY = 7,      // the reader, a stage or the progress dialog could not be made
    crNO_TEMPLATE = 10,   // tand3.tdt could not be read
};

class CConvertJob : public CMemObject {
public:
    // Sets the shared pens and keeps the file's name whole; the chart is the caller's.
    CConvertJob(const char* name, CChart* chart);
    ~CConvertJob();
    CConvertJob(const CConvertJob&) = delete;
    CConvertJob& operator=(const CConvertJob&) = delete;

    // The whole import; one of the results above. Once the file was read it always succeeds.
    SHORT Run();
    // pagesetup.cpp: the chart's paper, orientation, margins, pages and canvas for the grid.
    void SetupPage();
    // The chart's printer lists the paper code among its papers.
    BOOL PaperSupported(SHORT paperCode) const;

    char* pFileName;   // owned; null when memory was short
    SHORT result;
    CChartFileReader* pReader;
    CChart* pChart;
    CShapeFinder* pShapeFinder;

private:
    // The stages after the file was read.
    void ScanShapes();
    void ScanLines();
    void ScanCustomShapes();
    void ConnectLines();
    void ScanFreeText();
};
