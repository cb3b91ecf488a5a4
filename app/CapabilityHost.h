// SPDX-License-Identifier: GPL-3.0-or-later
// What the program hands a capability (search, export, the lock...) so that it can offer its commands and open its
// screens without the program or the main screen knowing it by name.
#pragma once

#include "CommandTable.h"
#include "FailureReport.h"
#include "Navigator.h"
#include "ScreenRegistry.h"
#include "Services.h"
#include "Session.h"

#include <functional>

struct CapabilityHost {
    Services& services;
    Session& session;
    Navigator& navigator;
    CommandTable& commands;
    ScreenRegistry& screens;
    // The main screen while it is open, for the screens that open over it; else nothing.
    std::function<QWidget*()> mainWindow;

    // Opens the screen made by `make` unless it is open; it closes when the session ends. A screen reads the diary
    // while it loads; a failure there is caught by nobody on the way, so it is shown with its number and description
    // and the program ends.
    template <class S, class Make> S* open(Make make) {
        const auto made = [&] {
            S* screen = make();
            QObject::connect(&session, &Session::ending, screen, [screen] { screen->unload(); });
            commands.addEveryWindowShortcuts(screen);
            return screen;
        };
        S* screen = nullptr;
        runReportingFailures(services, mainWindow(), [&] { screen = screens.open<S>(made); });
        return screen;
    }
};
