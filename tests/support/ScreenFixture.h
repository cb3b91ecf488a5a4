// SPDX-License-Identifier: GPL-3.0-or-later
// Screens on a temporary program folder with scripted services, opened the way the program opens them, and their
// controls found by name. A screen or control that is not there stops the test program with a message that names
// it, rather than letting a test go on with nothing.
#pragma once

#include "CapabilityHost.h"
#include "ScreenRegistry.h"
#include "TestDiary.h"
#include "TestServices.h"

#include <QPointer>
#include <type_traits>

class ScreenFixture final {
public:
    // With `withDatabase` false the program folder holds no DATA.MDB.
    explicit ScreenFixture(bool withDatabase = true);
    // Deletes every window still open, so that no test meets the screens of another.
    ~ScreenFixture();
    ScreenFixture(const ScreenFixture&) = delete;
    ScreenFixture& operator=(const ScreenFixture&) = delete;

    // Opens the screen S through the screen registry, as the program does: made with the fixture's services (and
    // its navigator and diary key where S takes them), loaded, then shown unless it unloaded itself while loading.
    // Returns nothing in that case; a failure while loading propagates. An open S is only brought to the front.
    template <class S> S* open() {
        return open<S>([this] { return make<S>(); });
    }
    // The same with a screen that `make` makes, say with other services.
    template <class S, class Make> S* open(Make make) {
        S* opened = registry.open<S>(make);
        screen_ = opened;
        return opened;
    }
    // Deletes an open S and opens a fresh one.
    template <class S> S* reopen() {
        delete registry.find<S>();
        return open<S>();
    }
    // Makes the screen S without loading or showing it, to look at it as it is built.
    template <class S> S* build() {
        S* built = make<S>();
        screen_ = built;
        return built;
    }

    // The screen the fixture opened or built last; stops the test program when it is gone.
    Screen& screen() const;
    // The same, or nothing once it is gone: an unloaded screen is deleted when control returns to the event loop.
    Screen* screenIfAny() const { return screen_.data(); }
    // Makes the screen opened last the active window; false when it did not become active.
    bool activate() const;

    // A control of the screen opened last, by its name.
    template <class W = QWidget> W* control(const char* name) const { return find<W>(screen(), name); }
    // The text of a control that has one (a label, a box, a button).
    QString text(const char* name) const;
    // Clicks a control of the screen opened last with the left mouse button.
    void click(const char* name) const;
    // Empties the box `name` of the screen opened last and types `text` into it key by key.
    void type(const char* name, const QString& text) const;
    // The name of the control that has the keyboard focus, if any.
    static QString focused();

    // Stores an entry whose text is sealed with the fixture's diary key; returns its number.
    qint64 addEntry(const QString& date, const QString& time, const QString& text) const;

    // The one open window whose name is `name` (a screen's name is its class name).
    static QWidget& window(const QString& name);
    // How many windows of that name are open.
    static qsizetype openCount(const QString& name);
    static bool isOpen(const QString& name) { return openCount(name) > 0; }
    // A control of the open window `windowName`, by its name.
    template <class W = QWidget> static W* control(const QString& windowName, const char* name) {
        return find<W>(window(windowName), name);
    }
    template <class W = QWidget> static W* find(const QWidget& window, const char* name) {
        W* found = window.findChild<W*>(QLatin1String(name));
        if (!found)
            missing(window, name);
        return found;
    }

    // The session the fixture's screens belong to, begun with `key`.
    Session& session() { return navigator.session; }

    TestDiary diary;
    TestServices services;
    RecordingNavigator navigator;
    DiaryKeyPtr key = DiaryKey::random();
    ScreenRegistry registry;
    // The main screen's commands; a test adds those of the capability it looks at through `host`.
    CommandTable commands;
    CapabilityHost host{services.services(), navigator.session, navigator, commands, registry, [] { return nullptr; }};

private:
    template <class S> S* make() {
        // A test that gave the fixture another key opens its screens in a session with that key.
        if (session().key() != key)
            session().begin(key);
        Services& with = services.services();
        if constexpr (std::is_constructible_v<S, Services&, Navigator&, Session&, const CommandTable&>)
            return new S(with, navigator, session(), commands);
        else if constexpr (std::is_constructible_v<S, Services&, Session&>)
            return new S(with, session());
        else if constexpr (std::is_constructible_v<S, Services&, Navigator&>)
            return new S(with, navigator);
        else
            return new S(with);
    }
    [[noreturn]] static void missing(const QWidget& window, const char* name);

    QPointer<Screen> screen_;
};
