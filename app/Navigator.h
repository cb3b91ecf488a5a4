// SPDX-License-Identifier: GPL-3.0-or-later
// How one screen opens another, without knowing the other screen's class.
#pragma once

#include <memory>

// The diary key of the session (Vault.h): screens pass it on without reaching into the store.
class DiaryKey;
using DiaryKeyPtr = std::shared_ptr<const DiaryKey>;

class Navigator {
public:
    virtual ~Navigator() = default;
    virtual void openLogin() = 0;
    virtual void openFirstPassword() = 0;
    // After a correct password: the main screen, with the diary key for the session.
    virtual void openMain(DiaryKeyPtr key) = 0;
    // After a password change: the session goes on with the new diary key; the old one is dropped.
    virtual void replaceSessionKey(DiaryKeyPtr key) = 0;
    // After a restore: drops the session's key, closes the diary's screens and asks for the password again,
    // since the restored diary holds the password record and key of its own time.
    virtual void returnToLogin() = 0;
    virtual void openPasswordChange() = 0;
    virtual void openBackup() = 0;
    virtual void openAbout() = 0;
    virtual void openCredits() = 0;
    // The search screen, which shows a chosen entry in the main screen.
    virtual void openSearch() = 0;
    // The export screen and the import screen.
    virtual void openExport() = 0;
    virtual void openImport() = 0;
    // After an import: the main screen lists the entries afresh.
    virtual void refreshEntryList() = 0;

    // Locks the diary: the draft is written, the session's key dropped, the diary's screens close and the login
    // asks for the password. Asked for while work holds the lock back, it happens once that work is done.
    virtual void lock() = 0;
    // Asks the user after how many idle minutes the diary locks (0: never) and keeps the answer in the diary.
    virtual void changeLockDelay() = 0;
    // Work that a lock must not cut in half (a save, a backup, a restore, a password change) holds it back.
    virtual void holdLockBack() = 0;
    virtual void releaseLockHold() = 0;
};

// Holds the lock back for as long as it lives.
class LockHold final {
public:
    explicit LockHold(Navigator& navigator)
        : navigator_(navigator) {
        navigator_.holdLockBack();
    }
    ~LockHold() { navigator_.releaseLockHold(); }
    LockHold(const LockHold&) = delete;
    LockHold& operator=(const LockHold&) = delete;

private:
    Navigator& navigator_;
};
