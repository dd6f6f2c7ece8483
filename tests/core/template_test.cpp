// The default template and the version-3 template as the build makes them: read back, every
// symbol checked for the rules its source must keep (vector tags, sizes, wrap and attach blocks,
// picture), a shape of each drawn at two sizes with text, and the builder giving the same bytes
// on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/ctext.h"
#include "core/lebytes.h"
#include "core/poly.h"
#include "core/shapeobj.h"
#include "core/symdict.h"
#include "core/tmplfile.h"
#include "tests/core/shapetest.h"

namespace {

const std::string kBuilt = std::string(TANDRIL_BINARY_DIR) + "/program/TANDCHT.TDT";
const std::string kVersion3 = std::string(TANDRIL_BINARY_DIR) + "/program/tand3.tdt";

// Reads in binary mode, so bytes arrive unchanged. A file that can't be opened gives an empty
// string, not an error, so callers must check for that.
std::string FileText(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Distance from p to the segment a-b, not to the endless line. len is the squared length and t the
// place of the nearest point, held to 0..1. For a = (0,0), b = (10,0), the point (5,3) gives t =
// 0.5 and distance 3, while (14,3) gives t = 1.4, cut to 1, and distance 5. A segment of no length
// measures to a.
double Distance(CPoint16 p, CPoint16 a, CPoint16 b)
{
    double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
    double t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Even-odd inside test of one closed figure, or within 1 unit of its edges.
bool Inside(CPoint16 p, const std::vector<CPoint16>& poly)
{
    bool in = false;
    // j trails i and starts at the last point, so the closing edge is tested too. For an empty
    // figure j wraps round, but the loop never runs.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if (Distance(p, poly[i], poly[j]) <= 1) return true;
        // An edge counts only if its ends lie on different sides of p.y. This skips level edges,
        // which would divide by zero below, and counts a corner shared by two edges once when the
        // outline passes through it.
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * double(p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

// The names that stay round when sized.
const std::set<std::string> kRound = {"Connector", "Circle", "Summing Junction", "Or", "Magnetic Tape"};
// The names without room for text.
const std::set<std::string> kNoText = {"Summing Junction", "Or", "Comment 1", "Comment 2"};
// The names whose wrap rectangle holds a full row of text of the imported charts' smallest
// shapes of that name: it may reach past their curved or slanted outline.
const std::set<std::string> kWideWrap = {"Circle", "Terminal", "Preparation", "Magnetic Tape", "Decision/Sort",
                                         "Display Terminal 1", "Display Terminal 2", "Keying", "Delay 2"};

// Reads one built template afresh for each test. Built() is virtual so that a derived fixture can
// name another file while SetUp stays the same.
class DefaultTemplate : public CShapeWorld {
protected:
    std::unique_ptr<CTemplateFile> file;

    virtual std::string Built() const { return kBuilt; }
    void SetUp() override
    {
        CShapeWorld::SetUp();
        file = std::make_unique<CTemplateFile>();
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use file
        // without checking it.
        ASSERT_TRUE(file->Read(Built().c_str())) << Built();
    }
    void TearDown() override
    {
        // The template goes first, while what CShapeWorld set up is still in place.
        file.reset();
        CShapeWorld::TearDown();
    }
};

}  // namespace

TEST_F(DefaultTemplate, HeaderAndPalette)
{
    const CTemplateHeader& h = *file->pHeader;
    EXPECT_STREQ(h.title, "Flowchart");
    EXPECT_STREQ(h.author, "Tandril 4");
    EXPECT_EQ(h.majorVersion, 1);
    EXPECT_EQ(h.minorVersion, 0);
    EXPECT_EQ(h.columns, 8);
    EXPECT_GE(h.symbolCount, 30);
    EXPECT_LE(h.symbolCount, TEMPLATE_MAX_SLOTS);
    // Rounds up to whole rows of eight: 30 symbols give 37 / 8 = 4 rows, the last one holding 6.
    EXPECT_EQ(h.rows, (h.symbolCount + 7) / 8);
    ASSERT_EQ(file->HeldCount(), h.symbolCount);
    std::set<std::string> names;
    for (int i = 0; i < file->HeldCount(); ++i) names.insert(file->GetEntry(i)->pSymbol->GetName());
    // The set drops repeated names, so equal sizes mean that no two symbols share a name.
    EXPECT_EQ(int(names.size()), h.symbolCount);
    for (const char* n : {"Process", "Decision", "Terminal", "Input/Output", "Document", "Multidocument",
                          "Predefined Process", "Manual Input", "Preparation", "Manual Operation", "Connector",
                          "Offpage Connector", "Delay", "Stored Data", "Display", "Merge", "Extract", "Collate",
                          "Sort", "Summing Junction", "Or", "Punched Card", "Punched Tape", "Magnetic Tape",
                          "Magnetic Disk", "Direct Access Storage", "Internal Storage", "Loop Limit",
                          "Comment Left", "Comment Right", "Rounded Process", "Shadowed Process", "Dashed Process",
                          "Right Arrow", "Left Arrow", "Up Arrow", "Down Arrow"})
        EXPECT_TRUE(names.count(n)) << n;
    EXPECT_EQ(file->GetEntry(0)->pSymbol->GetName(), std::string("Process"));
}

// The tests that hold for the default template and the version-3 one alike.
class TemplateFiles : public DefaultTemplate, public testing::WithParamInterface<std::string> {
protected:
    std::string Built() const override { return GetParam(); }
};

TEST_P(TemplateFiles, EverySymbolKeepsTheRules)
{
    for (int i = 0; i < file->HeldCount(); ++i) {
        const CSymbol& s = *file->GetEntry(i)->pSymbol;
        const std::string name = s.GetName();
        SCOPED_TRACE(name);
        EXPECT_LE(name.size(), 39u);
        EXPECT_EQ(s.header.reserved4, 0);
        EXPECT_EQ(s.header.reserved68, 0);
        EXPECT_EQ(s.GetVersion(), 0);
        CRect16 d = s.GetDesignRect();
        // The design rectangle must be centred on the origin, so the right and bottom edges alone
        // fix its size.
        EXPECT_EQ(d.left, -d.right);
        EXPECT_EQ(d.top, -d.bottom);
        // The default size in 37.5-unit steps matches the natural size to half a step.
        EXPECT_LE(std::abs(s.header.defaultWidth * 37.5 - (d.right - d.left)), 18.75);
        // A height of 100 is 2.67 steps; 3 steps make 112.5, which is 12.5 off and passes, while 2
        // steps make 75, which is 25 off and fails.
        EXPECT_LE(std::abs(s.header.defaultHeight * 37.5 - (d.bottom - d.top)), 18.75);
        // Round symbols carry a minimum proportion of 1, the others the default value.
        EXPECT_EQ(s.GetMinProp(), kRound.count(name) ? sfixed(1) : sfixed());
        EXPECT_EQ(s.header.wrapRectQty, kNoText.count(name) ? 0 : 1);
        EXPECT_GE(s.header.attachQty, 1);

        // Parametric symbols are parametric throughout, with expressions for their blocks.
        bool parametric = CPoly::GetType(s.Primitive(0)) == ptPARAMETRIC;
        EXPECT_EQ(s.header.fixedPoints, parametric ? 0 : 1);
        for (int k = 0; k < s.PrimitiveQty(); ++k) {
            const BYTE* rec = s.Primitive(k);
            // The first primitive decides the kind, and a symbol may not mix the two.
            EXPECT_EQ(CPoly::GetType(rec), parametric ? ptPARAMETRIC : ptPATH);
            // Vectors: a move first, edges exactly 0, curve points exactly CURVEVECT in threes.
            BYTE* mapped = CPoly::MapToShape(rec, sfixed(1), sfixed(1), d);
            // The mapped record belongs to this loop and is freed at its end. Mapping at scale 1
            // into the design rectangle lets both kinds of primitive be checked by the same calls.
            ASSERT_NE(mapped, nullptr);
            int run = 0;
            for (int v = 0; v < CPoly::GetVectQty(mapped); ++v) {
                BYTE tag = CPoly::GetVect(mapped, v).tag;
                if (v == 0) {
                    EXPECT_EQ(tag, MOVEVECT);
                }
                EXPECT_TRUE(tag == MOVEVECT || tag == CURVEVECT || tag == 0) << int(tag);
                if (tag == CURVEVECT) {
                    run++;
                } else {
                    // run counts curve points in a row. Each curve takes three, so 6 is two curves
                    // and 4 is an error. The check after the loop covers a run that ends with the
                    // record.
                    EXPECT_EQ(run % 3, 0);
                    run = 0;
                }
            }
            EXPECT_EQ(run % 3, 0);
            CPoly::Free(mapped);
        }

        // The picture: 22 x 16, neither blank nor black.
        const BYTE* pic = s.GetDetail();
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(GetShort(pic), 22);
        EXPECT_EQ(GetShort(pic + 2), 16);
        // The pixels follow two shorts of size. Each row takes 4 bytes, since 22 bits are padded
        // to 32, with the leftmost pixel in the top bit, and a cleared bit is black. Pixel x = 10,
        // y = 2 is in byte 4 + 8 + 1 = 13, mask 0x20.
        int black = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 22; ++x) black += !(pic[4 + 4 * y + x / 8] & (0x80 >> (x % 8)));
        EXPECT_GT(black, 8);
        EXPECT_LT(black, 22 * 16 / 2);
    }
}

TEST_P(TemplateFiles, ShapesOfEverySymbolAtTwoSizes)
{
    for (int i = 0; i < file->HeldCount(); ++i) {
        const CSymbol& s = *file->GetEntry(i)->pSymbol;
        const std::string name = s.GetName();
        CRect16 d = s.GetDesignRect();
        // The first frame has the natural size; the second is twice as wide but one and a half
        // times as high, so mixing up the two scales would show.
        const CVirtRect frames[2] = {CVirtRect(1000, 1000, 1000 + d.right - d.left, 1000 + d.bottom - d.top),
                                     CVirtRect(500, 2000, 500 + 2 * (d.right - d.left), 2000 + (d.bottom - d.top) * 3 / 2)};
        for (const CVirtRect& frame : frames) {
            SCOPED_TRACE(name + " at " + std::to_string(frame.right - frame.left));
            CShapeObj shape(&s);
            shape.SetFrame(frame);
            shape.SetState(stsNORMAL);
            shape.shapeAttr.thickness = 4;
            if (shape.CanHoldText()) {
                shape.CreateText(PlainAttr());
                Type(shape, "Ab");
            }
            CRecordScope rec;
            fonts.port.fDevice = 1;
            shape.Draw();
            fonts.port.fDevice = 0;
            // With no figures the loops below would check nothing and pass.
            ASSERT_FALSE(rec.port.figures.empty());

            // Everything inside the frame, the shadow's side 15 further.
            CVirtRect allowed = frame;
            allowed.Inflate(1, 1);
            // The mode picks the corner the shadow falls toward: 1 right and bottom, 2 left and
            // bottom, 3 left and top, 4 right and top. Only those two sides get more room.
            int mode = s.header.shadowMode;
            if (mode == 1 || mode == 4) allowed.right += SHADOW_OFFSET;
            if (mode == 2 || mode == 3) allowed.left -= SHADOW_OFFSET;
            if (mode == 1 || mode == 2) allowed.bottom += SHADOW_OFFSET;
            if (mode == 3 || mode == 4) allowed.top -= SHADOW_OFFSET;
            for (const auto& f : rec.port.figures)
                for (CPoint16 p : f.points) EXPECT_TRUE(allowed.Contains(CVirtPoint(p.x, p.y))) << p.x << "," << p.y;

            // The outline without the shadow: the figures drawn with a pen.
            std::vector<const CRecordPort::CFigure*> outline, closed;
            for (const auto& f : rec.port.figures)
                if (f.attr.penColor != 254) {
                    outline.push_back(&f);
                    // Filled figures are kept apart because the inside test below needs closed
                    // ones. The pointers stay good because nothing more is drawn into rec.
                    if (f.filled) closed.push_back(&f);
                }

            // Attach points lie on the outline.
            CVector<CPoint16> attach(8, 8);
            s.GetAttachPoints(shape.frameRect, attach, shape.xScale, shape.yScale);
            for (int k = 0; k < attach.ItemQty(); ++k) {
                // Attach points are relative to the shape's origin, while the recorded figures are
                // in chart coordinates.
                CPoint16 p = attach[k] + CPoint16(shape.origin);
                // Starts far above the limit of 1, so a shape without any outline segment fails
                // instead of passing unnoticed.
                double best = 1e9;
                for (const auto* f : outline)
                    for (size_t j = 0; j + 1 < f->points.size(); ++j)
                        best = std::min(best, Distance(p, f->points[j], f->points[j + 1]));
                EXPECT_LE(best, 1.0) << "attach point " << k;
            }

            if (!shape.CanHoldText()) continue;
            // The wrap rectangle lies inside the outline, and the text inside it.
            CRect16 w = shape.formatRect + CPoint16(shape.origin);
            const CPoint16 corners[4] = {{w.left, w.top}, {w.right, w.top}, {w.left, w.bottom}, {w.right, w.bottom}};
            for (CPoint16 c : corners) {
                // Leaves only the corner check; the text check below still applies to these names.
                if (kWideWrap.count(name)) break;
                // A symbol without filled figures has no inside to test, so its corners need only
                // stay in the allowed frame. Otherwise one figure holding the corner is enough,
                // and different corners may lie in different figures.
                bool in = closed.empty() ? allowed.Contains(CVirtPoint(c.x, c.y)) : false;
                for (const auto* f : closed) in = in || Inside(c, f->points);
                EXPECT_TRUE(in) << "wrap corner " << c.x << "," << c.y;
            }
            // Text bounds and formatRect share the same origin, so they are compared without
            // adding it.
            CRect16 t = shape.pText->bounds;
            CRect16 f = shape.formatRect;
            EXPECT_TRUE(t.left >= f.left && t.right <= f.right && t.top >= f.top && t.bottom <= f.bottom)
                << "text " << t.left << "," << t.top << "," << t.right << "," << t.bottom;
        }
    }
}

// The index follows the order of the values: 0 is kBuilt and 1 is kVersion3, so the name function
// must change along with the list.
INSTANTIATE_TEST_SUITE_P(Built, TemplateFiles, testing::Values(kBuilt, kVersion3),
                         [](const testing::TestParamInfo<std::string>& p) { return p.index ? "Version3" : "Default"; });

TEST(DefaultTemplateBuild, SameBytesOnEveryRun)
{
    std::string src = TANDRIL_SOURCE_DIR;
    std::string sources;
    if (DIR* dir = opendir((src + "/resources/symbols").c_str())) {
        while (dirent* e = readdir(dir)) {
            std::string n = e->d_name;
            // The length test comes first because size() - 4 would wrap for a shorter name and
            // substr would throw. It also skips a file named just ".sym".
            if (n.size() > 4 && n.substr(n.size() - 4) == ".sym") sources += " '" + src + "/resources/symbols/" + n + "'";
        }
        closedir(dir);
    }
    ASSERT_FALSE(sources.empty());
    CTmpFolder tmp;
    ASSERT_TRUE(tmp.MakeTmpFolder("tandril-template"));
    std::string tool = std::string(TANDRIL_BINARY_DIR) + "/tools/mktemplate";
    std::string palette = src + "/resources/templates/tandcht.tpl";
    for (const char* out : {"a.tdt", "b.tdt"}) {
        // Each path is put in single quotes so that spaces in folder names don't split it in the
        // shell.
        std::string cmd = "'" + tool + "' '" + palette + "' '" + tmp.Path(out) + "'" + sources;
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    std::string a = FileText(tmp.Path("a.tdt"));
    // Two unreadable files would both give an empty string and compare equal, so this check has to
    // come before the comparisons.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, FileText(tmp.Path("b.tdt")));
    EXPECT_EQ(a, FileText(kBuilt));   // the sources in another order give the same template
}
