// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryTextArea.h"

#include <QTextCursor>
#include <QTextDocument>

EntryTextArea::EntryTextArea(QWidget* parent)
    : QPlainTextEdit(parent) {
    // Tab and Shift+Tab move the focus along the screen's tab order, as in every other control; a tab that arrives
    // any other way (pasted, or in an entry shown) stays in the text.
    setTabChangesFocus(true);
}

void EntryTextArea::setEntryText(const QString& text) {
    // One undoable edit in place of setPlainText, which would empty the undo history: a typed text that gives way
    // to another entry or to "Yeni" comes back with Ctrl+Z.
    QTextCursor edit(document());
    edit.beginEditBlock();
    edit.select(QTextCursor::Document);
    edit.insertText(text);
    edit.endEditBlock();
    moveCursor(QTextCursor::Start);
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
