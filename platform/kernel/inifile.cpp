/*
 * Splits a profile text into a table of classified lines, answers lookups from that table, and
 * builds edited texts by copying runs of untouched lines around the change. Parse has to run
 * first: it copies the bytes and fills the table, whose offsets count from the start of that copy.
 * Edits leave the object as it is and append to the caller's buffer, so lookups see an edit after
 * the new text has been parsed.
 */
#include "platform/kernel/inifile.h"

#include "platform/kernel/foldcase.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Trims blanks on both sides of [*start, *start + *len) and cuts it at the first NUL.
void TrimSpan(const char* text, size_t* start, size_t* len)
{
    const char* p = text + *start;
    size_t n = *len;
    // The NUL cut comes before the trimming, so blanks in front of the NUL go too: "ab \0cd"
    // shrinks to "ab".
    const void* nul = std::memchr(p, '\0', n);
    if (nul) n = size_t(static_cast<const char*>(nul) - p);
    size_t a = 0;
    while (a < n && IsBlank(p[a])) ++a;
    while (n > a && IsBlank(p[n - 1])) --n;
    *start += a;
    *len = n - a;
}

// Needs start and len set; the offsets it stores count from the text, not the line. For "  Key = v
// " at start 10, i is 2 and e is 6, giving eqPos 16, the name at 12 with length 3 and the value at
// 18 with length 1.
void Classify(const char* text, TIniLine* l)
{
    l->kind = ikOTHER;
    l->nameStart = l->nameLen = l->eqPos = l->valueStart = l->valueLen = 0;
    const char* p = text + l->start;
    size_t i = 0;
    while (i < l->len && IsBlank(p[i])) ++i;
    if (i == l->len) return;
    if (p[i] == '[') {
        size_t a = i + 1;
        const void* close = std::memchr(p + a, ']', l->len - a);
        // Without a ']' the rest of the line is the name; text behind a ']' is ignored.
        size_t b = close ? size_t(static_cast<const char*>(close) - p) : l->len;
        l->kind = ikSECTION;
        l->nameStart = l->start + a;
        l->nameLen = b - a;
        TrimSpan(text, &l->nameStart, &l->nameLen);
        return;
    }
    // Tested before the search for '=', so ";a=b" is a comment and not a key.
    if (p[i] == ';') {
        l->kind = ikCOMMENT;
        return;
    }
    const void* eq = std::memchr(p + i, '=', l->len - i);
    if (!eq) return;
    size_t e = size_t(static_cast<const char*>(eq) - p);
    l->kind = ikKEY;
    l->eqPos = l->start + e;
    l->nameStart = l->start + i;
    l->nameLen = e - i;
    TrimSpan(text, &l->nameStart, &l->nameLen);
    l->valueStart = l->start + e + 1;
    l->valueLen = l->len - e - 1;
    TrimSpan(text, &l->valueStart, &l->valueLen);
}

// Collects a Windows name list with its cutting rule.
class CListOut {
public:
    CListOut(char* buf, int size) : pBuf(buf), size(size) {}
    // After a whole name, pos is at most size - 1, which leaves a byte for the closing NUL. With
    // size 8, "abc" moves pos to 4 and "de" still fits (4 + 2 + 2 = 8); "def" does not, so "de" is
    // copied and the list counts as cut. Later names are then dropped, even short ones.
    void Add(const char* name, size_t len)
    {
        if (fCut || size < 2 || len == 0) return;
        if (pos + len + 2 <= size_t(size)) {
            std::memcpy(pBuf + pos, name, len);
            pos += len;
            pBuf[pos++] = '\0';
            return;
        }
        // pos can already be size - 1, where the plain subtraction would wrap around; room is then
        // 0.
        size_t room = size_t(size) - 2 > pos ? size_t(size) - 2 - pos : 0;
        std::memcpy(pBuf + pos, name, room);
        fCut = true;
    }
    int Finish()
    {
        if (!pBuf || size <= 0) return 0;
        if (size < 2) {
            pBuf[0] = '\0';
            return 0;
        }
        if (fCut) {
            pBuf[size - 2] = pBuf[size - 1] = '\0';
            return size - 2;
        }
        pBuf[pos] = '\0';
        // An empty list still gets both NULs; size is at least 2 here.
        if (pos == 0) pBuf[1] = '\0';
        return int(pos);
    }

private:
    char* pBuf;
    int size;
    size_t pos = 0;
    bool fCut = false;
};
} // namespace

CByteBuf::~CByteBuf() { std::free(pData); }

// Capacity doubles from 256: with 200 bytes used, 100 more raise it to 512. On failure the old
// bytes stay intact. The source must not lie in this buffer, since realloc may move it.
bool CByteBuf::Append(const char* p, size_t n)
{
    if (n == 0) return true;
    if (n > capacity - used) {
        size_t want = capacity ? capacity : 256;
        while (want - used < n) {
            // Stops the doubling before it can overflow size_t.
            if (want > (size_t(-1) >> 2)) return false;
            want *= 2;
        }
        char* q = static_cast<char*>(std::realloc(pData, want));
        if (!q) return false;
        pData = q;
        capacity = want;
    }
    std::memcpy(pData + used, p, n);
    used += n;
    return true;
}

bool CByteBuf::AppendText(const char* s) { return Append(s, std::strlen(s)); }

CIniText::~CIniText()
{
    std::free(pText);
    std::free(pLines);
}

// Drops the previous text, so pointers handed out by FindValue die here. If either allocation
// fails, numLines is 0 and lookups find nothing.
bool CIniText::Parse(const char* data, size_t len)
{
    std::free(pText);
    std::free(pLines);
    pText = nullptr;
    pLines = nullptr;
    textLen = numLines = 0;
    if (len == 0) return true;
    pText = static_cast<char*>(std::malloc(len));
    if (!pText) return false;
    std::memcpy(pText, data, len);
    textLen = len;

    size_t count = 0;
    for (const char* p = pText; (p = static_cast<const char*>(std::memchr(p, '\n', pText + len - p)));
         ++p)
        ++count;
    // Counts a last line without newline: "a\nb" has one newline but two lines.
    if (pText[len - 1] != '\n') ++count;
    pLines = static_cast<TIniLine*>(std::calloc(count, sizeof(TIniLine)));
    if (!pLines) return false;

    size_t start = 0;
    while (start < len) {
        const void* nl = std::memchr(pText + start, '\n', len - start);
        TIniLine& l = pLines[numLines++];
        l.start = start;
        if (nl) {
            size_t end = size_t(static_cast<const char*>(nl) - pText);
            // The end > start test keeps an empty first line from reading before the buffer. For
            // "a\r\n", end is 2, eolLen 2 and len 1.
            l.eolLen = (end > start && pText[end - 1] == '\r') ? 2 : 1;
            l.len = end + 1 - l.eolLen - start;
            start = end + 1;
        } else {
            l.eolLen = 0;
            l.len = len - start;
            start = len;
        }
        Classify(pText, &l);
    }
    return true;
}

// Names in the text have no NUL behind them, so lengths are passed along.
bool CIniText::SameName(const TIniLine& l, const char* name) const
{
    return KernelSameText(pText + l.nameStart, l.nameLen, name, std::strlen(name));
}

// The first match wins; a later section of the same name is invisible to lookups.
long CIniText::FindSection(const char* name) const
{
    for (size_t i = 0; i < numLines; ++i)
        if (pLines[i].kind == ikSECTION && SameName(pLines[i], name)) return long(i);
    return -1;
}

size_t CIniText::SectionEnd(size_t header) const
{
    size_t i = header + 1;
    while (i < numLines && pLines[i].kind != ikSECTION) ++i;
    return i;
}

// The value points into the parsed text without a NUL behind it and lasts until the next Parse or
// destruction. An empty value is found, with length 0.
bool CIniText::FindValue(const char* section, const char* key, const char** value,
                         size_t* len) const
{
    long hs = FindSection(section);
    if (hs < 0) return false;
    size_t end = SectionEnd(size_t(hs));
    for (size_t i = size_t(hs) + 1; i < end; ++i) {
        const TIniLine& l = pLines[i];
        if (l.kind == ikKEY && SameName(l, key)) {
            *value = pText + l.valueStart;
            *len = l.valueLen;
            return true;
        }
    }
    return false;
}

int CIniText::ListSections(char* buf, int size) const
{
    CListOut out(buf, size);
    for (size_t i = 0; i < numLines; ++i)
        if (pLines[i].kind == ikSECTION) out.Add(pText + pLines[i].nameStart, pLines[i].nameLen);
    return out.Finish();
}

int CIniText::ListKeys(const char* section, char* buf, int size) const
{
    CListOut out(buf, size);
    long hs = FindSection(section);
    if (hs >= 0) {
        size_t end = SectionEnd(size_t(hs));
        for (size_t i = size_t(hs) + 1; i < end; ++i)
            if (pLines[i].kind == ikKEY) out.Add(pText + pLines[i].nameStart, pLines[i].nameLen);
    }
    return out.Finish();
}

const char* CIniText::Eol() const
{
    // New lines follow the file's own line ends.
    for (size_t i = 0; i < numLines; ++i)
        if (pLines[i].eolLen) return pLines[i].eolLen == 2 ? "\r\n" : "\n";
    return "\n";
}

// Lines lie back to back, so the run from..to - 1 is one copy, line ends included.
bool CIniText::EmitLines(CByteBuf* out, size_t from, size_t to) const
{
    if (from >= to) return true;
    size_t a = pLines[from].start;
    size_t b = pLines[to - 1].start + pLines[to - 1].len + pLines[to - 1].eolLen;
    return out->Append(pText + a, b - a);
}

// Replaces the key in the first matching section, adds it there, or appends a new section. If the
// value already stands there, nothing goes to the buffer, so callers must check the changed flag
// before using it.
bool CIniText::SetValue(const char* section, const char* key, const char* value, CByteBuf* out,
                        bool* changed) const
{
    const char* eol = Eol();
    size_t valueLen = std::strlen(value);
    *changed = true;
    long hs = FindSection(section);
    if (hs >= 0) {
        size_t end = SectionEnd(size_t(hs));
        size_t after = size_t(hs);   // the new key goes behind the section's last key
        for (size_t i = size_t(hs) + 1; i < end; ++i) {
            const TIniLine& l = pLines[i];
            if (l.kind != ikKEY) continue;
            if (!SameName(l, key)) {
                after = i;
                continue;
            }
            // Replace the value only: the key keeps its spelling, the blanks around '=' stay, and the
            // line keeps its line end.
            size_t rawStart = l.eqPos + 1;
            while (rawStart < l.start + l.len && (pText[rawStart] == ' ' || pText[rawStart] == '\t'))
                ++rawStart;
            size_t rawLen = l.start + l.len - rawStart;
            // Trailing blanks count here: "a=1  " set to "1" compares 3 bytes with 1, so the line
            // is rewritten without them.
            if (rawLen == valueLen && std::memcmp(pText + rawStart, value, valueLen) == 0) {
                *changed = false;
                return true;
            }
            return EmitLines(out, 0, i) && out->Append(pText + l.start, rawStart - l.start) &&
                   out->Append(value, valueLen) && out->Append(pText + l.start + l.len, l.eolLen) &&
                   EmitLines(out, i + 1, numLines);
        }
        if (!EmitLines(out, 0, after + 1)) return false;
        // A last line without newline must be ended first, or the new key would run into it.
        if (pLines[after].eolLen == 0 && !out->AppendText(eol)) return false;
        return out->AppendText(key) && out->AppendText("=") && out->AppendText(value) &&
               out->AppendText(eol) && EmitLines(out, after + 1, numLines);
    }
    if (!EmitLines(out, 0, numLines)) return false;
    if (numLines) {
        const TIniLine& last = pLines[numLines - 1];
        if (last.eolLen == 0 && !out->AppendText(eol)) return false;
        // An empty line separates the new section from the text before it, unless the text already
        // ends with one.
        bool blank = last.kind == ikOTHER && last.len == 0;
        if (!blank && !out->AppendText(eol)) return false;
    }
    return out->AppendText("[") && out->AppendText(section) && out->AppendText("]") &&
           out->AppendText(eol) && out->AppendText(key) && out->AppendText("=") &&
           out->AppendText(value) && out->AppendText(eol);
}

bool CIniText::RemoveKey(const char* section, const char* key, CByteBuf* out, bool* changed) const
{
    *changed = false;
    bool inSection = false;
    size_t runStart = 0;
    for (size_t i = 0; i < numLines; ++i) {
        const TIniLine& l = pLines[i];
        if (l.kind == ikSECTION) inSection = SameName(l, section);
        if (!inSection || l.kind != ikKEY || !SameName(l, key)) continue;
        if (!EmitLines(out, runStart, i)) return false;
        runStart = i + 1;
        *changed = true;
    }
    return EmitLines(out, runStart, numLines);
}

// Drops all sections of that name with their comments and blank lines. A run is written when a
// match begins and restarts at the next other header; neighbouring matches go as one block.
bool CIniText::RemoveSection(const char* section, CByteBuf* out, bool* changed) const
{
    *changed = false;
    bool inSection = false;
    size_t runStart = 0;
    for (size_t i = 0; i < numLines; ++i) {
        const TIniLine& l = pLines[i];
        if (l.kind == ikSECTION) {
            bool was = inSection;
            inSection = SameName(l, section);
            if (inSection && !was && !EmitLines(out, runStart, i)) return false;
            if (!inSection && was) runStart = i;
            if (inSection) *changed = true;
        }
    }
    // If the text ends inside a removed section, the kept lines are already written.
    return inSection || EmitLines(out, runStart, numLines);
}

int IniCopyValue(const char* value, size_t len, char* buf, int size)
{
    if (!buf || size <= 0) return 0;
    if (len > size_t(size - 1)) len = size_t(size - 1);
    std::memcpy(buf, value, len);
    buf[len] = '\0';
    return int(len);
}

int IniParseInt(const char* s)
{
    while (*s == ' ' || *s == '\t') ++s;
    bool neg = false;
    if (*s == '-' || *s == '+') neg = (*s++ == '-');
    long long v = 0;
    // Clamping at each digit keeps v * 10 within long long. The limit is one above INT_MAX so that
    // "-2147483648" comes out exactly; without the minus it becomes 2147483647.
    for (; *s >= '0' && *s <= '9'; ++s)
        if ((v = v * 10 + (*s - '0')) > (long long)INT_MAX + 1) v = (long long)INT_MAX + 1;
    if (neg) v = -v;
    return v > INT_MAX ? INT_MAX : int(v);
}

int IniCopyList(const char* list, size_t len, char* buf, int size)
{
    CListOut out(buf, size);
    size_t pos = 0;
    // Stops at an empty name or at len; a last name without a NUL is still taken.
    while (pos < len && list[pos]) {
        size_t n = strnlen(list + pos, len - pos);
        out.Add(list + pos, n);
        pos += n + 1;
    }
    return out.Finish();
}
