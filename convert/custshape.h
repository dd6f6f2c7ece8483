// The custom shape stage: the cells of custom characters left after the shapes and lines are
// gathered, eight neighbours at a time, into figures; each becomes a new symbol whose outlines
// are the chained glyphs of its cells, placed in the chart as a shape of that symbol ("/meta")
// or as a picture of it.
#pragma once
#include "convert/shapefind.h"
#include "platform/gdi/gditypes.h"
#include "core/switches.h"   // gSwitchMeta: "/meta" keeps custom figures shapes of their own symbols

class CCustCharArray;
class CMetafileObj;
class CShapeObj;
class CSymbol;


class CCustShapeFinder : public CShapeFinder {
public:
    // Reads the symbol picture, bitmap 990, once; without it the symbols carry a blank one.
    CCustShapeFinder();
    ~CCustShapeFinder();
    CCustShapeFinder(const CCustShapeFinder&) = delete;
    CCustShapeFinder& operator=(const CCustShapeFinder&) = delete;
    void Scan(CChartFileReader& reader, CChart& chart);
    void DoShape(int x, int y);
    // The figure from the start cell into the array; its cells are consumed.
    void DoShapeChar(CCustCharArray& cells, int x, int y);
    BOOL BuildShape(CCustCharArray& cells);
    // The figure's symbol, named for its size and unique among the symbols in use; null (2601
    // shown) when memory is short.
    CSymbol* NewCustomSymbol(const CCustCharArray& cells);

    WORD code = 0;
    BYTE* pPictureBits = nullptr;   // the picture's rows; owned
    BITMAP pictureInfo{};
    WORD pictureBytes = 0;
};
