// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryTextArea.h"

#include <QTextDocument>

EntryTextArea::EntryTextArea(QWidget* parent)
    : QPlainTextEdit(parent) {}

void EntryTextArea::setEntryText(const QString& text) {
    setPlainText(text);
    givenText_ = text;
    givenRawText_ = document()->toRawText();
}

QString EntryTextArea::entryText() const {
    QString raw = document()->toRawText();
    if (raw == givenRawText_)
        return givenText_;
    // Between blocks the raw text holds a paragraph separator where the user broke the line.
    return raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}
