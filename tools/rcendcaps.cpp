// The end-cap compiler (see rcendcaps.h): outline text to path records, checked by the core's own
// record check, then written as the "ENDCAPS" table and drawn as the picker pictures.
#include "tools/rcendcaps.h"
#include "tools/rcwindow.h"

#include "core/poly.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace {

enum { kFirstCap = 1, kLastCap = 39, kFirstPicture = 1000, kTagBit = 0x08 };

bool Signed(const std::string& s, long lo, long hi, long* v)
{
    if (!s.empty() && s[0] == '-') {
        if (!RcNumber(s.substr(1), 0, -lo, v)) return false;
        *v = -*v;
        return *v >= lo;
    }
    return RcNumber(s, 0, hi, v);
}

struct TOutline {
    long id = 0, fill = -1, style = -1;
    bool fRect = false;
    CRect16 rect{0, 0, 0, 0};
    std::vector<CPoint16> points;
    std::vector<CPolyVect> vectors;
    int line = 0;   // of "endcap", for messages
};

std::vector<BYTE> Record(const TOutline& o)
{
    CPenAttr pen;
    BYTE bytes[4] = {BYTE(o.fill), 0, 0, BYTE(o.style)};
    static_assert(sizeof pen == 4);
    std::memcpy(&pen, bytes, 4);
    BYTE* rec = CPoly::New(pen, o.rect, int16_t(o.points.size()), int16_t(o.vectors.size()));
    if (!rec) return {};
    for (size_t i = 0; i < o.points.size(); ++i) CPoly::SetPoint(rec, int(i), o.points[i]);
    BYTE* v = rec + prPATHDATA + 4 * o.points.size();
    for (size_t i = 0; i < o.vectors.size(); ++i) {
        PutWord(v + 3 * i, WORD(o.vectors[i].pointIndex));
        v[3 * i + 2] = o.vectors[i].tag;
    }
    std::vector<BYTE> out(rec, rec + CPoly::GetSize(rec));
    CPoly::Free(rec);
    return out;
}

// What the drawing relies on beyond a well-formed record.
std::string Check(const TOutline& o)
{
    if (o.fill < 0 || o.style < 0 || !o.fRect) return "fill, style and rect must be given";
    if (o.points.empty() || o.vectors.empty()) return "an outline needs points and vectors";
    if (!(o.vectors[0].tag & MOVEVECT)) return "the first vector must be a move";
    CRect16 extent(32767, 32767, -32768, -32768);
    for (CPoint16 p : o.points) extent.Union(CRect16(p.x, p.y, p.x, p.y));
    if (!(extent == o.rect)) return "rect is not the extent of the points";
    int curve = 0;
    for (const CPolyVect& v : o.vectors) {
        if (v.pointIndex < 0 || size_t(v.pointIndex) >= o.points.size()) return "a vector names no point";
        if (v.tag & CURVEVECT) curve = (curve + 1) % 3;
        else if (curve) return "curve points come in threes";
    }
    if (curve) return "curve points come in threes";
    return "";
}

int Parse(const char* file, std::map<long, TOutline>& caps)
{
    std::ifstream in(file);
    if (!in) return RcFail(file, 0, "cannot open");
    std::string line;
    std::vector<TRcToken> t;
    TOutline cur;
    bool open = false;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!RcTokens(line, t)) return RcFail(file, n, "bad quoted text");
        if (t.empty() || t[0].text[0] == '#') continue;
        const std::string& k = t[0].text;
        long a = 0, b = 0, c = 0, d = 0;
        if (k == "endcap") {
            if (open) return RcFail(file, n, "outline not ended");
            if (t.size() != 2 || !RcNumber(t[1].text, kFirstCap, kLastCap, &a))
                return RcFail(file, n, "endcap needs a number from 1 to 39");
            if (caps.count(a)) return RcFail(file, n, "end cap given twice");
            cur = TOutline();
            cur.id = a;
            cur.line = n;
            open = true;
        } else if (!open) {
            return RcFail(file, n, "'endcap ID' must come first");
        } else if (k == "fill" || k == "style") {
            if (t.size() != 2 || !RcNumber(t[1].text, 0, 255, &a)) return RcFail(file, n, k + " N (0 to 255)");
            (k == "fill" ? cur.fill : cur.style) = a;
        } else if (k == "rect") {
            if (t.size() != 5 || !Signed(t[1].text, -32768, 32767, &a) || !Signed(t[2].text, -32768, 32767, &b) ||
                !Signed(t[3].text, -32768, 32767, &c) || !Signed(t[4].text, -32768, 32767, &d))
                return RcFail(file, n, "rect L T R B");
            cur.rect = CRect16(int16_t(a), int16_t(b), int16_t(c), int16_t(d));
            cur.fRect = true;
        } else if (k == "point") {
            if (t.size() != 3 || !Signed(t[1].text, -32768, 32767, &a) || !Signed(t[2].text, -32768, 32767, &b))
                return RcFail(file, n, "point X Y");
            cur.points.push_back(CPoint16(int16_t(a), int16_t(b)));
        } else if (k == "move" || k == "edge" || k == "curve") {
            if (t.size() != 2 || !RcNumber(t[1].text, 0, 32767, &a)) return RcFail(file, n, k + " I");
            BYTE tag = BYTE(kTagBit | (k == "move" ? MOVEVECT : k == "curve" ? CURVEVECT : 0));
            cur.vectors.push_back(CPolyVect{int16_t(a), tag});
        } else if (k == "end") {
            std::string why = Check(cur);
            if (!why.empty()) return RcFail(file, cur.line, why);
            caps[cur.id] = cur;
            open = false;
        } else {
            return RcFail(file, n, "unknown word '" + k + "'");
        }
    }
    if (open) return RcFail(file, n, "outline not ended at the end of the file");
    return 0;
}

bool WriteData(const char* outName, const std::map<long, std::vector<BYTE>>& records)
{
    std::ofstream out(outName);
    out << "// Generated from resources/endcaps by rcgen; do not edit.\n#include <cstdint>\n"
           "struct TResData { const char* type; int32_t id; const uint8_t* bytes; uint32_t size; };\n"
           "extern const TResData gResData[];\nextern const int gResDataCount;\n";
    char buf[8];
    for (auto& [id, bytes] : records) {
        out << "static const uint8_t kEndCap" << id << "[] = {";
        for (size_t i = 0; i < bytes.size(); ++i) {
            std::snprintf(buf, sizeof buf, "%u,", unsigned(bytes[i]));
            out << (i % 16 ? "" : "\n    ") << buf;
        }
        out << "\n};\n";
    }
    out << "const TResData gResData[] = {\n";
    for (auto& [id, bytes] : records)
        out << "    {\"ENDCAPS\", " << id << ", kEndCap" << id << ", " << bytes.size() << "},\n";
    if (records.empty()) out << "    {\"\", -1, nullptr, 0},\n";
    out << "};\nconst int gResDataCount = " << records.size() << ";\n";
    return bool(out);
}

void WritePicture(std::ofstream& out, long id, const std::vector<std::vector<char>>& rows)
{
    out << "bitmap " << id << "\nsize " << kCapPictureWidth << " " << kCapPictureHeight
        << "\npalette mono\nrows\n";
    for (const auto& r : rows) out << std::string(r.begin(), r.end()) << "\n";
    out << "end\n";
}

} // namespace

int RcEndCaps(const char* dataOut, const char* picturesOut, int argc, char** argv)
{
    std::map<long, TOutline> caps;
    for (int f = 0; f < argc; ++f)
        if (int rc = Parse(argv[f], caps)) return rc;
    std::map<long, std::vector<BYTE>> records;
    for (auto& [id, o] : caps) {
        std::vector<BYTE> rec = Record(o);
        if (rec.empty() || !CPoly::IsValid(rec.data(), DWORD(rec.size())))
            return RcFail("endcaps", o.line, "end cap " + std::to_string(id) + " is not a valid path");
        records[id] = rec;
    }
    if (!WriteData(dataOut, records)) return 1;
    std::ofstream pics(picturesOut);
    pics << "# Generated from resources/endcaps by rcgen; do not edit.\n"
            "# The end-cap pickers: the bare line, then caps 1 to 38 at its right end.\n";
    WritePicture(pics, kFirstPicture, CapPicture(nullptr));
    for (long id = 1; id < kLastCap; ++id) {
        auto it = records.find(id);
        WritePicture(pics, kFirstPicture + id, CapPicture(it == records.end() ? nullptr : it->second.data()));
    }
    return pics ? 0 : 1;
}
