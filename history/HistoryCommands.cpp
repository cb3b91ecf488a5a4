// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryCommands.h"

#include "AnaEkran.h"
#include "CapabilityHost.h"
#include "Gecmis.h"

void addHistoryCommand(CapabilityHost& host) {
    host.commands.add(
        {.name = QStringLiteral("GecmisAction"),
         .caption = QStringLiteral("&Geçmiş..."),
         .menu = CommandMenu::Diary,
         .run =
             [&host](QWidget* window) {
                 const auto* main = qobject_cast<const AnaEkran*>(window);
                 const std::optional<qint64> entry = main ? main->entryInSight() : std::nullopt;
                 if (!entry)
                     return;
                 Gecmis* history =
                     host.open<Gecmis>([&host] { return new Gecmis(host.services, host.session, host.mainWindow()); });
                 if (history) {
                     history->showHistoryOf(*entry);
                     history->show();
                     history->raise();
                     history->activateWindow();
                 }
             },
         .unavailableReason =
             [](QWidget* window) {
                 const auto* main = qobject_cast<const AnaEkran*>(window);
                 return main && main->entryInSight() ? QString() : QStringLiteral("gösterilen bir kayıt yok");
             }});
}
