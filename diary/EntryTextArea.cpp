// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryTextArea.h"

#include "ParagraphLayout.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <span>

EntryTextArea::EntryTextArea(QWidget* parent)
    : QPlainTextEdit(parent) {
    // Tab and Shift+Tab move the focus along the screen's tab order, as in every other control; a tab that arrives
    // any other way (pasted, or in an entry shown) stays in the text.
    setTabChangesFocus(true);
    auto* text = new QTextDocument(this);
    text->setDocumentLayout(new ParagraphLayout(text));
    setDocument(text);
    connect(document(), &QTextDocument::contentsChange, this, &EntryTextArea::dropMarksOnEdit);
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

QString EntryTextArea::documentText() const {
    return document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void EntryTextArea::markFound(const std::vector<Place>& places) {
    QTextCharFormat found;
    found.setBackground(kFoundGround);
    found.setForeground(kFoundText);
    const int last = document()->characterCount() - 1;
    QList<QTextEdit::ExtraSelection> marks;
    const std::size_t marked = std::min(places.size(), kMostMarks);
    marks.reserve(qsizetype(marked));
    for (const Place& place : std::span(places).first(marked)) {
        QTextCursor cursor(document());
        cursor.setPosition(std::clamp(place.start, 0, last));
        cursor.setPosition(std::clamp(place.end, 0, last), QTextCursor::KeepAnchor);
        marks.append({cursor, found});
    }
    setExtraSelections(marks);
    marked_ = !marks.isEmpty();
    if (!marked_)
        return;
    QTextCursor first(document());
    first.setPosition(marks.first().cursor.selectionStart());
    setTextCursor(first);
    centerCursor();
}

void EntryTextArea::dropMarksOnEdit() {
    // Only edits report a change of the contents; a highlighter that checks a paragraph again reports none.
    if (!marked_)
        return;
    marked_ = false;
    setExtraSelections({});
}
