// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfText.h"

#include <QProcess>

namespace {
constexpr int kLongestReadMs = 30000;

QString pdftotext(const QString& option, const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {option, pdf, QStringLiteral("-")});
    if (!process.waitForFinished(kLongestReadMs) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList filledLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    return lines;
}
} // namespace

namespace PdfText {
QString layout(const QString& pdf) {
    return pdftotext(QStringLiteral("-layout"), pdf);
}

QList<QStringList> pages(const QString& pdf) {
    QList<QStringList> pages;
    for (const QString& page : layout(pdf).split(QLatin1Char('\f'))) {
        const QStringList lines = filledLines(page);
        if (!lines.isEmpty())
            pages << lines;
    }
    return pages;
}

QStringList lines(const QString& pdf) {
    QStringList all;
    for (const QStringList& page : pages(pdf))
        all << page;
    return all;
}

QString wordBoxes(const QString& pdf) {
    return pdftotext(QStringLiteral("-bbox"), pdf);
}
} // namespace PdfText
