// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchCommands.h"

#include "CapabilityHost.h"
#include "GunlukteAra.h"

void addSearchCommands(CapabilityHost& host, DiaryYears& years) {
    host.commands.add({.name = QStringLiteral("GunlukteAraAction"),
                       .caption = QStringLiteral("Günlükte &Ara"),
                       .shortcut = QKeySequence(Qt::CTRL | Qt::Key_F),
                       .menu = CommandMenu::Tools,
                       .run = [&host, &years](QWidget*) {
                           GunlukteAra* search = host.open<GunlukteAra>([&host, &years] {
                               const auto showEntry = [&host](qint64 number) {
                                   return host.navigator.showEntry(number);
                               };
                               return new GunlukteAra(host.services, host.session, years, showEntry, host.mainWindow());
                           });
                           // Asked for again while open, it takes the focus back to its text box.
                           if (search)
                               search->focusSearchBox();
                       }});
}
