// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalendarCommands.h"

#include "CapabilityHost.h"
#include "Takvim.h"

namespace {
void openCalendar(CapabilityHost& host, DiaryYears& years) {
    host.open<Takvim>(
        [&host, &years] { return new Takvim(host.services, host.session, host.navigator, years, host.mainWindow()); });
}

// Once the first index of a session is there, "Geçmişte bugün" opens by itself when the user asked for it and it
// has something to show.
void showOnThisDayAfterLogin(CapabilityHost& host, DiaryYears& years) {
    auto pending = std::make_shared<bool>(false);
    QObject::connect(&host.session, &Session::begun, &years, [pending] { *pending = true; });
    QObject::connect(&years, &DiaryYears::changed, &years, [&host, &years, pending] {
        const std::shared_ptr<const YearsIndex> index = years.index();
        if (!*pending || !index || !host.session.key())
            return;
        *pending = false;
        if (Takvim::showsAtLogin(host.services.programFolder, *host.session.key()) &&
            !index->onThisDay(host.services.clock.now().date()).empty())
            openCalendar(host, years);
    });
}
} // namespace

void addCalendarCommand(CapabilityHost& host, DiaryYears& years) {
    showOnThisDayAfterLogin(host, years);
    host.commands.add({.name = QStringLiteral("TakvimAction"),
                       .caption = QStringLiteral("Takvi&m..."),
                       .shortcut = QKeySequence(Qt::CTRL | Qt::Key_T),
                       .menu = CommandMenu::View,
                       .run = [&host, &years](QWidget*) { openCalendar(host, years); }});
}
