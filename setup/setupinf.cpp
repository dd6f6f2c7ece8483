/*
 * Reads the installation script into a SetupInfo and answers lookups on the global one.
 * ReadSetupInf loads the file into a block, ParseSetupInf cuts it into lines, and CParser sends
 * each line to the handler of the section named by the last header. Handlers append heap entries
 * to the record's tables, which own them until FreeSetupInf. Parsing must start from an empty
 * record, because it adds to the counts and state it finds there. The lookups at the end work on
 * gInf once it is filled.
 */
#include "setup/setupinf.h"

#include "setup/setupglob.h"

#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A piece of the line being read: [p, end).
struct TSpan {
    // Both pointers look into the caller's text, so a span has no NUL of its own and is valid only
    // as long as that text.
    const char* p;
    const char* end;
    size_t Size() const { return size_t(end - p); }
    bool Empty() const { return p == end; }
};

bool Blank(char c) { return c == ' ' || c == '\t'; }

TSpan Trim(TSpan s)
{
    while (!s.Empty() && Blank(*s.p)) ++s.p;
    while (!s.Empty() && Blank(s.end[-1])) --s.end;
    return s;
}

// Position of the first `c` in the span, or null.
const char* Find(TSpan s, char c)
{
    return static_cast<const char*>(std::memchr(s.p, c, s.Size()));
}

// Copies a span into a field of `width` bytes (NUL included); false when it does not fit.
bool Put(char* field, size_t width, TSpan s)
{
    // The equal case is refused too, leaving room for the NUL: a 14-byte name field takes at most
    // 13 characters.
    if (s.Size() >= width) return false;
    std::memcpy(field, s.p, s.Size());
    field[s.Size()] = '\0';
    return true;
}
template <size_t N> bool Put(char (&field)[N], TSpan s) { return Put(field, N, s); }

// The decimal digits at the start; false for a number over 16 bits.
bool Number(TSpan s, WORD* out)
{
    unsigned v = 0;
    for (const char* c = s.p; c < s.end && *c >= '0' && *c <= '9'; ++c) {
        v = v * 10 + unsigned(*c - '0');
        // Tested after each digit, so v cannot wrap however long the number is: 65535 passes,
        // 65536 fails. Text without a leading digit gives 0 and still succeeds.
        if (v > 0xFFFF) return false;
    }
    *out = WORD(v);
    return true;
}

bool Yes(TSpan s)
{
    return !s.Empty() && (*s.p == 'Y' || *s.p == 'y');
}

// Compares without regard to case; the length test comes first so that "AppName2" does not match
// "AppName".
bool Is(TSpan s, const char* word)
{
    return s.Size() == std::strlen(word) && strncasecmp(s.p, word, s.Size()) == 0;
}

bool HasControl(TSpan s)
{
    // The unsigned cast keeps bytes from 0x80 up, negative where char is signed, from counting as
    // control characters.
    for (const char* c = s.p; c < s.end; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F) return true;
    return false;
}

// A folder of the script: relative ('\' and '/' both separators), no ".." part, no leading
// separator or drive; with `fTokens`, also one of the two folder words.
bool SafeDir(TSpan s, bool fTokens)
{
    // Must come before the drive test below, which would refuse both words for their "C:".
    if (fTokens && (Is(s, "C:\\WINDOWS") || Is(s, "C:\\WINDOWS\\SYSTEM"))) return true;
    if (HasControl(s)) return false;
    if (!s.Empty() && (*s.p == '/' || *s.p == '\\')) return false;
    if (s.Size() >= 2 && s.p[1] == ':') return false;
    // Checks each part as its separator or the end of the span is reached, so a last part without
    // a separator is covered too. "A\..\B" fails at its second part, while "A\...\B" passes
    // because that part has three characters. An empty span passes as the folder itself.
    const char* part = s.p;
    for (const char* c = s.p;; ++c) {
        if (c == s.end || *c == '/' || *c == '\\') {
            if (c - part == 2 && part[0] == '.' && part[1] == '.') return false;
            if (c == s.end) return true;
            part = c + 1;
        }
    }
}

struct CParser {
    SetupInfo* pInf;
    bool fNoMemory = false;

    // Appends a new entry and counts it before its fields are filled. A handler that fails
    // afterwards can just return false: the table already owns the entry and FreeSetupInf releases
    // it. Null with fNoMemory unset means the table is full.
    template <class T> T* Add(T** table, SHORT* count, int max)
    {
        if (*count >= max) return nullptr;
        T* e = new T();
        if (!e) {
            fNoMemory = true;
            return nullptr;
        }
        table[(*count)++] = e;
        return e;
    }

    bool App(TSpan line);
    bool Numbered(TSpan line, SHORT state);
    bool File(TSpan line);
    bool Item(TSpan line);
    bool Line(TSpan line);
    bool Complete() const;
};

// Lines without '=' and unknown keys are accepted and ignored; a value that does not fit its field
// refuses the script. Blanks beside '=' belong to the key or value, so "AddUser = Y" matches no
// key.
bool CParser::App(TSpan line)
{
    const char* eq = Find(line, '=');
    if (!eq) return true;
    TSpan key{line.p, eq}, value{eq + 1, line.end};
    if (Is(key, "AppName")) return Put(pInf->appName, value);
    if (Is(key, "AppName2")) return Put(pInf->appName2, value);
    if (Is(key, "DefDir")) return !HasControl(value) && Put(pInf->defDir, value);
    if (Is(key, "SpaceNeeded")) return Number(value, &pInf->spaceNeeded);
    if (Is(key, "ShowSubDirCreateStats")) pInf->showSubDirCreateStats = Yes(value);
    if (Is(key, "AddUser")) pInf->addUser = Yes(value);
    if (Is(key, "DefPMGroup")) {
        const char* comma = Find(value, ',');
        // Splits at the first comma: "TOOLS.GRP, My Tools" gives the file "TOOLS.GRP" and the name
        // "My Tools".
        return comma && Put(pInf->pmGroupFile, Trim({value.p, comma})) &&
               Put(pInf->pmGroupName, Trim({comma + 1, value.end}));
    }
    return true;
}

// Handles "number=text" for three sections. In "2=Disk Two" the number is read from the whole
// line, since Number stops at the '='.
bool CParser::Numbered(TSpan line, SHORT state)
{
    const char* eq = Find(line, '=');
    if (!eq) return false;
    TSpan text{eq + 1, line.end};
    WORD number;
    if (!Number(line, &number)) return false;
    if (state == infDISKS) {
        DiskEntry* d = Add(pInf->disks, &pInf->numDisks, kMaxDisks);
        return d && (d->number = number, Put(d->label, text));
    }
    bool fDst = state == infDSTDIRS;
    // Only destination folders may use the two folder words; a source folder is always relative.
    if (!SafeDir(text, fDst)) return false;
    DirEntry* d = fDst ? Add(pInf->dstDirs, &pInf->numDstDirs, kMaxDstDirs)
                       : Add(pInf->srcDirs, &pInf->numSrcDirs, kMaxSrcDirs);
    return d && (d->number = number, Put(d->path, text));
}

// description, disk - srcdir:srcname, dstdir:dstname, shared
bool CParser::File(TSpan line)
{
    // Each step cuts the front off `rest` at the next separator. "Editor, 1 - 2:EDIT.EX_,
    // 3:EDIT.EXE, N" gives disk 1, source folder 2 with EDIT.EX_, destination folder 3 with
    // EDIT.EXE, not shared. The description ends at the first comma, so it cannot contain one.
    const char* c1 = Find(line, ',');
    if (!c1) return false;
    TSpan rest = Trim({c1 + 1, line.end});
    WORD disk, srcDir, dstDir;
    const char* dash = Find(rest, '-');
    if (!Number(rest, &disk) || !dash) return false;
    rest = Trim({dash + 1, rest.end});
    const char* colon = Find(rest, ':');
    if (!Number(rest, &srcDir) || !colon) return false;
    rest = Trim({colon + 1, rest.end});
    const char* c2 = Find(rest, ',');
    if (!c2) return false;
    TSpan srcName{rest.p, c2};
    rest = Trim({c2 + 1, rest.end});
    colon = Find(rest, ':');
    if (!Number(rest, &dstDir) || !colon) return false;
    rest = Trim({colon + 1, rest.end});
    const char* c3 = Find(rest, ',');
    if (!c3) return false;
    TSpan dstName{rest.p, c3};
    TSpan shared = Trim({c3 + 1, rest.end});

    // Added only after all separators and numbers were found, so a malformed line leaves no entry
    // behind.
    FileEntry* f = Add(pInf->files, &pInf->numFiles, kMaxFiles);
    if (!f || !Put(f->description, {line.p, c1}) || !Put(f->sourceName, srcName) || !Put(f->destName, dstName))
        return false;
    f->diskNumber = disk;
    f->srcDirNumber = srcDir;
    f->dstDirNumber = dstDir;
    f->shared = Yes(shared);
    f->installedDir[0] = '\0';
    // Checked on the copies because InfPlainName needs a terminated string.
    return InfPlainName(f->sourceName) && InfPlainName(f->destName);
}

// file, caption[,icon]
bool CParser::Item(TSpan line)
{
    const char* comma = Find(line, ',');
    if (!comma) return false;
    TSpan caption = Trim({comma + 1, line.end});
    PmItem* item = Add(pInf->pmItems, &pInf->numPmItems, kMaxPmItems);
    // The caption keeps its icon part: "EDIT.EXE, Editor, 2" stores "Editor, 2" and icon 2, and
    // ResolvePmItem cuts the text later. Without a second comma the icon is 0.
    if (!item || !Put(item->file, {line.p, comma}) || !Put(item->caption, caption)) return false;
    item->iconNumber = 0;
    if (const char* c = Find(caption, ','))
        if (!Number(Trim({c + 1, caption.end}), &item->iconNumber)) return false;
    return InfPlainName(item->file);
}

bool CParser::Line(TSpan line)
{
    if (line.Empty() || *line.p == ';') return true;
    if (*line.p == '[') {
        static const struct { const char* name; SHORT state; } kSections[] = {
            {"[End]", infEND},         {"[App]", infAPP},     {"[Disks]", infDISKS},   {"[SrcDirs]", infSRCDIRS},
            {"[DstDirs]", infDSTDIRS}, {"[Files]", infFILES}, {"[PM Info]", infPMINFO}};
        for (const auto& s : kSections)
            if (Is(line, s.name)) {
                pInf->state = s.state;
                return true;
            }
        // An unknown header refuses the whole script, unlike an unknown key in [App].
        return false;
    }
    switch (pInf->state) {
    case infAPP: return App(line);
    case infDISKS: case infSRCDIRS: case infDSTDIRS: return Numbered(line, pInf->state);
    case infFILES: return File(line);
    case infPMINFO: return Item(line);
    default: return true;   // before the first header
    }
}

template <class T> bool HasNumber(T* const* table, int count, WORD number)
{
    for (int i = 0; i < count; ++i)
        if (table[i]->number == number) return true;
    return false;
}

// Every file names a disk and two folders that the script has.
bool CParser::Complete() const
{
    // Runs after the last line, so [Files] may come before the sections its numbers refer to.
    for (int i = 0; i < pInf->numFiles; ++i) {
        const FileEntry* f = pInf->files[i];
        if (!HasNumber(pInf->disks, pInf->numDisks, f->diskNumber) ||
            !HasNumber(pInf->srcDirs, pInf->numSrcDirs, f->srcDirNumber) ||
            !HasNumber(pInf->dstDirs, pInf->numDstDirs, f->dstDirNumber))
            return false;
    }
    return true;
}

// Numbers may repeat in a table; the first entry wins.
template <class T> const T* ByNumber(T* const* table, int count, WORD number)
{
    for (int i = 0; i < count; ++i)
        if (table[i]->number == number) return table[i];
    return nullptr;
}
} // namespace

bool InfPlainName(const char* name)
{
    size_t n = std::strlen(name);
    // The limit of 13 matches the 14-byte name fields with their NUL.
    if (n == 0 || n > 13 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    for (const char* c = name; *c; ++c)
        if (*c == '/' || *c == '\\' || static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F) return false;
    return true;
}

int ParseSetupInf(const char* text, SetupInfo* pInf)
{
    CParser parser{pInf};
    const char* p = text;
    // Text after "[End]" is not looked at, and a script without that header may simply run to its
    // NUL.
    while (*p && pInf->state != infEND) {
        // A line ends at CR, LF or CR LF.
        const char* end = p;
        while (*end && *end != '\r' && *end != '\n') ++end;
        const char* next = end;
        if (*next == '\r') ++next;
        if (*next == '\n') ++next;
        TSpan line{p, end};
        p = next;
        // The length is measured before trimming, so blanks at either end count towards the 99
        // characters.
        if (line.Size() > kInfLineMax || !parser.Line(Trim(line))) return parser.fNoMemory ? -1 : 0;
    }
    return parser.Complete() ? 1 : 0;
}

void FreeSetupInf(SetupInfo* pInf)
{
    for (int i = 0; i < pInf->numDisks; ++i) delete pInf->disks[i];
    for (int i = 0; i < pInf->numSrcDirs; ++i) delete pInf->srcDirs[i];
    for (int i = 0; i < pInf->numDstDirs; ++i) delete pInf->dstDirs[i];
    for (int i = 0; i < pInf->numFiles; ++i) delete pInf->files[i];
    for (int i = 0; i < pInf->numPmItems; ++i) delete pInf->pmItems[i];
    // Zeroing the counts along with the pointers makes a second call harmless and readies the
    // record for another parse.
    std::memset(pInf, 0, sizeof *pInf);
}

int ReadSetupInf(const char* path, SetupInfo* pInf)
{
    char* block = static_cast<char*>(BCAllocMem(kInfBlockSize));
    if (!block) return 1;
    // O_NONBLOCK keeps the open from waiting on a pipe with no writer; fstat then turns away
    // whatever is not a regular file.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) close(fd);
        BCFreeMem(block);
        return 2;
    }
    // One byte more than the block holds tells a script that is too long: it is refused, not cut.
    size_t got = 0;
    while (got < kInfBlockSize) {
        ssize_t n = read(fd, block + got, kInfBlockSize - got);
        if (n <= 0) break;
        got += size_t(n);
    }
    close(fd);
    int result = 3;
    // A full block has no room for the NUL, so 20479 bytes is the most accepted. An embedded NUL
    // would end parsing early and hide the rest of the script, so it is refused.
    if (got < kInfBlockSize && std::memchr(block, '\0', got) == nullptr) {
        block[got] = '\0';
        int parsed = ParseSetupInf(block, pInf);
        result = parsed == 1 ? 0 : parsed < 0 ? 1 : 3;
    }
    // Parsing may have stopped halfway, and the entries added so far must go.
    if (result != 0) FreeSetupInf(pInf);
    BCFreeMem(block);
    return result;
}

// The pointers in *pOut lead into gInf's entries and dangle once FreeSetupInf runs.
BOOL GetFileEntry(int index, TFileLookup* pOut)
{
    if (index < 0 || index >= gInf.numFiles) return FALSE;
    const FileEntry* f = gInf.files[index];
    const DiskEntry* d = ByNumber(gInf.disks, gInf.numDisks, f->diskNumber);
    const DirEntry* s = ByNumber(gInf.srcDirs, gInf.numSrcDirs, f->srcDirNumber);
    const DirEntry* t = ByNumber(gInf.dstDirs, gInf.numDstDirs, f->dstDirNumber);
    if (!d || !s || !t) return FALSE;
    *pOut = {d->label, f->description, s->path, f->sourceName, t->path, f->destName, f->shared};
    return TRUE;
}

// The index is the position in the table, not the number the script gives the folder.
const char* GetDstDir(int index)
{
    return index >= 0 && index < gInf.numDstDirs ? gInf.dstDirs[index]->path : nullptr;
}

void SetInstalledDir(int index, const char* dir)
{
    if (index < 0 || index >= gInf.numFiles) return;
    char* field = gInf.files[index]->installedDir;
    std::strncpy(field, dir, kPathMax - 1);
    // strncpy writes no NUL when `dir` fills the field; a longer path is cut to 1023 bytes.
    field[kPathMax - 1] = '\0';
}
