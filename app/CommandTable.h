// SPDX-License-Identifier: GPL-3.0-or-later
// The commands the program's capabilities offer beside the main screen's buttons: each capability adds its own, and
// the main screen builds its menu bar, its context menu and its shortcuts from the table without knowing any of them.
#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QWidget;

// The menu of the main screen's menu bar a command stands in.
enum class CommandMenu { Diary, View, Tools, Help };

struct Command {
    // The object name of its action, so that tests and accessibility tools find it.
    QString name{};
    // The menu text with its access key ("Günlükte &Ara").
    QString caption{};
    // Empty for a command reached through the menu only.
    QKeySequence shortcut{};
    // The shortcut works in every window of the session, not only in the main screen, so that it stays at hand
    // while the main screen is closed and other windows hold the key.
    bool inEveryWindow = false;
    CommandMenu menu = CommandMenu::Tools;
    // What a plain command does, told the window it was chosen in.
    std::function<void(QWidget* window)> run{};
    // A switch instead: whether it is on in `window`, and what turning it on or off there does.
    std::function<bool(QWidget* window)> isOn{};
    std::function<void(QWidget* window, bool on)> turn{};
    // Why the command cannot be used in `window` now; empty while it can. Asked each time the menu opens.
    std::function<QString(QWidget* window)> unavailableReason{};
    // False for a command of the menu bar and its shortcut only, which the context menu leaves out.
    bool inContextMenu = true;
};

class CommandTable final {
public:
    // Commands stand in the menu in the order they were added; a group starts after a separator.
    void add(Command command);
    void startGroup();

    struct Item {
        Command command;
        // A separator stands above it in the menu.
        bool startsGroup = false;
        // The number of its group, counted from 0 in the order of the table: a menu that holds commands of several
        // groups separates them.
        int group = 0;
    };
    const std::vector<Item>& items() const { return items_; }

    // Gives `window` the shortcuts of the commands that work in every window of the session.
    void addEveryWindowShortcuts(QWidget* window) const;
    // The action of `command` in `window`: its caption with the shortcut beside it, the shortcut working while the
    // window is active, a switch checkable.
    static QAction* makeAction(QWidget* window, const Command& command);
    // Enables the action of `command` in `window`, or disables it and says why beside its caption.
    static void updateAction(QAction* action, QWidget* window, const Command& command);
    // Gives the action back its plain caption and enables it once the menu that showed it unavailable has closed: a
    // disabled action's shortcut does nothing, so it would stay dead until the menu opened again, while the command
    // itself does nothing when it has nothing to do.
    static void releaseAction(QAction* action, const Command& command);

private:
    std::vector<Item> items_;
    bool groupStarting_ = false;
    int group_ = 0;
};
