// SPDX-License-Identifier: GPL-3.0-or-later
// The list of entry dates on the main screen.
#pragma once

#include <QListWidget>

// One entry at a time is chosen. A click or a key moves the choice to another entry but never takes it away, as
// Ctrl+click or Ctrl+Space on the chosen entry would in a plain list: the hidden number list keeps the choice that
// "&Sil" deletes, and the user must see which entry that is.
class EntryList final : public QListWidget {
    Q_OBJECT
public:
    explicit EntryList(QWidget* parent = nullptr);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
};
