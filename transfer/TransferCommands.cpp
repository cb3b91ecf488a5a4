// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransferCommands.h"

#include "CapabilityHost.h"
#include "DisaAktar.h"
#include "IceAktar.h"

void addTransferCommands(CapabilityHost& host) {
    host.commands.add({.name = QStringLiteral("DisaAktarAction"),
                       .caption = QStringLiteral("&Dışa aktar..."),
                       .shortcut = QKeySequence(Qt::CTRL | Qt::Key_E),
                       .menu = CommandMenu::Diary,
                       .run = [&host](QWidget*) {
                           host.open<DisaAktar>(
                               [&host] { return new DisaAktar(host.services, host.session, host.mainWindow()); });
                       }});
    host.commands.add({.name = QStringLiteral("IceAktarAction"),
                       .caption = QStringLiteral("İçe ak&tar..."),
                       .shortcut = QKeySequence(Qt::CTRL | Qt::Key_I),
                       .menu = CommandMenu::Diary,
                       .run = [&host](QWidget*) {
                           host.open<IceAktar>(
                               [&host] { return new IceAktar(host.services, host.session, host.mainWindow()); });
                       }});
}
