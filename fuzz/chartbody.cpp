// Feeds chart and clip bodies, behind a sharing header, to the chart's readers with the program's
// shapes, free texts and lines registered, and the printer service's built-in printer. The first
// byte chooses the kind (odd: clip). A chart body that is accepted must be written and read back
// with the same objects; a clip that is accepted holds only selected objects; a refused chart body
// leaves no objects.
#include "core/cchart.h"
#include "core/cobject.h"
#include "core/objkinds.h"
#include "fuzz/memfile.h"
#include "fuzz/printenv.h"
#include "tests/core/textfake.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string gIn;
std::string gOut;

std::string Kinds(CObjContainer& list)
{
    std::string s;
    for (CObjIter it(list); CObject* obj = it.Next();) s += char('0' + obj->GetClassId());
    return s;
}

// The header of a file nobody holds, with a complete body behind it.
void FillWithHeader(const std::string& path, CSharedFile::TMagic magic, const uint8_t* data, size_t size)
{
    std::string bytes(64, '\0');
    for (int i = 0; i < 4; i++) bytes[size_t(i)] = char((DWORD(magic) >> (8 * i)) & 0xFF);
    std::memcpy(&bytes[50], "1.03", 4);
    bytes.append(reinterpret_cast<const char*>(data), size);
    FillMemoryFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gIn = MemoryFile("in");
    gOut = MemoryFile("out");
    UseBuiltInPrinter("chartbody");
    static CFakeTextPort fonts;   // texts map their fonts through a program font table
    SetTextPort(&fonts);
    RegisterChartObjectKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    BOOL fClip = data[0] & 1;
    CSharedFile::TMagic magic = fClip ? CSharedFile::kClipMagic : CSharedFile::kChartMagic;
    FillWithHeader(gIn, magic, data + 1, size - 1);

    CChart chart;
    CSharedFile in;
    if (in.Open(gIn.c_str(), magic) != CSharedFile::shHELD) std::abort();
    if (fClip) {
        CPhysContainer* clip = chart.ReadClip(in);
        if (!clip) return 0;
        for (CObjIter it(*clip); CObject* obj = it.Next();)
            if (!obj->fSelected || obj->GetState() != stsNORMAL) std::abort();
        delete clip;
        return 0;
    }
    if (!chart.Read(in)) {
        if (!chart.IsEmpty()) std::abort();
        return 0;
    }
    in.Close();
    std::string kinds = Kinds(chart);

    FillMemoryFile(gOut, nullptr, 0);
    CChartFile out;
    if (out.Open(gOut.c_str(), CSharedFile::kChartMagic) != CSharedFile::shINVALID ||
        !out.Stamp(CSharedFile::shHELD) || !chart.Write(out) || out.Close() != 0)
        std::abort();   // an accepted chart must be written
    CChart again;
    CSharedFile back;
    if (back.Open(gOut.c_str(), CSharedFile::kChartMagic) != CSharedFile::shHELD || !again.Read(back) ||
        Kinds(again) != kinds)
        std::abort();   // and read back whole
    return 0;
}
