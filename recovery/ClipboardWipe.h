// SPDX-License-Identifier: GPL-3.0-or-later
// A secret put on the clipboard is taken off again after a while, unless something else has been copied since.
#pragma once

#include <QString>

namespace ClipboardWipe {
constexpr int kWipeAfterMs = 60 * 1000;
// The object name of the timer that wipes it, for the tests that let it run out at once.
inline const QString kTimerName = QStringLiteral("PanoTemizleyici");

// Puts `text` on the clipboard and clears the clipboard after kWipeAfterMs if it still holds `text`, whether or not
// the window that copied it is still open.
void copy(const QString& text);
// Takes every text copy() put there off the clipboard now, unless something else has been copied since.
void wipeNow();
} // namespace ClipboardWipe
