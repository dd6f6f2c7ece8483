// The metafile recorder: a DC that writes a record for every call instead of drawing.
#include "platform/gdi/impl/metarec.h"
#include "platform/gdi/impl/metafile.h"
#include "platform/gdi/metafile.h"
#include <algorithm>
#include <cstring>

namespace {
// Turns GDI calls on a recording DC into metafile words. CreateMetaFile opens the DC with room for
// the header, the write functions append records through CMetaRecorder::Append, and CloseMetaFile
// adds the end record, fills in the header and passes the bytes to GdiNewMetaFile. Objects are
// written when first used and named by slot from then on. The static list holds the DCs still
// recording, so that GdiMetaForget can reach them when an object goes away.
std::vector<TGdiDC*>& OpenRecorders()
{
    static std::vector<TGdiDC*> open;
    return open;
}
const size_t kHeaderWords = 9;
}

bool CMetaRecorder::Append(WORD function, const WORD* params, size_t count)
{
    if (fFailed)
        return false;
    // The size is in words and includes the 3 for size and function: a line with 2 parameters is
    // stored as 5, 0, 0x0213, then y and x.
    DWORD size = DWORD(3 + count);
    words.push_back(WORD(size));
    words.push_back(WORD(size >> 16));
    words.push_back(function);
    words.insert(words.end(), params, params + count);
    maxRecord = std::max(maxRecord, size);
    return true;
}

int CMetaRecorder::SlotOf(const TGdiObj* p) const
{
    for (size_t i = 0; i < table.size(); i++)
        if (table[i] == p)
            return int(i);
    return -1;
}

// Takes the lowest free slot, as Store does during playback, so both sides number objects alike.
// The cap keeps slot numbers within a WORD. A new entry stays null until GdiMetaObjectSlot fills
// it.
int CMetaRecorder::FreeSlot()
{
    for (size_t i = 0; i < table.size(); i++)
        if (!table[i])
            return int(i);
    if (table.size() >= 0xFFFF)
        return -1;
    table.push_back(nullptr);
    return int(table.size() - 1);
}

bool GdiMetaWriteWords(TGdiDC* dc, WORD function, const std::vector<WORD>& params)
{
    return dc->pRec && dc->pRec->Append(function, params.data(), params.size());
}

bool GdiMetaWrite(TGdiDC* dc, WORD function, std::initializer_list<WORD> params)
{
    return dc->pRec && dc->pRec->Append(function, params.begin(), params.size());
}

void GdiMetaWriteValue(TGdiDC* dc, WORD function, DWORD value)
{
    // Colours need both halves; other values are cut to their low 16 bits.
    if (function == META_SETBKCOLOR || function == META_SETTEXTCOLOR)
        GdiMetaWrite(dc, function, { WORD(value), WORD(value >> 16) });
    else
        GdiMetaWrite(dc, function, { WORD(value) });
}

void GdiMetaPushPoints(std::vector<WORD>& out, const POINT* points, int count)
{
    for (int i = 0; i < count; i++) {
        out.push_back(WORD(points[i].x));
        out.push_back(WORD(points[i].y));
    }
}

// The region object of the format: a head, then one scan per band of rectangles.
void GdiMetaPushRegion(std::vector<WORD>& out, const QRegion& rgn)
{
    std::vector<WORD> scans;
    int scanCount = 0, maxScan = 0;
    auto it = rgn.begin();
    while (it != rgn.end()) {
        // QRect's bottom() and right() are inclusive, while the format stores the edge just past
        // them. QRect(10, 5, 20, 4) gives the scan 2, 5, 9, 10, 30, 2, from which ReadRegion gets
        // back width 20 and height 4.
        int top = it->top(), bottom = it->bottom() + 1;
        std::vector<WORD> xs;
        while (it != rgn.end() && it->top() == top && it->bottom() + 1 == bottom) {
            xs.push_back(WORD(it->left()));
            xs.push_back(WORD(it->right() + 1));
            ++it;
        }
        scans.push_back(WORD(xs.size()));
        scans.push_back(WORD(top));
        scans.push_back(WORD(bottom));
        scans.insert(scans.end(), xs.begin(), xs.end());
        scans.push_back(WORD(xs.size()));
        scanCount++;
        maxScan = std::max(maxScan, int(xs.size()));
    }
    QRect b = rgn.boundingRect();
    if (rgn.isEmpty())
        b = QRect(0, 0, 0, 0);
    size_t regionBytes = 22 + scans.size() * 2;
    WORD head[] = { 0, 6, 0, 0, WORD(regionBytes), WORD(scanCount), WORD(maxScan),
                    WORD(b.left()), WORD(b.top()), WORD(b.left() + b.width()), WORD(b.top() + b.height()) };
    out.insert(out.end(), head, head + 11);
    out.insert(out.end(), scans.begin(), scans.end());
}

int GdiMetaObjectSlot(TGdiDC* dc, TGdiObj* p)
{
    CMetaRecorder* rec = dc->pRec;
    if (!rec || !p)
        return -1;
    int slot = rec->SlotOf(p);
    // Already in the table, so no second creation record is written.
    if (slot >= 0)
        return slot;
    std::vector<WORD> w;
    WORD func = 0;
    switch (p->kind) {
    case OBJ_PEN: {
        const LOGPEN& lp = static_cast<TGdiPen*>(p)->lp;
        w = { lp.lopnStyle, WORD(lp.lopnWidth.x), WORD(lp.lopnWidth.y), WORD(lp.lopnColor), WORD(lp.lopnColor >> 16) };
        func = META_CREATEPENINDIRECT;
        break;
    }
    case OBJ_BRUSH: {
        const LOGBRUSH& lb = static_cast<TGdiBrush*>(p)->lb;
        w = { lb.lbStyle, WORD(lb.lbColor), WORD(lb.lbColor >> 16), WORD(lb.lbHatch) };
        func = META_CREATEBRUSHINDIRECT;
        break;
    }
    case OBJ_FONT: {
        BYTE b[sizeof(LOGFONT)];
        std::memcpy(b, &static_cast<TGdiFont*>(p)->lf, sizeof b);
        for (size_t i = 0; i < sizeof b; i += 2)
            w.push_back(WORD(b[i] | (b[i + 1] << 8)));
        func = META_CREATEFONTINDIRECT;
        break;
    }
    case OBJ_REGION:
        GdiMetaPushRegion(w, static_cast<TGdiRegion*>(p)->rgn);
        func = META_CREATEREGION;
        break;
    default: return -1;
    }
    slot = rec->FreeSlot();
    if (slot < 0 || !GdiMetaWriteWords(dc, func, w))
        return -1;
    // Filled only after the creation record is written, so a slot does not name an object that
    // playback never creates.
    rec->table[size_t(slot)] = p;
    return slot;
}

bool GdiMetaSelect(TGdiDC* dc, TGdiObj* p)
{
    int slot = GdiMetaObjectSlot(dc, p);
    return slot >= 0 && GdiMetaWrite(dc, META_SELECTOBJECT, { WORD(slot) });
}

void GdiMetaForget(TGdiObj* p)
{
    for (TGdiDC* dc : OpenRecorders()) {
        int slot = dc->pRec->SlotOf(p);
        if (slot >= 0) {
            GdiMetaWrite(dc, META_DELETEOBJECT, { WORD(slot) });
            // Slots are matched by address. If the entry stayed, a new object at the same address
            // would be taken for the old one and get no creation record.
            dc->pRec->table[size_t(slot)] = nullptr;
        }
    }
}

bool GdiMetaRestore(TGdiDC* dc, int saved)
{
    // Stored relative to the top, so that the record plays on a DC with states of its own.
    int depth = int(dc->saved.size());
    // With 3 saved states, restoring number 3 gives -1 and number 1 gives -3. dc->saved must still
    // hold those states, so this has to run before they are popped.
    int rel = saved < 0 ? saved : -(depth - saved + 1);
    return GdiMetaWrite(dc, META_RESTOREDC, { WORD(SHORT(rel)) });
}

void GdiMetaClosed(TGdiDC* dc)
{
    auto& open = OpenRecorders();
    open.erase(std::remove(open.begin(), open.end(), dc), open.end());
}

HDC CreateMetaFile(const char* fileName)
{
    if (fileName)
        return nullptr;
    TGdiDC* dc = GdiNewDC(dkMETA);
    if (!dc)
        return nullptr;
    dc->pRec = new CMetaRecorder;
    if (!dc->pRec) {
        GdiFreeDC(dc);
        return nullptr;
    }
    dc->pRec->words.assign(kHeaderWords, 0);
    OpenRecorders().push_back(dc);
    return reinterpret_cast<HDC>(dc);
}

HMETAFILE CloseMetaFile(HDC hdc)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc || !dc->pRec)
        return nullptr;
    // Taken off the list first, so that GdiMetaForget no longer writes to this recorder once the
    // end record is in place.
    GdiMetaClosed(dc);
    CMetaRecorder* rec = dc->pRec;
    rec->Append(META_EOF, nullptr, 0);
    std::vector<WORD>& w = rec->words;
    // Counted after the end record was added: an empty recording has 9 + 3 = 12 words, or 24
    // bytes. The table does not shrink, so the object count in the header is the most slots held
    // at one time.
    DWORD total = DWORD(w.size());
    WORD head[kHeaderWords] = { 1, 9, 0x0300, WORD(total), WORD(total >> 16), WORD(rec->table.size()),
                                WORD(rec->maxRecord), WORD(rec->maxRecord >> 16), 0 };
    std::copy(head, head + kHeaderWords, w.begin());
    std::vector<BYTE> bytes(w.size() * 2);
    for (size_t i = 0; i < w.size(); i++) {
        bytes[2 * i] = BYTE(w[i]);
        bytes[2 * i + 1] = BYTE(w[i] >> 8);
    }
    // Made before GdiFreeDC, since the words belong to the DC's recorder.
    HMETAFILE hmf = rec->fFailed ? nullptr : GdiNewMetaFile(bytes.data(), bytes.size());
    GdiFreeDC(dc);
    return hmf;
}

BOOL GdiIsMetaDC(HDC hdc)
{
    TGdiDC* dc = GdiDC(hdc);
    return dc && dc->pRec;
}

BOOL GdiMetaRecord(HDC hdc, WORD function, const WORD* params, UINT count)
{
    TGdiDC* dc = GdiDC(hdc);
    if (!dc || !dc->pRec || (count && !params))
        return FALSE;
    return dc->pRec->Append(function, params, count);
}
