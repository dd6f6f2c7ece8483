// The clipboard's readers of the other programs' bytes at every truncation: nothing is read past
// the data, and what they answer is whole.
#include "tests/platform/user_fixture.h"
#include "platform/user/clipformats.h"

#include <QBuffer>
#include <cstring>

TEST(ClipFormats, TruncatedPicturesImagesAndTextsAreRefusedOrWhole)
{
    // There is no fixture here to start the application, so the test does it before the first
    // platform call.
    ASSERT_TRUE(UserEnsureApp());
    HDC mdc = CreateMetaFile(nullptr);
    SetWindowExt(mdc, 100, 50);
    Rectangle(mdc, 0, 0, 100, 50);
    HGLOBAL pic = GlobalAlloc(GHND, sizeof(METAFILEPICT));
    *static_cast<METAFILEPICT*>(GlobalLock(pic)) = METAFILEPICT {8, 2540, 1270, CloseMetaFile(mdc)};
    GlobalUnlock(pic);
    std::string wmf = ClipPictureToWmf(pic);
    ClipFreePicture(pic);
    ASSERT_GT(wmf.size(), 40u);
    // The loop runs from no bytes at all to the whole picture, both included.
    for (size_t n = 0; n <= wmf.size(); ++n) {
        // Each cut gets its own buffer of exactly n bytes, so a memory checker can catch a read
        // past the end. Within the full string such a read would land on valid bytes.
        std::vector<char> cut(wmf.begin(), wmf.begin() + long(n));
        if (HGLOBAL g = ClipPictureFromWmf(cut.data(), cut.size())) {
            // The placeable header is 22 bytes and the metafile's own header 18, so nothing
            // shorter than 40 may be accepted.
            EXPECT_GE(n, 22u + 18u) << n;
            ClipFreePicture(g);
        }
    }
    QImage img(9, 7, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    for (int n = 0; n <= png.size(); ++n) {
        std::vector<char> cut(png.begin(), png.begin() + n);
        // A cut image may be refused or accepted, but an accepted one must have its full width.
        if (HBITMAP bm = ClipBitmapFromImage(cut.data(), cut.size())) {
            BITMAP info {};
            GetObject(bm, sizeof info, &info);
            EXPECT_EQ(info.bmWidth, 9) << n;
            DeleteObject(bm);
        }
    }
    std::string text = "caf\xc3\xa9\n\xe2\x82\xac end";
    // Some cuts fall inside the two-byte and three-byte characters; even then a block must come
    // back.
    for (size_t n = 0; n <= text.size(); ++n) {
        std::vector<char> cut(text.begin(), text.begin() + long(n));
        HGLOBAL g = ClipTextFromUtf8(cut.data(), cut.size());
        ASSERT_TRUE(g) << n;
        const char* p = static_cast<const char*>(GlobalLock(g));
        EXPECT_LE(std::strlen(p), n + 1) << n;   // a line feed gains its carriage return
        GlobalUnlock(g);
        GlobalFree(g);
    }
    // A picture too large a side is refused.
    QImage wide(32768, 1, QImage::Format_Mono);
    wide.fill(0);
    QByteArray big;
    QBuffer bb(&big);
    bb.open(QIODevice::WriteOnly);
    wide.save(&bb, "PNG");
    // 32768 is one more than a signed 16-bit number can hold.
    EXPECT_EQ(ClipBitmapFromImage(big.constData(), size_t(big.size())), nullptr);
}
