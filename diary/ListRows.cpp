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
    // What QListWidget::clear() does first, with its signals.
    list.selectionModel()->clear();
    const int held = list.count();
    const int wanted = int(texts.size());
    int same = 0;
    while (same < held && same < wanted && rowShows(list, same, texts[same]))
        ++same;
    int sameAtEnd = 0;
    while (sameAtEnd < held - same && sameAtEnd < wanted - same &&
           rowShows(list, held - 1 - sameAtEnd, texts[wanted - 1 - sameAtEnd]))
        ++sameAtEnd;
    if (held - sameAtEnd > same)
        list.model()->removeRows(same, held - sameAtEnd - same);
    if (wanted - sameAtEnd > same)
        list.insertItems(same, texts.mid(same, wanted - sameAtEnd - same));
    // What the model's reset does to the view: no current row remembered (the focus then starts at the first row),
    // and the change told to screen readers as a new list.
    list.reset();
}
