// SPDX-License-Identifier: GPL-3.0-or-later
// The program object: knows every screen, opens each at most once, and holds the session's diary key.
#pragma once

#include "FailureReport.h"
#include "IdleLock.h"
#include "Navigator.h"
#include "ScreenRegistry.h"
#include "Services.h"

class DiaryProgram final : public Navigator {
public:
    explicit DiaryProgram(Services& services);

    // Opens the first window of the program.
    void start();

    void openLogin() override;
    void openFirstPassword() override;
    void openMain(DiaryKeyPtr key) override;
    void replaceSessionKey(DiaryKeyPtr key) override;
    void returnToLogin() override;
    void openPasswordChange() override;
    void openBackup() override;
    void openAbout() override;
    void openCredits() override;
    void openSearch() override;
    void openExport() override;
    void openImport() override;
    void refreshEntryList() override;
    void lock() override;
    void changeLockDelay() override;
    void holdLockBack() override;
    void releaseLockHold() override;

    // Watches the idle time while the diary is open; tests look at the clock through it.
    IdleLock& idleLock() { return idleLock_; }
    // The session's diary key, for a look that must not keep it alive.
    std::weak_ptr<const DiaryKey> sessionKey() const { return key_; }

private:
    // The screens opened from the main screen read the diary while they load. A failure there is caught by nobody
    // on the way, so here it is shown with its number and description and the program ends.
    template <class S, class Make> void openFromMain(Make make) {
        runReportingFailures(services_, mainScreen(), [&] { screens_.open<S>(make); });
    }
    QWidget* mainScreen() const;

    Services& services_;
    ScreenRegistry screens_;
    DiaryKeyPtr key_;
    IdleLock idleLock_;
    // Handlers whose work a lock must not cut in half, running now; a lock asked for meanwhile waits for them.
    int lockHolds_ = 0;
    bool lockWaiting_ = false;
    // The login after a lock puts the draft straight back, without asking.
    bool locked_ = false;
};
