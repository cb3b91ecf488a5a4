// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandTable.h"

#include <QAction>
#include <QWidget>

void CommandTable::add(Command command) {
    const bool startsGroup = std::exchange(groupStarting_, false) && !items_.empty();
    if (startsGroup)
        ++group_;
    items_.push_back({std::move(command), startsGroup, group_});
}

void CommandTable::startGroup() {
    groupStarting_ = true;
}

void CommandTable::addEveryWindowShortcuts(QWidget* window) const {
    for (const Item& item : items_)
        if (item.command.inEveryWindow)
            makeAction(window, item.command);
}

namespace {
QString captionOf(const Command& command, const QString& unavailableReason) {
    QString caption = command.caption;
    if (!unavailableReason.isEmpty())
        caption += QStringLiteral(" (kullanılamıyor: %1)").arg(unavailableReason);
    if (!command.shortcut.isEmpty())
        caption += QLatin1Char('\t') + command.shortcut.toString(QKeySequence::PortableText);
    return caption;
}
} // namespace

void CommandTable::updateAction(QAction* action, QWidget* window, const Command& command) {
    const QString reason = command.unavailableReason ? command.unavailableReason(window) : QString();
    action->setText(captionOf(command, reason));
    action->setEnabled(reason.isEmpty());
}

void CommandTable::releaseAction(QAction* action, const Command& command) {
    action->setText(captionOf(command, QString()));
    action->setEnabled(true);
}

QAction* CommandTable::makeAction(QWidget* window, const Command& command) {
    auto* action = new QAction(captionOf(command, QString()), window);
    action->setObjectName(command.name);
    if (!command.shortcut.isEmpty()) {
        // A shortcut of each window's own: one shared by several open windows would be ambiguous and do nothing.
        action->setShortcut(command.shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
    }
    if (command.isOn) {
        action->setCheckable(true);
        action->setChecked(command.isOn(window));
        QObject::connect(action, &QAction::toggled, window,
                         [window, turn = command.turn](bool on) { turn(window, on); });
    } else {
        QObject::connect(action, &QAction::triggered, window, [window, run = command.run] { run(window); });
    }
    return action;
}
