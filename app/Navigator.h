// SPDX-License-Identifier: GPL-3.0-or-later
// How one screen opens another, without knowing the other screen's class.
#pragma once

#include "Vault.h"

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
};
