// The lookup of the custom characters' glyphs and of the composite characters, in the tables
// compiled from resources/import/glyphs.txt.
#include "convert/custoutline.h"

const TCustGlyph* FindCustGlyph(WORD code)
{
    for (const TGlyphPage* p = GlyphPages; p->page; ++p)
        if (code >= p->first && code <= p->last) return p->index[code - p->first].glyph;
    return nullptr;
}

BOOL InCustPage(WORD code, BOOL& inRange)
{
    for (const TGlyphPage* p = GlyphPages; p->page; ++p)
        if ((code >> 8) == p->page) {
            inRange = code >= p->first && code <= p->last;
            return 1;
        }
    return 0;
}

BOOL CCustCodePair::Lookup()
{
    for (const TCompositeRow* c = CompositeTable; c->code; ++c)
        if (c->code == code) {
            code = c->first;
            other = c->second;
            return 1;
        }
    return 0;
}

void CCustCodePair::Swap()
{
    WORD c = code;
    code = other;
    other = c;
}
