/*
 * Checks template files by writing them to disk, comparing the bytes and reading them back, and by
 * damaging the bytes or the write itself. ThreeSlots supplies a valid file for the tests of
 * reading, damage and rewriting and leaves the symbol dictionary empty, so that what a later read
 * finds there came from the file. The dictionary is global: a test gives back the uses it took
 * with Add, a CTemplateFile gives back those of its slots when it is destroyed, and TearDown
 * checks that none remain.
 */
#include "core/tmplfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "core/message.h"
#include "core/symdict.h"
#include "platform/kernel/dosfile.h"
#include "tests/core/fontfile.h"
#include "tests/core/symbolbytes.h"

namespace {

class TemplateFile : public CFontFileTest {
protected:
    void SetUp() override
    {
        CFontFileTest::SetUp();
        ClearShownMessages();
    }
    void TearDown() override
    {
        // The locals of the test are destroyed by now, so their uses are back; the check comes
        // before the base class takes its own things down.
        EXPECT_EQ(gSymbolDict.Count(), 0) << "every use given back";
        CFontFileTest::TearDown();
    }
    TBytes FileBytes()
    {
        TBytes b;
        if (FILE* f = fopen(path.c_str(), "rb")) {
            int c;
            while ((c = fgetc(f)) != EOF)
                b.push_back((unsigned char)c);
            fclose(f);
        }
        return b;
    }
    void PutFile(const TBytes& b)
    {
        FILE* f = fopen(path.c_str(), "wb");
        if (!b.empty())
            fwrite(b.data(), 1, b.size(), f);
        fclose(f);
    }
    // The folder holds nothing but the file itself (no temporary file stays behind).
    int FilesInFolder()
    {
        int n = 0;
        // Adds 1 for each name beginning with TD4, then 1 if path exists, so a result of 1 with
        // the file in place means no temporary file is left.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            n += e.path().filename().string().compare(0, 3, "TD4") == 0;
        return n + (access(path.c_str(), 0) == 0);
    }
    static mode_t ModeOf(const std::string& p)
    {
        struct stat st;
        // lstat looks at a link itself, where stat would report the file it names. Failure gives
        // 0, which is no link and no mode.
        return lstat(p.c_str(), &st) == 0 ? st.st_mode : 0;
    }

    // A written palette of three slots using A, B, A.
    TBytes ThreeSlots()
    {
        std::unique_ptr<CSymbol> a(MakeSymbol("A", 0, {SquareBytes(0, 0, 10)}));
        std::unique_ptr<CSymbol> b(MakeSymbol("B", 0, {SquareBytes(0, 0, 20)}));
        CSymbolEntry* ea = gSymbolDict.Add(a.get());
        CSymbolEntry* eb = gSymbolDict.Add(b.get());
        TBytes bytes;
        {
            CTemplateFile t;
            t.pHeader->symbolCount = 3;
            strcpy(t.pHeader->title, "Flow");
            CSymbolEntry* slots[3] = {ea, eb, ea};
            EXPECT_TRUE(t.Write(path.c_str(), slots));
            // One use from Add and one for each of the two slots that name A.
            EXPECT_EQ(ea->usage, 3);
            bytes = FileBytes();
        }
        gSymbolDict.Release(ea);
        gSymbolDict.Release(eb);
        return bytes;
    }
};

} // namespace

TEST_F(TemplateFile, EmptyTemplateIs223Bytes)
{
    {
        CTemplateFile t;
        EXPECT_TRUE(t.Write(path.c_str(), nullptr));
    }
    TBytes b = FileBytes();
    // 220 header bytes, no slot indexes, and 3 bytes for a dictionary block without symbols.
    ASSERT_EQ(b.size(), 223u);
    EXPECT_EQ(b[0], 0x02);
    EXPECT_EQ(b[1], 0xCC);
    EXPECT_EQ(b[2], 0xBB);
    EXPECT_EQ(b[3], 0xAA);
    EXPECT_EQ(b[216], 5);   // columns
    EXPECT_EQ(b[218], 5);   // rows
    EXPECT_EQ(TBytes(b.end() - 3, b.end()), (TBytes{1, 0, 0}));
    EXPECT_EQ(FilesInFolder(), 1);
    CTemplateFile r;
    EXPECT_TRUE(r.Read(path.c_str()));
    EXPECT_EQ(r.HeldCount(), 0);
}

TEST_F(TemplateFile, HeaderFieldsAreStoredLittleEndianOneByOne)
{
    CTemplateHeader h{};
    // The four bytes differ, so a swapped order or a wrong width shows in the comparison: this
    // value is stored as 4, 3, 2, 1.
    h.magic = 0x01020304;
    strcpy(h.title, "Title");
    strcpy(h.description, "Description");
    h.minorVersion = 5;
    h.majorVersion = 6;
    h.symbolCount = 0x0708;
    strcpy(h.author, "Author");
    h.columns = 0x090A;
    h.rows = 0x0B0C;
    TBytes want{4, 3, 2, 1};
    auto text = [&](const char* t, size_t n) {
        TBytes field(n, 0);
        memcpy(field.data(), t, strlen(t));
        want.insert(want.end(), field.begin(), field.end());
    };
    text("Title", 40);
    text("Description", 128);
    want.push_back(5), want.push_back(6);
    Put16(want, 0x0708);
    text("Author", 40);
    Put16(want, 0x090A), Put16(want, 0x0B0C);
    TBytes stored(TEMPLATE_HEADER_SIZE);
    h.Put(stored.data());
    EXPECT_EQ(stored, want);
    CTemplateHeader back{};
    back.Get(stored.data());
    EXPECT_EQ(back.magic, h.magic);
    EXPECT_EQ(back.symbolCount, h.symbolCount);
    EXPECT_EQ(back.columns, h.columns);
    EXPECT_EQ(back.rows, h.rows);
    EXPECT_EQ(back.minorVersion, 5);
    EXPECT_EQ(back.majorVersion, 6);
    EXPECT_STREQ(back.author, "Author");

    // Through the file: every field of a template that can be read back, and its slot table.
    std::unique_ptr<CSymbol> a(MakeSymbol("A", 0, {SquareBytes(0, 0, 10)}));
    CSymbolEntry* ea = gSymbolDict.Add(a.get());
    {
        CTemplateFile t;
        *t.pHeader = h;
        // The values in h would be refused by Read: the magic is wrong, and 1800 slots, 2314
        // columns and 2828 rows exceed its limits.
        t.pHeader->magic = TEMPLATE_MAGIC;
        t.pHeader->symbolCount = 1;
        t.pHeader->columns = 7;
        t.pHeader->rows = 9;
        CSymbolEntry* slots[1] = {ea};
        ASSERT_TRUE(t.Write(path.c_str(), slots));
    }
    gSymbolDict.Release(ea);
    TBytes file = FileBytes();
    ASSERT_GT(file.size(), 225u);
    // Offsets follow from the field widths: symbolCount is at 4 + 40 + 128 + 2 = 174 and columns
    // at 174 + 2 + 40 = 216.
    want[0] = 0x02, want[1] = 0xCC, want[2] = 0xBB, want[3] = 0xAA;
    want[174] = 1, want[175] = 0;
    want[216] = 7, want[217] = 0, want[218] = 9, want[219] = 0;
    EXPECT_EQ(TBytes(file.begin(), file.begin() + 220), want);
    EXPECT_EQ(TBytes(file.begin() + 220, file.begin() + 225), (TBytes{0, 0, 1, 1, 0}));
    CTemplateFile r;
    ASSERT_TRUE(r.Read(path.c_str()));
    EXPECT_EQ(r.pHeader->columns, 7);
    EXPECT_EQ(r.pHeader->rows, 9);
    EXPECT_EQ(r.pHeader->majorVersion, 6);
}

TEST_F(TemplateFile, SlotsShareSaveIndexesAndReadingHoldsUses)
{
    TBytes b = ThreeSlots();
    ASSERT_GT(b.size(), 226u);
    // Slots follow the header as two-byte save indexes, low byte first: A is 0, B is 1, and the
    // third slot repeats 0.
    EXPECT_EQ(TBytes(b.begin() + 220, b.begin() + 226), (TBytes{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(b[226], 1);   // the dictionary block: version 1, two symbols
    EXPECT_EQ(b[227], 2);
    EXPECT_EQ(gSymbolDict.Count(), 0);

    {
        CTemplateFile t;
        ASSERT_TRUE(t.Read(path.c_str()));
        EXPECT_STREQ(t.pHeader->title, "Flow");
        ASSERT_EQ(t.HeldCount(), 3);
        EXPECT_EQ(t.GetEntry(0), t.GetEntry(2));
        EXPECT_STREQ(t.GetEntry(1)->pSymbol->GetName(), "B");
        EXPECT_EQ(t.GetEntry(0)->usage, 2);   // one use per slot; the block's uses are back
        EXPECT_EQ(t.GetEntry(1)->usage, 1);
        EXPECT_FALSE(t.IsOpen());

        // Reading again and writing again give the earlier uses back first.
        ASSERT_TRUE(t.Read(path.c_str()));
        EXPECT_EQ(t.GetEntry(0)->usage, 2);
        // t alone holds these entries, A with two uses and B with one; equal counts after Write
        // show that passing t its own entries neither loses nor doubles a use.
        CSymbolEntry* slots[3] = {t.GetEntry(0), t.GetEntry(1), t.GetEntry(2)};
        ASSERT_TRUE(t.Write(path.c_str(), slots));
        EXPECT_EQ(t.GetEntry(0)->usage, 2);
        EXPECT_EQ(t.GetEntry(1)->usage, 1);
        EXPECT_EQ(gSymbolDict.Count(), 2);
    }
    EXPECT_EQ(FileBytes(), b);
}

TEST_F(TemplateFile, RefusesWhatIsNoTemplateAndChangesNothing)
{
    TBytes good = ThreeSlots();
    struct Case {
        const char* what;
        size_t offset;
        BYTE value;
    } cases[] = {
        {"magic", 0, 0x03},   {"65 slots", 174, 65}, {"no columns", 216, 0},
        {"65 columns", 216, 65}, {"no rows", 218, 0},   {"65 rows", 218, 65},
    };
    CTemplateFile t;
    ASSERT_TRUE(t.Read(path.c_str()));
    for (const Case& c : cases) {
        TBytes b = good;
        b[c.offset] = c.value;
        PutFile(b);
        ClearShownMessages();
        EXPECT_FALSE(t.Read(path.c_str())) << c.what;
        EXPECT_EQ(ShownMessageQty(), 0) << c.what;
        EXPECT_EQ(t.HeldCount(), 3) << c.what;
        EXPECT_STREQ(t.pHeader->title, "Flow") << c.what;
        EXPECT_EQ(t.pHeader->symbolCount, 3) << c.what;
    }
    // A slot naming a symbol the block does not hold: the slots before it are held.
    TBytes b = good;
    // 220 + 2 is the low byte of the second slot's index; 7 is past the two symbols of the block.
    // Unlike a bad header, this is found after the earlier three uses were given back, so only the
    // first slot's new one remains.
    b[222] = 7;
    PutFile(b);
    EXPECT_FALSE(t.Read(path.c_str()));
    EXPECT_EQ(t.HeldCount(), 1);
}

TEST_F(TemplateFile, TruncatedAtEveryOffsetFails)
{
    TBytes full = ThreeSlots();
    // The cuts run from an empty file to one that lacks just its last byte, through the header,
    // the slot indexes and the dictionary block.
    for (size_t n = 0; n < full.size(); ++n) {
        PutFile(TBytes(full.begin(), full.begin() + long(n)));
        CTemplateFile t;
        t.fQuiet = 1;
        EXPECT_FALSE(t.Read(path.c_str())) << n;
        EXPECT_EQ(t.HeldCount(), 0) << n;
        // t is still alive here: symbols taken in before the cut was met must be gone by the
        // return of Read, not at destruction.
        EXPECT_EQ(gSymbolDict.Count(), 0) << n;
    }
}

TEST_F(TemplateFile, AFailedWriteLeavesTheOldFileWhole)
{
    TBytes old = ThreeSlots();
    std::unique_ptr<CSymbol> c(MakeSymbol("C", 0, {SquareBytes(0, 0, 30)}));
    CSymbolEntry* ec = gSymbolDict.Add(c.get());
    {
        CTemplateFile t;
        t.pHeader->symbolCount = 1;
        t.fQuiet = 1;
        DosInjectFault(dopWRITE, 1);
        EXPECT_FALSE(t.Write(path.c_str(), &ec));
        DosInjectFault(dopWRITE, 0);
        EXPECT_EQ(FileBytes(), old);
        EXPECT_EQ(FilesInFolder(), 1);
        DosInjectFault(dopRENAME, 1);
        EXPECT_FALSE(t.Write(path.c_str(), &ec));
        DosInjectFault(dopRENAME, 0);
        EXPECT_EQ(FileBytes(), old);
        EXPECT_EQ(FilesInFolder(), 1);
        // Add holds one use and t the other; the failed writes keep the slot's use in t until it
        // is destroyed or used again.
        EXPECT_EQ(ec->usage, 2);   // one use held, not one per write
    }
    // A read-only file is not replaced.
    chmod(path.c_str(), 0444);
    if (access(path.c_str(), 2) != 0) {   // root writes anyway
        CTemplateFile t;
        t.pHeader->symbolCount = 1;
        // A rename asks for write permission on the folder, not on the file, so Write has to
        // refuse a read-only file by itself.
        EXPECT_FALSE(t.Write(path.c_str(), &ec));
        EXPECT_EQ(t.GetError(), DOSERR_ACCESS);
        EXPECT_EQ(FileBytes(), old);
    }
    // Writable again, so that the refusal below can come only from the open handle.
    chmod(path.c_str(), 0644);
    // A file someone holds open denying writes is not replaced either.
    int h = DosOpen(path.c_str(), DOS_O_BINARY | DOS_O_RDONLY, DOS_SH_DENYWR, 0);
    ASSERT_GE(h, 0);
    {
        CTemplateFile t;
        t.pHeader->symbolCount = 1;
        EXPECT_FALSE(t.Write(path.c_str(), &ec));
        EXPECT_EQ(t.GetError(), DOSERR_ACCESS);
    }
    DosClose(h);
    EXPECT_EQ(FileBytes(), old);
    gSymbolDict.Release(ec);
}

// A template is replaced with its permission bits, and through a link in the folder of the file
// the link names, the link staying a link.
TEST_F(TemplateFile, RewriteKeepsPermissionsAndLinks)
{
    TBytes old = ThreeSlots();
    // 0640 differs from the 0644 a new file usually gets, so lost permission bits would show.
    chmod(path.c_str(), 0640);
    std::string link = dir + "/link.tdt";
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    std::unique_ptr<CSymbol> c(MakeSymbol("C", 0, {SquareBytes(0, 0, 30)}));
    CSymbolEntry* ec = gSymbolDict.Add(c.get());
    {
        CTemplateFile t;
        t.pHeader->symbolCount = 1;
        ASSERT_TRUE(t.Write(link.c_str(), &ec));
    }
    // A rename onto the link's own name would put an ordinary file in its place.
    EXPECT_TRUE(S_ISLNK(ModeOf(link)));
    EXPECT_EQ(ModeOf(path) & 07777, 0640u);
    EXPECT_NE(FileBytes(), old);
    EXPECT_EQ(FilesInFolder(), 1);
    gSymbolDict.Release(ec);
}

TEST_F(TemplateFile, ExistsOnlyForOrdinaryFiles)
{
    // Three bytes are no template: Exists looks at the kind of file, not at its contents.
    PutFile({1, 2, 3});
    EXPECT_TRUE(CTemplateFile::Exists(path.c_str()));
    EXPECT_FALSE(CTemplateFile::Exists(dir.c_str()));
    EXPECT_FALSE(CTemplateFile::Exists((dir + "/none.tdt").c_str()));
    // An open failure leaves its error number for the caller.
    CTemplateFile t;
    EXPECT_FALSE(t.Read((dir + "/none.tdt").c_str()));
    EXPECT_EQ(t.GetError(), DOSERR_NOFILE);
}
