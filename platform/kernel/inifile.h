// The text of one profile file, split into lines and classified: section headers "[name]", keys
// "name=value", comments ";..." and other lines. Lookups compare names without regard to case;
// edits build a new text that keeps every other line byte for byte. Any bytes are accepted: NULs,
// long lines, CR LF or LF, no newline at the end.
#pragma once
#include <cstddef>
#include <cstdint>

// A growing byte buffer; Append answers false when memory is short.
class CByteBuf {
public:
    CByteBuf() = default;
    ~CByteBuf();
    CByteBuf(const CByteBuf&) = delete;
    CByteBuf& operator=(const CByteBuf&) = delete;
    bool Append(const char* p, size_t n);
    bool AppendText(const char* s);
    const char* Data() const { return pData; }
    size_t Size() const { return used; }

private:
    char* pData = nullptr;
    size_t used = 0;
    size_t capacity = 0;
};

enum TIniKind : uint8_t { ikOTHER, ikSECTION, ikKEY, ikCOMMENT };

struct TIniLine {
    size_t start;       // first byte of the line
    size_t len;         // bytes before the line end
    uint8_t eolLen;     // 0 (last line without newline), 1 LF, 2 CR LF
    TIniKind kind;
    size_t nameStart, nameLen;     // section or key name, trimmed
    size_t eqPos;                  // key lines: offset of '=' in the text
    size_t valueStart, valueLen;   // key lines: value, trimmed
};

class CIniText {
public:
    CIniText() = default;
    ~CIniText();
    CIniText(const CIniText&) = delete;
    CIniText& operator=(const CIniText&) = delete;

    // Takes over a copy of `len` bytes. False when memory is short.
    bool Parse(const char* data, size_t len);

    // The value of `key` in the first section named `section`; false when missing.
    bool FindValue(const char* section, const char* key, const char** value, size_t* len) const;
    // Windows lists: each name followed by a NUL, the list by a second NUL. Returns the count
    // as GetPrivateProfileString does (size - 2 when the list was cut).
    int ListSections(char* buf, int size) const;
    int ListKeys(const char* section, char* buf, int size) const;

    // Edits: the new text goes to `out`; `changed` tells whether it differs from the old one.
    // False when memory is short.
    bool SetValue(const char* section, const char* key, const char* value, CByteBuf* out,
                  bool* changed) const;
    bool RemoveKey(const char* section, const char* key, CByteBuf* out, bool* changed) const;
    bool RemoveSection(const char* section, CByteBuf* out, bool* changed) const;

private:
    long FindSection(const char* name) const;
    size_t SectionEnd(size_t header) const;
    bool SameName(const TIniLine& l, const char* name) const;
    bool EmitLines(CByteBuf* out, size_t from, size_t to) const;
    const char* Eol() const;

    char* pText = nullptr;
    size_t textLen = 0;
    TIniLine* pLines = nullptr;
    size_t numLines = 0;
};

// Copies a value cut to the buffer (size - 1 characters and a NUL); returns the count copied.
int IniCopyValue(const char* value, size_t len, char* buf, int size);
// Copies a list in Windows form (names each followed by a NUL, a second NUL at the end), read
// within `len` bytes, with the cutting rule of the profile functions; returns their count.
int IniCopyList(const char* list, size_t len, char* buf, int size);

// The number at the start of a value as GetPrivateProfileInt reads it: blanks, a sign, decimal
// digits up to the first other character; 0 when there are none. Saturates at the int limits.
int IniParseInt(const char* s);
