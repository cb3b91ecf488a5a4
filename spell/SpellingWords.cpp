// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpellingWords.h"

#include <QLatin1StringView>

namespace SpellingWords {
namespace {
// Cuts a text into spans to check in two steps: find splits it at white space and drops addresses
// whole, then addWords cuts each remaining chunk into words. Spans index the whole text and come
// in rising order without overlap, which at relies on to stop early.
bool isWordPart(QChar c) {
    return c.isLetterOrNumber() || c.isMark();
}

// A web or mail address is checked as nothing: its parts are no words of the language.
bool isAddress(QStringView chunk) {
    return chunk.contains(QLatin1StringView("://")) || chunk.contains(QLatin1Char('@')) ||
           chunk.startsWith(QLatin1StringView("www."), Qt::CaseInsensitive);
}

// Adds the words of `chunk`, which holds no white space and starts at `offset` of the text.
void addWords(QStringView chunk, qsizetype offset, std::vector<Span>& words) {
    const qsizetype size = chunk.size();
    qsizetype i = 0;
    while (i < size) {
        if (!isWordPart(chunk[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool hasDigit = false;
        int letters = 0;
        // In "Ahmet'in'" the first apostrophe has a letter after it and stays; the last has none
        // and ends the word at length 8.
        while (i < size) {
            const QChar c = chunk[i];
            if (isWordPart(c)) {
                hasDigit = hasDigit || c.isDigit() || c.isNumber();
                // A combining mark lengthens the word but is not counted, so one letter with its
                // mark is still too short.
                letters += c.isLetter() ? 1 : 0;
            } else if (!(isApostrophe(c) && i + 1 < size && chunk[i + 1].isLetterOrNumber())) {
                break;
            }
            ++i;
        }
        if (!hasDigit && letters > 1)
            words.push_back({offset + start, i - start});
    }
}
} // namespace

bool isApostrophe(QChar c) {
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

std::vector<Span> find(QStringView text) {
    std::vector<Span> words;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        while (i < size && text[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < size && !text[i].isSpace())
            ++i;
        // After trailing white space start equals size, which gives an empty chunk.
        const QStringView chunk = text.sliced(start, i - start);
        if (!chunk.isEmpty() && !isAddress(chunk))
            addWords(chunk, start, words);
    }
    return words;
}

std::optional<Span> at(QStringView text, qsizetype at) {
    for (const Span& word : find(text)) {
        if (word.start > at)
            break;
        // The end counts as inside: in "ev " position 2 still finds the word {0, 2}.
        if (at <= word.end())
            return word;
    }
    return std::nullopt;
}
} // namespace SpellingWords
