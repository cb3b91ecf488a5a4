// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of the entry text area's document: QPlainTextDocumentLayout with the cost of a key typed kept to the
// paragraph typed in, also while the spelling's highlighter marks it.
#pragma once

#include <QPlainTextDocumentLayout>

// Two things make a key in a marked paragraph cost several times what it costs in a bare QPlainTextEdit:
// - Qt reports a change as its start, the characters removed and the characters added, and QPlainTextDocumentLayout
//   takes the two counts together as the length of the change. The highlighter's new marks report the whole
//   paragraph as removed and added again, so that length runs into the next paragraph, and the whole view is laid
//   out and painted again. In the document as it is now, the change spans only the characters added: given that
//   span, only the paragraph is laid out and painted. A change that adds or removes paragraphs is passed on as is.
// - A paragraph's glyphs are shaped again for each use (its layout, the cursor's place, the paint, the cursor's
//   paint, its neighbours' edges painted with it), and marks split the text into more runs to shape. The paragraph
//   last changed and its two neighbours keep their glyphs; those kept before let them go when they are next laid
//   out (Qt has no other way to drop them), so the memory held is about that of the paragraphs typed in since the
//   view was last laid out.
class ParagraphLayout final : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    explicit ParagraphLayout(QTextDocument* document);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    void keepGlyphsAround(const QTextBlock& paragraph);

    int paragraphs_;
    // The number of the paragraph that keeps its glyphs with its neighbours, or -1.
    int keepingGlyphs_ = -1;
};
