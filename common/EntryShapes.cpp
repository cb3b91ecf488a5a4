// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryShapes.h"

namespace {
bool isLineBreak(uint character) {
    switch (character) {
    case U'\n':
    case U'\v':
    case U'\f':
    case U'\r':
    case 0x85:   // NEXT LINE
    case 0x2028: // LINE SEPARATOR
    case 0x2029: // PARAGRAPH SEPARATOR
        return true;
    default:
        return false;
    }
}

// Counts characters as the user sees them: a letter outside the basic plane is one character, not two. Read in one
// sweep without a copy, as a sync pass checks every entry it publishes.
bool hasShape(const QString& text, char32_t separator, qsizetype restLength, qsizetype tailLength) {
    qsizetype characters = 0;
    qsizetype first = -1;  // where the first separator is, in characters
    qsizetype second = -1; // where the separator after it is
    for (qsizetype at = 0; at < text.size(); ++at, ++characters) {
        const QChar unit = text[at];
        if (unit.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at; // a pair is one character, neither a separator nor a line break
        else if (isLineBreak(unit.unicode()))
            return false;
        else if (unit.unicode() == separator && first < 0)
            first = characters;
        else if (unit.unicode() == separator && second < 0)
            second = characters;
    }
    // The part after the first separator; all of the text when there is none.
    const qsizetype rest = characters - (first + 1);
    const qsizetype tail = second < 0 ? rest : characters - (second + 1);
    return rest == restLength && tail == tailLength;
}
} // namespace

bool EntryShapes::isDateShape(const QString& date) {
    return hasShape(date, U'.', 7, 4);
}

bool EntryShapes::isTimeShape(const QString& time) {
    return hasShape(time, U':', 5, 2);
}
