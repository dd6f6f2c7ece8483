// A printer port that spools through the printer service as usual and writes down what a print
// job asks of it: "[" a document begun, each page as its number in the progress dialog and the
// tags of the boxes drawn on it ("3C"; "3" for a page printed empty), "]" a document ended and
// "x" one abandoned. On the way it can fail a call with a spooler result or press the progress
// dialog's Cancel. And a print job run as the Print command hands it over.
#pragma once
#include "cedit/gdevice.h"
#include "cedit/printinfo.h"
#include "cedit/printjob.h"
#include "cedit/prnport.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printdc.h"
#include "platform/user/user.h"
#include "tests/core/testkinds.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace recordport {

inline std::string& Drawn()
{
    static std::string tags;
    return tags;
}

// A box that notes its tag where it is drawn.
class CPageBox : public CTestBox {
public:
    void Draw() override { Drawn() += char(tag); }
};

inline CPageBox* PageBox(int32_t x, int32_t y, char tag)
{
    CPageBox* box = new CPageBox;
    box->origin = CVirtPoint(x, y);
    box->localBounds = CRect16(0, 0, 20, 20);
    box->tag = WORD(tag);
    return box;
}

// A job as the Print command hands it over: the printer's own DC, these settings, the PDF `out`
// (removed first).
inline void RunJob(CPrintInfo& info, CChart& chart, const std::string& out, DWORD flags, WORD copies = 1,
                   WORD blank = 0, WORD from = 0, WORD to = 0)
{
    std::filesystem::remove(out);
    PRINTDLG pd;
    pd.hDC = info.CreateDC();
    EXPECT_NE(pd.hDC, nullptr);
    pd.Flags = flags;
    pd.nCopies = copies;
    pd.nFromPage = from;
    pd.nToPage = to;
    pd.lCustData = blank;
    pd.sOutput = out;
    {
        CPrintJob job(info, pd, &chart);
    }
    if (pd.hDC) DeleteDC(pd.hDC);
}

class CRecordingPort : public CPrinterPort {
public:
    std::string log;
    int failEndPage = 0;          // the n-th EndPage (from 1) answers `failure`
    int failEndDoc = 0;           // the n-th EndDoc answers `failure`
    int failure = SP_OUTOFDISK;
    int cancelAtPage = 0;         // the n-th StartPage presses the progress dialog's Cancel
    std::vector<CVirtPoint> corners;   // the chart point at the top left of each page started
    int clipMisses = 0;           // pages that ended without the job's clip region (margins > minimum)

    int StartDoc(HDC dc, const DOCINFO* info) override
    {
        Note("[");
        return CPrinterPort::StartDoc(dc, info);
    }
    int StartPage(HDC dc) override
    {
        int r = CPrinterPort::StartPage(dc);
        ++started;
        Drawn().clear();
        pageNumber = ProgressPage();
        if (CGraphicDevice* d = CurrentDevice())
            corners.push_back(CVirtPoint(d->GetVisibleRect().left, d->GetVisibleRect().top));
        if (started == cancelAtPage && gPrintDlgWnd) PostMessage(gPrintDlgWnd, WM_COMMAND, IDCANCEL, 0);
        return r;
    }
    int EndPage(HDC dc) override
    {
        // The job's clip region starts at the margin; without it the box is the whole page.
        RECT clip {};
        SaveDC(dc);
        SetMapMode(dc, MM_TEXT);
        SetViewportOrg(dc, 0, 0);
        SetWindowOrg(dc, 0, 0);
        if (GetClipBox(dc, &clip) == NULLREGION || clip.left <= 0 || clip.top <= 0) ++clipMisses;
        RestoreDC(dc, -1);
        Note(pageNumber + Drawn());
        int r = CPrinterPort::EndPage(dc);
        return ++ended == failEndPage ? failure : r;
    }
    int EndDoc(HDC dc) override
    {
        Note("]");
        int r = CPrinterPort::EndDoc(dc);
        return ++docsEnded == failEndDoc ? failure : r;
    }
    int AbortDoc(HDC dc) override
    {
        Note("x");
        return CPrinterPort::AbortDoc(dc);
    }

private:
    void Note(const std::string& s) { log += (log.empty() ? "" : " ") + s; }
    // The number the progress dialog shows.
    static std::string ProgressPage()
    {
        if (!gPrintDlgWnd) return "?";
        std::string text = GetDlgItemText(gPrintDlgWnd, 101);
        size_t end = text.size();
        while (end > 0 && !std::isdigit(static_cast<unsigned char>(text[end - 1]))) --end;
        size_t begin = end;
        while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1]))) --begin;
        return text.substr(begin, end - begin);
    }
    int started = 0, ended = 0, docsEnded = 0;
    std::string pageNumber;
};

} // namespace recordport
