// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps each screen at most once: opening an open screen only brings it to the front.
#pragma once

#include "Screen.h"

#include <QHash>
#include <QPointer>

class ScreenRegistry final {
public:
    template <class S> S* find() const {
        const QPointer<Screen> screen = screens_.value(key<S>());
        return screen && !screen->isUnloaded() ? static_cast<S*>(screen.data()) : nullptr;
    }

    // Loads the screen made by `make` unless it is open, then shows it modeless; a screen loaded before and not
    // shown yet is shown. Returns nothing when the screen unloaded itself while loading. A failure while loading
    // propagates.
    template <class S, class Make> S* open(Make make) {
        if (S* open = find<S>(); open && open->isVisible()) {
            bringBack(open);
            return open;
        }
        S* screen = load<S>(std::move(make));
        if (!screen)
            return nullptr;
        screen->show();
        // A screen the user just asked for takes the keyboard, so its access keys are the ones that work.
        screen->raise();
        screen->activateWindow();
        return screen;
    }

    // Makes and loads the screen made by `make` unless it is loaded already, without showing it: open() shows it.
    // Returns nothing when the screen unloaded itself while loading. A failure while loading propagates.
    template <class S, class Make> S* load(Make make) {
        if (S* loaded = find<S>())
            return loaded;
        S* screen = make();
        screen->setObjectName(key<S>());
        screens_.insert(key<S>(), screen);
        try {
            screen->Form_Load();
        } catch (...) {
            delete screen;
            throw;
        }
        return screen->isUnloaded() ? nullptr : screen;
    }

    template <class S> void unload() {
        if (S* screen = find<S>())
            screen->unload();
    }

private:
    // An open screen comes to the front as it was before it was minimised: a tool window has no taskbar entry, so
    // this is the way back to it.
    static void bringBack(Screen* screen) {
        screen->setWindowState(screen->windowState() & ~Qt::WindowMinimized);
        screen->show();
        screen->raise();
        screen->activateWindow();
    }

    template <class S> static QString key() { return QString::fromLatin1(S::staticMetaObject.className()); }

    QHash<QString, QPointer<Screen>> screens_;
};
