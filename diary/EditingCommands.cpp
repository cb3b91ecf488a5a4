// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditingCommands.h"

#include "AnaEkran.h"
#include "CommandTable.h"

void addEditingCommand(CommandTable& commands) {
    commands.add({.name = QStringLiteral("DuzenleAction"),
                  .caption = QStringLiteral("Düzen&le"),
                  .shortcut = QKeySequence(Qt::CTRL | Qt::Key_D),
                  .menu = CommandMenu::Diary,
                  .run =
                      [](QWidget* window) {
                          if (auto* main = qobject_cast<AnaEkran*>(window))
                              main->startEditing();
                      },
                  .unavailableReason =
                      [](QWidget* window) {
                          const auto* main = qobject_cast<const AnaEkran*>(window);
                          return main ? main->editingUnavailableReason() : QStringLiteral("yalnız ana ekranda");
                      }});
}
