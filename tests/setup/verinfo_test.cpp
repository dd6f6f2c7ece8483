/*
 * Checks version information at three levels: the ELF note that carries a version block, the
 * queries on such a block, and the functions that fetch it from a file on disk. The first tests
 * build ELF images in memory, damage them byte by byte and pass them through MemRead to
 * ElfReadVersionNote, where a length of 0 means that there is none. The later ones go through real
 * files in a fixed order: GetFileVersionInfoSize gives the size of the buffer, GetFileVersionInfo
 * fills it, and VerQueryValue looks things up in it.
 */
#include "platform/install/elfnote.h"
#include "platform/install/ver.h"
#include "tests/setup/setupfixture.h"

#include <cstdlib>

namespace {
// A whole file held as bytes, which reaches MemRead as its ctx.
struct TMem {
    std::string bytes;
};

bool MemRead(void* ctx, uint64_t offset, void* buf, size_t size)
{
    const std::string& b = static_cast<TMem*>(ctx)->bytes;
    // A range that is not wholly inside fails; it is never shortened. The offset is tested first
    // so that the subtraction cannot wrap, and offset + size is not formed because it could
    // overflow. With 10 bytes, offset 8 and size 4 fail, as 4 is more than the 2 left.
    if (offset > b.size() || size > b.size() - offset) return false;
    std::memcpy(buf, b.data() + offset, size);
    return true;
}

// Returns the length of the version block in the file, or 0 for none. If block is given it
// receives just that many bytes, so it ends up empty when nothing is found.
size_t ReadNote(const std::string& file, std::string* block = nullptr)
{
    TMem m{file};
    unsigned char buf[kVersionBlockMax];
    size_t n = ElfReadVersionNote(MemRead, &m, file.size(), buf, sizeof buf);
    if (block) block->assign(reinterpret_cast<char*>(buf), n);
    return n;
}

std::string Text(const void* block, const char* key)
{
    void* p = nullptr;
    UINT len = 0;
    // 0409 is the language and 04E4 the code page, 1252 in hexadecimal, so this suits blocks made
    // with those two.
    std::string sub = std::string("\\StringFileInfo\\040904E4\\") + key;
    if (!VerQueryValue(block, sub.c_str(), &p, &len)) return "<none>";
    // len counts the closing NUL: 'Chart editor' has 12 characters and a len of 13.
    return std::string(static_cast<char*>(p), len - 1);
}

class VerInfoTest : public CSetupTest {};

TEST_F(VerInfoTest, HandMadeFilesOfBothClasses)
{
    std::string block = MakeVersionBlock(0x00020001, 0x00030004, 0x0407, 1252, VFT_APP, {"c", "Co", "Desc"});
    std::string other = MakeNote("GNU", 3, std::string(20, 'g'));
    for (bool f64 : {true, false})
        for (uint32_t align : {4u, 8u}) {
            // The GNU note stands first, so the reader has to step over it. Its 12 bytes of
            // header, 4 of name and 20 of data make 36, a multiple of 4 but not of 8, so the
            // alignment decides where the next note begins.
            std::string notes = MakeNote("GNU", 3, std::string(20, 'g'), align) + MakeNote("Tandril4", 1, block, align);
            std::string got;
            EXPECT_EQ(ReadNote(MakeElf(notes, f64, align), &got), block.size()) << f64 << align;
            EXPECT_EQ(got, block);
        }
    EXPECT_EQ(ReadNote(MakeElf(other)), 0u);
    EXPECT_EQ(ReadNote(MakeElf(MakeNote("Tandril4", 2, block))), 0u);   // another type
    EXPECT_EQ(ReadNote(MakeElf(MakeNote("Tandril", 1, block))), 0u);    // another name
}

TEST_F(VerInfoTest, EveryTruncationAndWrongSizeIsNone)
{
    std::string file = MakeVersionedProgram(0x00010003, 0);
    // Without this check the loop below would also pass for a file that never had a version.
    ASSERT_GT(ReadNote(file), 0u);
    for (size_t n = 0; n < file.size(); ++n) EXPECT_EQ(ReadNote(file.substr(0, n)), 0u) << n;

    // Sizes that reach past the segment or the file, or that do not match the block.
    std::string block = MakeVersionBlock(1, 0);
    std::string note = MakeNote("Tandril4", 1, block);
    std::string big = note;
    // A note starts with its name size at byte 0 and its descriptor size at byte 4, low byte
    // first. Changing one byte therefore alters a size and leaves the data as it was.
    big[4] = char(block.size() + 4);                  // descriptor past the segment
    EXPECT_EQ(ReadNote(MakeElf(big)), 0u);
    std::string bigName = note;
    bigName[0] = char(0xF0);                          // name past the segment
    EXPECT_EQ(ReadNote(MakeElf(bigName)), 0u);
    std::string segPast = MakeElf(note);
    // The ELF header of the 64-bit class takes 64 bytes, and the size in the file stands at byte
    // 32 of the program header that follows it.
    segPast[64 + 32] = char(note.size() + 1);         // segment past the file
    EXPECT_EQ(ReadNote(segPast), 0u);
    std::string lying = block;
    lying[0] = char(block.size() - 1);                // the block's own length differs
    EXPECT_EQ(ReadNote(MakeElf(MakeNote("Tandril4", 1, lying))), 0u);
    std::string unsigned_ = block;
    unsigned_[4] = 0;                                 // no signature
    EXPECT_EQ(ReadNote(MakeElf(MakeNote("Tandril4", 1, unsigned_))), 0u);
    std::string fewTexts = block.substr(0, block.size() - 1);
    // The length is corrected to match, so that the number of texts is the only thing wrong.
    fewTexts[0] = char(fewTexts.size());              // eleven texts only
    EXPECT_EQ(ReadNote(MakeElf(MakeNote("Tandril4", 1, fewTexts))), 0u);
    std::string manyHeaders = MakeElf(note);
    // In the 64-bit class this is the low byte of the program header count. 255 headers of 56
    // bytes would need 14280 bytes.
    manyHeaders[0x38] = char(0xFF);                   // program headers past the file
    EXPECT_EQ(ReadNote(manyHeaders), 0u);
}

TEST_F(VerInfoTest, QueriesOfTheBlock)
{
    std::string path = Make("prog", MakeElf(MakeNote("Tandril4", 1,
                                      MakeVersionBlock(0x00010003, 0x00000002, 0x0409, 1252, VFT_APP,
                                                       {"", "", "Chart editor", "1.03"}))));
    // Starts at 7 so that the check below can tell that the call sets it to 0.
    DWORD handle = 7;
    DWORD size = GetFileVersionInfoSize(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    EXPECT_EQ(handle, 0u);
    std::vector<char> block(size);
    EXPECT_FALSE(GetFileVersionInfo(path.c_str(), 0, size - 1, block.data()));
    ASSERT_TRUE(GetFileVersionInfo(path.c_str(), 0, size, block.data()));
    void* p;
    UINT len;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\", &p, &len));
    // The fixed part is 13 fields of 4 bytes.
    ASSERT_EQ(len, 52u);
    VS_FIXEDFILEINFO fixed;
    // Copied out, since p need not be aligned for the structure.
    std::memcpy(&fixed, p, sizeof fixed);
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00010003u);
    EXPECT_EQ(fixed.dwFileVersionLS, 2u);
    EXPECT_EQ(fixed.dwFileType, DWORD(VFT_APP));
    ASSERT_TRUE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &p, &len));
    EXPECT_EQ(len, 4u);
    // Language 0x0409 and then code page 0x04E4, each with its low byte first.
    EXPECT_EQ(std::memcmp(p, "\x09\x04\xE4\x04", 4), 0);
    EXPECT_EQ(Text(block.data(), "FileDescription"), "Chart editor");
    EXPECT_EQ(Text(block.data(), "fileversion"), "1.03");
    EXPECT_EQ(Text(block.data(), "Comments"), "<none>");   // empty is missing
    EXPECT_EQ(Text(block.data(), "NoSuchKey"), "<none>");
    EXPECT_FALSE(VerQueryValue(block.data(), "\\StringFileInfo\\040704E4\\FileVersion", &p, &len));
    EXPECT_FALSE(VerQueryValue(block.data(), "\\Other", &p, &len));

    char name[64];
    EXPECT_GT(VerLanguageName(0x0409, name, sizeof name), 0u);
    EXPECT_STREQ(name, "U.S. English");
    VerLanguageName(0x7777, name, sizeof name);
    EXPECT_STREQ(name, "Unknown language");
    // Four bytes hold three characters and the NUL, and the result counts the characters alone.
    EXPECT_EQ(VerLanguageName(0x0409, name, 4), 3u);
    EXPECT_STREQ(name, "U.S");

    EXPECT_EQ(GetFileVersionInfoSize(Make("data.txt", "just text").c_str(), nullptr), 0u);
    EXPECT_EQ(GetFileVersionInfoSize(Path("missing").c_str(), nullptr), 0u);
    EXPECT_EQ(GetFileVersionInfoSize(dir.c_str(), nullptr), 0u);
    // Nothing ever writes to this fifo, so an ordinary open for reading would block here.
    mkfifo(Path("fifo").c_str(), 0600);
    EXPECT_EQ(GetFileVersionInfoSize(Path("fifo").c_str(), nullptr), 0u);   // refused, not waited on
}

// The build's programs carry the project's version, also once stripped.
TEST_F(VerInfoTest, TheInstallerCarriesTheProjectsVersion)
{
    std::string stripped = Path("setup-stripped");
    // The single quotes keep a path with blanks together as one argument.
    std::string cmd = std::string("strip -o '") + stripped + "' '" + TANDRIL_SETUP_PROGRAM + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const std::string& program : {std::string(TANDRIL_SETUP_PROGRAM), stripped}) {
        DWORD size = GetFileVersionInfoSize(program.c_str(), nullptr);
        ASSERT_GT(size, 0u) << program;
        std::vector<char> block(size);
        ASSERT_TRUE(GetFileVersionInfo(program.c_str(), 0, size, block.data()));
        void* p;
        UINT len;
        ASSERT_TRUE(VerQueryValue(block.data(), "\\", &p, &len));
        VS_FIXEDFILEINFO fixed;
        std::memcpy(&fixed, p, sizeof fixed);
        EXPECT_EQ(fixed.dwFileVersionMS, 0x00010003u);   // 1.03
        EXPECT_EQ(fixed.dwProductVersionMS, 0x00010003u);
        EXPECT_EQ(fixed.dwFileType, DWORD(VFT_APP));
        EXPECT_EQ(Text(block.data(), "ProductName"), "Tandril 4");
        EXPECT_EQ(Text(block.data(), "ProductVersion"), "1.03");
        EXPECT_EQ(Text(block.data(), "OriginalFilename"), "setup");
    }
    EXPECT_EQ(GetFileVersionInfoSize((std::string(TANDRIL_SOURCE_DIR) + "/resources/setup/strings.txt").c_str(), nullptr),
              0u);
}
} // namespace
