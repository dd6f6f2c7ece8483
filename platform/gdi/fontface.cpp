// Faces: a LOGFONT's face name resolved to an installed family (the usual Windows faces through
// metric-compatible substitutes), loaded once at its design size and measured per character.
#include "platform/gdi/fontface.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/qtbridge.h"
#include <QFontDatabase>
#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <cmath>
#include <cstring>
#include <memory>

namespace {
// Windows faces and the families standing in for them, metric-compatible where one exists.
struct TSubst { const char* face; const char* family; };
// Consulted only when the face itself is not installed, so a real Arial wins over its substitute.
// Name resolution, the pitch-and-family byte and the enumeration all read this table.
const TSubst kSubst[] = {
    { "Arial", "Liberation Sans" },        { "Helvetica", "Liberation Sans" },
    { "MS Sans Serif", "Liberation Sans" }, { "System", "Liberation Sans" },
    { "Times New Roman", "Liberation Serif" }, { "Times", "Liberation Serif" },
    { "Tms Rmn", "Liberation Serif" },      { "MS Serif", "Liberation Serif" },
    { "Courier New", "Liberation Mono" },   { "Courier", "Liberation Mono" },
    { "Fixedsys", "Liberation Mono" },      { "Terminal", "Liberation Mono" },
    { "Symbol", "Standard Symbols PS" },
};

// Families known by name to belong to a Windows family class.
struct TClass { const char* family; BYTE ff; };
// Matched on the whole name in GdiPitchAndFamilyOf, ahead of its guesses from words, because names
// such as "C059" or "System" contain no telling word.
const TClass kClass[] = {
    { "Arial", FF_SWISS }, { "Helvetica", FF_SWISS }, { "Liberation Sans", FF_SWISS },
    { "Nimbus Sans", FF_SWISS }, { "Nimbus Sans Narrow", FF_SWISS }, { "DejaVu Sans", FF_SWISS },
    { "URW Gothic", FF_SWISS }, { "MS Sans Serif", FF_SWISS }, { "System", FF_SWISS },
    { "Times New Roman", FF_ROMAN }, { "Times", FF_ROMAN }, { "Liberation Serif", FF_ROMAN },
    { "Nimbus Roman", FF_ROMAN }, { "DejaVu Serif", FF_ROMAN }, { "C059", FF_ROMAN },
    { "P052", FF_ROMAN }, { "URW Bookman", FF_ROMAN }, { "MS Serif", FF_ROMAN },
    { "Symbol", FF_DECORATIVE }, { "Standard Symbols PS", FF_DECORATIVE },
    { "D050000L", FF_DECORATIVE }, { "Z003", FF_SCRIPT },
};

// The Windows-1252 codes 0x80..0x9F; 0 marks the undefined ones.
const char16_t k1252[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// QApplication keeps references to argc and argv for as long as it lives, so these have to be
// globals and not locals of GdiFontsReady.
int    gArgc = 1;
char   gArg0[] = "tandril4";
char*  gArgv[] = { gArg0, nullptr };

// Filled once, on the first call that finds fonts ready. Earlier calls return the empty map and
// leave fLoaded clear, so a later call tries again. Families installed after the fill are not
// noticed.
QHash<QString, QString>& Installed()
{
    static QHash<QString, QString> map;   // lower-case name -> installed family
    static bool fLoaded = false;
    if (!fLoaded && GdiFontsReady()) {
        fLoaded = true;
        for (const QString& f : QFontDatabase::families()) {
            if (QFontDatabase::isPrivateFamily(f))
                continue;
            map.insert(f.toLower(), f);
            // A family that two foundries supply is listed as "Name [foundry]".
            int bracket = f.indexOf(QLatin1String(" ["));
            // "Courier [Adobe]" thus also answers to "courier". The first foundry listed keeps the
            // short name, unless a family with exactly that name turns up later and replaces it
            // through the insert above.
            if (bracket > 0 && !map.contains(f.left(bracket).toLower()))
                map.insert(f.left(bracket).toLower(), f);
        }
    }
    return map;
}

QString InstalledFamily(const QString& name) { return Installed().value(name.toLower()); }

// Tries the installed name, then its substitute, then a fallback by pitch and family class, and
// last the first family listed. The result is empty only when there is no family to offer.
QString ResolveFamily(const LOGFONT& lf)
{
    char face[LF_FACESIZE];
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    // A face name may fill the whole array without a terminator, so one is forced before the bytes
    // are read as a string.
    face[LF_FACESIZE - 1] = 0;
    QString name = QString::fromLatin1(face).trimmed();
    if (!name.isEmpty()) {
        QString f = InstalledFamily(name);
        if (!f.isEmpty())
            return f;
        for (const TSubst& s : kSubst)
            if (name.compare(QLatin1String(s.face), Qt::CaseInsensitive) == 0) {
                f = InstalledFamily(QLatin1String(s.family));
                if (!f.isEmpty())
                    return f;
            }
    }
    // An unknown face takes the substitute of its family class.
    const char* fallback = "Liberation Sans";
    // The high nibble holds the family class and the low two bits the pitch. Fixed pitch is tested
    // first, so a fixed-pitch request with FF_ROMAN gets the mono face, not the serif one.
    BYTE ff = lf.lfPitchAndFamily & 0xF0;
    if ((lf.lfPitchAndFamily & 3) == FIXED_PITCH || ff == FF_MODERN)
        fallback = "Liberation Mono";
    else if (ff == FF_ROMAN)
        fallback = "Liberation Serif";
    QString f = InstalledFamily(QLatin1String(fallback));
    if (f.isEmpty() && !Installed().isEmpty())
        f = QFontDatabase::families().value(0);
    return f;
}

bool IsSymbolFamily(const QString& family)
{
    // Installed names may carry their foundry: "Standard Symbols PS [URW ]".
    return family.startsWith(QLatin1String("Symbol"), Qt::CaseInsensitive)
        || family.startsWith(QLatin1String("Standard Symbols"), Qt::CaseInsensitive)
        || family.startsWith(QLatin1String("D050000L"), Qt::CaseInsensitive);
}

// Returns a new face that the caller owns, or null when Qt can supply no usable raw font. All
// measures are stored in design units and are scaled later by a TFontSize.
CFontFace* LoadFace(const QString& family, bool bold, bool italic)
{
    QFont qf(family);
    // A provisional size, needed only to open the font and learn its units per em. The raw font is
    // then resized to that number, so one pixel equals one design unit in everything measured
    // below.
    qf.setPixelSize(2048);
    qf.setWeight(bold ? QFont::Bold : QFont::Normal);
    qf.setItalic(italic);
    qf.setHintingPreference(QFont::PreferNoHinting);
    // Without merging, a character the family lacks is not borrowed from another font, which would
    // bring in foreign widths and shapes.
    qf.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    QRawFont raw = QRawFont::fromFont(qf);
    if (!raw.isValid() || raw.unitsPerEm() <= 0)
        return nullptr;
    raw.setPixelSize(raw.unitsPerEm());
    CFontFace* p = new CFontFace;
    if (!p)
        return nullptr;
    p->raw = raw;
    p->family = family;
    p->upem = raw.unitsPerEm();
    p->ascent = raw.ascent();
    p->descent = raw.descent();
    p->leading = std::max(0.0, raw.leading());
    p->avgWidth = raw.averageCharWidth();
    p->maxWidth = raw.maxCharWidth();
    p->ulPos = raw.underlinePosition();
    p->ulWidth = raw.lineThickness();
    p->fSymbol = IsSymbolFamily(family);
    p->fFixed = QFontDatabase::isFixedPitch(family);
    p->pitchAndFamily = GdiPitchAndFamilyOf(family);
    QString text;
    // Each byte adds exactly one UTF-16 unit, so position c in the string, the glyph list and the
    // advances all belong to byte c.
    for (int c = 0; c < 256; c++)
        text += GdiCharToUnicode(BYTE(c), p->fSymbol);
    QList<quint32> glyphs = raw.glyphIndexesForString(text);
    // Keeps the loop below within range if the lookup returns another count; added entries are 0,
    // the index of the missing glyph.
    if (glyphs.size() != 256)
        glyphs.resize(256);
    QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    for (int c = 0; c < 256; c++) {
        p->glyph[c] = glyphs[c];
        p->adv[c] = c < advances.size() ? advances[c].x() : 0;
        QRectF box = raw.boundingRect(glyphs[c]);
        // A character without ink, such as the space, gets equal limits, which GdiCharDevABC reads
        // as having no black part.
        p->xMin[c] = box.isEmpty() ? 0 : box.left();
        p->xMax[c] = box.isEmpty() ? 0 : box.right();
    }
    // Some fonts report no average width, yet GdiFontSize divides by it, so it must end up
    // positive: the advance of 'x', or else half the em, 1024 for 2048 units.
    if (p->avgWidth <= 0)
        p->avgWidth = p->adv[int('x')] > 0 ? p->adv[int('x')] : p->upem / 2;
    if (p->ulWidth <= 0)
        p->ulWidth = p->upem / 20;
    if (p->ulPos <= 0)
        p->ulPos = p->descent / 2;
    return p;
}

// Rounds to nearest with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(double v) { return int(std::lround(v)); }
}

// Creates a QApplication if the program has none yet. An existing application that is only a
// QCoreApplication cannot be replaced, and the cast then yields false.
bool GdiFontsReady()
{
    if (!QCoreApplication::instance())
        new QApplication(gArgc, gArgv);   // lives for the rest of the program; windows need widgets
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Outlines are built on first use and kept in the face, so the reference stays valid as long as
// the face does. Code() comes first: 0x0A is drawn as the default character 0x81.
const QPainterPath& CFontFace::Path(int c)
{
    c = Code(c);
    if (!fPath[c]) {
        path[c] = raw.pathForGlyph(glyph[c]);
        fPath[c] = true;
    }
    return path[c];
}

// For text faces 0x80 becomes U+20AC and 0xE9 stays U+00E9. An undefined code such as 0x81 keeps
// its own value, which is what FONT_DEFAULTCHAR relies on to show the missing-glyph box.
QChar GdiCharToUnicode(BYTE c, bool fSymbol)
{
    if (fSymbol || c < 0x80 || c >= 0xA0)
        return QChar(char16_t(c));
    char16_t u = k1252[c - 0x80];
    return QChar(u ? u : char16_t(c));
}

// The pitch comes from the family that would really be drawn, the class from the name asked for.
// With Liberation Mono standing in for "Courier New", a name not in kClass, the result is
// FIXED_PITCH | FF_MODERN.
BYTE GdiPitchAndFamilyOf(const QString& family)
{
    QString installed = InstalledFamily(family);
    for (const TSubst& s : kSubst)
        if (installed.isEmpty() && family.compare(QLatin1String(s.face), Qt::CaseInsensitive) == 0)
            installed = InstalledFamily(QLatin1String(s.family));
    bool fixed = !installed.isEmpty() && QFontDatabase::isFixedPitch(installed);
    BYTE pitch = fixed ? FIXED_PITCH : VARIABLE_PITCH;
    for (const TClass& k : kClass)
        if (family.compare(QLatin1String(k.family), Qt::CaseInsensitive) == 0)
            return BYTE(pitch | k.ff);
    if (fixed)
        return BYTE(pitch | FF_MODERN);
    auto has = [&](const char* word) { return family.contains(QLatin1String(word), Qt::CaseInsensitive); };
    BYTE ff = FF_DONTCARE;
    // The order settles names with several of these words: "Sans Mono" counts as modern, and "Sans
    // Serif" as swiss and not roman.
    if (has("Mono") || has("Courier") || has("Code"))
        ff = FF_MODERN;
    else if (has("Sans") || has("Gothic"))
        ff = FF_SWISS;
    else if (has("Serif") || has("Roman"))
        ff = FF_ROMAN;
    else if (has("Script") || has("Chancery"))
        ff = FF_SCRIPT;
    else if (has("Symbol") || has("Dingbat") || has("Math"))
        ff = FF_DECORATIVE;
    return BYTE(pitch | ff);
}

QStringList GdiFontFamilies()
{
    QStringList out;
    const QHash<QString, QString>& inst = Installed();
    for (const QString& f : inst)
        out << f;
    for (const TSubst& s : kSubst) {
        QString face = QLatin1String(s.face);
        // A Windows face is offered here only if it is not installed itself and its substitute is.
        if (inst.contains(face.toLower()) || !inst.contains(QString::fromLatin1(s.family).toLower()))
            continue;
        // Only the faces charts commonly name are offered under their Windows names.
        if (face == QLatin1String("Arial") || face == QLatin1String("Times New Roman")
            || face == QLatin1String("Courier New") || face == QLatin1String("Symbol"))
            out << face;
    }
    // A family with a foundry suffix can sit in the map under two keys and so be listed twice.
    out.removeDuplicates();
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        int r = a.compare(b, Qt::CaseInsensitive);
        // The case-sensitive tie-break gives names differing only in case a fixed order, whatever
        // order the hash was walked in.
        return r != 0 ? r < 0 : a < b;
    });
    return out;
}

// One face serves every size, so height and width play no part in the key; bold at normal slant is
// "liberation sans|bn". The cache owns the face and callers must not delete it. A failed load is
// not cached and is tried again on the next call.
CFontFace* GdiFontFace(const LOGFONT& lf)
{
    if (!GdiFontsReady())
        return nullptr;
    QString family = ResolveFamily(lf);
    if (family.isEmpty())
        return nullptr;
    bool bold = lf.lfWeight >= 600, italic = lf.lfItalic != 0;
    QString key = family.toLower() + QLatin1Char('|') + QLatin1Char(bold ? 'b' : 'n') + QLatin1Char(italic ? 'i' : 'n');
    static QHash<QString, std::shared_ptr<CFontFace>> cache;
    auto it = cache.find(key);
    if (it != cache.end())
        return it->get();
    std::shared_ptr<CFontFace> face(LoadFace(family, bold, italic));
    if (!face)
        return nullptr;
    cache.insert(key, face);
    return face.get();
}

namespace {
// A device distance in logical units with the sign of the device distance, whichever way the
// mapping turns the axis.
int DevToLog(HDC hdc, int v, bool fX)
{
    // POINT holds 16-bit coordinates, so the distance is cut to 32767 before the narrowing cast;
    // 40000 is converted as 32767.
    int m = std::min(v < 0 ? -v : v, 32767);
    POINT p[2] = { { 0, 0 }, { SHORT(fX ? m : 0), SHORT(fX ? 0 : m) } };
    if (!DPtoLP(hdc, p, 2))
        return v;
    // Subtracting the mapped origin cancels the offsets of the mapping. For v = -20, if 0 maps to
    // 5 and 20 to -5, the difference is -10, its magnitude 10, and the sign of v makes the result
    // -10.
    int l = fX ? p[1].x - p[0].x : p[1].y - p[0].y;
    l = l < 0 ? -l : l;
    return v < 0 ? -l : l;
}
}

int GdiDevToLogX(HDC hdc, int v) { return DevToLog(hdc, v, true); }
int GdiDevToLogY(HDC hdc, int v) { return DevToLog(hdc, v, false); }

// Turns a logical font size into scale factors from design units to device pixels. When it returns
// FALSE, out is left untouched.
BOOL GdiFontSize(HDC hdc, const LOGFONT& lf, TFontSize* out)
{
    CFontFace* face = GdiFontFace(lf);
    if (!face || !out)
        return FALSE;
    out->pFace = face;
    out->lf = lf;
    // Heights are taken as magnitudes on the device; the sign keeps its meaning.
    int h = lf.lfHeight < 0 ? -int(lf.lfHeight) : int(lf.lfHeight);
    // A height of 0 asks for the default size, taken here as 16 device pixels whatever the
    // mapping.
    int devH = h ? std::abs(GdiLogicalToDeviceHeight(hdc, h)) : 16;
    devH = std::clamp(devH, 1, 32767);
    double cell = face->ascent + face->descent;
    // A negative height measures the em, a positive one the whole cell. For 20 device pixels, an
    // em of 1000 and a cell of 1250, -20 gives 0.02 and +20 gives 0.016.
    out->sy = lf.lfHeight < 0 || cell <= 0 ? devH / face->upem : devH / cell;
    out->sx = out->sy;
    if (lf.lfWidth != 0) {
        int w = lf.lfWidth < 0 ? -int(lf.lfWidth) : int(lf.lfWidth);
        // The difference of two mapped points is a pure width, free of the origin's offset. The
        // font's average character is then stretched to it, independently of the height.
        int devW = std::abs(GdiLogicalToDevice(hdc, w, 0).x() - GdiLogicalToDevice(hdc, 0, 0).x());
        devW = std::clamp(devW, 1, 32767);
        out->sx = devW / face->avgWidth;
    }
    return TRUE;
}

BOOL GdiSelectedFontSize(HDC hdc, TFontSize* out)
{
    const LOGFONT* lf = GdiFontOf(GdiSelectedFont(hdc));
    return lf ? GdiFontSize(hdc, *lf, out) : FALSE;
}

// Ascent and descent are rounded separately and then added, so the height always equals their sum:
// 14.4 and 3.4 give 14 + 3 = 17, although 17.8 would round to 18. Underlines keep at least one
// pixel of offset and thickness, so they stay visible at small sizes.
void GdiFontDevMetrics(const TFontSize& fs, TFontDevMetrics* out)
{
    const CFontFace* f = fs.pFace;
    out->ascent = Round(f->ascent * fs.sy);
    out->descent = Round(f->descent * fs.sy);
    out->height = out->ascent + out->descent;
    out->em = Round(f->upem * fs.sy);
    out->extLeading = Round(f->leading * fs.sy);
    out->aveWidth = Round(f->avgWidth * fs.sx);
    out->maxWidth = Round(f->maxWidth * fs.sx);
    out->ulPos = std::max(1, Round(f->ulPos * fs.sy));
    out->ulWidth = std::max(1, Round(f->ulWidth * fs.sy));
}

// Both ink edges are rounded and then subtracted, so the black part ends on the rounded right
// edge. At sx = 0.02, limits of 50 and 550 and an advance of 600 give A = 1, B = 10 and advance
// 12, leaving C = 1. A character without ink gets A = 0 and B equal to its advance.
void GdiCharDevABC(const TFontSize& fs, int c, int* a, int* b, int* advance)
{
    const CFontFace* f = fs.pFace;
    c = f->Code(c);
    int adv = Round(f->adv[c] * fs.sx);
    int left = 0, black = adv;
    if (f->xMax[c] > f->xMin[c]) {
        left = Round(f->xMin[c] * fs.sx);
        black = std::max(1, Round(f->xMax[c] * fs.sx) - left);
    }
    *a = left;
    *b = black;
    *advance = adv;
}
