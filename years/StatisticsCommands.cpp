// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatisticsCommands.h"

#include "CapabilityHost.h"
#include "Istatistik.h"

void addStatisticsCommand(CapabilityHost& host, DiaryYears& years) {
    host.commands.add({.name = QStringLiteral("IstatistikAction"),
                       .caption = QStringLiteral("İstat&istik..."),
                       .menu = CommandMenu::View,
                       .run = [&host, &years](QWidget*) {
                           host.open<Istatistik>(
                               [&host, &years] { return new Istatistik(host.services, years, host.mainWindow()); });
                       }});
}
