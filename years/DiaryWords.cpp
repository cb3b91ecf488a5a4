// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryWords.h"

#include <QChar>
#include <array>

namespace {
enum class Kind : unsigned char { Gap, Word, Apostrophe };

// The kinds of the ASCII characters, which make up most of a Turkish text, without asking Qt's tables for each.
constexpr std::array<Kind, 128> asciiKinds() {
    std::array<Kind, 128> kinds{};
    for (int c = 0; c < 128; ++c) {
        const bool word = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        kinds[c] = word ? Kind::Word : c == '\'' ? Kind::Apostrophe : Kind::Gap;
    }
    return kinds;
}
constexpr std::array<Kind, 128> kAsciiKinds = asciiKinds();

// The kind of the character at `i`; `length` becomes the UTF-16 units it takes.
Kind kindAt(QStringView text, qsizetype i, qsizetype& length) {
    length = 1;
    const char16_t unit = text[i].unicode();
    if (unit < 128)
        return kAsciiKinds[unit];
    if (unit == u'\u2019')
        return Kind::Apostrophe;
    char32_t c = unit;
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        c = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
        length = 2;
    }
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) ? Kind::Word : Kind::Gap;
}
} // namespace

qsizetype DiaryWords::count(QStringView text) {
    qsizetype words = 0;
    bool inWord = false;
    qsizetype length = 1;
    for (qsizetype i = 0; i < text.size(); i += length) {
        switch (kindAt(text, i, length)) {
        case Kind::Word:
            words += inWord ? 0 : 1;
            inWord = true;
            break;
        case Kind::Apostrophe: {
            qsizetype next = 0;
            // Inside a word only when a word character follows; the word goes on with it.
            inWord = inWord && i + 1 < text.size() && kindAt(text, i + 1, next) == Kind::Word;
            break;
        }
        case Kind::Gap:
            inWord = false;
            break;
        }
    }
    return words;
}
