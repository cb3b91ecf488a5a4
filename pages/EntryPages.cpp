// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryPages.h"

#include "DiaryText.h"
#include "Failure.h"
#include "FailureNumbers.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QTextCursor>
#include <QTextDocument>

namespace {
const QString kHeader = QStringLiteral("Korvanis Türvük V.1.0 Tarafından Hazırlanan Dökümü Alıyorsunuz.");

// Where a font is missing, its closest likes serve: metric twins of Times New Roman, chancery scripts for Corsiva.
QTextCharFormat headerFormat() {
    QFont font;
    font.setFamilies(
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman")});
    font.setStyleHint(QFont::Serif);
    font.setPointSize(10);
    QTextCharFormat format;
    format.setFont(font);
    return format;
}

QTextCharFormat textFormat() {
    QFont font;
    font.setFamilies({QStringLiteral("Monotype Corsiva"), QStringLiteral("URW Chancery L"), QStringLiteral("Z003")});
    font.setStyleHint(QFont::Serif);
    font.setPointSize(15);
    font.setItalic(true);
    QTextCharFormat format;
    format.setFont(font);
    return format;
}

// Every kind of line break in the text (CR LF, CR, LF) becomes one line break.
QString withPlainLineBreaks(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void fill(QTextDocument& document, const QDateTime& moment, const QString& text) {
    QTextCursor cursor(&document);
    const QTextCharFormat header = headerFormat();
    cursor.setBlockCharFormat(header);
    cursor.insertText(kHeader + QStringLiteral(" - ") + DiaryText::stamp(moment) + QLatin1Char('\n') +
                          QString(63, QLatin1Char('-')),
                      header);
    const QTextCharFormat body = textFormat();
    cursor.insertBlock(QTextBlockFormat(), body);
    // A line break in the inserted text starts a new block in the same format.
    cursor.insertText(QStringLiteral(" \n \n") + withPlainLineBreaks(text), body);
}

[[noreturn]] void fail(const QString& description) {
    throw Failure(FailureNumber::kPrintFailure, description);
}
} // namespace

EntryPages::EntryPages(QPagedPaintDevice& device)
    : device_(device) {
    if (!device_.setPageOrientation(QPageLayout::Portrait) || !device_.setPageSize(QPageSize(QPageSize::A4)))
        fail(QStringLiteral("Yazıcı dikey A4 sayfa ayarını kabul etmedi."));
}

void EntryPages::add(const QDateTime& moment, const QString& text) {
    if (!started_) {
        if (!painter_.begin(&device_))
            fail(QStringLiteral("Yazıcıya yazdırma başlatılamadı."));
        started_ = true;
    } else if (!device_.newPage()) {
        fail(QStringLiteral("Yazıcı yeni sayfaya geçemedi."));
    }

    // The document is laid out on the device itself, in pages of its printable area.
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device_);
    document.setDocumentMargin(0);
    const QSizeF page(device_.width(), device_.height());
    document.setPageSize(page);
    QTextOption wrapping = document.defaultTextOption();
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(wrapping);
    fill(document, moment, text);

    for (int index = 0; index < document.pageCount(); ++index) {
        if (index > 0 && !device_.newPage())
            fail(QStringLiteral("Yazıcı yeni sayfaya geçemedi."));
        const QRectF area(QPointF(0, index * page.height()), page);
        painter_.save();
        painter_.translate(0, -area.top());
        document.drawContents(&painter_, area);
        painter_.restore();
    }
}

void EntryPages::finish() {
    if (started_ && !painter_.end())
        fail(QStringLiteral("Yazıcı belgeyi bitiremedi."));
    started_ = false;
}
