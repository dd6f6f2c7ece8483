// The editor started on a real X server with a configuration folder that names only the default
// template: the user gives a name, and the screen then shows the menu bar's titles, the 17
// toolbar buttons, the status line's panes and the template window with the template's pictures.
#include "tests/cedit/shellfixture.h"

#include "cedit/statustray.h"
#include "cedit/tmplwnd.h"
#include "cedit/traybtn.h"
#include "core/tmplfile.h"

#include <QImage>

using namespace shell;

namespace {

struct TBox { int x, y, w, h; };

TBox ScreenBox(HWND h)
{
    RECT r;
    GetWindowRect(h, &r);
    return TBox {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

int Dark(const QImage& img, const TBox& b)
{
    int n = 0;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x)
            if (img.valid(x, y) && qGray(img.pixel(x, y)) < 90) ++n;
    return n;
}

int Colours(const QImage& img, const TBox& b)
{
    std::vector<QRgb> seen;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x)
            if (img.valid(x, y) && std::find(seen.begin(), seen.end(), img.pixel(x, y) & 0xFFFFFF) == seen.end())
                seen.push_back(img.pixel(x, y) & 0xFFFFFF);
    return int(seen.size());
}

// Runs of columns holding dark pixels, apart by more than `gap` columns: the words of a line.
int Words(const QImage& img, const TBox& b, int gap)
{
    int words = 0, blank = gap + 1;
    for (int x = b.x; x < b.x + b.w; ++x) {
        if (Dark(img, TBox {x, b.y, 1, b.h})) {
            if (blank > gap) ++words;
            blank = 0;
        } else {
            ++blank;
        }
    }
    return words;
}

TEST_F(ShellTest, TheScreenShowsMenuToolbarStatusLineAndTemplate)
{
    std::string def = std::string(TANDRIL_BINARY_DIR) + "/program/TANDCHT.TDT";
    WriteIni(def, nullptr);
    std::string shot = folder.Path("screen.png");
    TBox menuBar {}, templ {};
    std::vector<TBox> buttons, panes, cells;
    bool grabbed = false;
    DWORD shown = 0;
    Script({OnDialog(2013, [](HWND) { Type("Ada Lovelace"); }),
            OnDialog(2013, [](HWND) { Key(VK_RETURN); }),
            Until([] { return gApp.pTemplateWindow && gApp.pTemplateWindow->IsVisible() && gApp.pFrame->IsVisible(); }),
            Do([&] { shown = GetTickCount(); }),
            // The splash goes after three seconds; the server then has everything drawn.
            Until([&] { return GetTickCount() - shown > 3600; }),
            Do([&] {
                CMainFrame* f = gApp.pFrame;
                // The menu bar stands above the client area; its lowest rows hold the line below it.
                POINT c {0, 0};
                ClientToScreen(f->GetHandle(), &c);
                int bar = GetSystemMetrics(SM_CYMENU);
                menuBar = TBox {c.x, c.y - bar, 320, bar - 2};
                for (WORD id : {200, 206, 212, 218, 224, 230, 234, 238, 242, 266, 262, 246, 250, 254, 258, 270, 274})
                    buttons.push_back(ScreenBox(f->GetButton(id)->GetHandle()));
                CStatusTray* t = gpStatusTray;
                for (CStatusPane* p : {&t->menuHelpPane, &t->percentPane, &t->insertPane, &t->pagePane, &t->gridPane})
                    panes.push_back(ScreenBox(p->GetHandle()));
                CTemplateWindow* w = gApp.pTemplateWindow;
                templ = ScreenBox(w->GetHandle());
                const CTemplateFile* tf = w->GetTemplate();
                int columns = tf->pHeader->columns ? tf->pHeader->columns : 1;
                for (int i = 0; i < tf->HeldCount(); ++i) {
                    POINT p {SHORT((i % columns) * w->cellWidth), SHORT((i / columns) * w->cellHeight)};
                    ClientToScreen(w->GetHandle(), &p);
                    cells.push_back(TBox {p.x + 2, p.y + 2, w->cellWidth - 4, w->cellHeight - 4});
                }
                grabbed = UserGrabScreen(shot.c_str());
            }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    ASSERT_TRUE(grabbed);
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    img = img.convertToFormat(QImage::Format_RGB32);

    // File, Edit, Actions, Links, Window, Help.
    ASSERT_GT(menuBar.h, 8);
    EXPECT_EQ(Words(img, menuBar, 7), 6);
    // Each button: its black frame and a picture in it (grey and white only while disabled).
    ASSERT_EQ(buttons.size(), 17u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const TBox& b = buttons[i];
        EXPECT_EQ(img.pixel(b.x, b.y) & 0xFFFFFF, 0u) << i;
        EXPECT_EQ(img.pixel(b.x + b.w - 1, b.y + b.h - 1) & 0xFFFFFF, 0u) << i;
        EXPECT_GE(Colours(img, TBox {b.x + 2, b.y + 2, b.w - 4, b.h - 4}), 3) << i;
    }
    // The tool's name, the zoom, INS, the page and GRID each show a text.
    ASSERT_EQ(panes.size(), 5u);
    for (size_t i = 0; i < panes.size(); ++i) EXPECT_GT(Dark(img, panes[i]), 10) << i;
    // The template window beside the frame's right edge, each of the template's pictures in its cell.
    EXPECT_GT(templ.x, img.width() / 2);
    ASSERT_FALSE(cells.empty());
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_GT(Dark(img, cells[i]), 8) << i;
}

} // namespace
