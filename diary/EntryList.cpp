// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryList.h"

EntryList::EntryList(QWidget* parent)
    : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QItemSelectionModel::SelectionFlags EntryList::selectionCommand(const QModelIndex& index, const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    if (index.isValid() && command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::ClearAndSelect |
               (command & (QItemSelectionModel::Rows | QItemSelectionModel::Columns));
    return command;
}
