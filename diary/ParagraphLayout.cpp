// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParagraphLayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

ParagraphLayout::ParagraphLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document)
    , paragraphs_(document->blockCount()) {}

void ParagraphLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    const int paragraphsBefore = std::exchange(paragraphs_, document()->blockCount());
    const QTextBlock paragraph = document()->findBlock(from);
    keepGlyphsAround(paragraph);
    const QTextBlock countedEnd = document()->findBlock(from + charsRemoved + charsAdded - 1);
    // Where the counted length runs past the last paragraph, the layout takes it as the end of the document, which
    // lays out the one paragraph there at its paint: only a change counted into a paragraph that follows is mended.
    const bool countedIntoTheNext = paragraphsBefore == paragraphs_ && charsAdded > 0 && countedEnd.isValid() &&
                                    countedEnd != paragraph &&
                                    document()->findBlock(from + charsAdded - 1) == paragraph;
    if (countedIntoTheNext)
        QPlainTextDocumentLayout::documentChanged(from, 0, charsAdded);
    else
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}

void ParagraphLayout::keepGlyphsAround(const QTextBlock& paragraph) {
    if (!paragraph.isValid() || paragraph.blockNumber() == keepingGlyphs_)
        return;
    const auto keep = [](const QTextBlock& around, bool enable) {
        for (const QTextBlock& block : {around.previous(), around, around.next()})
            if (block.isValid())
                block.layout()->setCacheEnabled(enable);
    };
    // A paragraph added or removed above since may have moved the ones kept: at worst others let their glyphs go.
    keep(document()->findBlockByNumber(keepingGlyphs_), false);
    keep(paragraph, true);
    keepingGlyphs_ = paragraph.blockNumber();
}
