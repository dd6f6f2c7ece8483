// A chart drawing recorded through the metafile device is a metafile another program reads:
// libwmf's wmf2svg turns it into SVG with the shapes that were drawn.
#include "cedit/clipstate.h"
#include "cedit/metadev.h"
#include "devfixture.h"
#include "tests/tmpfolder.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// The placeable header readers expect in a .wmf file: bounds in chart units, 300 a inch.
std::vector<BYTE> PlaceableHeader(int w, int h)
{
    // The key goes in low word first, then come handle, left, top, right, bottom, units per inch,
    // two reserved words and the checksum. With w 900 and h 600 at 300 units an inch the picture
    // is 3 by 2 inches.
    WORD words[11] = {0xCDD7, 0x9AC6, 0, 0, 0, WORD(w), WORD(h), 300, 0, 0, 0};
    WORD sum = 0;
    // The checksum is the XOR of the ten words before it, so any change to the header must be made
    // above this loop.
    for (int i = 0; i < 10; i++)
        sum ^= words[i];
    words[10] = sum;
    std::vector<BYTE> out;
    // Each word is written low byte first, as the format wants, giving 22 bytes whatever the
    // host's byte order.
    for (WORD v : words) {
        out.push_back(BYTE(v));
        out.push_back(BYTE(v >> 8));
    }
    return out;
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    // What is matched is a bare prefix: "<line" would also count a longer tag that begins the same
    // way.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}
}

TEST(Wmf2Svg, RecordedChartConvertsWithItsShapes)
{
    CTmpFolder folder;
    ASSERT_TRUE(folder.MakeTmpFolder("tandril_wmf"));
    std::string wmfPath = folder.Path("chart.wmf");
    std::string svgPath = folder.Path("chart.svg");

    gMetaClipBounds.left = 0;
    gMetaClipBounds.top = 0;
    gMetaClipBounds.right = 893;
    gMetaClipBounds.bottom = 593;
    HDC mdc = CreateMetaFile(nullptr);
    ASSERT_NE(mdc, HDC(0));
    CMetafileDevice dev;
    dev.SetViewportExt(96, 96);
    dev.SetDC(mdc);
    // The global points at a local device. No ASSERT stands between here and the reset below, so
    // an early return can't leave it dangling.
    gpDevice = &dev;

    CPenAttr shape;
    shape.fillColor = 32;   // red
    shape.penColor = 0;
    shape.thickness = 3;
    shape.lineStyle = 0;
    shape.pattern = 0;
    dev.SetAttr(shape);
    CPoint16 box[4] = {{100, 100}, {400, 100}, {400, 300}, {100, 300}};
    CPoint16 diamond[4] = {{600, 100}, {750, 200}, {600, 300}, {450, 200}};
    CPoint16 both[8] = {box[0], box[1], box[2], box[3], diamond[0], diamond[1], diamond[2], diamond[3]};
    SHORT one[1] = {4};
    CPolygonSet rect = {4, box, 1, one};
    dev.PolyPolygon(rect);
    shape.fillColor = 144;   // blue
    dev.SetAttr(shape);
    // Skips the box's four points, so this set is the diamond alone.
    CPolygonSet second = {4, both + 4, 1, one};
    dev.PolyPolygon(second);

    CPenAttr line;
    line.fillColor = 253;
    line.penColor = 4;
    line.thickness = 1;
    line.lineStyle = 0;
    line.pattern = 0;
    dev.SetAttr(line);
    CPoint16 path[3] = {{250, 300}, {250, 450}, {600, 450}};
    dev.Polyline(path, 3);
    // Drawn by a call of its own, at x 600 like the diamond's first point, for the comparison at
    // the end.
    dev.Line(CVirtSegment{CVirtPoint(600, 450), CVirtPoint(600, 300)});

    // The device lets go of the DC first, because CloseMetaFile ends the life of mdc.
    dev.SetDC(0);
    gpDevice = nullptr;
    HMETAFILE hmf = CloseMetaFile(mdc);
    ASSERT_NE(hmf, HMETAFILE(0));
    // With no buffer the call only returns the size needed. The second call copies the bits out,
    // so the metafile can be deleted before they are written.
    DWORD size = GetMetaFileBits(hmf, nullptr, 0);
    std::vector<BYTE> bits(size);
    GetMetaFileBits(hmf, bits.data(), size);
    DeleteMetaFile(hmf);
    {
        // The inner block closes the stream, so the whole file is on disk before the converter
        // opens it.
        std::ofstream out(wmfPath, std::ios::binary);
        std::vector<BYTE> head = PlaceableHeader(900, 600);
        out.write(reinterpret_cast<const char*>(head.data()), long(head.size()));
        out.write(reinterpret_cast<const char*>(bits.data()), long(bits.size()));
    }
    std::string cmd = "wmf2svg -o '" + svgPath + "' '" + wmfPath + "' >/dev/null 2>&1";
    // A converter that is not installed also gives a nonzero status, and the test fails rather
    // than being skipped.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(svgPath);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string svg = ss.str();
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_EQ(Count(svg, "<polygon"), 2) << svg;
    EXPECT_GE(Count(svg, "<polyline") + Count(svg, "<line"), 2) << svg;
    // The converter names the colours: red and blue fills, the dark red of colour 4 for lines.
    EXPECT_NE(svg.find("fill:red"), std::string::npos) << svg;
    EXPECT_NE(svg.find("fill:blue"), std::string::npos) << svg;
    // One stroke for the three-point path and one for the single line; the two shapes have pen
    // colour 0 and must not add to the count.
    EXPECT_EQ(Count(svg, "stroke:darkred"), 2) << svg;
    // The line stands on the diamond's top corner: the same x in the converted picture.
    size_t diamondAt = svg.find("<polygon", svg.find("<polygon") + 1);
    // The diamond was recorded second, so it is the second polygon. Had there been none, npos + 1
    // wraps to 0, the search fails again and the assert below stops the test.
    size_t lineAt = svg.find("<line x1=\"");
    ASSERT_NE(diamondAt, std::string::npos);
    ASSERT_NE(lineAt, std::string::npos);
    // The 8 is the length of the searched text, and the 10 below likewise. Up to the first comma
    // stands the x of diamond[0].
    size_t px = svg.find("points=\"", diamondAt) + 8;
    std::string diamondX = svg.substr(px, svg.find(',', px) - px);
    size_t lx = lineAt + 10;
    std::string lineX = svg.substr(lx, svg.find('"', lx) - lx);
    // Compared as text, so the converter's scale need not be known.
    EXPECT_EQ(diamondX, lineX);
}
