// SPDX-License-Identifier: GPL-3.0-or-later
// Refilling a list widget with new texts while keeping the rows that stay the same.
#pragma once

#include <QListWidget>
#include <QStringList>

namespace ListRows {
// Leaves `list` as clear() and then addItems(texts) leave it: the same rows, no current row and no selection (with
// the same signals), the view reset, the scroll position kept. Only the rows between the first and the last that
// differ are removed and created again: a list of 100 000 entries after a save or a deletion changes by one row, and
// deleting and creating every row costs more than reading the list from the diary.
void replace(QListWidget& list, const QStringList& texts);
} // namespace ListRows
