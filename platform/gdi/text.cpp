// Text output: every character at the position its advance gives, mapped to the device on its
// own; glyph outlines filled without smoothing so that output is the same bit for bit. A
// metafile DC records the text records instead, and the player draws them back.
#include "platform/gdi/font.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/fontface.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/qtbridge.h"
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <vector>

namespace {
// Draws strings on a DC or stores them as metafile records. TextOut and ExtTextOut check their
// arguments, then either pack a record or hand over to PaintText. PaintText works out a device x
// for each character, moves the current position if asked, and paints in order: opaque rectangle,
// text background, then glyphs with underline and strikeout. PlayTextRecord takes the reverse
// path, unpacking a record and calling the same public functions, so the layouts written and read
// here must stay in step.
enum { TEXT_LIMIT = 32767 };   // longest string drawn or recorded at once

// The string packed two bytes a word, as metafile records carry it.
void PushText(std::vector<WORD>& out, const char* text, UINT count)
{
    // The first character goes into the low byte and an odd string is padded with a zero byte:
    // "abc" becomes 0x6261, 0x0063.
    for (UINT i = 0; i < count; i += 2) {
        WORD lo = BYTE(text[i]);
        WORD hi = i + 1 < count ? BYTE(text[i + 1]) : 0;
        out.push_back(WORD(lo | (hi << 8)));
    }
}

BOOL RecordExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count,
                      const int* dx)
{
    std::vector<WORD> p { WORD(y), WORD(x), WORD(count), WORD(options) };
    // The rectangle is present only with one of these flags, and the player relies on the same
    // test. ExtTextOut clears both when rect is null, so rect can be read here.
    if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
        p.push_back(WORD(rect->left));
        p.push_back(WORD(rect->top));
        p.push_back(WORD(rect->right));
        p.push_back(WORD(rect->bottom));
    }
    PushText(p, text, count);
    // No flag marks the advances; the player detects them by the record's length. "abc" without a
    // rectangle takes 6 words, and 9 with advances.
    if (dx)
        for (UINT i = 0; i < count; i++)
            p.push_back(WORD(dx[i]));
    return GdiMetaRecord(hdc, META_EXTTEXTOUT, p.data(), UINT(p.size()));
}

QRect DeviceRect(HDC hdc, const RECT& r)
{
    // Both corners are mapped and then ordered, since the mapping may flip an axis; right and
    // bottom are exclusive in the RECT but inclusive in the QRect.
    QPoint a = GdiLogicalToDevice(hdc, r.left, r.top), b = GdiLogicalToDevice(hdc, r.right, r.bottom);
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
}

// Fills a device-pixel path in a colour, inside the DC's clipping and `limit`.
void FillDevicePath(HDC hdc, const QPainterPath& path, const QRect& limit, COLORREF color)
{
    if (path.isEmpty())
        return;
    QRegion area = GdiDeviceClip(hdc);
    CGdiTarget* target = GdiTargetOf(hdc);
    if (target && target->Painter()) {
        QPainter* p = target->Painter();
        p->save();
        p->setClipRegion(area & limit);
        p->setRenderHint(QPainter::Antialiasing, true);
        p->fillPath(path, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
        p->restore();
        return;
    }
    // The mask covers just the part that can show. The bounds grow by one pixel each way before
    // they are cut to the clip and the limit, so that edge pixels are not lost to rounding.
    QRect box = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1) & area.boundingRect() & limit;
    if (box.isEmpty())
        return;
    QImage mask(box.size(), QImage::Format_Grayscale8);
    if (mask.isNull())
        return;
    // A new QImage has undefined contents, so it must be cleared before the path is drawn.
    mask.fill(0);
    {
        // The inner scope ends the painter before the mask is read. The translation puts device
        // pixel box.topLeft() at the mask's origin.
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(-box.left(), -box.top());
        p.fillPath(path, Qt::white);
    }
    GdiComposeMask(hdc, mask, box.topLeft(), color, R2_COPYPEN);
}

QPainterPath RectPath(const QRect& r)
{
    QPainterPath p;
    p.addRect(QRectF(r.left(), r.top(), r.width(), r.height()));
    return p;
}

// On a painter target (a printed page) the characters go out as text in the face's own font,
// each at the device position measured here, so that the page keeps its text.
bool PaintGlyphRun(HDC hdc, QPainter* p, const TFontSize& fs, const char* text, UINT count,
                   const std::vector<int>& devX, int by, const QRect& limit)
{
    CFontFace* face = fs.pFace;
    // Returning false makes PaintText draw outlines instead; a zero or negative scale would break
    // the division below.
    if (!face->raw.isValid() || !(fs.sx > 0) || !(fs.sy > 0))
        return false;
    QRawFont raw = face->raw;
    // sy is pixels per font unit, so an em of 1000 units at 0.02 gives 20 pixels. The size is set
    // on a copy, leaving the face's own font unchanged.
    raw.setPixelSize(face->upem * fs.sy);
    double kx = fs.sx / fs.sy;   // a font of a width of its own is drawn stretched across
    QList<quint32> glyphs;
    QList<QPointF> positions;
    for (UINT i = 0; i < count; i++) {
        glyphs.append(face->glyph[face->Code(BYTE(text[i]))]);
        // The painter is scaled by kx later, so x is divided by it here: with kx 1.5, device x 150
        // is stored as 100 and lands on 150 again.
        positions.append(QPointF(devX[i] / kx, by));
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    COLORREF color = GetTextColor(hdc);
    p->save();
    // The clip must be set before scale(), or it would be stretched along with the glyphs.
    p->setClipRegion(GdiDeviceClip(hdc) & limit);
    p->setPen(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    p->scale(kx, 1);
    p->drawGlyphRun(QPointF(0, 0), run);
    p->restore();
    return true;
}

BOOL PaintText(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count, const int* dx)
{
    TFontSize fs;
    if (!GdiSelectedFontSize(hdc, &fs))
        return FALSE;
    CFontFace* face = fs.pFace;
    TFontDevMetrics m;
    GdiFontDevMetrics(fs, &m);
    UINT align = GetTextAlign(hdc);
    if (align & TA_UPDATECP) {
        DWORD cp = GetCurrentPosition(hdc);
        // The current position replaces the caller's x and y; SHORT restores the sign of each
        // half.
        x = SHORT(LOWORD(cp));
        y = SHORT(HIWORD(cp));
    }

    // Logical width of the string, for the horizontal alignment.
    std::vector<int> devAdv(count);
    int devSum = 0, width = 0;
    for (UINT i = 0; i < count; i++) {
        int a, b;
        GdiCharDevABC(fs, BYTE(text[i]), &a, &b, &devAdv[i]);
        devSum += devAdv[i];
        if (dx)
            width += dx[i];
    }
    // Without dx the advances are summed in device pixels and converted once, rather than rounded
    // for each character.
    if (!dx)
        width = GdiDevToLogX(hdc, devSum);
    int xStart = x;
    // TA_CENTER contains the TA_RIGHT bit, so it must be compared in full and tested first.
    if ((align & TA_CENTER) == TA_CENTER)
        xStart = x - width / 2;
    else if (align & TA_RIGHT)
        xStart = x - width;

    QPoint p0 = GdiLogicalToDevice(hdc, xStart, y);
    std::vector<int> devX(count);
    int cum = 0, devCum = p0.x();
    for (UINT i = 0; i < count; i++) {
        // With dx each position is mapped from the running logical sum, so rounding does not build
        // up. With advances of 3 at scale 0.5 the third character stands at 3, where adding a
        // rounded 1.5 twice would give 2 or 4.
        devX[i] = dx ? GdiLogicalToDevice(hdc, xStart + cum, y).x() : devCum;
        if (dx)
            cum += dx[i];
        devCum += devAdv[i];
    }
    int devEnd = dx ? GdiLogicalToDevice(hdc, xStart + cum, y).x() : devCum;
    int by = p0.y();
    // by becomes the baseline: for top alignment it lies an ascent below the reference point, for
    // bottom alignment a descent above it.
    if ((align & TA_BASELINE) == TA_TOP)
        by += m.ascent;
    else if ((align & TA_BASELINE) == TA_BOTTOM)
        by -= m.descent;

    if (align & TA_UPDATECP) {
        // Starts from the reference x, not from xStart. With x 100 and width 40 the position moves
        // to 140 for left, 60 for right and stays at 100 for centred text.
        int nx = (align & TA_CENTER) == TA_CENTER ? x : (align & TA_RIGHT) ? x - width : x + width;
        MoveTo(hdc, nx, y);
    }

    QRect limit(QPoint(-(1 << 24), -(1 << 24)), QPoint(1 << 24, 1 << 24));
    // The opaque rectangle is filled while limit is still practically unbounded; clipping narrows
    // it afterwards for the background and the glyphs.
    if (rect && (options & ETO_OPAQUE))
        FillDevicePath(hdc, RectPath(DeviceRect(hdc, *rect)), limit, GetBkColor(hdc));
    if (rect && (options & ETO_CLIPPED))
        limit = DeviceRect(hdc, *rect);

    // Negative advances or a flipped axis can put the end left of the start.
    int left = std::min(p0.x(), devEnd), right = std::max(p0.x(), devEnd);
    if (GetBkMode(hdc) == OPAQUE && right > left)
        FillDevicePath(hdc, RectPath(QRect(QPoint(left, by - m.ascent), QPoint(right - 1, by + m.descent - 1))),
                       limit, GetBkColor(hdc));

    QPainterPath glyphs;
    // Winding fill keeps overlapping glyphs and lines solid; odd-even filling could punch holes
    // where they cross.
    glyphs.setFillRule(Qt::WindingFill);
    CGdiTarget* target = GdiTargetOf(hdc);
    // When the run goes out as text, glyphs stays empty here and later receives just the underline
    // and strikeout.
    if (!(target && target->Painter() && PaintGlyphRun(hdc, target->Painter(), fs, text, count, devX, by, limit)))
        for (UINT i = 0; i < count; i++) {
            const QPainterPath& outline = face->Path(BYTE(text[i]));
            if (!outline.isEmpty())
                glyphs.addPath(QTransform(fs.sx, 0, 0, fs.sy, devX[i], by).map(outline));
        }
    if (right > left) {
        if (fs.lf.lfUnderline)
            glyphs.addPath(RectPath(QRect(left, by + m.ulPos - m.ulWidth / 2, right - left, m.ulWidth)));
        // The strikeout sits three tenths of the em above the baseline, so 6 pixels for an em of
        // 20.
        if (fs.lf.lfStrikeOut)
            glyphs.addPath(RectPath(QRect(left, by - m.em * 3 / 10, right - left, m.ulWidth)));
    }
    FillDevicePath(hdc, glyphs, limit, GetTextColor(hdc));
    return TRUE;
}

// Draws a validated text record of `sizeWords` words back onto hdc.
BOOL PlayTextRecord(HDC hdc, const METARECORD* rec, UINT sizeWords)
{
    if (!rec || sizeWords < 3)
        return FALSE;
    const WORD* p = rec->rdParm;
    // sizeWords includes the three header words; n counts the parameters alone.
    UINT n = sizeWords - 3;
    if (rec->rdFunction == META_TEXTOUT) {
        if (n < 1)
            return FALSE;
        UINT count = p[0], words = (count + 1) / 2;
        // Count, packed text, y and x must all fit. For count 3 the text takes p[1] and p[2], y is
        // p[3] and x is p[4], so n must be at least 5.
        if (n < 1 + words + 2)
            return FALSE;
        return TextOut(hdc, SHORT(p[2 + words]), SHORT(p[1 + words]), reinterpret_cast<const char*>(p + 1),
                       int(count));
    }
    if (rec->rdFunction == META_EXTTEXTOUT) {
        if (n < 4)
            return FALSE;
        UINT count = p[2], options = p[3], at = 4;
        RECT r {};
        const RECT* pr = nullptr;
        if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
            if (n < 8)
                return FALSE;
            r = RECT { SHORT(p[4]), SHORT(p[5]), SHORT(p[6]), SHORT(p[7]) };
            pr = &r;
            at = 8;
        }
        UINT words = (count + 1) / 2;
        if (n < at + words)
            return FALSE;
        const char* text = reinterpret_cast<const char*>(p + at);
        at += words;
        std::vector<int> dx;
        // Advances are used only if the whole array is there; a shorter tail is ignored and the
        // font's own advances apply.
        if (count && n >= at + count)
            for (UINT i = 0; i < count; i++)
                dx.push_back(SHORT(p[at + i]));
        return ExtTextOut(hdc, SHORT(p[1]), SHORT(p[0]), options, pr, text, count, dx.empty() ? nullptr : dx.data());
    }
    return FALSE;
}

// Registers the player during static initialisation; the comma expression supplies the value true.
const bool gTextPlayerSet = (GdiSetTextPlayer(PlayTextRecord), true);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, UINT count,
                const int* dx)
{
    (void)gTextPlayerSet;
    // Null text is accepted with count 0, which lets a call fill just the opaque rectangle.
    if ((count && !text) || count > TEXT_LIMIT)
        return FALSE;
    if (!rect)
        options &= ~UINT(ETO_OPAQUE | ETO_CLIPPED);
    if (GdiIsMetaDC(hdc))
        return RecordExtTextOut(hdc, x, y, options, rect, text, count, dx);
    return PaintText(hdc, x, y, options, rect, text, count, dx);
}

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count)
{
    // A negative count has to be refused before the conversion to UINT, where it would turn into a
    // huge length.
    if (count < 0 || (count && !text) || count > TEXT_LIMIT)
        return FALSE;
    if (GdiIsMetaDC(hdc)) {
        std::vector<WORD> p { WORD(count) };
        PushText(p, text, UINT(count));
        // Unlike the extended record, this one carries y and x after the text.
        p.push_back(WORD(y));
        p.push_back(WORD(x));
        return GdiMetaRecord(hdc, META_TEXTOUT, p.data(), UINT(p.size()));
    }
    return PaintText(hdc, x, y, 0, nullptr, text, UINT(count), nullptr);
}
