// The compiled window resources of the editor, the resource compiler's refusals, and the
// reader of dropped uri-lists.
#include "tests/platform/user_fixture.h"
#include "tests/tmpfolder.h"
#include "platform/user/impl/restables.h"
#include "platform/user/impl/topwidget.h"

#include <QImage>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {
// Walks the menu depth first, so a pop-up's line comes right before those of its entries, each two
// spaces further in. The tests then compare a whole menu as a list of plain lines.
void Flatten(HMENU m, int depth, std::vector<std::string>& out)
{
    for (int i = 0; i < GetMenuItemCount(m); ++i) {
        // In a pop-up with eight entries the count alone gives 8 << 8 = 0x800, the same bit as
        // MF_SEPARATOR, so MF_POPUP has to be tested first.
        UINT st = GetMenuState(m, UINT(i), MF_BYPOSITION);
        std::string pad(size_t(depth) * 2, ' ');
        // A pop-up's state holds its item count in the high byte.
        if (!(st & MF_POPUP) && (st & MF_SEPARATOR)) { out.push_back(pad + "-"); continue; }
        // A pop-up has no command number of its own, hence the word in its place.
        std::string line = pad + ((st & MF_POPUP) ? std::string("popup") : std::to_string(GetMenuItemID(m, i))) + " " +
                           GetMenuString(m, UINT(i), MF_BYPOSITION) + ((st & MF_GRAYED) ? " (grayed)" : "");
        out.push_back(line);
        if (st & MF_POPUP) Flatten(GetSubMenu(m, i), depth + 1, out);
    }
}
}

TEST(UserResources, Menu4000AsTheFrameHasIt)
{
    ASSERT_TRUE(UserEnsureApp());
    HMENU m = LoadMenu(1, MAKEINTRESOURCE(4000));
    ASSERT_NE(m, 0);
    std::vector<std::string> got;
    Flatten(m, 0, got);
    // Items 610, 612 and 614 start grayed. The text after a tab is only shown; the keys themselves
    // come from the accelerator table.
    std::vector<std::string> want = {
        "popup &File", "  502 &New", "  504 &Open...\tCtrl+O", "  506 &Close\tCtrl+F4", "  -", "  508 &Save\tCtrl+S",
        "  509 Save &as...", "  -", "  514 Char&t setup...", "  515 &Print...\tCtrl+P", "  -",
        "  516 Program Pre&ferences...", "  -", "  517 E&xit\tAlt+F4",
        "popup &Edit", "  520 &Undo\tCtrl+Z", "  -", "  522 Cu&t\tCtrl+X", "  524 &Copy\tCtrl+C", "  526 &Paste\tCtrl+V",
        "  528 D&elete\tDel", "  530 &Duplicate\tCtrl+D", "  -", "  532 &Select All\tCtrl+/", "  -",
        "  534 Cop&y to File...\tF11", "  536 Paste fro&m File...\tShift+F11",
        "popup &Actions", "  560 Bring to &Front \tF8", "  562 Send to &Back\tShift+F8", "  popup &Align",
        "    576 &Vertical Centers", "  -", "  564 C&lear Shape Text", "  -", "  551 &Reshape Lines",
        "  590 &Connect Adjoining Lines", "  592 &Disconnect Lines", "  -", "  596 Scale selection - 80%",
        "  597 Scale selection - 125%",
        "popup &Links", "  537 &Create Link...\t    Ctrl+Dbl-click", "  538 &Break Link", "  -",
        "  539 &Jump to Link\t    Dbl-click",
        "popup &Window", "  600 &Tile", "  601 &Cascade", "  602 &Arrange Icons", "  -", "  605 Center &Window\tCtrl+W",
        "  -", "  popup &Zoom", "    606 &In\tGray +", "    608 &Out\tGray -", "    610 &Entire Chart\tGray * (grayed)",
        "    612 Current &page\tCtrl+. (grayed)", "    614 &Actual size\tCtrl+= (grayed)",
        "popup &Help", "  620 &Index\tF1", "  -", "  622 &Menu Reference", "  624 &Keyboard Reference",
        "  626 &Screen Reference", "  -", "  628 &Product Support", "  -", "  630 &About..."};
    EXPECT_EQ(got, want);
    HMENU t = LoadMenu(1, MAKEINTRESOURCE(105));
    got.clear();
    Flatten(t, 0, got);
    EXPECT_EQ(got, (std::vector<std::string> {"popup &Template", "  101 &Open...", "  -", "  103 &New...", "  104 &Edit...", "  -", "  102 &About..."}));
    EXPECT_EQ(LoadMenu(1, MAKEINTRESOURCE(4001)), 0);
    DestroyMenu(m);
    DestroyMenu(t);
}

TEST(UserResources, AcceleratorTableOne)
{
    HACCEL a = LoadAccelerators(1, MAKEINTRESOURCE(1));
    ASSERT_NE(a, 0);
    // Called with no buffer, CopyAcceleratorTable answers the number of entries; the second call
    // fills a vector of that size.
    std::vector<ACCEL> v(size_t(CopyAcceleratorTable(a, nullptr, 0)));
    CopyAcceleratorTable(a, v.data(), int(v.size()));
    std::ostringstream got;
    // Both tables are written as text of the form flags:key:command, so one comparison covers
    // content and order, and a failure shows the entries.
    for (const ACCEL& e : v) got << int(e.fVirt) << ':' << e.key << ':' << e.cmd << ' ';
    const int V = FVIRTKEY, S = FSHIFT, C = FCONTROL, A = FALT;
    // Entries with flags 0 match a character, not a key: Ctrl+O arrives as 15, since 'O' is 79 and
    // Control takes off 64. Keys without a character, such as VK_F11, need FVIRTKEY.
    const ACCEL want[] = {
        {0, 15, 504}, {0, 19, 508}, {0, 16, 515}, {V | A, VK_BACK, 520}, {0, 24, 522}, {V | S, VK_DELETE, 522},
        {0, 3, 524}, {V | C, VK_INSERT, 524}, {0, 22, 526}, {V | S, VK_INSERT, 526}, {V | C, VK_DELETE, 528},
        {0, 4, 530}, {V | C, 191, 532}, {V, VK_F11, 534}, {V | S, VK_F11, 536}, {V, VK_F2, 544}, {V, VK_F3, 546},
        {V, VK_F4, 548}, {0, 18, 551}, {V | C, VK_F2, 553}, {V, VK_F8, 560}, {V | S, VK_F8, 562}, {0, 23, 605},
        {V, 106, 610}, {V, VK_F1, 620}, {0, 6, 800}, {0, 2, 802}, {0, 21, 804}, {V | C, VK_F9, 805},
        {V | C, VK_F10, 806}, {0, 10, 807}};
    std::ostringstream exp;
    for (const ACCEL& e : want) exp << int(e.fVirt) << ':' << e.key << ':' << e.cmd << ' ';
    EXPECT_EQ(got.str(), exp.str());
    DestroyAcceleratorTable(a);
}

TEST(UserResources, CursorsAndIcons)
{
    ASSERT_TRUE(UserEnsureApp());
    for (int id : {251, 252, 253, 254, 255, 256, 260, 261, 262, 263, 264}) {
        const TResPicture* p = UserFindPicture(rpCURSOR, id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(p->width, 32);
        EXPECT_EQ(p->height, 32);
        HCURSOR c = LoadCursor(1, MAKEINTRESOURCE(WORD(id)));
        EXPECT_NE(c, 0) << id;
        DestroyCursor(c);
    }
    // The zoom cursor's hotspot is the middle of its lens, on a clear pixel inside a black ring.
    const TResPicture* zoom = UserFindPicture(rpCURSOR, 252);
    EXPECT_EQ(zoom->hotX, 11);
    EXPECT_EQ(zoom->hotY, 11);
    // Pixels are stored row by row, 32 to a row, so this is column 9 of row 3; the value is opaque
    // black.
    EXPECT_EQ(zoom->pixels[3 * 32 + 9], 0xFF000000u);
    for (int id : {400, 401}) {
        HICON i = LoadIcon(1, MAKEINTRESOURCE(WORD(id)));
        int w = 0, h = 0;
        GetIconSize(i, &w, &h);
        EXPECT_EQ(w, 32) << id;
        EXPECT_EQ(h, 32);
        DestroyIcon(i);
    }
    EXPECT_EQ(LoadCursor(1, MAKEINTRESOURCE(250)), 0);
    EXPECT_NE(SetCursor(LoadCursor(0, MAKEINTRESOURCE(IDC_ARROW))), HCURSOR(1));
    HCURSOR wait = LoadCursor(0, MAKEINTRESOURCE(IDC_WAIT));
    HCURSOR before = GetCursor();
    // SetCursor answers the cursor it replaces, so each call checks the one before it; the last
    // also puts the starting cursor back.
    EXPECT_EQ(SetCursor(wait), before);
    EXPECT_EQ(SetCursor(before), wait);
}

TEST(UserResources, MalformedFilesFailTheBuildWithTheirLine)
{
    CTmpFolder dir;
    ASSERT_TRUE(dir.MakeTmpFolder("rcgen"));
    const std::string rcgen = std::string(TANDRIL_BINARY_DIR) + "/tools/rcgen";
    struct { const char* kind; const char* text; int line; } cases[] = {
        {"menus", "menu 9\npopup \"&A\"\n  item x \"B\"\nend\n", 3},
        {"menus", "menu 9\npopup \"&A\"\n  item 5 \"B\"\n", 3},
        {"menus", "menu 9\nend\n", 2},
        {"menus", "item 5 \"B\"\n", 1},
        {"menus", "menu 9\npopup \"&A\" sideways\nend\n", 2},
        {"accels", "accel 1\n\"^O\" 504\nVK_NOPE 5\n", 3},
        {"accels", "accel 1\n\"ab\" 5\n", 2},
        {"accels", "accel 1\n\"x\" 5 ctrl\n", 2},
        {"pictures", "cursor 1\nhotspot 1 1\npalette cursor\nrows\n..\nend\n", 5},
        {"pictures", "icon 2\npalette vga\nrows\nqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq\n", 4},
        {"pictures", "bitmap 3\nsize 2 2\npalette mono\nrows\n#.\n#.\n#.\nend\n", 7},
        {"pictures", "bitmap 3\nsize 2 1\npalette vga\nrows\nk.\nend\n", 5},
        {"pictures", "cursor 4\nsize 16 16\n", 2},
    };
    const char* cap = "endcap 7\nfill 0\nstyle 1\nrect 0 0 1 0\npoint 0 0\npoint 1 0\n";
    std::string caps[][2] = {
        {std::string(cap) + "move 0\nedge 2\nend\n", "1"},                      // no point 2
        {std::string(cap) + "edge 0\nedge 1\nend\n", "1"},                      // no move first
        {std::string(cap) + "move 0\ncurve 1\ncurve 0\nend\n", "1"},           // two curve points
        {"endcap 7\nfill 0\nstyle 1\nrect 0 0 2 0\npoint 0 0\npoint 1 0\nmove 0\nedge 1\nend\n", "1"},
        {"endcap 40\n", "1"},
        {std::string(cap) + "move 0\nedge 1\nbend 1\n", "9"},
    };
    struct TCase { std::string kind, text; int line; };
    std::vector<TCase> all;
    for (auto& c : cases) all.push_back({c.kind, c.text, c.line});
    for (auto& c : caps) all.push_back({"endcaps", c[0], std::stoi(c[1])});
    for (auto& c : all) {
        std::string in = dir.Make("bad.txt", c.text), out = dir.Path("out.cpp"), err = dir.Path("err.txt");
        // The end caps write their pictures beside their table.
        std::string outs = c.kind == "endcaps" ? out + " " + dir.Path("out.txt") : out;
        std::string cmd = rcgen + " " + c.kind + " " + outs + " " + in + " 2>" + err;
        // Standard error goes to a file, so the message can be read after the command has ended
        // with a failure status.
        EXPECT_NE(std::system(cmd.c_str()), 0) << c.text;
        std::ifstream e(err);
        // The extra parentheses keep this from being read as a function declaration.
        std::string msg((std::istreambuf_iterator<char>(e)), std::istreambuf_iterator<char>());
        EXPECT_NE(msg.find("bad.txt:" + std::to_string(c.line) + ":"), std::string::npos) << c.text << " -> " << msg;
    }
}

// The icons become PNG files for the desktop, numbered from 0 in the order of their numbers.
TEST(UserResources, IconsAsPngFiles)
{
    CTmpFolder dir;
    ASSERT_TRUE(dir.MakeTmpFolder("rcpng"));
    // Rows of 32 pixels: the first of the second icon shows the colours, the rest are filled.
    auto picture = [](const char* head, const std::string& first, char fill) {
        std::string text = std::string(head) + "rows\n" + first + "\n";
        // Starts at 1 because first is row 0, which makes 32 rows in all.
        for (int y = 1; y < 32; ++y) text += std::string(32, fill) + "\n";
        return text + "end\n";
    };
    std::string second = dir.Make("b.txt", picture("icon 9\npalette vga\n", ".kWRB" + std::string(27, 'G'), 'G'));
    std::string first = dir.Make("a.txt", picture("icon 7\npalette vga\n", std::string(32, 'k'), 'k') +
                                              picture("cursor 3\npalette cursor\n", std::string(32, '.'), '.'));
    // Icon 9 is given first on the command line, so the result is right only if the numbering
    // follows the icons' own numbers: 7 becomes prog-0 and 9 becomes prog-1.
    std::string cmd = std::string(TANDRIL_BINARY_DIR) + "/tools/rcgen png " + dir.Path("prog") + " " + second + " " + first;
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    QImage zero(QString::fromStdString(dir.Path("prog-0.png")));
    ASSERT_EQ(zero.size(), QSize(32, 32));
    EXPECT_EQ(zero.pixel(5, 5), 0xFF000000u);   // icon 7
    QImage one(QString::fromStdString(dir.Path("prog-1.png")));
    ASSERT_EQ(one.size(), QSize(32, 32));
    // Row 0 of icon 9 is .kWRB and then G: clear, black, white, red, blue and green. The clear
    // pixel is checked for alpha alone, as its colour does not show.
    EXPECT_EQ(qAlpha(one.pixel(0, 0)), 0);   // clear
    EXPECT_EQ(one.pixel(1, 0), 0xFF000000u);
    EXPECT_EQ(one.pixel(2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(one.pixel(3, 0), 0xFFFF0000u);
    EXPECT_EQ(one.pixel(4, 0), 0xFF0000FFu);
    EXPECT_EQ(one.pixel(5, 0), 0xFF00FF00u);
    EXPECT_EQ(access(dir.Path("prog-2.png").c_str(), F_OK), -1);   // the cursor is no icon
}

TEST(UserResources, TypedResourcesByNumber)
{
    // The end-cap outlines: path records of 17 + 4p + 3v bytes.
    for (WORD id = 1; id <= 39; ++id) {
        HRSRC res = FindResource(1, MAKEINTRESOURCE(id), "ENDCAPS");
        ASSERT_NE(res, nullptr) << id;
        HRESDATA data = LoadResource(1, res);
        const BYTE* bytes = static_cast<const BYTE*>(LockResource(data));
        ASSERT_NE(bytes, nullptr);
        // Two little-endian counts at the end of the 17-byte head. With p = 4 and v = 5 the record
        // would be 17 + 16 + 15 = 48 bytes; another size means that counts and data disagree.
        int p = bytes[13] | bytes[14] << 8, v = bytes[15] | bytes[16] << 8;
        EXPECT_EQ(bytes[0], 11);
        EXPECT_EQ(SizeofResource(1, res), DWORD(17 + 4 * p + 3 * v)) << id;
        UnlockResource(data);
        FreeResource(data);
    }
    EXPECT_NE(FindResource(0, MAKEINTRESOURCE(1), "EndCaps"), nullptr);   // the type in any case
    // A number or type that is not there answers 0.
    EXPECT_EQ(FindResource(1, MAKEINTRESOURCE(0), "ENDCAPS"), nullptr);
    EXPECT_EQ(FindResource(1, MAKEINTRESOURCE(40), "ENDCAPS"), nullptr);
    EXPECT_EQ(FindResource(1, MAKEINTRESOURCE(1), "ENDCAP"), nullptr);
    EXPECT_EQ(FindResource(1, "ONE", "ENDCAPS"), nullptr);
    EXPECT_EQ(FindResource(1, MAKEINTRESOURCE(1), MAKEINTRESOURCE(2)), nullptr);
    // A null from one step passes through the next as null or 0, so a failed lookup does not have
    // to be caught at every call.
    EXPECT_EQ(LoadResource(1, nullptr), nullptr);
    EXPECT_EQ(LockResource(nullptr), nullptr);
    EXPECT_EQ(SizeofResource(1, nullptr), 0u);

    // The end-cap pickers' pictures, made from those outlines: 24 x 19, one bit a pixel.
    for (WORD id = 1000; id <= 1038; ++id) {
        HBITMAP bm = LoadBitmap(1, MAKEINTRESOURCE(id));
        ASSERT_NE(bm, nullptr) << id;
        BITMAP info;
        // GetObject answers the number of bytes it wrote, so a full BITMAP is confirmed before its
        // fields are read.
        ASSERT_EQ(GetObject(bm, sizeof info, &info), int(sizeof info));
        EXPECT_EQ(info.bmWidth, 24);
        EXPECT_EQ(info.bmHeight, 19);
        EXPECT_EQ(info.bmBitsPixel, 1);
        DeleteObject(bm);
    }
    EXPECT_EQ(LoadBitmap(1, MAKEINTRESOURCE(1039)), nullptr);
}

TEST(UserResources, UriListReadsLocalFilesOnly)
{
    // Escapes are decoded to bytes, so %C3%A9 gives the two UTF-8 bytes of one letter. An empty
    // host and localhost count as local, otherhost does not. A cut escape, a %00 or a bare root
    // drops its own line and the reading goes on.
    struct { const char* in; std::vector<std::string> want; } cases[] = {
        {"file:///tmp/a.tdc\r\n", {"/tmp/a.tdc"}},
        {"file:///tmp/a%20b%C3%A9.tdc", {"/tmp/a b\xC3\xA9.tdc"}},
        {"# comment\nfile://localhost/x/y\n", {"/x/y"}},
        {"http://host/x\nfile://otherhost/x\nsmb://s/x\n", {}},
        {"file:///bad%2\nfile:///nul%00x\nfile:///ok\n", {"/ok"}},
        {"file:///\n\n\r\n", {}},
    };
    for (auto& c : cases) EXPECT_EQ(ReadUriList(c.in, std::strlen(c.in)), c.want) << c.in;
    // The size less 1 counts the bytes past the inner zero, where strlen would stop. The line
    // holding the zero is dropped whole, not shortened to /a, and the next is still read.
    const char nul[] = "file:///a\0b\nfile:///c\n";
    EXPECT_EQ(ReadUriList(nul, sizeof nul - 1), std::vector<std::string> {"/c"});
    EXPECT_TRUE(ReadUriList(nullptr, 5).empty());
}

TEST(UserResources, UriListTruncatedAtEveryOffset)
{
    const std::string full = "file:///home/u/one.tdc\r\nhttp://x/y\r\nfile:///home/u/t%20wo.tdc\r\nfile:///z\n";
    std::vector<std::string> all = ReadUriList(full.data(), full.size());
    ASSERT_EQ(all.size(), 3u);
    for (size_t n = 0; n <= full.size(); ++n) {
        // The vector has no terminating zero after its n bytes, so a reader that relied on one
        // would run off the end.
        std::vector<char> cut(full.begin(), full.begin() + long(n));   // exactly n bytes
        std::vector<std::string> got = ReadUriList(cut.data(), cut.size());
        ASSERT_LE(got.size(), all.size()) << n;
        // Whole lines read as before; only the last, cut one may differ, as a prefix.
        for (size_t i = 0; i < got.size(); ++i) {
            if (i + 1 < got.size()) EXPECT_EQ(got[i], all[i]) << n;
            else EXPECT_EQ(all[i].compare(0, got[i].size(), got[i]), 0) << n;
        }
    }
}

TEST(UserResources, TitlesShowFileNamesAsTheSystemGaveThem)
{
    ASSERT_TRUE(UserEnsureApp());
    WNDCLASS wc {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "TitleTest";
    RegisterClass(&wc);
    HWND h = CreateWindow("TitleTest", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 1, nullptr);
    // The window keeps the bytes exactly as set and only the widget's title is decoded. Bytes that
    // are not valid UTF-8 are read as Windows-1252, one letter each: E9 alone becomes C3 A9.
    struct { const char* bytes; const char* shown; } cases[] = {
        {"/home/u/caf\xC3\xA9.tdc", "/home/u/caf\xC3\xA9.tdc"},   // a UTF-8 name as given
        {"Caf\xE9", "Caf\xC3\xA9"},                              // the program's own Windows-1252 text
        {"/tmp/\xFF\xFE.tdc", "/tmp/\xC3\xBF\xC3\xBE.tdc"},       // not UTF-8: shown, not lost
    };
    for (auto& c : cases) {
        SetWindowText(h, c.bytes);
        EXPECT_EQ(GetWindowText(h), c.bytes);
        EXPECT_EQ(UserWnd(h)->widget->windowTitle().toStdString(), c.shown);
    }
    DestroyWindow(h);
}
