// Font enumeration: one entry for each family, or for each style of one family, with the
// pitch-and-family byte in the Windows encoding.
#include "platform/gdi/font.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/fontface.h"
#include <QFontDatabase>
#include <cstring>

namespace {
// The LOGFONT and metrics of a family in one style, at 12 points on hdc.
bool Describe(HDC hdc, const QString& family, bool bold, bool italic, LOGFONT* lf, TEXTMETRIC* tm)
{
    *lf = LOGFONT {};
    int dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    lf->lfHeight = SHORT(-((12 * (dpi > 0 ? dpi : 96) + 36) / 72));
    lf->lfWeight = SHORT(bold ? FW_BOLD : FW_NORMAL);
    lf->lfItalic = italic ? 1 : 0;
    lf->lfPitchAndFamily = GdiPitchAndFamilyOf(family);
    QByteArray name = family.toLatin1().left(LF_FACESIZE - 1);
    std::memcpy(lf->lfFaceName, name.constData(), size_t(name.size()));
    lf->lfOutPrecision = 3;    // OUT_STROKE_PRECIS, as outline fonts report
    lf->lfClipPrecision = 2;   // CLIP_STROKE_PRECIS
    lf->lfQuality = 1;         // DRAFT_QUALITY
    if (!GdiTextMetricsOf(hdc, *lf, tm))
        return false;
    lf->lfCharSet = tm->tmCharSet;
    return true;
}

// Which of plain, bold, italic and bold italic (bit 0 bold, bit 1 italic) a family has.
int StylesOf(const QString& installed)
{
    int mask = 0;
    for (const QString& style : QFontDatabase::styles(installed))
        mask |= 1 << ((QFontDatabase::weight(installed, style) >= QFont::DemiBold ? 1 : 0)
                      | (QFontDatabase::italic(installed, style) ? 2 : 0));
    return mask ? mask : 1;
}
}

int EnumFontFamilies(HDC hdc, const char* family, FONTENUMPROC proc, LPARAM data)
{
    if (!proc || !GdiFontsReady())
        return 0;
    int result = 1;
    const QStringList families = GdiFontFamilies();
    for (const QString& f : families) {
        if (family && f.compare(QLatin1String(family), Qt::CaseInsensitive) != 0)
            continue;
        LOGFONT lf;
        TEXTMETRIC tm;
        if (!family) {
            if (Describe(hdc, f, false, false, &lf, &tm) && !(result = proc(&lf, &tm, TRUETYPE_FONTTYPE, data)))
                return 0;
            continue;
        }
        if (!Describe(hdc, f, false, false, &lf, &tm))
            continue;
        TFontSize fs;
        int styles = GdiFontSize(hdc, lf, &fs) ? StylesOf(fs.pFace->family) : 1;
        for (int s = 0; s < 4; s++) {
            if (!(styles & (1 << s)) || !Describe(hdc, f, s & 1, s & 2, &lf, &tm))
                continue;
            if (!(result = proc(&lf, &tm, TRUETYPE_FONTTYPE, data)))
                return 0;
        }
    }
    return result;
}
