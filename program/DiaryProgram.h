// SPDX-License-Identifier: GPL-3.0-or-later
// The program object: knows every screen of the diary as described, opens each at most once, owns the session and
// hands the capabilities (search, export and import, the lock, spelling) what they need to offer their commands.
#pragma once

#include "AutoBackup.h"
#include "CapabilityHost.h"
#include "DiaryYears.h"
#include "DiarySync.h"
#include "CommandTable.h"
#include "DiaryLock.h"
#include "Navigator.h"
#include "ScreenRegistry.h"
#include "Services.h"
#include "Session.h"

class AnaEkran;

class DiaryProgram final : public Navigator {
public:
    explicit DiaryProgram(Services& services);

    // Opens the first window of the program.
    void start();

    void openLogin() override;
    void openFirstPassword() override;
    void openMain(DiaryKeyPtr key) override;
    void prepareMain() override;
    void discardPreparedMain() override;
    void openPasswordChange() override;
    void openBackup() override;
    void openAbout() override;
    void openCredits() override;
    bool showEntry(qint64 number) override;
    bool showFoundEntry(qint64 number, const FindPlaces& find) override;

    Session& session() { return session_; }
    const CommandTable& commands() const { return commands_; }
    // Watches the idle time while the diary is open; tests look at the clock through it.
    IdleLock& idleLock() { return lock_->idleLock(); }
    // Takes the automatic copies; tests ask it to look whether one is due.
    AutoBackup& autoBackup() { return *autoBackup_; }
    // Syncs through the sync folder; tests ask it for a pass.
    DiarySync& sync() { return *sync_; }
    // The session's index of the years, for the calendar and the statistics.
    DiaryYears& years() { return *years_; }
    // The session's diary key, for a look that must not keep it alive.
    std::weak_ptr<const DiaryKey> sessionKey() const { return session_.key(); }

private:
    // The login opens first, so that the program never stands without a window while the session's screens close.
    void sessionEnding(Session::End why);
    AnaEkran* makeMain();
    QWidget* mainScreen() const;
    template <class S> S* withEveryWindowShortcuts(S* screen) const {
        commands_.addEveryWindowShortcuts(screen);
        return screen;
    }

    Services& services_;
    ScreenRegistry screens_;
    Session session_;
    CommandTable commands_;
    CapabilityHost host_;
    std::unique_ptr<DiaryLock> lock_;
    std::unique_ptr<AutoBackup> autoBackup_;
    std::unique_ptr<DiarySync> sync_;
    std::unique_ptr<DiaryYears> years_;
    // The login after a lock puts the draft straight back, without asking.
    bool locked_ = false;
};
