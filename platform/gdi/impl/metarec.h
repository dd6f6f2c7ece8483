// Internal: the metafile recorder behind a metafile DC, and the writer helpers the drawing
// files call when a DC records instead of drawing.
#pragma once
#include "platform/gdi/impl/dcimpl.h"
#include "platform/gdi/metafile.h"
#include <initializer_list>
#include <vector>

class CMetaRecorder : public CMemObject {
public:
    std::vector<WORD>     words;        // header followed by the records
    std::vector<TGdiObj*> table;        // object table: null marks a free slot
    DWORD                 maxRecord = 3;
    bool                  fFailed = false;

    bool Append(WORD function, const WORD* params, size_t count);
    int  SlotOf(const TGdiObj* p) const;
    int  FreeSlot();                    // the lowest free slot, a new one at the end
};

bool GdiMetaWrite(TGdiDC* dc, WORD function, std::initializer_list<WORD> params);
bool GdiMetaWriteWords(TGdiDC* dc, WORD function, const std::vector<WORD>& params);
void GdiMetaWriteValue(TGdiDC* dc, WORD function, DWORD value);
bool GdiMetaSelect(TGdiDC* dc, TGdiObj* p);        // creates the object in a slot once, selects it
int  GdiMetaObjectSlot(TGdiDC* dc, TGdiObj* p);    // slot of p, created when new; -1 on failure
void GdiMetaForget(TGdiObj* p);                    // a deleted object leaves every open recorder
bool GdiMetaRestore(TGdiDC* dc, int saved);
void GdiMetaClosed(TGdiDC* dc);                    // the recording DC goes away
void GdiMetaPushPoints(std::vector<WORD>& out, const POINT* points, int count);
void GdiMetaPushRegion(std::vector<WORD>& out, const QRegion& rgn);
