// SPDX-License-Identifier: GPL-3.0-or-later
// The list of entry dates on the main screen.
#pragma once

#include <QListWidget>

// One entry at a time is chosen. A click or a key moves the choice to another entry but never takes it away, as
// Ctrl+click or Ctrl+Space on the chosen entry would in a plain list: the hidden number list keeps the choice that
// "&Sil" deletes, and the user must see which entry that is. The right button only opens the context menu: it neither
// moves the choice nor chooses the entry under the pointer again.
class EntryList final : public QListWidget {
    Q_OBJECT
public:
    explicit EntryList(QWidget* parent = nullptr);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
