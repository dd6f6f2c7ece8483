// The clipboard offscreen, the test playing the other program: delayed rendering on request,
// the owner's messages, late requests, the desktop types offered and those pasted back.
#include "tests/platform/user_fixture.h"
#include "platform/user/impl/clipimpl.h"
#include "platform/user/clipformats.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>
#include <QSvgRenderer>
#include <cstring>

namespace {
// The rectangle fills the recorded window exactly: origin (100, 200) plus extent 600 x 300 ends at
// (700, 500). The placeable header is checked against these numbers, so change them together.
HMETAFILE Picture()
{
    HDC mdc = CreateMetaFile(nullptr);
    SetWindowOrg(mdc, 100, 200);
    SetWindowExt(mdc, 600, 300);
    Rectangle(mdc, 100, 200, 700, 500);
    return CloseMetaFile(mdc);
}

// The block holds the metafile's handle, so both must be freed, which is why the tests use
// ClipFreePicture on such blocks. The extents are in hundredths of a millimetre.
HGLOBAL PictureBlock(SHORT xExt, SHORT yExt)
{
    HGLOBAL g = GlobalAlloc(GHND, sizeof(METAFILEPICT));
    METAFILEPICT* mp = static_cast<METAFILEPICT*>(GlobalLock(g));
    *mp = METAFILEPICT {8, xExt, yExt, Picture()};
    GlobalUnlock(g);
    return g;
}

HGLOBAL Text(const char* s)
{
    // GHND zeroes the memory, so the extra byte is already the terminator and the copy below can
    // leave it out.
    HGLOBAL g = GlobalAlloc(GHND, DWORD(std::strlen(s) + 1));
    std::memcpy(GlobalLock(g), s, std::strlen(s));
    GlobalUnlock(g);
    return g;
}

// The window procedure can reach only globals, so what it heard and how it should behave are kept
// here. With fGiveNothing set, the owner still logs a render request but supplies no data.
struct TOwnerLog { std::vector<std::pair<UINT, WPARAM>> got; bool fGiveNothing = false; };
TOwnerLog gLog;

LRESULT OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    // The message is logged before it is handled, so WM_RENDERALLFORMATS stands ahead of the
    // WM_RENDERFORMATs its handler sends.
    if (m == WM_RENDERFORMAT || m == WM_RENDERALLFORMATS || m == WM_DESTROYCLIPBOARD) gLog.got.push_back({m, w});
    if (m == WM_RENDERFORMAT && !gLog.fGiveNothing) {
        // The whole-number arithmetic gives 5082 x 2541, about 2 x 1 inches. The clipboard is not
        // opened here: while answering WM_RENDERFORMAT an owner only sets the data.
        if (w == CF_METAFILEPICT) SetClipboardData(CF_METAFILEPICT, PictureBlock(600 * 847 / 100, 300 * 847 / 100));
        if (w == CF_BITMAP) SetClipboardData(CF_BITMAP, CreateBitmap(40, 30, 1, 32, nullptr));
        return 0;
    }
    if (m == WM_RENDERALLFORMATS) {
        // Here, unlike for a single format, the owner has to open the clipboard itself. It must
        // not empty it, which would throw away the formats it is about to fill. The sends reuse
        // the branch above.
        OpenClipboard(h);
        SendMessage(h, WM_RENDERFORMAT, CF_METAFILEPICT, 0);
        SendMessage(h, WM_RENDERFORMAT, CF_BITMAP, 0);
        CloseClipboard();
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}

class ClipboardTest : public UserTest {
protected:
    HWND owner = 0;
    void SetUp() override
    {
        UserTest::SetUp();
        // A window class outlives the test that registered it, so it is registered once for the
        // whole run.
        static bool reg = false;
        if (!reg) {
            WNDCLASS wc {};
            wc.lpfnWndProc = OwnerProc;
            wc.lpszClassName = "ClipOwner";
            RegisterClass(&wc);
            reg = true;
        }
        // The log is replaced whole, so an earlier test's fGiveNothing does not carry over.
        gLog = TOwnerLog();
        owner = CreateWindow("ClipOwner", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 1, nullptr);
    }
    // Offers both formats without data: a null handle promises to render when asked.
    // EmptyClipboard must come before the promises, as it makes the opening window the owner. The
    // log is cleared last, so a test sees only what follows. A failed ASSERT leaves this helper,
    // not the test that called it.
    void Announce()
    {
        ASSERT_TRUE(OpenClipboard(owner));
        EmptyClipboard();
        SetClipboardData(CF_METAFILEPICT, nullptr);
        SetClipboardData(CF_BITMAP, nullptr);
        CloseClipboard();
        gLog.got.clear();
    }
    static QMimeData* Peer(const char* type, const QByteArray& bytes)
    {
        QMimeData* m = new QMimeData();
        if (std::strcmp(type, "text/plain") == 0) m->setText(QString::fromUtf8(bytes));
        else m->setData(type, bytes);
        return m;
    }
};
} // namespace

TEST_F(ClipboardTest, PicturesAreRenderedWhenThePeerAsks)
{
    Announce();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    EXPECT_EQ(GetClipboardOwner(), owner);
    QByteArray wmf = UserClipboardPeerAsks("image/x-wmf");
    EXPECT_EQ(gLog.got, (std::vector<std::pair<UINT, WPARAM>> {{WM_RENDERFORMAT, CF_METAFILEPICT}}));
    // The placeable header takes 22 bytes, so a longer answer shows that metafile data follows it.
    ASSERT_GT(wmf.size(), 22);
    const BYTE* p = reinterpret_cast<const BYTE*>(wmf.constData());
    // Joins two bytes, low one first, whatever their alignment. SHORT carries a sign, so the
    // halves of the key go through WORD before they are combined; otherwise a high bit in the low
    // half would spill into the upper one.
    auto word = [&](int at) { return SHORT(p[at] | (p[at + 1] << 8)); };
    EXPECT_EQ(DWORD(WORD(word(0)) | (DWORD(WORD(word(2))) << 16)), DWORD(kPlaceableKey));
    EXPECT_EQ(word(6), 100);    // the recorded window
    EXPECT_EQ(word(8), 200);
    EXPECT_EQ(word(10), 700);
    EXPECT_EQ(word(12), 500);
    // 5082 hundredths are 2.0008 inches, and 600 units over that are 299.9, which must come out as
    // 300.
    EXPECT_EQ(word(14), 300);   // units an inch: 600 units over 600 * 8.47 hundredths of a mm
    HGLOBAL back = ClipPictureFromWmf(wmf.constData(), size_t(wmf.size()));
    ASSERT_TRUE(back);
    ClipFreePicture(back);
    // Rendered once: the next request is answered from what the owner gave.
    QByteArray svg = UserClipboardPeerAsks("image/svg+xml");
    EXPECT_EQ(gLog.got.size(), 1u);
    QSvgRenderer r(svg);
    EXPECT_TRUE(r.isValid());
    EXPECT_EQ(r.viewBox(), QRect(0, 0, 192, 96));   // 2 x 1 inches at 96 pixels an inch
    QByteArray png = UserClipboardPeerAsks("image/png");
    QBuffer b(&png);
    QImageReader reader(&b, "png");
    EXPECT_EQ(reader.size(), QSize(40, 30));
    // The bitmap is rendered only now, when a type that needs it is requested; the picture's
    // requests did not cause it.
    EXPECT_EQ(gLog.got.back(), (std::pair<UINT, WPARAM> {WM_RENDERFORMAT, CF_BITMAP}));
}

TEST_F(ClipboardTest, EmptyingTellsTheOwnerAtOnceAndAPeerTakingOverToo)
{
    Announce();
    ASSERT_TRUE(OpenClipboard(owner));
    // The same window is the old owner and the new one, and it still has to be told that its
    // earlier data is gone.
    EmptyClipboard();
    EXPECT_EQ(gLog.got, (std::vector<std::pair<UINT, WPARAM>> {{WM_DESTROYCLIPBOARD, 0}}));
    SetClipboardData(CF_TEXT, Text("mine"));
    CloseClipboard();
    gLog.got.clear();
    UserClipboardPeerTakes(Peer("text/plain", "theirs"));
    EXPECT_EQ(gLog.got, (std::vector<std::pair<UINT, WPARAM>> {{WM_DESTROYCLIPBOARD, 0}}));
    EXPECT_EQ(GetClipboardOwner(), 0);
}

TEST_F(ClipboardTest, LateOrEmptyRenderRequestsGiveThePeerNothing)
{
    Announce();
    gLog.fGiveNothing = true;
    EXPECT_TRUE(UserClipboardPeerAsks("image/x-wmf").isEmpty());
    // The request did reach the owner, so the empty answer comes from its silence and not from a
    // skipped message.
    EXPECT_EQ(gLog.got.size(), 1u);
    gLog.fGiveNothing = false;
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();   // the copy goes: the owner hears of it and renders nothing later
    CloseClipboard();
    gLog.got.clear();
    EXPECT_TRUE(UserClipboardPeerAsks("image/x-wmf").isEmpty());
    EXPECT_TRUE(gLog.got.empty());
}

TEST_F(ClipboardTest, TextGoesOutAsUtf8WithLineFeedsAndComesBackInTheCodePage)
{
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // In code page 1252 E9 is an e with an acute accent and 80 is the euro sign; as UTF-8 they
    // become C3 A9 and E2 82 AC.
    SetClipboardData(CF_TEXT, Text("caf\xe9 \x80\r\nnext"));
    CloseClipboard();
    EXPECT_EQ(UserClipboardPeerAsks("text/plain"), QByteArray("caf\xc3\xa9 \xe2\x82\xac\nnext"));
    // The third character, D0 B6, is a Cyrillic letter without a place in the code page, so it
    // comes back as a question mark. The lone line feed regains its carriage return.
    UserClipboardPeerTakes(Peer("text/plain", QByteArray("\xc3\xa9\xe2\x82\xac\xd0\xb6\nline", 12)));
    ASSERT_TRUE(OpenClipboard(owner));
    HGLOBAL g = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    ASSERT_TRUE(g);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(g)), "\xe9\x80?\r\nline");
    GlobalUnlock(g);
    EXPECT_EQ(GetClipboardData(CF_TEXT), g);   // the same block until the clipboard closes
    CloseClipboard();
}

TEST_F(ClipboardTest, PeersPicturesArePastedWithAndWithoutHeader)
{
    HGLOBAL mine = PictureBlock(5080, 2540);
    std::string withHeader = ClipPictureToWmf(mine);
    // The first call only asks for the size, the second copies the bits. Each takes a lock of its
    // own, hence the two unlocks before the block is freed.
    DWORD n = GetMetaFileBits(static_cast<METAFILEPICT*>(GlobalLock(mine))->hMF, nullptr, 0);
    std::string bare(n, '\0');
    GetMetaFileBits(static_cast<METAFILEPICT*>(GlobalLock(mine))->hMF, &bare[0], n);
    GlobalUnlock(mine);
    GlobalUnlock(mine);
    ClipFreePicture(mine);
    struct TRow { const char* type; std::string bytes; SHORT xExt, yExt; };
    // With the header the size can be worked out again: 600 units at 300 an inch are 2 inches, or
    // 5080. Bare metafile bits carry no such size, so the extents are 0.
    const TRow rows[] = {{"image/x-wmf", withHeader, 5080, 2540}, {"image/wmf", bare, 0, 0}};
    for (const TRow& row : rows) {
        UserClipboardPeerTakes(Peer(row.type, QByteArray(row.bytes.data(), qsizetype(row.bytes.size()))));
        ASSERT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT)) << row.type;
        UINT prio[] = {CF_METAFILEPICT, CF_BITMAP};
        // The answer is the first format of the list that is present, and it is signed because -1
        // means that none is.
        EXPECT_EQ(GetPriorityClipboardFormat(prio, 2), int(CF_METAFILEPICT));
        ASSERT_TRUE(OpenClipboard(owner));
        HGLOBAL g = static_cast<HGLOBAL>(GetClipboardData(CF_METAFILEPICT));
        ASSERT_TRUE(g) << row.type;
        const METAFILEPICT* mp = static_cast<const METAFILEPICT*>(GlobalLock(g));
        EXPECT_EQ(mp->mm, 8);
        EXPECT_EQ(mp->xExt, row.xExt) << row.type;
        EXPECT_EQ(mp->yExt, row.yExt) << row.type;
        EXPECT_TRUE(mp->hMF);
        GlobalUnlock(g);
        CloseClipboard();
    }
    // The sides differ so that a swapped width and height would show.
    QImage img(70, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    UserClipboardPeerTakes(Peer("image/png", png));
    ASSERT_TRUE(OpenClipboard(owner));
    // The handle stays the clipboard's property, so the test does not delete it.
    HBITMAP bm = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_TRUE(bm);
    BITMAP info {};
    GetObject(bm, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 70);
    EXPECT_EQ(info.bmHeight, 20);
    CloseClipboard();
}

TEST_F(ClipboardTest, TheOwnerGoingRendersWhatItAnnounced)
{
    Announce();
    // The window's end brings WM_RENDERALLFORMATS, whose handler fills both promises. The requests
    // below are then answered from stored data, with no owner left to ask.
    DestroyWindow(owner);
    EXPECT_EQ(gLog.got.front(), (std::pair<UINT, WPARAM> {WM_RENDERALLFORMATS, 0}));
    EXPECT_FALSE(UserClipboardPeerAsks("image/x-wmf").isEmpty());
    EXPECT_FALSE(UserClipboardPeerAsks("image/png").isEmpty());
}
