// SPDX-License-Identifier: GPL-3.0-or-later
// The Unicode characters of a text held as UTF-16 (QStringView) or as UTF-8 bytes (QByteArrayView), one at a time.
#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QStringView>

// Rules that look at characters (words, tags) are written once, for both forms: the readers of many entries keep the
// opened UTF-8 and never turn it into UTF-16. Bytes that are no well-formed UTF-8 read as Qt's decoder reads them, so
// that a rule gives the same answer on the bytes as on their decoded QString: each byte that starts no well-formed
// character (a stray continuation, a cut, overlong or surrogate sequence, a byte above 0xF4) is one U+FFFD.
namespace TextCharacters {
constexpr char32_t kReplacement = 0xFFFD;

// The character at `i` and, in `length`, how many UTF-16 units it takes; a lone surrogate stands for itself.
inline char32_t at(QStringView text, qsizetype i, qsizetype& length) {
    const QChar first = text[i];
    if (first.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(first, text[i + 1]);
    }
    length = 1;
    return first.unicode();
}

// The character that ends just before `i`; 0 at the start of the text.
inline char32_t before(QStringView text, qsizetype i) {
    if (i == 0)
        return 0;
    const QChar last = text[i - 1];
    if (last.isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[i - 2], last);
    return last.unicode();
}

inline bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The character of the multi-byte sequence whose lead byte is at `i`; `length` becomes its bytes, or 1 (with
// U+FFFD) when the sequence is not well formed.
inline char32_t sequenceAt(QByteArrayView text, qsizetype i, qsizetype& length) {
    const auto lead = static_cast<unsigned char>(text[i]);
    length = 1;
    qsizetype needed = 0;
    char32_t least = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead < 0xE0) {
        needed = 2, least = 0x80, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        needed = 3, least = 0x800, c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        needed = 4, least = 0x10000, c = lead & 0x07;
    } else {
        return kReplacement;
    }
    if (i + needed > text.size())
        return kReplacement;
    for (qsizetype k = 1; k < needed; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if (!isContinuation(next))
            return kReplacement;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || QChar::isSurrogate(c))
        return kReplacement;
    length = needed;
    return c;
}

// The character at byte `i` and, in `length`, how many bytes it takes.
inline char32_t at(QByteArrayView text, qsizetype i, qsizetype& length) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) [[likely]] {
        length = 1;
        return byte;
    }
    return sequenceAt(text, i, length);
}

// The character that ends just before byte `i`; 0 at the start of the text. Decoding from the start reaches every
// byte that is no continuation byte as the start of a character, so the character is the well-formed sequence that
// starts at the nearest such byte and ends at `i`, or else a U+FFFD.
inline char32_t before(QByteArrayView text, qsizetype i) {
    if (i == 0)
        return 0;
    qsizetype lead = i - 1;
    while (lead > 0 && i - lead < 4 && isContinuation(static_cast<unsigned char>(text[lead])))
        --lead;
    qsizetype length = 0;
    const char32_t c = at(text, lead, length);
    return lead + length == i ? c : kReplacement;
}
} // namespace TextCharacters
