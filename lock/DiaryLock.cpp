// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryLock.h"

#include "CapabilityHost.h"
#include "DiaryDatabase.h"
#include "Failure.h"

DiaryLock::DiaryLock(CapabilityHost& host)
    : host_(host)
    , idleLock_(host.services.clock, [this] { lock(); })
    , lockShortcut_([&host] { return host.session.isOpen(); }, [this] { lock(); }) {
    host.commands.add({.name = QStringLiteral("KilitleAction"),
                       .caption = QStringLiteral("&Kilitle"),
                       .shortcut = QKeySequence(Qt::CTRL | Qt::Key_L),
                       .inEveryWindow = true,
                       .menu = CommandMenu::Diary,
                       .run = [this](QWidget*) { lock(); }});
    host.commands.add({.name = QStringLiteral("KilitSuresiAction"),
                       .caption = QStringLiteral("Kilitleme &süresi..."),
                       .menu = CommandMenu::Tools,
                       .run = [this](QWidget* window) { changeLockDelay(window); }});

    QObject::connect(&host.session, &Session::begun, &idleLock_, [this] { idleLock_.start(storedMinutes()); });
    QObject::connect(&host.session, &Session::ending, &idleLock_, [this] { idleLock_.stop(); });
    QObject::connect(&host.session, &Session::ended, &idleLock_, [&host] { host.services.messages.stopClosing(); });
}

void DiaryLock::lock() {
    if (!host_.session.isOpen())
        return;
    // The lock may wait for work in the store, never for a person: a question nobody answers gets the cautious
    // answer, and so does every one the work asks until the session has ended; the outcome such work would show in
    // a box is told in the status line after the next login.
    host_.services.messages.closeEveryQuestion([this](const QString& text) { host_.session.tellNextSession(text); });
    host_.session.lock();
}

// Dereferences the session key, so it may run only while the session has one.
int DiaryLock::storedMinutes() {
    try {
        return IdleLock::storedMinutes(DiaryDatabase::inFolder(host_.services.programFolder), *host_.session.key());
    } catch (const Failure& failure) {
        host_.session.tell(QStringLiteral("Kilitleme süresi ayarı açılamadı, %1 dakika sayılıyor: %2")
                               .arg(IdleLock::kDefaultMinutes)
                               .arg(failure.description()));
        return IdleLock::kDefaultMinutes;
    }
}

void DiaryLock::changeLockDelay(QWidget* window) {
    const LockHold hold(host_.session);
    // The key is taken before the question because the session can end while the question is open;
    // the isOpen() test below then drops the answer.
    const DiaryKeyPtr key = host_.session.key();
    const std::optional<int> minutes = host_.services.messages.askNumber(
        window, {QStringLiteral("Kaç dakika işlem yapılmazsa günlük kilitlensin? (0: kilitlenmesin)"),
                 idleLock_.minutes(), 0, IdleLock::kLongestMinutes});
    if (!minutes || !host_.session.isOpen())
        return;
    try {
        IdleLock::storeMinutes(DiaryDatabase::inFolder(host_.services.programFolder), *key, *minutes);
    } catch (const Failure& failure) {
        host_.services.messages.show(window,
                                     {QStringLiteral("Kilitleme süresi kaydedilemedi: ") + failure.description()});
        return;
    }
    // Reached only once the value is stored, so after a failure the running delay stays as it was.
    idleLock_.start(*minutes);
}
