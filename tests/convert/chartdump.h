// An imported chart as text, for comparing: its page setup, then every object in drawing order
// with its kind, symbol, frame, pen and text.
#pragma once
#include <string>

#include "core/cchart.h"
#include "core/ctext.h"
#include "core/objline.h"
#include "core/shapeobj.h"
#include "core/symbol.h"
#include "core/textobj.h"
#include "tests/convert/convworld.h"

inline std::string RectText(const CVirtRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
inline std::string RectText(const CRect16& r) { return RectText(CVirtRect(r.left, r.top, r.right, r.bottom)); }

// One object on a line; a line's ends by the places of their objects in the list.
inline std::string DescribeObject(CObject& obj, CObjContainer* list = nullptr)
{
    // Kinds without a branch of their own, such as pictures, show their type number.
    std::string s = obj.AsShape() ? "shape" : obj.AsText() ? "text" : obj.AsLine() ? "line" : "object " + std::to_string(obj.GetType());
    // A line is told wholly by its points, caps, pen and attachments, and returns before the frame
    // and text below.
    if (CLineObj* line = obj.AsLine()) {
        for (int i = 0; i < line->GetPointQty(); ++i)
            s += " (" + std::to_string(line->GetPoint(i).x) + "," + std::to_string(line->GetPoint(i).y) + ")";
        s += " caps " + std::to_string(line->startCap) + "/" + std::to_string(line->endCap) + " path " +
             std::to_string(line->pathType) + " pen " + std::to_string(line->pen.lineStyle) + "/" +
             std::to_string(line->pen.thickness);
        // A mark on segment 2 at (1250, 212) reads "seg 2@1250,212".
        for (int i = 0; i < line->SegPointQty(); ++i)
            s += " seg " + std::to_string(line->GetSegPoint(i).segment) + "@" + std::to_string(line->GetSegPoint(i).x) +
                 "," + std::to_string(line->GetSegPoint(i).y);
        // Attachments by the object's place in the chart.
        for (int end = 0; end < 2; ++end) {
            CObject* at = end ? line->GetDestObject() : line->GetSourceObject();
            // An end attached to nothing is left out, and without a list neither end is told.
            if (!at || !list) continue;
            // Counted from 0 at the front of the list: an object with two before it is "#2". A
            // place stays the same from run to run, as an address would not. An object not in the
            // list would get the list's length.
            int n = 0;
            CObjIter it(*list);
            while (CObject* o = it.Next()) {
                if (o == at) break;
                ++n;
            }
            s += (end ? " to #" : " from #") + std::to_string(n);
        }
        return s;
    }
    if (CShapeObj* shape = obj.AsShape()) {
        // A shape without a symbol prints an empty pair of quotes.
        CSymbol* sym = shape->GetSymbol();
        s += " \"" + std::string(sym ? sym->GetName() : "") + "\"";
        s += " pen " + std::to_string(shape->shapeAttr.thickness);
    }
    CVirtRect frame;
    obj.GetFrame(frame);
    s += " frame " + RectText(frame);
    // Shapes and texts share the CTextBlock base, and the casts give both branches that one type.
    // Other kinds get null and say nothing of text, so "no text" is written only for a shape or
    // text object whose pText is null.
    if (CTextBlock* block = obj.AsShape() ? static_cast<CTextBlock*>(obj.AsShape())
                            : obj.AsText() ? static_cast<CTextBlock*>(obj.AsText()) : nullptr) {
        if (block->pText) s += " justify " + std::to_string(block->pText->justify) + " \"" + TextOf(*block->pText) + "\"";
        else s += " no text";
    }
    return s;
}

inline std::string DescribeChart(CChart& chart)
{
    const CChartSetup& c = chart.chartSetup;
    // The word "paper" comes twice: first with the size code, later with width by height.
    std::string s = "paper " + std::to_string(c.paperSize) + " orientation " + std::to_string(c.orientation) +
                    " margins " + RectText(c.marginRect) + " printable " + RectText(c.printableRect) + " paper " +
                    std::to_string(c.paperWidth) + "x" + std::to_string(c.paperHeight) + " pages " +
                    std::to_string(c.pagesAcross) + "x" + std::to_string(c.pagesDown) + " canvas " +
                    std::to_string(c.canvasWidth) + "x" + std::to_string(c.canvasHeight) + "\n";
    // Passing the chart as the list makes the attachment numbers match the lines written here:
    // "#0" is the line right after the page setup.
    CObjIter it(chart);
    while (CObject* obj = it.Next()) s += DescribeObject(*obj, &chart) + "\n";
    return s;
}
