// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryShapes.h"

#include <QList>

#include <algorithm>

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

// Counts characters as the user sees them: a letter outside the basic plane is one character, not two.
bool hasShape(const QString& text, char32_t separator, qsizetype restLength, qsizetype tailLength) {
    const QList<uint> characters = text.toUcs4();
    if (std::any_of(characters.begin(), characters.end(), isLineBreak))
        return false;
    // The part after the first separator; all of the text when there is none.
    const qsizetype first = characters.indexOf(separator);
    const QList<uint> rest = characters.mid(first + 1);
    if (rest.size() != restLength)
        return false;
    const qsizetype second = rest.indexOf(separator);
    return rest.size() - (second + 1) == tailLength;
}
} // namespace

bool EntryShapes::isDateShape(const QString& date) {
    return hasShape(date, U'.', 7, 4);
}

bool EntryShapes::isTimeShape(const QString& time) {
    return hasShape(time, U':', 5, 2);
}
