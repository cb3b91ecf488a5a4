// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransferCommands.h"

#include "CapabilityHost.h"
#include "DisaAktar.h"
#include "IceAktar.h"

void addTransferCommands(CapabilityHost& host) {
    host.commands.add({QStringLiteral("DisaAktarAction"), QStringLiteral("&Dışa aktar..."),
                       QKeySequence(Qt::CTRL | Qt::Key_E), false, [&host](QWidget*) {
                           host.open<DisaAktar>(
                               [&host] { return new DisaAktar(host.services, host.session, host.mainWindow()); });
                       }});
    host.commands.add({QStringLiteral("IceAktarAction"), QStringLiteral("İçe ak&tar..."),
                       QKeySequence(Qt::CTRL | Qt::Key_I), false, [&host](QWidget*) {
                           host.open<IceAktar>(
                               [&host] { return new IceAktar(host.services, host.session, host.mainWindow()); });
                       }});
}
