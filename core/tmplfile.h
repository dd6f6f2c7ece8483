// Template files (.TDT): a palette of up to 64 symbols with title, description, author, version
// and palette size. The template holds one counted dictionary use per palette slot, so that its
// symbols live while it is open and the shapes placed from it share them.
#pragma once
#include "core/binfile.h"

class CSymbolEntry;

enum : uint32_t { TEMPLATE_MAGIC = 0xAABBCC02u };
enum { TEMPLATE_MAX_SLOTS = 64, TEMPLATE_HEADER_SIZE = 220 };

// The head of a template file, 220 bytes stored little-endian field by field (Get and Put). The
// texts are kept as they were read: a full field may lack its terminating zero.
struct CTemplateHeader {
    uint32_t magic;
    char title[40];
    char description[128];
    BYTE minorVersion;
    BYTE majorVersion;
    uint16_t symbolCount;
    char author[40];
    uint16_t columns;
    uint16_t rows;

    void Get(const BYTE* p);   // from TEMPLATE_HEADER_SIZE stored bytes
    void Put(BYTE* p) const;
};

class CTemplateFile : public CBinaryFile {
public:
    CTemplateFile();
    ~CTemplateFile();
    using CBinaryFile::Read;
    using CBinaryFile::Write;

    // Reads the file into the header and the slots. A file that is not a template, or holds
    // more than 64 slots or a palette outside 1 to 64 each way, is refused without a message
    // and changes nothing.
    BOOL Read(const char* name);
    // Writes the header and the symbols of the symbolCount entries of slots. The file is
    // written aside and then put in place, so a failure leaves the old file whole.
    BOOL Write(const char* name, CSymbolEntry* const* slots);
    // 1 when name is an ordinary file.
    static BOOL Exists(const char* name);

    CSymbolEntry* GetEntry(int slot) const;
    int HeldCount() const { return heldCount; }

    CTemplateHeader* pHeader;

private:
    void ReleaseHeld();

    CSymbolEntry* entries[TEMPLATE_MAX_SLOTS];
    int16_t heldCount;
};
