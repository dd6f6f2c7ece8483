// What poppler's tools read from a PDF: page count and size, and the text.
#pragma once
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace pdfcheck {

inline QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct TPdfInfo { int pages = 0; double width = 0, height = 0; };

// Pages and the first page's size in points.
inline TPdfInfo Info(const QString& path)
{
    TPdfInfo info;
    QString out = Run(QStringLiteral("pdfinfo"), { path });
    auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
    if (pages.hasMatch()) info.pages = pages.captured(1).toInt();
    if (size.hasMatch()) {
        info.width = size.captured(1).toDouble();
        info.height = size.captured(2).toDouble();
    }
    return info;
}

// The text of every page.
inline QString Text(const QString& path)
{
    return Run(QStringLiteral("pdftotext"), { path, QStringLiteral("-") });
}

}  // namespace pdfcheck
