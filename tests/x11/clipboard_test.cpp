// The clipboard on a real X server with xclip as the other program: our picture, bitmap and text
// as it reads them, its picture, image and text pasted back, and xclip taking the clipboard.
#include "platform/user/user.h"
#include "platform/user/clipformats.h"
#include "platform/user/impl/wnd.h"
#include "platform/gdi/gdi.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QSvgRenderer>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Exchanges pictures, bitmaps and text with xclip through a real X server, in both directions. The
// Owner window promises formats and supplies them when asked, while this list records its render
// and destroy messages. Paste runs xclip as the reader and Offer runs it as the holder of the
// clipboard, with the bytes passing through files in Dir(). Our side answers xclip from the
// message loop, so every wait for it has to keep dispatching messages. A process started by Offer
// runs until Stop ends it.
std::vector<std::pair<UINT, WPARAM>> gGot;

// Supplies promised formats at the moment they are asked for. The clipboard is not opened here,
// because whoever asked is already using it.
LRESULT Owner(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_RENDERFORMAT || m == WM_DESTROYCLIPBOARD) gGot.push_back({m, w});
    if (m == WM_RENDERFORMAT && w == CF_METAFILEPICT) {
        HDC mdc = CreateMetaFile(nullptr);
        SetWindowOrg(mdc, 0, 0);
        SetWindowExt(mdc, 300, 150);
        HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
        SelectObject(mdc, b);
        Rectangle(mdc, 10, 10, 290, 140);
        // The extents are in hundredths of a millimetre: 300 * 847 / 100 = 2541 and 150 * 847 /
        // 100 = 1270, about an inch by half an inch.
        HGLOBAL g = GlobalAlloc(GHND, sizeof(METAFILEPICT));
        *static_cast<METAFILEPICT*>(GlobalLock(g)) = METAFILEPICT {8, 300 * 847 / 100, 150 * 847 / 100, CloseMetaFile(mdc)};
        GlobalUnlock(g);
        DeleteObject(b);
        // From here the block belongs to the clipboard, so it is not freed here.
        SetClipboardData(CF_METAFILEPICT, g);
    }
    // The uncommon size 41 by 31 lets the PNG test recognise this bitmap.
    if (m == WM_RENDERFORMAT && w == CF_BITMAP) SetClipboardData(CF_BITMAP, CreateBitmap(41, 31, 1, 32, nullptr));
    return DefWindowProc(h, m, w, l);
}

// Makes the folder on the first call and answers the same one afterwards.
std::string Dir()
{
    static std::string d;
    if (d.empty()) { char t[] = "/tmp/tandril-x11clip-XXXXXX"; d = mkdtemp(t); }
    return d;
}

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void PumpFor(int ms)
{
    DWORD start = GetTickCount();
    // WaitMessage sleeps until a message comes. The timer wakes it every 10 ms so that the time
    // limit is looked at even when nothing else happens.
    UINT t = SetTimer(0, 0, 10, nullptr);
    MSG m;
    while (int(GetTickCount() - start) < ms) {
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
        WaitMessage();
    }
    KillTimer(0, t);
}

// Starts a program with its standard input and output on files; our loop runs meanwhile.
pid_t Spawn(const std::vector<std::string>& args, const std::string& in, const std::string& out)
{
    pid_t p = fork();
    if (p == 0) {
        // The child leaves with _exit, so it neither flushes the parent's copied buffers nor runs
        // its exit handlers. An empty name leaves that stream as inherited.
        if (!in.empty() && !freopen(in.c_str(), "r", stdin)) _exit(126);
        if (!out.empty() && !freopen(out.c_str(), "w", stdout)) _exit(126);
        if (!freopen("/dev/null", "w", stderr)) _exit(126);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp could not start the program.
        _exit(127);
    }
    return p;
}

// True only for a program that ends by itself with code 0 within the time. Blocking in waitpid
// instead would leave xclip waiting for data that only our loop can deliver.
bool WaitPumping(pid_t p, int ms = 10000)
{
    DWORD start = GetTickCount();
    UINT t = SetTimer(0, 0, 10, nullptr);
    MSG m;
    int st = 0;
    bool done = false;
    while (int(GetTickCount() - start) < ms) {
        if (waitpid(p, &st, WNOHANG) == p) { done = true; break; }
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
        WaitMessage();
    }
    KillTimer(0, t);
    // The second waitpid collects the killed process, so no zombie stays behind.
    if (!done) { kill(p, SIGKILL); waitpid(p, &st, 0); return false; }
    return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

// What xclip reads of a type from our clipboard.
std::string Paste(const char* type)
{
    std::string out = Dir() + "/out";
    pid_t p = Spawn({"xclip", "-selection", "clipboard", "-t", type, "-o"}, "", out);
    // A failed or late xclip gives an empty string, which the callers' checks then refuse.
    if (!WaitPumping(p)) return std::string();
    return Read(out);
}

// xclip holds the clipboard with a file's bytes until it is stopped.
pid_t Offer(const char* type, const std::string& bytes)
{
    std::string in = Dir() + "/in";
    std::ofstream(in, std::ios::binary) << bytes;
    // With -quiet xclip stays in the foreground, so the process started here is the one that holds
    // the clipboard and that Stop can end.
    pid_t p = Spawn({"xclip", "-quiet", "-selection", "clipboard", "-t", type, "-i"}, in, "/dev/null");
    // Gives xclip time to take the clipboard and our window time to hear that it lost it.
    PumpFor(400);
    return p;
}

void Stop(pid_t p)
{
    int st;
    kill(p, SIGTERM);
    waitpid(p, &st, 0);
}

// The files of the tests go with them.
struct TCleanUp : ::testing::Environment {
    void TearDown() override { std::system(("rm -rf '" + Dir() + "'").c_str()); }
};
::testing::Environment* const gCleanUp = ::testing::AddGlobalTestEnvironment(new TCleanUp);

class X11Clipboard : public ::testing::Test {
protected:
    HWND owner = 0;
    void SetUp() override
    {
        ASSERT_TRUE(UserEnsureApp());
        // A window class is registered once per process, while each test gets a window of its own.
        static bool reg = false;
        if (!reg) {
            WNDCLASS wc {};
            wc.lpfnWndProc = Owner;
            wc.lpszClassName = "X11ClipOwner";
            RegisterClass(&wc);
            reg = true;
        }
        owner = CreateWindow("X11ClipOwner", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 1, nullptr);
        gGot.clear();
    }
    void TearDown() override { DestroyWindow(owner); }
};
} // namespace

TEST_F(X11Clipboard, OurPicturesAndTextAsTheOtherProgramReadsThem)
{
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // A null handle is a promise: the data is made in Owner when somebody asks for the format.
    SetClipboardData(CF_METAFILEPICT, nullptr);
    SetClipboardData(CF_BITMAP, nullptr);
    CloseClipboard();
    PumpFor(200);
    // Drops what setting up the clipboard caused, so that front() below is the request made by
    // xclip.
    gGot.clear();
    std::string wmf = Paste("image/x-wmf");
    // 22 bytes are the placeable header alone; a picture has to follow it.
    ASSERT_GT(wmf.size(), 22u);
    EXPECT_EQ(gGot.front(), (std::pair<UINT, WPARAM> {WM_RENDERFORMAT, CF_METAFILEPICT}));
    std::ofstream(Dir() + "/pic.wmf", std::ios::binary) << wmf;
    EXPECT_EQ(std::system(("wmf2svg -o '" + Dir() + "/pic.svg' '" + Dir() + "/pic.wmf' >/dev/null 2>&1").c_str()), 0);
    EXPECT_NE(Read(Dir() + "/pic.svg").find("<svg"), std::string::npos);
    HGLOBAL back = ClipPictureFromWmf(wmf.data(), wmf.size());
    ASSERT_TRUE(back);
    EXPECT_NEAR(static_cast<METAFILEPICT*>(GlobalLock(back))->xExt, 300 * 847 / 100, 5);   // the units an inch round
    GlobalUnlock(back);
    ClipFreePicture(back);
    std::string png = Paste("image/png");
    QByteArray pb(png.data(), qsizetype(png.size()));
    QBuffer buf(&pb);
    QImageReader reader(&buf, "png");
    EXPECT_EQ(reader.size(), QSize(41, 31));
    std::string svg = Paste("image/svg+xml");
    QSvgRenderer r(QByteArray(svg.data(), qsizetype(svg.size())));
    EXPECT_TRUE(r.isValid());
    // Text: Windows-1252 with CR LF out as UTF-8 with LF.
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // E9 becomes C3 A9 and 80, the euro sign, becomes E2 82 AC. The array's size includes the
    // closing null that CF_TEXT needs.
    const char text[] = "caf\xe9 \x80\r\nzwei";
    HGLOBAL g = GlobalAlloc(GHND, sizeof text);
    std::memcpy(GlobalLock(g), text, sizeof text);
    GlobalUnlock(g);
    SetClipboardData(CF_TEXT, g);
    CloseClipboard();
    PumpFor(200);
    EXPECT_EQ(Paste("UTF8_STRING"), "caf\xc3\xa9 \xe2\x82\xac\nzwei");
}

TEST_F(X11Clipboard, TheOtherProgramsDataPastedBackAndItsTakingOver)
{
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // Our window must hold the clipboard first, or there would be no owner to notify when xclip
    // takes it.
    SetClipboardData(CF_BITMAP, nullptr);
    CloseClipboard();
    PumpFor(200);
    gGot.clear();
    QImage img(17, 9, QImage::Format_RGB32);
    img.fill(Qt::green);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    pid_t p = Offer("image/png", std::string(png.constData(), size_t(png.size())));
    // Exactly one message: losing the clipboard does not cause the promised bitmap to be rendered.
    EXPECT_EQ(gGot, (std::vector<std::pair<UINT, WPARAM>> {{WM_DESTROYCLIPBOARD, 0}}));
    ASSERT_TRUE(OpenClipboard(owner));
    // The handle stays the clipboard's, so it is used before CloseClipboard and not deleted.
    HBITMAP bm = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_TRUE(bm);
    BITMAP info {};
    GetObject(bm, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 17);
    EXPECT_EQ(info.bmHeight, 9);
    CloseClipboard();
    Stop(p);
    // A picture with and without its placeable header.
    HDC mdc = CreateMetaFile(nullptr);
    SetWindowExt(mdc, 100, 100);
    Ellipse(mdc, 0, 0, 100, 100);
    HGLOBAL pic = GlobalAlloc(GHND, sizeof(METAFILEPICT));
    *static_cast<METAFILEPICT*>(GlobalLock(pic)) = METAFILEPICT {8, 2540, 2540, CloseMetaFile(mdc)};
    GlobalUnlock(pic);
    std::string withHeader = ClipPictureToWmf(pic);
    // This picture was never handed to the clipboard, so the test frees it itself.
    ClipFreePicture(pic);
    for (bool header : {true, false}) {
        std::string bytes = header ? withHeader : withHeader.substr(22);
        p = Offer(header ? "image/x-wmf" : "image/wmf", bytes);
        ASSERT_TRUE(OpenClipboard(owner));
        HGLOBAL got = static_cast<HGLOBAL>(GetClipboardData(CF_METAFILEPICT));
        ASSERT_TRUE(got) << header;
        // The size travels in the placeable header. Without those 22 bytes the extent is unknown
        // and reads 0.
        EXPECT_EQ(static_cast<METAFILEPICT*>(GlobalLock(got))->xExt, header ? 2540 : 0);
        GlobalUnlock(got);
        CloseClipboard();
        Stop(p);
    }
    p = Offer("UTF8_STRING", "\xc3\xa9t\xc3\xa9\nline");
    ASSERT_TRUE(OpenClipboard(owner));
    HGLOBAL t = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    ASSERT_TRUE(t);
    // The way back: C3 A9 becomes the single byte E9, and LF becomes CR LF.
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(t)), "\xe9t\xe9\r\nline");
    GlobalUnlock(t);
    CloseClipboard();
    Stop(p);
}
