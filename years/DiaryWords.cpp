// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryWords.h"

#include <QChar>
#include <array>

namespace {
enum class Kind : unsigned char { Gap, Word, Apostrophe };

// The kinds of the characters up to U+07FF (Latin with the Turkish letters, Greek, Cyrillic, Hebrew, Arabic), looked
// up once: asking Qt's tables for every character costs more than opening the entry.
constexpr char16_t kTableEnd = 0x800;

Kind kindOf(char32_t c) {
    if (c == U'\'' || c == U'\u2019')
        return Kind::Apostrophe;
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) ? Kind::Word : Kind::Gap;
}

const std::array<Kind, kTableEnd>& kindTable() {
    static const std::array<Kind, kTableEnd> table = [] {
        std::array<Kind, kTableEnd> kinds{};
        for (char16_t c = 0; c < kTableEnd; ++c)
            kinds[c] = kindOf(c);
        return kinds;
    }();
    return table;
}

// The kind of the character at `i`; `length` becomes the UTF-16 units it takes.
Kind kindAt(const std::array<Kind, kTableEnd>& table, QStringView text, qsizetype i, qsizetype& length) {
    length = 1;
    const char16_t unit = text[i].unicode();
    if (unit < kTableEnd)
        return table[unit];
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        length = 2;
        return kindOf(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
    }
    return kindOf(unit);
}
} // namespace

qsizetype DiaryWords::count(QStringView text) {
    qsizetype words = 0;
    bool inWord = false;
    qsizetype length = 1;
    const std::array<Kind, kTableEnd>& table = kindTable();
    for (qsizetype i = 0; i < text.size(); i += length) {
        const Kind kind = kindAt(table, text, i, length);
        if (kind == Kind::Apostrophe) [[unlikely]] {
            qsizetype next = 0;
            // Inside a word only when a word character follows; the word goes on with it.
            inWord = inWord && i + 1 < text.size() && kindAt(table, text, i + 1, next) == Kind::Word;
            continue;
        }
        // Without branches on the kind, which changes every few characters and would be mispredicted.
        const bool word = kind == Kind::Word;
        words += qsizetype(word && !inWord);
        inWord = word;
    }
    return words;
}
