// SPDX-License-Identifier: GPL-3.0-or-later
// The entries that save_child saves, so that the test that kills it knows what each saved entry must hold.
#pragma once

#include <QString>

namespace SavedEntries {
inline const QString kDate = QStringLiteral("07.05.2006");
inline const QString kTime = QStringLiteral("14:05:09");

// The text of entry `index` of the child's run `run`. Lengths range from a few characters to several pages, so that
// saves are killed while they write one page or many.
QString text(int run, int index);
} // namespace SavedEntries
