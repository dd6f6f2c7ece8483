#include "platform/print/pageqt.h"
#include "platform/print/devmode.h"
#include "platform/print/papers.h"
#include "platform/print/queues.h"

#include <QLocale>
#include <QSizeF>

#include <cmath>

QPageSize PrnPageSizeOf(int code)
{
    const TPaperInfo* p = PrnFindPaper(code);
    if (!p) p = PrnFindPaper(DMPAPER_LETTER);
    // The fuzzy match gives the standard size (and its exact point size) where there is one.
    return QPageSize(QSizeF(p->width / 10.0, p->height / 10.0), QPageSize::Millimeter,
                     QString(), QPageSize::FuzzyMatch);
}

QPageLayout PrnPageLayout(const TQueueDesc& q, int code, bool landscape)
{
    int margins[4];
    PrnQueueMargins(q, SHORT(code), landscape, margins);
    // The page is laid out in whole points: each margin is rounded up to one, so that nothing
    // lands where the printer cannot print.
    auto points = [&](int px) { return std::ceil(px * 72.0 / q.dpi - 1e-9); };
    return QPageLayout(PrnPageSizeOf(code),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(points(margins[0]), points(margins[1]), points(margins[2]),
                                 points(margins[3])),
                       QPageLayout::Point);
}

SHORT PrnCodeOfPageSize(const QPageSize& size)
{
    if (!size.isValid()) return 0;
    QSizeF mm = size.size(QPageSize::Millimeter);
    return PrnMatchPaper(int(mm.width() * 10 + 0.5), int(mm.height() * 10 + 0.5));
}

SHORT PrnLocalePaper()
{
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? DMPAPER_LETTER
                                                                              : DMPAPER_A4;
}

QString PrnFrom1252(const char* text)
{
    // 0x80 to 0x9F differ from Latin-1; the five unassigned codes stay as they are.
    static const char16_t k80[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    QString s;
    if (!text) return s;
    for (const unsigned char* p = (const unsigned char*)text; *p; p++)
        s.append(*p >= 0x80 && *p < 0xA0 ? QChar(k80[*p - 0x80]) : QChar(*p));
    return s;
}
