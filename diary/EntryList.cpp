// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryList.h"

#include <QMouseEvent>

// Keeps one row chosen by rewriting the selection command that the base list works out, while the
// mouse handlers hold right-button events back before the base can turn them into a selection.
EntryList::EntryList(QWidget* parent)
    : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QItemSelectionModel::SelectionFlags EntryList::selectionCommand(const QModelIndex& index, const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    // Ctrl+click on the chosen row gives Deselect, which becomes ClearAndSelect and chooses that
    // row again; the Rows and Columns bits are carried over. With an invalid index the base
    // command stands.
    if (index.isValid() && command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::ClearAndSelect |
               (command & (QItemSelectionModel::Rows | QItemSelectionModel::Columns));
    return command;
}

// The context menu comes from the window system on the right button whatever the list does with the button itself.
void EntryList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton)
        QListWidget::mousePressEvent(event);
}

void EntryList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton)
        QListWidget::mouseReleaseEvent(event);
}

void EntryList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton)
        QListWidget::mouseDoubleClickEvent(event);
}
