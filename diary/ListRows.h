// SPDX-License-Identifier: GPL-3.0-or-later
// Refilling a list widget with new texts while keeping the rows that stay the same.
#pragma once

#include <QListWidget>
#include <QStringList>

namespace ListRows {
// Rows `first` to `first + removed` of a list give way to `added` new rows; the rows before and after them stay.
struct Change {
    int first = 0;
    int removed = 0;
    int added = 0;
};

// The change from `before` rows to `after` rows, where `same(b, a)` says whether row b before equals row a after:
// the equal rows at the start and at the end stay.
template <typename Same> Change changeBetween(int before, int after, Same same) {
    int first = 0;
    while (first < before && first < after && same(first, first))
        ++first;
    int sameAtEnd = 0;
    while (sameAtEnd < before - first && sameAtEnd < after - first &&
           same(before - 1 - sameAtEnd, after - 1 - sameAtEnd))
        ++sameAtEnd;
    return {first, before - sameAtEnd - first, after - sameAtEnd - first};
}

// Leaves `list` as clear() and then addItems(texts) leave it: the same rows, no current row and no selection (with
// the same signals), the view reset, the scroll position kept. Only the rows between the first and the last that
// differ are removed and created again: a list of 100 000 entries after a save or a deletion changes by one row, and
// deleting and creating every row costs more than reading the list from the diary.
void replace(QListWidget& list, const QStringList& texts);
// As replace, where the change is known already: `added` holds the texts of its new rows.
void replace(QListWidget& list, const Change& change, const QStringList& added);
} // namespace ListRows
