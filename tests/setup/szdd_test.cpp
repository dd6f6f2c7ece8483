#include "platform/install/szdd.h"
#include "tools/szddpack.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <random>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {
typedef std::vector<unsigned char> Bytes;

Bytes Of(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// A memory file holding `bytes`, read from its start.
int MemFile(const Bytes& bytes)
{
    int fd = memfd_create("szdd", 0);
    if (!bytes.empty()) {
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

Bytes Contents(int fd)
{
    Bytes b(size_t(lseek(fd, 0, SEEK_END)));
    if (!b.empty()) {
        EXPECT_EQ(pread(fd, b.data(), b.size(), 0), ssize_t(b.size()));
    }
    return b;
}

// Expands `packed`; the result, and what was written into `out`.
TSzddResult Expand(const Bytes& packed, Bytes* out)
{
    int src = MemFile(packed), dst = MemFile({});
    TSzddResult r = SzddExpand(src, dst);
    *out = Contents(dst);
    close(src);
    close(dst);
    return r;
}

Bytes Pack(const Bytes& in, char missing = 'x')
{
    Bytes out;
    EXPECT_TRUE(SzddCompress(in.data(), in.size(), missing, &out));
    return out;
}

Bytes Header(uint32_t length, char missing)
{
    Bytes h = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33, 'A', static_cast<unsigned char>(missing)};
    for (int i = 0; i < 4; ++i) h.push_back(static_cast<unsigned char>(length >> (8 * i)));
    return h;
}

Bytes Join(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Szdd, RoundTripsThroughTheExpander)
{
    std::mt19937 random(42);
    Bytes noise(1 << 20);
    for (auto& b : noise) b = static_cast<unsigned char>(random());
    Bytes everyByte;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 256; ++c) everyByte.push_back(static_cast<unsigned char>(c));
    Bytes text;
    for (int i = 0; text.size() < 10000; ++i) {
        std::string line = "line " + std::to_string(i % 97) + " of the chart, with words that come again\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    const struct { const char* name; Bytes in; } kCases[] = {
        {"empty", {}},
        {"one byte", {'q'}},
        {"a run over 18", Bytes(100, 'a')},
        {"overlapping matches", Of("abcabcabcabcabcabcabcabcabcabcabcab")},
        {"blanks of the first window", Of("      first blanks, then text   ")},
        {"every byte value", everyByte},
        {"past 4 KB", text},
        {"1 MiB of noise", noise},
    };
    for (const auto& c : kCases) {
        Bytes packed = Pack(c.in), out;
        EXPECT_EQ(Pack(c.in), packed) << c.name << ": the same input packs the same";
        ASSERT_EQ(Expand(packed, &out), szOK) << c.name;
        EXPECT_TRUE(out == c.in) << c.name;
    }
    EXPECT_LT(Pack(text).size(), text.size() / 2);
}

TEST(Szdd, HandComputedVectors)
{
    // A literal, then one match one back for the other nine: window position 4080, length 9.
    EXPECT_EQ(Pack(Bytes(10, 'a'), 't'), Join(Header(10, 't'), {0x01, 'a', 0xF0, 0xF6}));
    // Three blanks come from the window's blanks (position 4079), then a literal.
    EXPECT_EQ(Pack(Of("   x"), 'T'), Join(Header(4, 'T'), {0x02, 0xEF, 0xF0, 'x'}));
}

TEST(Szdd, CutAndWrongFilesAreNotKept)
{
    Bytes in;
    for (int i = 0; i < 3000; ++i) in.push_back(static_cast<unsigned char>("tandril chart "[i % 14] ^ (i / 500)));
    Bytes packed = Pack(in), out;
    for (size_t n = 0; n < packed.size(); ++n) {
        Bytes cut(packed.begin(), packed.begin() + long(n));
        TSzddResult r = Expand(cut, &out);
        // Under 8 bytes it cannot be told from a plain file.
        EXPECT_EQ(r, n < 8 ? szPLAIN : szBAD) << n;
    }
    // A header that promises more than the data gives is refused; output past it is dropped.
    Bytes body(packed.begin() + 14, packed.end());
    EXPECT_EQ(Expand(Join(Header(uint32_t(in.size() + 1), 'x'), body), &out), szBAD);
    ASSERT_EQ(Expand(Join(Header(uint32_t(in.size() - 5), 'x'), body), &out), szOK);
    EXPECT_TRUE(out == Bytes(in.begin(), in.end() - 5));
    // The other compressed form is refused; a plain file is left to be copied.
    Bytes other = {'S', 'Z', ' ', 0x88, 0xF0, 0x27, 0x33, 0xD1, 4, 0, 0, 0, 0xFF, 'a', 'b', 'c', 'd'};
    EXPECT_EQ(Expand(other, &out), szBAD);
    EXPECT_EQ(Expand(Of("plain text file"), &out), szPLAIN);
    EXPECT_TRUE(out.empty());
    Bytes wrongMode = Pack(in);
    wrongMode[8] = 'B';
    EXPECT_EQ(Expand(wrongMode, &out), szBAD);
}

TEST(Szdd, WriteFailureIsReported)
{
    int src = MemFile(Pack(Bytes(5000, 'z')));
    int dst = open("/dev/null", O_RDONLY);
    EXPECT_EQ(SzddExpand(src, dst), szWRITE);
    close(src);
    close(dst);
}
} // namespace
