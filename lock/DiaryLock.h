// SPDX-License-Identifier: GPL-3.0-or-later
// Locking the diary: "Kilitle" on Ctrl+L from every window of the session, the idle time kept in the diary and
// "Kilitleme süresi..." that changes it.
#pragma once

#include "IdleLock.h"
#include "LockShortcut.h"

struct CapabilityHost;
class QWidget;

class DiaryLock final {
public:
    // Adds the lock's commands and watches the idle time while a session is open.
    explicit DiaryLock(CapabilityHost& host);

    IdleLock& idleLock() { return idleLock_; }

private:
    // Locks now, or as soon as the work that holds the lock back lets go; nobody is asked anything meanwhile.
    void lock();
    // The idle minutes kept in the diary; the default, said in the status line, when the kept value does not open.
    int storedMinutes();
    // Asks after how many idle minutes the diary locks (0: never) and keeps the answer in the diary.
    void changeLockDelay(QWidget* window);

    CapabilityHost& host_;
    IdleLock idleLock_;
    // Ctrl+L in the boxes and dialogs too, which do not carry the command's shortcut.
    LockShortcut lockShortcut_;
};
