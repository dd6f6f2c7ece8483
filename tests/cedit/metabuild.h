// Builds metafile records and whole metafiles word by word for the playback tests.
#pragma once
#include "platform/gdi/gdi.h"
#include <cstddef>
#include <initializer_list>
#include <vector>

// One record: size in words, function, parameters.
inline std::vector<WORD> MetaRecord(WORD function, std::initializer_list<int> params)
{
    std::vector<WORD> r;
    DWORD words = DWORD(3 + params.size());
    r.push_back(WORD(words));
    r.push_back(WORD(words >> 16));
    r.push_back(function);
    for (int p : params)
        r.push_back(WORD(p));
    return r;
}

// Header, the records and the end record; counts as given (for damaged files) or computed.
inline std::vector<WORD> MetaFileWords(const std::vector<std::vector<WORD>>& records, WORD objects)
{
    std::vector<WORD> body;
    DWORD maxRecord = 3;
    for (const auto& r : records) {
        body.insert(body.end(), r.begin(), r.end());
        if (r.size() > maxRecord)
            maxRecord = DWORD(r.size());
    }
    auto eof = MetaRecord(META_EOF, {});
    body.insert(body.end(), eof.begin(), eof.end());
    DWORD total = DWORD(9 + body.size());
    std::vector<WORD> w = {1, 9, 0x0300, WORD(total), WORD(total >> 16), objects,
                           WORD(maxRecord), WORD(maxRecord >> 16), 0};
    w.insert(w.end(), body.begin(), body.end());
    return w;
}

inline HMETAFILE MakeMetaFile(const std::vector<std::vector<WORD>>& records, WORD objects = 2)
{
    std::vector<WORD> w = MetaFileWords(records, objects);
    return SetMetaFileBits(w.data(), DWORD(w.size() * 2));
}

// The parameters of every record of a metafile, as words, with their functions.
struct CPlayedRecord {
    WORD function;
    std::vector<WORD> params;
};
inline std::vector<CPlayedRecord> MetaRecords(HMETAFILE hmf)
{
    std::vector<CPlayedRecord> out;
    DWORD size = GetMetaFileBits(hmf, nullptr, 0);
    std::vector<WORD> w(size / 2);
    GetMetaFileBits(hmf, w.data(), DWORD(w.size() * 2));
    size_t at = 9;
    while (at + 3 <= w.size()) {
        DWORD words = w[at] | DWORD(w[at + 1]) << 16;
        if (words < 3 || at + words > w.size())
            break;
        CPlayedRecord r;
        r.function = w[at + 2];
        r.params.assign(w.begin() + long(at) + 3, w.begin() + long(at + words));
        if (r.function == META_EOF)
            break;
        out.push_back(r);
        at += words;
    }
    return out;
}
