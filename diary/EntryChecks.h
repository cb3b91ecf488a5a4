// SPDX-License-Identifier: GPL-3.0-or-later
// The shape checks of an entry's date and time texts before it is saved.
#pragma once

#include <QString>

namespace EntryChecks {
// True when the text holds a dot and the text after its first dot is 7 characters with a dot as its third
// (07.05.2006). Only the shape counts: digits and ranges are not examined, nor anything before the first dot.
bool isDateShape(const QString& date);
// The same rule with a colon and the lengths 5 and 2 (14:05:09).
bool isTimeShape(const QString& time);
} // namespace EntryChecks
