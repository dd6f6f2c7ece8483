/*
 * Tests the INI file calls and the configuration folder they work in, by putting raw bytes on disk
 * and comparing what comes back. The fixture points TANDRIL_CONFIG_DIR at a temporary folder, so
 * the bare name OSTREL.INI given to the calls and the path in `ini` are the same file. Read tests
 * write a sample and check value and returned count; write tests compare the whole file
 * afterwards, byte for byte. The later tests turn to failure: a write cut short, a folder in the
 * file's place, damaged bytes and a file cut at each offset.
 */
#include "platform/kernel/profile.h"

#include "tests/platform/kernel_fixture.h"

#include <climits>
#include <csignal>
#include <dirent.h>
#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

namespace {
class ProfileTest : public CKernelTempDir {
protected:
    void SetUp() override
    {
        // The base goes first: the lines below need `dir` and Path() ready.
        CKernelTempDir::SetUp();
        setenv("TANDRIL_CONFIG_DIR", dir.c_str(), 1);
        ini = Path("OSTREL.INI");
    }
    void TearDown() override
    {
        unsetenv("TANDRIL_CONFIG_DIR");
        CKernelTempDir::TearDown();
    }
    static std::string Get(const char* section, const char* key, const char* def = "",
                           int size = 256, int* ret = nullptr)
    {
        // Filled with '#' and not with zeros, so that the terminator that ends the returned string
        // is one the call wrote.
        std::vector<char> buf(size > 0 ? size_t(size) : 1, '#');
        int n = GetPrivateProfileString(section, key, def, buf.data(), size, "OSTREL.INI");
        if (ret) *ret = n;
        return std::string(buf.data());
    }
    // A list result as names; `ret` gets the count returned.
    static std::vector<std::string> List(const char* section, int size = 65536, int* ret = nullptr)
    {
        std::vector<char> buf(size_t(size), '#');
        // A null key asks for the key names of the section, and a null section as well for the
        // section names. The default would turn up as a name if a list ever fell back on it.
        int n = GetPrivateProfileString(section, nullptr, "unused", buf.data(), size, "OSTREL.INI");
        if (ret) *ret = n;
        std::vector<std::string> names;
        // Each name ends in a NUL and an empty name ends the list, so an empty list must have a
        // NUL as its very first byte.
        for (const char* p = buf.data(); *p; p += strlen(p) + 1) names.push_back(p);
        return names;
    }
    // Names come in the order of readdir, which is unspecified. The callers expect a single entry,
    // so they need no sorting.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        DIR* d = opendir(dir.c_str());
        while (struct dirent* e = readdir(d))
            if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
        closedir(d);
        return names;
    }
    std::string ini;
};

// One entry for each reading rule: blanks around the equals sign, trailing blanks, an empty value,
// digits followed by letters, and numbers beyond the range of int. ListsOfSectionsAndKeys counts
// on exactly eight keys in PREFERENCES.
const char kSample[] =
    "; settings of the editor\n"
    "[PREFERENCES]\n"
    "OverwriteText=1\n"
    "UserName = Jane Doe  \n"
    "Negative=-42\n"
    "Junk=12abc\n"
    "Empty=\n"
    "Spaced =  7\n"
    "Huge=99999999999\n"
    "Tiny=-99999999999\n"
    "\n"
    "[ColorCache]\n"
    "TextColors=0, 32, 96, 144, 15, 14, 183, 24, 0 \n";

TEST_F(ProfileTest, ReadsFollowTheWindowsRules)
{
    WriteFile(ini, kSample);
    struct {
        const char* section;
        const char* key;
        const char* def;
        int size;
        const char* value;
        // Characters copied, without the terminator. With size 5, "Jane Doe" is cut to "Jane" and
        // gives 4; a default is cut the same way, "default" at size 4 giving "def" and 3.
        int ret;
    } cases[] = {
        {"preferences", "overwritetext", "x", 64, "1", 1},   // case does not matter
        {"PREFERENCES", "UserName", "x", 64, "Jane Doe", 8}, // blanks around are dropped
        {"PREFERENCES", "UserName", "x", 5, "Jane", 4},      // cut: size - 1
        {"PREFERENCES", "UserName", "x", 1, "", 0},
        {"PREFERENCES", "Missing", "dflt", 64, "dflt", 4},
        {"PREFERENCES", "Missing", "default", 4, "def", 3},
        {"PREFERENCES", "Missing", nullptr, 64, "", 0},
        {"NoSuchSection", "OverwriteText", "d", 64, "d", 1},
        {"PREFERENCES", "Empty", "dflt", 64, "", 0},         // present but empty: not the default
        {"ColorCache", "TextColors", "", 64, "0, 32, 96, 144, 15, 14, 183, 24, 0", 34},
        {"settings of the editor", "x", "d", 64, "d", 1},   // comments are no sections
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << "/" << c.key << " size " << c.size);
        int ret = -1;
        EXPECT_EQ(Get(c.section, c.key, c.def, c.size, &ret), c.value);
        EXPECT_EQ(ret, c.ret);
    }
    // Size 0 leaves no room even for the terminator, so the byte must keep its '#'.
    char untouched = '#';
    EXPECT_EQ(GetPrivateProfileString("PREFERENCES", "UserName", "", &untouched, 0, "OSTREL.INI"), 0);
    EXPECT_EQ(untouched, '#');
}

// Leading digits count and the rest is dropped, so "12abc" is 12. Text without digits is 0, not
// the default. An empty value does give the default here, unlike in the string read, where it
// stays empty. Numbers out of range stop at INT_MAX or INT_MIN and do not wrap.
TEST_F(ProfileTest, IntegersAreSigned)
{
    WriteFile(ini, kSample);
    struct {
        const char* key;
        int def;
        int value;
    } cases[] = {
        {"OverwriteText", 5, 1}, {"Negative", 5, -42},     {"Junk", 5, 12},
        {"UserName", 5, 0},      {"Empty", 5, 5},          {"Missing", -7, -7},
        {"Spaced", 5, 7},        {"Huge", 5, INT_MAX},     {"Tiny", 5, INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GetPrivateProfileInt("Preferences", c.key, c.def, "OSTREL.INI"), c.value);
    }
}

TEST_F(ProfileTest, ListsOfSectionsAndKeys)
{
    WriteFile(ini, kSample);
    int ret = 0;
    EXPECT_EQ(List(nullptr, 65536, &ret), (std::vector<std::string>{"PREFERENCES", "ColorCache"}));
    // Each name counts with its own NUL: 11 letters and 1 for PREFERENCES, 10 and 1 for
    // ColorCache. The extra NUL that closes the list is not counted.
    EXPECT_EQ(ret, 12 + 11);
    EXPECT_EQ(List("colorcache", 65536, &ret), std::vector<std::string>{"TextColors"});
    EXPECT_EQ(ret, 11);
    EXPECT_EQ(List("PREFERENCES").size(), 8u);
    EXPECT_TRUE(List("Nothing", 65536, &ret).empty());
    EXPECT_EQ(ret, 0);

    // A cut list ends in two NULs and counts size - 2.
    char buf[10];
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buf, 10, "OSTREL.INI"), 8);
    // Both strings are built with a length, as a comparison of C strings would stop at the first
    // NUL and miss the second. Ten bytes hold eight letters and the two NULs.
    EXPECT_EQ(std::string(buf, 10), std::string("PREFEREN\0\0", 10));
    // An exact fit is no cut.
    char fit[13];
    EXPECT_EQ(GetPrivateProfileString("ColorCache", nullptr, "", fit, 13, "OSTREL.INI"), 11);
    EXPECT_EQ(std::string(fit, 12), std::string("TextColors\0\0", 12));
    char one[1] = {'#'};
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", one, 1, "OSTREL.INI"), 0);
    EXPECT_EQ(one[0], '\0');
}

// A write touches one line and copies the rest. The file's own spelling of the key and the blanks
// around the equals sign stay, so "Key = old" becomes "Key = new" though the caller said KEY.
// Added lines take the line ends already in use, CR LF or LF, and a last line without an end gets
// one first.
TEST_F(ProfileTest, WritesKeepEverythingElse)
{
    // A new key goes behind the last entry of its section, ahead of trailing comments and blank
    // lines: y=2 lands between x=1 and "; note". A new section is set off by one blank line, which
    // is not doubled if the file already ends in one.
    struct {
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        {"[A]\nKey = old\n", "a", "KEY", "new", "[A]\nKey = new\n"},
        {"[A]\r\nx=1\r\n", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
        {"[A]\r\nx=1\r\n", "A", "X", "3", "[A]\r\nx=3\r\n"},
        {"[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n"},
        {"[A]\nx=1\n\n", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n"},
        {"[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
        {"[A]", "A", "k", "v", "[A]\nk=v\n"},
        {"", "S", "k", "v", "[S]\nk=v\n"},
        {"[A]\nx=1\n; note\n\n[B]\n", "A", "y", "2", "[A]\nx=1\ny=2\n; note\n\n[B]\n"},
        {"  [ My Section ]  \nk=1\n", "my section", "K", "2", "  [ My Section ]  \nk=2\n"},
        {"x=1\n[A]\n", "A", "x", "2", "x=1\n[A]\nx=2\n"},   // lines before any section stay alone
        {"[A]\nx=1\n", "A", "x", "", "[A]\nx=\n"},
        // Removals: a null value the key, a null key the section, each wherever it occurs.
        {"; c\n[A]\nx=1\ny=2\n[B]\nx=3\n", "a", "X", nullptr, "; c\n[A]\ny=2\n[B]\nx=3\n"},
        {"[A]\nx=1\n[B]\ny=2\n[a]\nz=3\n", "A", nullptr, nullptr, "[B]\ny=2\n"},
        {"[A]\nx=1\n[B]\ny=2", "b", nullptr, nullptr, "[A]\nx=1\n"},
        {"[A]\nx=1\n", "A", "gone", nullptr, "[A]\nx=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " | " << c.section << "/"
                                        << (c.key ? c.key : "(null)"));
        WriteFile(ini, c.before);
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, "OSTREL.INI"));
        EXPECT_EQ(ReadFile(ini), c.after);
    }
}

// Starts without a file, so the first write has to create both file and section. Each read must
// see the write just before it; an answer kept from an earlier read would fail here.
TEST_F(ProfileTest, WrittenValuesReadBack)
{
    ASSERT_TRUE(WritePrivateProfileString("FileHistory", "0", "/charts/a.tch", "OSTREL.INI"));
    ASSERT_TRUE(WritePrivateProfileString("FileHistory", "1", "/charts/b.tch", "OSTREL.INI"));
    EXPECT_EQ(Get("filehistory", "1"), "/charts/b.tch");
    EXPECT_EQ(List("FileHistory"), (std::vector<std::string>{"0", "1"}));
    ASSERT_TRUE(WritePrivateProfileString("FileHistory", nullptr, nullptr, "OSTREL.INI"));
    EXPECT_EQ(Get("FileHistory", "0", "none"), "none");
}

// Removing something absent counts as success, since the wanted state already holds, but it must
// not leave an empty file behind.
TEST_F(ProfileTest, RemovingWhatIsMissingCreatesNothing)
{
    EXPECT_TRUE(WritePrivateProfileString("A", "k", nullptr, "OSTREL.INI"));
    EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, "OSTREL.INI"));
    EXPECT_FALSE(Exists(ini));
}

// Each of these would read back as something else. A line break in a value starts a new line, key
// "a=b" would come back as key "a" with value "b=v", a leading bracket makes a header, a leading
// semicolon a comment, and a bracket inside a section name ends it early. Refusal means false and
// an untouched file.
TEST_F(ProfileTest, NamesThatWouldBreakTheFileAreRefused)
{
    WriteFile(ini, "[A]\nk=1\n");
    struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"A", "k", "two\nlines"}, {"A", "k", "cr\rhere"}, {"A", "a=b", "v"}, {"A", " [x", "v"},
        {"A", ";x", "v"},         {"a]b", "k", "v"},      {"a\nb", "k", "v"}, {nullptr, "k", "v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.section ? c.section : "(null)") << "/" << c.key);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "OSTREL.INI"));
    }
    EXPECT_EQ(ReadFile(ini), "[A]\nk=1\n");
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", nullptr));
}

TEST_F(ProfileTest, RewriteReplacesTheFileWhole)
{
    WriteFile(ini, "[A]\nk=1\n");
    // Under the common umask 022 a fresh file would get 0644, so finding 0640 afterwards shows
    // that the mode was carried over.
    chmod(ini.c_str(), 0640);
    struct stat before, after;
    ASSERT_EQ(stat(ini.c_str(), &before), 0);
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", "OSTREL.INI"));
    ASSERT_EQ(stat(ini.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);     // a new file took the old one's place
    EXPECT_EQ(after.st_mode & 0777, 0640u);     // with the same permissions
    // The temporary file must be gone once it has taken the old name.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"OSTREL.INI"});

    // An unchanged value leaves the file as it is.
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", "OSTREL.INI"));
    // `before` is used again here and now holds the state after the second write; the same inode
    // as in `after` means that no rewrite took place.
    ASSERT_EQ(stat(ini.c_str(), &before), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(ProfileTest, FailedWriteLeavesTheOldFile)
{
    std::string old = std::string(kSample);
    WriteFile(ini, old);
    // The file size limit stops the temporary file halfway, as a full disk would.
    pid_t pid = fork();
    // The limit is set in a child process because it would otherwise hold for the rest of the test
    // run.
    if (pid == 0) {
        // By default SIGXFSZ kills the process. Ignored, it lets the write fail with an error that
        // the code under test has to handle.
        signal(SIGXFSZ, SIG_IGN);
        // The limit leaves 100 bytes beyond the old content, far less than the 100000 of the new
        // value, so writing starts well and fails on the way.
        struct rlimit rl = {old.size() + 100, old.size() + 100};
        setrlimit(RLIMIT_FSIZE, &rl);
        std::string big(100000, 'x');
        // The exit code is turned round: 0 when the write reported failure, as it should. _exit
        // skips the exit handlers and buffered output that the child inherited from the test
        // program.
        _exit(WritePrivateProfileString("A", "k", big.c_str(), "OSTREL.INI") ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(ini), old);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"OSTREL.INI"});
}

// A folder under the file's name cannot be read as a file, even by root, whom permission bits
// would not stop. The write has to give up, since it cannot know what it would overwrite, while a
// read just answers with the default.
TEST_F(ProfileTest, UnreadableFileIsNeverReplaced)
{
    ASSERT_EQ(mkdir(ini.c_str(), 0700), 0);
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", "OSTREL.INI"));
    struct stat st;
    ASSERT_EQ(stat(ini.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(Get("A", "k", "d"), "d");
}

// Renaming a new file over the link would replace the link and leave its target stale. The write
// must work on the target instead; lstat looks at the link itself, where stat would follow it.
TEST_F(ProfileTest, LinkIsFollowed)
{
    std::string real = Path("real.ini");
    WriteFile(real, "[A]\nk=1\n");
    ASSERT_EQ(symlink(real.c_str(), ini.c_str()), 0);
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", "OSTREL.INI"));
    struct stat st;
    ASSERT_EQ(lstat(ini.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFile(real), "[A]\nk=2\n");
}

// A name with a folder in it is not looked up in the configuration folder, so nothing may appear
// under `ini`.
TEST_F(ProfileTest, NamesWithAFolderAreUsedAsGiven)
{
    std::string other = Path("sub");
    mkdir(other.c_str(), 0700);
    std::string file = other + "/other.ini";
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", file.c_str()));
    EXPECT_EQ(ReadFile(file), "[S]\nk=v\n");
    EXPECT_FALSE(Exists(ini));
}

// The folder is worked out anew as the environment changes: TANDRIL_CONFIG_DIR as it stands, then
// XDG_CONFIG_HOME, then .config under HOME, the last two with tandril4 added.
TEST_F(ProfileTest, ConfigFolderFromTheEnvironment)
{
    EXPECT_STREQ(GetConfigDir(), dir.c_str());
    unsetenv("TANDRIL_CONFIG_DIR");
    std::string xdg = Path("xdg");
    setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    EXPECT_EQ(std::string(GetConfigDir()), xdg + "/tandril4");
    EXPECT_TRUE(Exists(xdg + "/tandril4"));   // created on first use
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", "OSTREL.INI"));
    EXPECT_TRUE(Exists(xdg + "/tandril4/OSTREL.INI"));

    // A relative XDG_CONFIG_HOME is treated as if it were not set. HOME is moved into the
    // temporary folder so that the fallback creates nothing in the user's own home.
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    setenv("HOME", Path("home").c_str(), 1);
    EXPECT_EQ(std::string(GetConfigDir()), Path("home") + "/.config/tandril4");
    unsetenv("XDG_CONFIG_HOME");
    const char* kept = GetConfigDir();
    EXPECT_EQ(std::string(kept), Path("home") + "/.config/tandril4");
    EXPECT_TRUE(Exists(Path("home/.config/tandril4")));
    setenv("TANDRIL_CONFIG_DIR", dir.c_str(), 1);
    // Asks for a different folder while `kept` is still held; a single buffer overwritten by each
    // call would change the text behind the old pointer.
    GetConfigDir();
    EXPECT_EQ(std::string(kept), Path("home") + "/.config/tandril4");   // old answers stay valid
}

TEST_F(ProfileTest, DamagedFilesReadSafely)
{
    // The length is given because the text would otherwise end at its first NUL. Values and
    // section names are expected to end there: "ab" and "B".
    std::string nul("[A]\nk=ab\0cd\n[B\0junk]\nk=1\n", 26);
    std::string longLine = "[A]\nk=" + std::string(1 << 20, 'x') + "\n";
    std::string junk;
    // 131 is odd, so each run of 256 steps yields every byte value once, NUL, brackets and line
    // ends included: 7, 138, 13 and so on. The sequence is the same in each run, which keeps
    // failures repeatable.
    for (int i = 0; i < 4096; ++i) junk += char((i * 131 + 7) & 0xFF);
    struct {
        std::string bytes;
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {nul, "A", "k", "ab"},
        {nul, "B", "k", "1"},
        {longLine, "A", "k", "xxxxxxxxxxxxxxx"},
        {"[A]\nk=1", "A", "k", "1"},
        {"[A]\r\nk=1\r\n", "A", "k", "1"},
        {"[A]\r\nk=1\r", "A", "k", "1"},
        {"[A]\rk=1\n", "A", "k", "d"},    // a lone CR ends no line
        {junk + "\n[A]\nk=1\n", "A", "k", "1"},
        {"[]\n=v\n", "", "", "v"},
        {"[A\nk=1\n", "A", "k", "1"},     // a header without its bracket
        {"[", "A", "k", "d"},
        {"=", "A", "k", "d"},
    };
    for (const auto& c : cases) {
        // Only the start is shown, as one of the cases is a line of a megabyte.
        SCOPED_TRACE(c.bytes.substr(0, 40));
        WriteFile(ini, c.bytes);
        EXPECT_EQ(Get(c.section, c.key, "d", 16), c.value);
        // The lists are not compared; what counts is that they come back properly ended for the
        // walk in List.
        List(nullptr);
        List(c.section);
        // Writing must also cope with the damage, and the value read before must read the same
        // after the rewrite.
        ASSERT_TRUE(WritePrivateProfileString("Added", "key", "value", "OSTREL.INI"));
        EXPECT_EQ(Get("Added", "key"), "value");
        EXPECT_EQ(Get(c.section, c.key, "d", 16), c.value);
    }
}

// Every value the file holds, by section and key.
std::map<std::string, std::string> Snapshot(const std::vector<std::string>& sections)
{
    // Section and key are joined by a line feed, which neither can contain, so two different pairs
    // never share an entry.
    std::map<std::string, std::string> all;
    char buf[65536];
    for (const std::string& s : sections) {
        GetPrivateProfileString(s.c_str(), nullptr, "", buf, sizeof buf, "OSTREL.INI");
        for (const char* k = buf; *k; k += strlen(k) + 1) {
            char value[4096];
            GetPrivateProfileString(s.c_str(), k, "", value, sizeof value, "OSTREL.INI");
            // The number is not kept; the call only runs the integer parser over the same bytes.
            GetPrivateProfileInt(s.c_str(), k, 0, "OSTREL.INI");
            all.emplace(s + "\n" + k, value);   // the first of equal names counts
        }
    }
    return all;
}

// Each prefix of the sample, from empty to whole, gets a section added and removed again. If the
// new header were glued to a last line cut off at "UserName=Ja", that value would change. Values
// are compared and not bytes, because a write may end an unfinished line.
TEST_F(ProfileTest, TruncatedAtEveryOffset)
{
    const std::string sample =
        "; Tandril settings\r\n[PREFERENCES]\r\nOverwriteText=1\r\nUserName=Jane Doe\r\n"
        "Endcaps=0001160517120704081819\r\n\r\n[ColorCache]\r\nTextColors=0, 32, 96 \r\n"
        "[Template Position]\r\nTemplate PosX=-12\r\n";
    for (size_t n = 0; n <= sample.size(); ++n) {
        SCOPED_TRACE(n);
        WriteFile(ini, sample.substr(0, n));
        // Taken before the write and used for both snapshots, so that they cover the same
        // sections.
        std::vector<std::string> sections = List(nullptr);
        auto before = Snapshot(sections);
        ASSERT_TRUE(WritePrivateProfileString("Fuzz", "Key", "Value", "OSTREL.INI"));
        EXPECT_EQ(Get("Fuzz", "Key"), "Value");
        ASSERT_TRUE(WritePrivateProfileString("Fuzz", nullptr, nullptr, "OSTREL.INI"));
        EXPECT_EQ(Snapshot(sections), before);
    }
}
} // namespace
