// SPDX-License-Identifier: GPL-3.0-or-later
// Sync in the running program: passes through the sync folder off the user-interface thread after the login, every
// minute, when the folder changes and when asked; choosing, joining and closing the folder; taking up a password
// changed on another computer at the login; and the command that opens the sync screen.
#pragma once

#include "BackgroundRuns.h"
#include "SyncJoin.h"
#include "SyncLedger.h"
#include "SyncSettings.h"
#include "SyncTelling.h"
#include "Vault.h"

#include <QObject>
#include <QSet>

struct CapabilityHost;
class QFileSystemWatcher;
class QTimer;

class DiarySync final : public QObject {
    Q_OBJECT
public:
    static constexpr int kPassEveryMs = 60 * 1000;
    // Changes in the folder come in bursts as a sync tool writes files: one pass after they settle.
    static constexpr int kSettleMs = 2000;
    // How long a lock or a change of folder waits for a pass to stop, and how long quitting does. A pass stuck in a
    // slow disk or a pipe longer than that is left to end on its own, its key wiped: it can no longer seal or open
    // anything, and posts nothing once this object is gone.
    static constexpr int kStopWaitMs = 250;
    static constexpr int kQuitWaitMs = 2000;
    // How long the look into a folder the user chose may take before the choice is given up: a folder on a share
    // whose server has gone never answers.
    static constexpr int kLookLimitMs = 5000;

    enum class FolderChoice { Taken, Cancelled, WrongPassword, Refused, NoAnswer };

    // What this session's passes did, for the sync screen.
    struct Totals {
        qint64 sent = 0;
        qint64 received = 0;
        QSet<QString> setAside;
    };

    explicit DiarySync(CapabilityHost& host);
    // Stops a running pass and waits for it, kQuitWaitMs at most.
    ~DiarySync() override;

    const SyncSettings& settings() const { return settings_; }
    const Totals& totals() const { return totals_; }
    // The failure of the last pass, or empty.
    const QString& lastFailure() const { return lastFailure_; }
    bool lastFolderMissing() const { return lastFolderMissing_; }
    bool isPassing() const { return passing_; }
    // The other computers this diary has heard from, the latest first.
    std::vector<SyncPeer> peers() const;

    // Syncs through `folder` from now on. A folder that holds another diary asks for that diary's password first
    // (under `parent`): this diary takes its key, so the folder's password opens it afterwards. A folder that must
    // stay apart from the program folder or the automatic copies is refused, and refusal() says why. The folder is
    // looked at off the window's thread; one that does not answer within kLookLimitMs is not taken (NoAnswer), and
    // says so. A failure to keep the setting is thrown as a Failure.
    FolderChoice chooseFolder(QWidget* parent, const QString& folder);
    const QString& refusal() const { return refusal_; }
    // Forgets the folder; nothing is deleted, here or in it.
    void closeSync();
    // Keeps the name this computer goes by; an empty one is the host name.
    void rename(const QString& name);
    // Starts a pass now. False when none can start: sync is off, work holds the lock, or a pass that was stopped has
    // yet to end.
    bool syncNow();

signals:
    void passEnded();
    void settingsChanged();

private:
    struct PassEnd {
        SyncOutcome outcome;
        QString failure;
        // The folders to watch for changes, as the pass found them.
        QStringList watched;
    };

    void sessionBegun();
    void afterLogin();
    void sessionEnding();
    void stopPasses();
    void startSyncing();
    bool startPass();
    void passFinished(const PassEnd& end);
    // Watches `wanted` for changes, and nothing else.
    void watchFolder(const QStringList& wanted);
    void folderChanged();
    // The diary another installation keeps in `folder`, if any, looked for off the window's thread; nothing inside
    // when the folder holds none, nothing at all when it did not answer in time.
    // What a look at a chosen folder found: why it must not be chosen, or the diary it holds.
    struct FolderLook {
        QString refusal;
        std::optional<SyncFolderDiary> otherDiary;
    };
    // Nothing when the folder did not answer in time.
    std::optional<FolderLook> lookAtFolder(QWidget* parent, const QString& folder);
    void askForChangedPassword();
    // Takes up the new password's key and re-seals the diary under it; nothing when `password` is not the new one.
    // A store failure is thrown as a Failure, with the diary as it was.
    DiaryKeyPtr adoptChangedPassword(QWidget* parent, const QString& password);
    DiaryKeyPtr joinWithPassword(QWidget* parent, const SyncFolderDiary& other, const QString& folder,
                                 const QString& password);
    void keep(const SyncSettings& settings);
    // Goes by `settings`, kept in the diary already.
    void goBy(const SyncSettings& settings);
    QString diaryPath() const;

    CapabilityHost& host_;
    SyncSettings settings_;
    SyncTelling telling_;
    Totals totals_;
    QString lastFailure_;
    QString refusal_;
    bool lastFolderMissing_ = false;
    QTimer* passes_;
    QTimer* settling_;
    QFileSystemWatcher* watcher_;
    bool passing_ = false;
    // A pass was asked for while one ran: it follows.
    bool again_ = false;
    bool keyChanging_ = false;
    // Wipes the copy of the key the running pass holds, and every key it opened.
    std::shared_ptr<KeyRevocation> passKeys_;
    BackgroundRuns runs_{this};
    // What the passes of this program run found not to open.
    std::shared_ptr<SyncSetAside> setAside_ = std::make_shared<SyncSetAside>();
};
