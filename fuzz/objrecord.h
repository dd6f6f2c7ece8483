// The harness of the shape and free-text record readers: the fixed-width text port with a file
// font table of one font, and two symbols listed in the symbol block as a chart file's reader
// lists them (0 a fixed box, 1 a parametric diamond). A record the reader accepts is written,
// read back and written again: both writings are the same bytes.
#pragma once
#include "core/binfile.h"
#include "core/fonttable.h"
#include "core/symbol.h"
#include "core/symdict.h"
#include "fuzz/memfile.h"
#include "tests/core/symbolbytes.h"
#include "tests/core/textfake.h"
#include "tests/tmpfolder.h"

#include <cstdlib>
#include <string>

class CRecordHarness {
public:
    CRecordHarness() : in(MemoryFile("in")), out(MemoryFile("out")), again(MemoryFile("again"))
    {
        SetMessagePresenter(SilentPresenter);
        SetTextPort(&port);
        fileTable.AddUnique(*port.table[0]);
        CSymbol* box = BoxSymbol();
        CSymbol* diamond = DiamondSymbol();
        // Listed for the whole run: the shapes find their symbols by these indexes.
        entries[0] = gSymbolDict.Add(box);
        entries[1] = gSymbolDict.Add(diamond);
        for (CSymbolEntry* e : entries) gSymbolDict.GetSaveIndex(e);
        delete box;
        delete diamond;
    }
    ~CRecordHarness()
    {
        for (CSymbolEntry* e : entries) gSymbolDict.Release(e);
    }

    template <class T> void Run(const uint8_t* data, size_t size)
    {
        FillMemoryFile(in, data, size);
        T first, second;
        gpFileFontTable = &fileTable;
        bool accepted = RoundTrip(in, out, first, second, [](T& t, CBinaryFile& f) { return t.Read(f); },
                                  [](T& t, CBinaryFile& f) { return t.Write(f); });
        if (accepted) {
            CBinaryFile w;
            if (!w.OpenShared(again.c_str(), DOS_O_BINARY | DOS_O_RDWR | DOS_O_CREAT | DOS_O_TRUNC, DOS_SH_DENYRW,
                              DOS_S_IREAD | DOS_S_IWRITE) ||
                !second.Write(w) || w.Close() != 0)
                abort();
            if (CTmpFolder::ReadAll(out) != CTmpFolder::ReadAll(again)) abort();   // written back equal
        }
        gpFileFontTable = nullptr;
    }

private:
    CFakeTextPort port;
    CFontTable fileTable;
    CSymbolEntry* entries[2];
    std::string in, out, again;
};
