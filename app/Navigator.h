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
    // Unloads the main screen and loads it again, so it is rebuilt from the database.
    virtual void reloadMain() = 0;
    virtual void openPasswordChange() = 0;
    virtual void openBackup() = 0;
    virtual void openAbout() = 0;
    virtual void openCredits() = 0;
};
