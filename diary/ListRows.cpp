// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListRows.h"

namespace {
bool rowShows(const QListWidget& list, int row, const QString& text) {
    // The row's text without the second copy that QListWidgetItem::text() makes of it.
    const QVariant shown = list.item(row)->data(Qt::DisplayRole);
    if (shown.metaType() == QMetaType::fromType<QString>())
        return *static_cast<const QString*>(shown.constData()) == text;
    return shown.toString() == text;
}
} // namespace

void ListRows::replace(QListWidget& list, const QStringList& texts) {
    const Change change = changeBetween(list.count(), int(texts.size()),
                                        [&](int before, int after) { return rowShows(list, before, texts[after]); });
    replace(list, change, texts.mid(change.first, change.added));
}

void ListRows::replace(QListWidget& list, const Change& change, const QStringList& added) {
    // What QListWidget::clear() does first, with its signals.
    list.selectionModel()->clear();
    if (change.removed > 0)
        list.model()->removeRows(change.first, change.removed);
    if (change.added > 0)
        list.insertItems(change.first, added);
    // What the model's reset does to the view: no current row remembered (the focus then starts at the first row),
    // and the change told to screen readers as a new list.
    list.reset();
}
