// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryLock.h"

#include "CapabilityHost.h"
#include "DiaryDatabase.h"
#include "Failure.h"

DiaryLock::DiaryLock(CapabilityHost& host)
    : host_(host)
    , idleLock_(host.services.clock, [&host] {
        // The lock may wait for work in the store, never for a person: a question nobody answers gets the cautious
        // answer, and the work that asked it ends before the lock.
        host.services.messages.dismissOpenQuestions();
        host.session.lock();
    }) {
    host.commands.add({.name = QStringLiteral("KilitleAction"),
                       .caption = QStringLiteral("&Kilitle"),
                       .shortcut = QKeySequence(Qt::CTRL | Qt::Key_L),
                       .inEveryWindow = true,
                       .run = [&host](QWidget*) { host.session.lock(); }});
    host.commands.add({.name = QStringLiteral("KilitSuresiAction"),
                       .caption = QStringLiteral("Kilitleme &süresi..."),
                       .run = [this](QWidget* window) { changeLockDelay(window); }});

    QObject::connect(&host.session, &Session::begun, &idleLock_, [this] {
        idleLock_.start(IdleLock::storedMinutes(DiaryDatabase::inFolder(host_.services.programFolder)));
    });
    QObject::connect(&host.session, &Session::ending, &idleLock_, [this] { idleLock_.stop(); });
}

void DiaryLock::changeLockDelay(QWidget* window) {
    const LockHold hold(host_.session);
    const DiaryDatabase database = DiaryDatabase::inFolder(host_.services.programFolder);
    const std::optional<int> minutes = host_.services.messages.askNumber(
        window, {QStringLiteral("Kaç dakika işlem yapılmazsa günlük kilitlensin? (0: kilitlenmesin)"),
                 IdleLock::storedMinutes(database), 0, IdleLock::kLongestMinutes});
    if (!minutes)
        return;
    try {
        IdleLock::storeMinutes(database, *minutes);
    } catch (const Failure& failure) {
        host_.services.messages.show(window,
                                     {QStringLiteral("Kilitleme süresi kaydedilemedi: ") + failure.description()});
        return;
    }
    idleLock_.start(*minutes);
}
