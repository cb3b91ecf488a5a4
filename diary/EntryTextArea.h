// SPDX-License-Identifier: GPL-3.0-or-later
// The entry text area: a plain text editor that gives back exactly the text it was given, and marks the places a
// search found in it.
#pragma once

#include <QPlainTextEdit>
#include <vector>

// QPlainTextEdit turns CR, CR LF and the paragraph separator into its own block breaks, and its toPlainText()
// also turns no-break spaces and line separators into plain ones. This area reads its document raw, so
// what the user typed is kept character for character, and it returns a text it was given unchanged
// (CR LF included) as long as the user has not edited it since.
class EntryTextArea final : public QPlainTextEdit {
    Q_OBJECT
public:
    // A run of the document, [start, end) in its positions.
    struct Place {
        int start = 0;
        int end = 0;
    };

    // An amber ground under dark text: it stands out from the area's black and from the selection's colour, and
    // leaves the spelling's red wavy line in sight.
    static inline const QColor kFoundGround{255, 196, 0};
    static inline const QColor kFoundText{0, 0, 0};

    // At most this many places are marked, the first ones: every paint walks all marks and the first key after them
    // moves each one, so tens of thousands (a word found in every line of a long entry) would hold the area up for
    // most of a second, where two thousand take a few hundredths.
    static constexpr std::size_t kMostMarks = 2000;

    explicit EntryTextArea(QWidget* parent = nullptr);

    // Replaces the whole text as one step that Ctrl+Z takes back.
    void setEntryText(const QString& text);
    QString entryText() const;

    // The document's text with its block breaks as line feeds: position for position what the document holds.
    QString documentText() const;
    // Marks `places` (up to kMostMarks of them) until the text changes (typing, another text given), puts the cursor at
    // the first and scrolls it to the middle of the view. The marks are extra selections, drawn over the text's layout:
    // the spelling's highlighter rewrites the layout's formats of a paragraph whenever it checks it again and would
    // wipe marks kept there, and formats set in the document itself would be an edit (undo, the draft).
    void markFound(const std::vector<Place>& places);

private:
    void dropMarksOnEdit();

    QString givenText_;
    QString givenRawText_;
    bool marked_ = false;
};
