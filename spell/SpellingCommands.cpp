// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpellingCommands.h"

#include "CapabilityHost.h"
#include "TextAreaSpelling.h"

void addSpellingCommands(CapabilityHost& host) {
    Command command{.name = QStringLiteral("YazimDenetimiAction"),
                    .caption = QStringLiteral("&Yazım denetimi"),
                    .menu = CommandMenu::Tools};
    command.isOn = [](QWidget* window) {
        const auto* spelling = window->findChild<TextAreaSpelling*>();
        return spelling && spelling->isOn();
    };
    command.turn = [](QWidget* window, bool on) {
        if (auto* spelling = window->findChild<TextAreaSpelling*>())
            spelling->setOn(on);
    };
    command.unavailableReason = [](QWidget* window) {
        const auto* spelling = window->findChild<TextAreaSpelling*>();
        return spelling ? spelling->unavailableReason() : QString();
    };
    host.commands.add(std::move(command));
}
