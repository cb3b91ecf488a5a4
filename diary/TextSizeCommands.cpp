// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextSizeCommands.h"

#include "CommandTable.h"
#include "TextSize.h"

#include <QWidget>

namespace {
// Runs `step` on the text size of the window the command was chosen in.
std::function<void(QWidget*)> onTextSize(void (TextSize::*step)()) {
    return [step](QWidget* window) {
        if (auto* size = window->findChild<TextSize*>())
            (size->*step)();
    };
}
} // namespace

// In the menu bar and on their keys only: the context menu stays as it was, and their access keys there would meet
// those of "&Kilitle" and "&Otomatik yedekleme".
void addTextSizeCommands(CommandTable& commands) {
    // Ctrl+= beside Ctrl++ is the main screen's own (TextSize), for keyboards where + needs Shift.
    commands.add({.name = QStringLiteral("YaziBuyutAction"),
                  .caption = QStringLiteral("Yazıyı &büyüt"),
                  .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Plus),
                  .menu = CommandMenu::View,
                  .run = onTextSize(&TextSize::larger),
                  .inContextMenu = false});
    commands.add({.name = QStringLiteral("YaziKucultAction"),
                  .caption = QStringLiteral("Yazıyı &küçült"),
                  .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Minus),
                  .menu = CommandMenu::View,
                  .run = onTextSize(&TextSize::smaller),
                  .inContextMenu = false});
    commands.add({.name = QStringLiteral("OlaganBoyutAction"),
                  .caption = QStringLiteral("&Olağan boyut"),
                  .shortcut = QKeySequence(Qt::CTRL | Qt::Key_0),
                  .menu = CommandMenu::View,
                  .run = onTextSize(&TextSize::usual),
                  .inContextMenu = false});
}
