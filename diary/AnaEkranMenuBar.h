// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's menu bar: an item for each of the screen's own buttons, and every command of the table in the
// menu it names, so that a capability's command stands there without the main screen knowing it.
#pragma once

#include <QMenuBar>
#include <vector>

class AnaEkranControls;
class CommandTable;
class QAction;

class AnaEkranMenuBar final : public QMenuBar {
    Q_OBJECT
public:
    // `commandActions` are the window's actions of the table's commands, item for item; the context menu holds the
    // same actions, so both show one state. A button's item presses the button and is enabled exactly while it is.
    AnaEkranMenuBar(QWidget* window, const AnaEkranControls& controls, const CommandTable& commands,
                    const std::vector<QAction*>& commandActions);
};
