// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic backups of a session: a copy at most once a day while the diary is open and at quit, taken off the
// user-interface thread and never while work that holds the lock back (a save, a password change, a restore, an
// import) is under way; what is worth telling about them, once a day; and the command that opens their screen.
#pragma once

#include "AutoBackupCopy.h"
#include "AutoBackupSettings.h"

#include <QObject>
#include <atomic>
#include <optional>

struct CapabilityHost;
class QThread;
class QTimer;

class AutoBackup final : public QObject {
    Q_OBJECT
public:
    // How often it looks whether a copy is due; the time itself comes from the clock.
    static constexpr int kCheckMs = 10 * 60 * 1000;
    // A copy that failed is tried again after this long, not at every look.
    static constexpr int kRetryMinutes = 60;

    // How long a lock waits for a running copy to stop, and how long quitting does. A copy stuck in a slow disk
    // longer than that is left to end on its own, its key wiped: it cannot count, and it touches nothing of this
    // object's but what it posts.
    static constexpr int kStopWaitMs = 250;
    static constexpr int kQuitWaitMs = 2000;

    explicit AutoBackup(CapabilityHost& host);
    // Stops a running copy and waits for its thread, kQuitWaitMs at most.
    ~AutoBackup() override;

    const AutoBackupSettings& settings() const { return settings_; }
    // Changes the settings and keeps them in the diary; a failure to keep them is thrown as a Failure.
    void changeSettings(const std::function<void(AutoBackupSettings&)>& change);
    // Starts a copy now, due or not. False when it cannot start: none is set up, one runs, or work holds the lock.
    bool copyNow();
    bool isCopying() const { return thread_ != nullptr; }
    // Starts a copy when one is due, and tells what is worth telling once a day.
    void check();
    // Why `folder` cannot take the copies (it lies in the sync folder or in the program folder); nothing when it can.
    // A failure to read the sync setting is thrown as a Failure.
    std::optional<QString> refusalOf(const QString& folder) const;
    // Waits for a running copy to end; then takes one that is due, before the program ends.
    void copyBeforeQuit();

signals:
    // A copy ended: `path` of the good copy, or the reason it did not count.
    void copyEnded(const QString& path, const QString& failure);

private:
    struct Outcome {
        std::optional<TakenCopy> taken;
        int failureNumber = 0;
        QString failure;
    };

    void sessionBegun();
    void sessionEnding();
    bool isDue() const;
    // Forgets moments noted while the clock was set ahead, which later days would never reach.
    void forgetMomentsAhead(const QDateTime& now);
    bool canCopyNow() const;
    CopyRequest copyRequest() const;
    void startCopy();
    void copyFinished();
    // Stops a running copy (its key wiped) and waits for it `milliseconds` at most; when it ended, notes how. True
    // when no copy runs any more.
    bool finishRunningCopy(int milliseconds);
    void noteOutcome(const Outcome& outcome, const DiaryKeyPtr& key);
    void tellOncePerDay();
    void keepSettings();
    // Notes the copies' folder beside the diary, for the login of a damaged diary (CopiesFolderNote).
    void noteFolder() const;

    CapabilityHost& host_;
    QTimer* checks_;
    AutoBackupSettings settings_;
    QThread* thread_ = nullptr;
    // The session's key the running copy was started with, to know it again; the copy holds a copy of it that
    // copyKeys_ wipes.
    std::weak_ptr<const DiaryKey> copyKey_;
    std::shared_ptr<KeyRevocation> copyKeys_;
    std::shared_ptr<Outcome> outcome_;
    std::shared_ptr<std::atomic<bool>> stopping_;
    QDateTime lastFailure_;
};
