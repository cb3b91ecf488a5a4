// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpellTestSupport.h"

#include "Services.h"
#include "SpellHighlighter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

std::shared_ptr<SpellDictionary> turkishDictionary() {
    // The lambda runs on the first call only; later calls copy the same pointer, so tests in one
    // program share a single dictionary object.
    static const std::shared_ptr<SpellDictionary> dictionary = [] {
        const std::optional<DictionaryFiles> files = SpellDictionary::find({kSystemDictionaryFolder});
        if (!files)
            qFatal("The Turkish dictionary is not in %s: install hunspell-tr (tools/setup-debian.sh does)",
                   qPrintable(kSystemDictionaryFolder));
        // qFatal does not return, so files holds a value here.
        return std::make_shared<SpellDictionary>(*files);
    }();
    return dictionary;
}

QStringList markedWords(const QTextDocument& document) {
    const QTextCharFormat mark = SpellHighlighter::markFormat();
    QStringList words;
    // Marks are read from each block's layout, not from the text's own character formats. Range
    // positions count from the block's start: in "ilk satır günes", start 10 and length 5 give
    // "günes".
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.format.underlineStyle() == mark.underlineStyle() &&
                range.format.underlineColor() == mark.underlineColor())
                words << block.text().mid(range.start, range.length);
    return words;
}
