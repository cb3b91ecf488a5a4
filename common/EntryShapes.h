// SPDX-License-Identifier: GPL-3.0-or-later
// The shapes of an entry's date and time texts, which a save and an import both require.
#pragma once

#include <QString>

namespace EntryShapes {
// True when the text holds a dot and the text after its first dot is 7 characters with a dot as its third
// (07.05.2006). Only the shape counts: digits and ranges are not examined, nor anything before the first dot, except
// that no line break may stand anywhere (the list shows date and time on one line).
bool isDateShape(const QString& date);
// The same rule with a colon and the lengths 5 and 2 (14:05:09).
bool isTimeShape(const QString& time);
} // namespace EntryShapes
