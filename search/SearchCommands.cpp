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
                               const auto showFound = [&host](qint64 number, const Navigator::FindPlaces& find) {
                                   return host.navigator.showFoundEntry(number, find);
                               };
                               return new GunlukteAra(host.services, host.session, years, showFound, host.mainWindow());
                           });
                           // Asked for again while open, it takes the focus back to its text box.
                           if (search)
                               search->focusSearchBox();
                       }});
    // F3 and Shift+F3 go through the results of the open search; without one they do nothing.
    const auto unavailable = [&host](QWidget*) {
        const GunlukteAra* search = host.screens.find<GunlukteAra>();
        return search && search->hasResults() ? QString() : QStringLiteral("açık bir aramanın sonucu yok");
    };
    host.commands.add({.name = QStringLiteral("SonrakiSonucAction"),
                       .caption = QStringLiteral("Son&raki sonuç"),
                       .shortcut = QKeySequence(Qt::Key_F3),
                       .menu = CommandMenu::Tools,
                       .run =
                           [&host](QWidget*) {
                               if (GunlukteAra* search = host.screens.find<GunlukteAra>())
                                   search->showNextResult();
                           },
                       .unavailableReason = unavailable});
    host.commands.add({.name = QStringLiteral("OncekiSonucAction"),
                       .caption = QStringLiteral("Ö&nceki sonuç"),
                       .shortcut = QKeySequence(Qt::SHIFT | Qt::Key_F3),
                       .menu = CommandMenu::Tools,
                       .run =
                           [&host](QWidget*) {
                               if (GunlukteAra* search = host.screens.find<GunlukteAra>())
                                   search->showPreviousResult();
                           },
                       .unavailableReason = unavailable});
}
