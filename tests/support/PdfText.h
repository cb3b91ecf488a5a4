// SPDX-License-Identifier: GPL-3.0-or-later
// What a PDF file shows, read with poppler's pdftotext, for the tests of printing and of the PDF export.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace PdfText {
// The text of `pdf` laid out as on its pages, the pages parted by form feeds; empty when it cannot be read.
QString layout(const QString& pdf);
// Each page's lines that hold something, their blanks collapsed; pages that hold nothing are left out.
QList<QStringList> pages(const QString& pdf);
// Every line that holds something, its blanks collapsed, page after page.
QStringList lines(const QString& pdf);
// Every word with its box on its page, as pdftotext's -bbox lays them out.
QString wordBoxes(const QString& pdf);
} // namespace PdfText
