// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalendarCommands.h"

#include "CapabilityHost.h"
#include "Takvim.h"

void addCalendarCommand(CapabilityHost& host, DiaryYears& years) {
    host.commands.add({.name = QStringLiteral("TakvimAction"),
                       .caption = QStringLiteral("Takvi&m..."),
                       .shortcut = QKeySequence(Qt::CTRL | Qt::Key_T),
                       .run = [&host, &years](QWidget*) {
                           host.open<Takvim>([&host, &years] {
                               return new Takvim(host.services, host.session, host.navigator, years, host.mainWindow());
                           });
                       }});
}
