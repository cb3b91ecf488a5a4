// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryShapes.h"

#include <QList>

namespace {
// Counts characters as the user sees them: a letter outside the basic plane is one character, not two.
bool hasShape(const QString& text, char32_t separator, qsizetype restLength, qsizetype tailLength) {
    const QList<uint> characters = text.toUcs4();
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
