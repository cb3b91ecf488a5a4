// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryWords.h"

#include "TextCharacters.h"

#include <QChar>
#include <array>

namespace {
enum class Kind : unsigned char { Gap, Word, Apostrophe };

// The kinds of the characters up to U+07FF (Latin with the Turkish letters, Greek, Cyrillic, Hebrew, Arabic), looked
// up once: asking Qt's tables for every character costs more than opening the entry.
constexpr char16_t kTableEnd = 0x800;
using KindTable = std::array<Kind, kTableEnd>;

Kind kindOf(char32_t c) {
    if (c == U'\'' || c == U'\u2019')
        return Kind::Apostrophe;
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) ? Kind::Word : Kind::Gap;
}

const KindTable& kindTable() {
    static const KindTable table = [] {
        KindTable kinds{};
        for (char16_t c = 0; c < kTableEnd; ++c)
            kinds[c] = kindOf(c);
        return kinds;
    }();
    return table;
}

// The kind of the character at `i`; `length` becomes the units (UTF-16) or bytes (UTF-8) it takes.
template <class Text> Kind kindAt(const KindTable& table, Text text, qsizetype i, qsizetype& length) {
    const char32_t c = TextCharacters::at(text, i, length);
    return c < kTableEnd ? table[c] : kindOf(c);
}

template <class Text> qsizetype countIn(Text text) {
    qsizetype words = 0;
    bool inWord = false;
    qsizetype length = 1;
    const KindTable& table = kindTable();
    for (qsizetype i = 0; i < text.size(); i += length) {
        const Kind kind = kindAt(table, text, i, length);
        if (kind == Kind::Apostrophe) [[unlikely]] {
            qsizetype next = 0;
            // Inside a word only when a word character follows; the word goes on with it.
            inWord = inWord && i + length < text.size() && kindAt(table, text, i + length, next) == Kind::Word;
            continue;
        }
        // Without branches on the kind, which changes every few characters and would be mispredicted.
        const bool word = kind == Kind::Word;
        words += qsizetype(word && !inWord);
        inWord = word;
    }
    return words;
}
} // namespace

qsizetype DiaryWords::count(QStringView text) {
    return countIn(text);
}

qsizetype DiaryWords::countUtf8(QByteArrayView utf8) {
    return countIn(utf8);
}
