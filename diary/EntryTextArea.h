// SPDX-License-Identifier: GPL-3.0-or-later
// The entry text area: a plain text editor that gives back exactly the text it was given.
#pragma once

#include <QPlainTextEdit>

// QPlainTextEdit turns CR, CR LF and the paragraph separator into its own block breaks, and its toPlainText()
// also turns no-break spaces and line separators into plain ones. This area reads its document raw, so
// what the user typed is kept character for character, and it returns a text it was given unchanged
// (CR LF included) as long as the user has not edited it since.
class EntryTextArea final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit EntryTextArea(QWidget* parent = nullptr);

    // Replaces the whole text as one step that Ctrl+Z takes back.
    void setEntryText(const QString& text);
    QString entryText() const;

private:
    QString givenText_;
    QString givenRawText_;
};
