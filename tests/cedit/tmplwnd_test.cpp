// The template window in the running editor: rows shown, clicks on cells with and without a
// chart, picking a shape by name, its place saved and pulled back, its menus and its hiding.
#include "cedit/palette.h"
#include "cedit/recent.h"
#include "cedit/statustray.h"
#include "cedit/tmplwnd.h"
#include "cedit/traybtn.h"
#include "core/symbol.h"
#include "tests/cedit/shellfixture.h"
#include "tests/pixeldc.h"

using namespace shell;

namespace {
// A template of `shapes` slots read from nowhere: only its header counts for the window's size.
CTemplateFile* Header(int columns, int rows, int shapes)
{
    // The caller deletes it. No slot is filled, so it serves for measuring and not for painting.
    CTemplateFile* t = new CTemplateFile;
    t->pHeader->columns = uint16_t(columns);
    t->pHeader->rows = uint16_t(rows);
    t->pHeader->symbolCount = uint16_t(shapes);
    return t;
}

void Click(HWND h, int x, int y)
{
    SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

std::vector<std::string> MenuTexts(HMENU m)
{
    std::vector<std::string> v;
    // Items are taken by position, so separators are listed too, as empty strings.
    for (int i = 0; i < GetMenuItemCount(m); ++i) v.push_back(GetMenuString(m, UINT(i), MF_BYPOSITION));
    return v;
}
}

TEST_F(ShellTest, PaletteShowsTheRowsItNeedsAndTakesClicksWhileAChartIsOpen)
{
    WriteIni(MakeTemplate(7));
    int h7 = 0, h10 = 0, h11 = 0, h55 = 0;
    int cellAfterClick = -1, cellAfterEmpty = -1, cellWithoutChart = -1, cellAfterRepeat = -1;
    SHORT toolAfterClick = -1, toolWithoutChart = -1, toolAfterRepeat = -1;
    bool currentIsCell3 = false;
    HWND tw = 0;
    auto tmpl = [] { return gApp.pTemplateWindow; };
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow && gApp.pTemplateWindow->IsVisible(); }),
            Do([&] {
                tw = tmpl()->GetHandle();
                // Only the difference in rows counts: 25 shapes need 3 rows more than 7 do, and 3
                // x 20 gives the 60 checked below, whatever the window's border adds.
                for (auto [shapes, out] : {std::pair {7, &h7}, {10, &h10}, {11, &h11}, {25, &h55}}) {
                    CTemplateFile* t = Header(5, 5, shapes);
                    *out = tmpl()->SizeFor(t).height;
                    delete t;
                }
                // No chart open: a click changes nothing.
                tmpl()->fNoChartOpen = 1;
                gApp.SetTool(0);
                // Cells are 26 wide and 20 high. x = 3 * 26 + 5 = 83 lies in column 3 and y = 5 in
                // row 0, so this is cell 3; with y = 25 it is row 1, cell 1 * 5 + 3 = 8.
                Click(tw, 3 * 26 + 5, 5);
            }),
            Do([&] {
                cellWithoutChart = tmpl()->curCell;
                toolWithoutChart = gApp.toolMode;
                tmpl()->fNoChartOpen = 0;
                Click(tw, 3 * 26 + 5, 5);   // cell 3
            }),
            Do([&] {
                cellAfterClick = tmpl()->curCell;
                toolAfterClick = gApp.toolMode;
                currentIsCell3 = gSymbolDict.GetCurrent() == tmpl()->GetTemplate()->GetEntry(3)->pSymbol;
                Click(tw, 3 * 26 + 5, 20 + 5);   // cell 8: past the 7 shapes
            }),
            Do([&] {
                cellAfterEmpty = tmpl()->curCell;
                // The tool is cleared first: the pressed cell does not change, so only the return
                // to toolSHAPE shows that the click had an effect.
                gApp.SetTool(0);
                Click(tw, 3 * 26 + 5, 5);   // the pressed cell again
            }),
            Do([&] {
                cellAfterRepeat = tmpl()->curCell;
                toolAfterRepeat = gApp.toolMode;
            }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(h10, h7);        // 7 and 10 shapes of 5 columns: 2 rows
    EXPECT_EQ(h11, h7 + 20);   // 11: 3 rows
    EXPECT_EQ(h55, h7 + 60);   // a full palette shows all its 5 rows
    EXPECT_EQ(cellWithoutChart, 0);
    EXPECT_EQ(toolWithoutChart, 0);
    EXPECT_EQ(cellAfterClick, 3);
    EXPECT_EQ(toolAfterClick, CAppState::toolSHAPE);
    EXPECT_TRUE(currentIsCell3);
    EXPECT_EQ(cellAfterEmpty, 3);
    EXPECT_EQ(cellAfterRepeat, 3);
    EXPECT_EQ(toolAfterRepeat, CAppState::toolSHAPE);
}

TEST_F(ShellTest, PickingAShapeByNamePressesItsCellOrNone)
{
    WriteIni(MakeTemplate(7));
    int found = -1, missing = -1;
    bool foreignCurrent = false;
    SHORT toolAfterMissing = -1;
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow; }),
            Do([&] {
                CTemplateWindow* t = gApp.pTemplateWindow;
                t->SelectSymbol(t->GetTemplate()->GetEntry(5)->pSymbol);
                found = t->curCell;
                // Back to tool 0, so the check can tell that picking a shape without a cell leaves
                // the tool alone.
                gApp.SetTool(0);
                CSymbol foreign;
                foreign.SetName("Not in this template");
                t->SelectSymbol(&foreign);
                missing = t->curCell;
                foreignCurrent = gSymbolDict.GetCurrent() == &foreign;
                toolAfterMissing = gApp.toolMode;
                // `foreign` lives only until this step ends, and the dictionary holds its very
                // address as the current symbol. Without this line the editor would go on with a
                // pointer to a dead object.
                gSymbolDict.SetCurrent(nullptr);
            }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(found, 5);
    EXPECT_EQ(missing, 7);   // the shape count: no cell pressed
    EXPECT_TRUE(foreignCurrent);
    EXPECT_EQ(toolAfterMissing, 0);
}

TEST_F(ShellTest, SavedPlaceIsUsedOnlyWellInsideTheFrame)
{
    // Two of the refused places have the same y of 60 as the kept one, so a bad x alone is enough
    // to refuse the whole place, be it too far left or too far right.
    struct { int x, y; bool kept; } cases[] = {{50, 60, true}, {0, 0, false}, {0, 60, false}, {30000, 60, false}};
    for (auto& c : cases) {
        // The file is written anew for each case, since every run stores its place in it on exit
        // and the next one would start from that.
        WriteIni(MakeTemplate(7), "Tester",
                 "[Template Position]\nTemplate PosX=" + std::to_string(c.x) + "\nTemplate PosY=" + std::to_string(c.y) + "\n");
        BCPosition at;
        POINT p {0, 0};
        Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow; }),
                Do([&] {
                    at = gApp.pTemplateWindow->GetPosition();
                    // The frame's top right, in the frame's client coordinates.
                    p = POINT {SHORT(gApp.pFrame->GetSize().width - gApp.pTemplateWindow->GetSize().width - 41), 58};
                    ClientToScreen(gApp.pFrame->GetHandle(), &p);
                }),
                Exit()});
        EXPECT_EQ(Run({}), 0);
        if (c.kept) {
            EXPECT_EQ(at, BCPosition(SHORT(c.x), SHORT(c.y)));
        } else {
            // A refused place, whatever was stored, gives way to the one default place, within 4
            // pixels.
            EXPECT_NEAR(at.x, p.x, 4) << c.x;
            EXPECT_NEAR(at.y, p.y, 4) << c.x;
        }
        // Exit stored where it stood.
        EXPECT_EQ(Get("Template Position", "Template PosX"), std::to_string(at.x));
    }
}

TEST_F(ShellTest, ALargerTemplateIsPulledBackAndTheOldOneBecomesRecent)
{
    std::string small = MakeTemplate(7);
    std::string wide = MakeTemplate(12, "WIDE.TDT");
    {
        CTemplateFile t;
        ASSERT_TRUE(t.Read(wide.c_str()));
        // The same twelve shapes laid out in one row of 12 instead of rows of five: at 26 pixels a
        // cell the palette grows from 130 to 312 wide.
        t.pHeader->columns = 12;
        t.pHeader->rows = 1;
        CSymbolEntry* slots[64] = {};
        for (int i = 0; i < 12; ++i) slots[i] = t.GetEntry(i);
        ASSERT_TRUE(t.Write(wide.c_str(), slots));
    }
    WriteIni(small);
    BCSize frame, me;
    BCPosition at;
    std::vector<std::string> items;
    std::string savedPath;
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow; }),
            Do([&] {
                CTemplateWindow* t = gApp.pTemplateWindow;
                frame = gApp.pFrame->GetSize();
                // Leaves 10 pixels free at the right of the frame. The wider template adds 7
                // columns, 7 x 26 = 182, so it cannot stay here and has to be moved left.
                t->SetPosition(BCPosition(SHORT(frame.width - t->GetSize().width - 10), SHORT(frame.height - 80)));
                // The old name has to be noted before fileName is replaced: LoadTemplate loads the
                // new one, and the old one is what the recent list is to show.
                t->prevFileName = t->fileName;
                t->fileName = wide;
                EXPECT_TRUE(t->LoadTemplate());
                me = t->GetSize();
                at = t->GetPosition();
                items = MenuTexts(GetSubMenu(t->pMenu->GetHandle(), 0));
                savedPath = gSession.pTemplatePath;
            }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    // The window may reach up to 8 pixels past the right and bottom edges; the left edge gets no
    // such allowance.
    EXPECT_LE(at.x + me.width - 8, frame.width);
    EXPECT_GE(at.x, 0);
    EXPECT_LE(at.y + me.height - 8, frame.height);
    EXPECT_EQ(savedPath, wide);
    EXPECT_EQ(items, (std::vector<std::string> {"&Open...", "", "&New...", "&Edit...", "", "&About...", "",
                                                 RecentItemText(1, small.c_str())}));
    EXPECT_EQ(Get("DefaultDirectories", "Template"), wide);
}

TEST_F(ShellTest, TheWindowHidesOnCloseAndMinimiseAndNeverTakesTheActivation)
{
    WriteIni(MakeTemplate(7));
    std::vector<std::string> sys;
    bool hiddenByClose = false, unlatched = false, hiddenByMinimise = false;
    LRESULT activate = 0;
    std::string closeHelp;
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow && gApp.pTemplateWindow->IsVisible(); }),
            Do([&] {
                HWND h = gApp.pTemplateWindow->GetHandle();
                // FALSE asks for the window's own menu as it stands; TRUE would put back the
                // standard one.
                sys = MenuTexts(GetSystemMenu(h, FALSE));
                // The answer expected is MA_NOACTIVATE: the window is not activated, yet the click
                // is not swallowed and still reaches the cells.
                activate = SendMessage(h, WM_MOUSEACTIVATE, gApp.pFrame->GetHandle(), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
                SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
                hiddenByClose = !gApp.pTemplateWindow->IsVisible() && gSession.fTemplateVisible == 0;
                unlatched = gApp.pFrame->GetButtonState(542) != tbLATCHED;
                // Shown again first; a window still hidden by the close would pass the minimise
                // check without doing anything.
                ShowWindow(h, SW_SHOWNOACTIVATE);
                SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
                hiddenByMinimise = !gApp.pTemplateWindow->IsVisible();
            }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(sys, (std::vector<std::string> {"&Move", "Hide"}));
    EXPECT_EQ(activate, LRESULT(MA_NOACTIVATE));
    EXPECT_TRUE(hiddenByClose);
    EXPECT_TRUE(unlatched);
    EXPECT_TRUE(hiddenByMinimise);
    EXPECT_EQ(Get("Template Position", "Template Is Visible"), "0");
}

TEST_F(ShellTest, APictureOfTheWrongSizeDrawsAsAnEmptyCell)
{
    std::string path = MakeTemplate(2);
    CTemplateFile t;
    ASSERT_TRUE(t.Read(path.c_str()));
    // Shows that the slot has a picture to begin with; without this the null expected after
    // SetDetail would prove nothing.
    ASSERT_TRUE(PalettePicture(&t, 0));
    CPixelDC before(2 * 26, 20 + 22);
    PaintPalette(before.hdc, &t, 1, 2 * 26);
    CPixels good = before.Snap();
    // A picture 10 x 16 in its 68-byte block: the cell stays grey.
    BYTE bad[68] = {10, 0, 16, 0};
    std::memset(bad + 4, 0, 64);
    ASSERT_TRUE(t.GetEntry(0)->pSymbol->SetDetail(bad));
    EXPECT_EQ(PalettePicture(&t, 0), nullptr);
    CPixelDC after(2 * 26, 20 + 22);
    PaintPalette(after.hdc, &t, 1, 2 * 26);
    CPixels px = after.Snap();
    int black = 0;
    // Only the inside of cell 0 is counted, columns 2 to 23 and rows 2 to 17 of its 26 by 20
    // pixels, which leaves its edges out.
    for (int y = 2; y < 18; ++y)
        for (int x = 2; x < 24; ++x) black += px.pixel(x, y) == 0;
    EXPECT_EQ(black, 0);
    // The good picture must have had black pixels of its own, or counting none now would mean
    // little.
    EXPECT_GT(good.Count(0), px.Count(0));
    // Cell 1 drew the same both times.
    for (int y = 2; y < 18; ++y)
        for (int x = 28; x < 50; ++x) EXPECT_EQ(px.pixel(x, y), good.pixel(x, y)) << x << "," << y;
}

TEST_F(ShellTest, MenuItemsShowTheirHelpAndF1OpensTheWindowsTopic)
{
    WriteIni(MakeTemplate(7));
    std::string help = std::string(TANDRIL_BINARY_DIR) + "/program/TAND4.HLP";
    std::vector<std::pair<UINT, std::string>> shown;
    int topic = -1, topicUnfocused = -1;
    Script({Until([] { return gApp.pFrame && gApp.pTemplateWindow && gApp.pTemplateWindow->IsVisible(); }),
            Do([&] {
                std::snprintf(gHelpFile, sizeof gHelpFile, "%s", help.c_str());
                HWND h = gApp.pTemplateWindow->GetHandle();
                // Without the focus F1 is not the window's.
                gApp.pFrame->SetFocus();
                // The key is sent straight to the window, bypassing the focus, so the window
                // itself has to notice that it lacks the focus and leave F1 alone.
                SendMessage(h, WM_KEYDOWN, VK_F1, 0);
                topicUnfocused = HelpShownContext(help.c_str());
                HMENU menu = gApp.pTemplateWindow->pMenu->GetHandle();
                for (UINT item : {101u, 103u, 104u, 102u, UINT(SC_CLOSE), UINT(SC_MOVE), 0u}) {
                    UINT flags = item ? MF_STRING : MF_SEPARATOR;
                    SendMessage(h, WM_MENUSELECT, item, MAKELPARAM(flags, menu));
                    // Without a tray the check fails on this text instead of running into a null
                    // pointer. The separator, item 0, is expected to leave the pane empty.
                    shown.push_back({item, gpStatusTray ? gpStatusTray->statusHelpPane.GetText() : "<no tray>"});
                }
                // Flags of 0xFFFF with no menu are how Windows tells that the menu has closed.
                SendMessage(h, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
                gApp.pTemplateWindow->SetFocus();
                // The next step polls until topic 1050 appears, so the help need not be up when
                // this returns.
                SendMessage(h, WM_KEYDOWN, VK_F1, 0);
            }),
            Until([&] { return (topic = HelpShownContext(help.c_str())) == 1050; }),
            Exit()});
    EXPECT_EQ(Run({}), 0);
    EXPECT_NE(topicUnfocused, 1050);
    EXPECT_EQ(topic, 1050);
    EXPECT_EQ(shown, (std::vector<std::pair<UINT, std::string>> {
                         {101, "Open a template."}, {103, "Create a new template."}, {104, "Edit the current template."},
                         {102, "About current template."}, {SC_CLOSE, "Hide the template window."},
                         {SC_MOVE, "Move the active window with the keyboard."}, {0, ""}}));
}
