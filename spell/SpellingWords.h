// SPDX-License-Identifier: GPL-3.0-or-later
// Which parts of a text are words to check: runs of letters, joined by an apostrophe inside them ("İstanbul'da",
// "Ahmet’in"). Numbers and everything written with digits (dates, times, "3'te", "1990'larda"), one letter alone,
// and web and mail addresses are no words to check.
#pragma once

#include <QStringView>
#include <optional>
#include <vector>

namespace SpellingWords {
struct Span {
    qsizetype start = 0;
    qsizetype length = 0;

    qsizetype end() const { return start + length; }
    bool operator==(const Span&) const = default;
};

// The words of `text` to check, in order.
std::vector<Span> find(QStringView text);
// The word to check that holds the position `at` of `text` or ends right there; nothing when there is none.
std::optional<Span> at(QStringView text, qsizetype at);
// Whether `c` is an apostrophe that joins a word with its suffix (the typewriter one and the typographic one).
bool isApostrophe(QChar c);
} // namespace SpellingWords
