// SPDX-License-Identifier: GPL-3.0-or-later
// One pass of sync between the diary and a sync folder: publish what is new here, apply what the other
// installations published, and rewrite this installation's files without the texts of deleted entries.
#pragma once

#include "SyncFolderFiles.h"
#include "SyncFormat.h"
#include "SyncKeyRing.h"
#include "SyncLedger.h"
#include "SyncRecovery.h"
#include "SyncSetAside.h"
#include "SyncState.h"

#include <QDateTime>
#include <QStringList>
#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>

class SqliteConnection;

struct SyncPassInput {
    QString diaryPath;
    QString folder;
    // Where this diary is: a digest of the machine and the sync folder (SyncPlace).
    QByteArray place;
    // The name this installation goes by in the diary.
    QString name;
    DiaryKeyPtr key;
    QDateTime now;
    // Files found not to open by earlier passes of this program run; none when null.
    std::shared_ptr<SyncSetAside> setAside;
};

// What a pass did and found.
struct SyncOutcome {
    bool folderMissing = false;
    qint64 sent = 0;     // entries published
    qint64 received = 0; // entries that arrived
    qint64 deleted = 0;  // entries removed by a deletion made elsewhere
    qint64 edited = 0;   // edits made elsewhere that arrived
    // Entries that two computers edited apart: one version shows everywhere, the other was kept in the history.
    qint64 forked = 0;
    // Edits made here of entries deleted meanwhile elsewhere, kept here as new entries, as "date - time".
    QStringList keptAsNew;
    // Files that did not open and wait to be tried again, as `<installation>/<name>`.
    QStringList setAside;
    // Entries of this diary that stay here, as "date - time": their date or time is of a shape no receiver takes.
    QStringList keptHere;
    bool newerFormat = false;
    // Another installation announced a key this diary cannot open: the password was changed there.
    bool passwordChangedElsewhere = false;
    // This diary took a new installation id: it was copied, restored or pointed at another folder, or its files left
    // the folder.
    bool tookNewId = false;
    // A recovery key the user was shown here no longer opens the diary: another computer's was taken up.
    SyncRecovery::Lost recoveryKeyLost = SyncRecovery::Lost::None;
    bool stopped = false;
};

// Steps of a pass that tests may stop it at, to see what a crash there would leave.
enum class SyncStep { FileWritten, FileRecorded, EntriesApplied, FileRewritten };
using SyncStepObserver = std::function<void(SyncStep)>;

class SyncPass final {
public:
    SyncPass(SyncPassInput input, const std::atomic<bool>& stop, SyncStepObserver observer = {});
    ~SyncPass();

    // Runs the pass. Throws a Failure when the diary or the folder cannot be written; what was done before stays
    // done, and the next pass takes up from there.
    SyncOutcome run();

private:
    class ReceiveBatch;
    struct SealedFile;
    struct OwnFile;

    void begin();
    void settleOwnFolder();
    // Whether the sync folder holds every file this installation wrote under its id, which proves nothing while it
    // wrote none.
    bool holdsEveryOwnFile() const;
    void takeNewId(bool republish, bool retire);
    bool isRetired(const QByteArray& installation) const;
    // An installation that wrote from this very place is an earlier id of this one (a diary restored from a backup
    // of an earlier time): its files are this installation's to publish again and remove.
    void retireIfFromHere(const QByteArray& installation, const std::vector<SyncRecord>& records);
    void removeRetiredFolders();
    void giveIds();
    void publish();
    // Makes the next file of this installation; writes the files made once enough wait.
    void queueFile(std::vector<OwnFile>& files, SyncFileHead::Type type, std::vector<SyncRecord> records,
                   std::optional<SyncLedger::EntryNumbers> entries = {}, std::vector<const DiaryKey*> provers = {});
    // The keys a key announcement of this installation is proven with: the key it announced before (the one this
    // change replaced) and the diary's first key, as far as this diary holds them; the diary key when it holds
    // neither.
    std::vector<const DiaryKey*> provers() const;
    // Writes the files made, each whole and flushed, between two commits: one that names them by their digests, so
    // that a pass cut short knows them, and one that records what they carry. The files are written on another
    // thread while the next ones are made; the diary is written again only once they are, by the commit that records
    // them and names the next ones.
    void writeFiles(std::vector<OwnFile>& files);
    // Waits for the files being written and records them.
    void recordWriting();
    // Waits for the files being written; false when none were.
    bool waitForWriting();
    // Records the files written, inside a transaction.
    void recordWrittenFiles();
    void recordWritten(const OwnFile& file);
    std::vector<SyncRecord> takeName();
    void receive();
    void receiveFrom(const QByteArray& installation);
    // Whether a file read can be applied; a problem with it is noted in the outcome.
    bool canApply(const SyncFormat::ReadFile& file, const QByteArray& installation,
                  const std::vector<SyncFileName>& copies);
    // Learns the keys that the announcements this diary can open list, and notes the newest key a member announced.
    void learnAnnouncedKeys();
    void noteForeignKey(const SyncFileHead& head);
    // The heads of every file in the folder, read once per pass however many installations' keys are missing.
    const std::vector<SyncFoundHead>& folderHeads();
    // The files of another installation's folder, listed once per pass.
    const SyncFolderListing& listingOf(const QByteArray& installation);
    void learn(const std::vector<SyncRecord>& records);
    void takeUpRecoveryKey(const SyncFormat::ReadFile& file);
    SyncFormat::ReadFile readFile(const SyncFileName& file, const QByteArray& installation) const;
    // The first of the copies of one file that opens, or the last one's problem.
    static SyncFormat::ReadFile readAnyCopy(const std::vector<SyncFileName>& copies, const QByteArray& diary,
                                            const QByteArray& installation, const SyncFormat::KeyLookup& keys,
                                            SyncSetAside* setAside);
    void rewriteFilesWithDeletedTexts();
    SyncEditApplier::Context editContext();
    QString ownFolder() const;
    QString folderOf(const QByteArray& installation) const;
    void saveState();
    void report(SyncStep step) const;

    SyncPassInput input_;
    const std::atomic<bool>& stop_;
    SyncStepObserver observer_;
    std::unique_ptr<SqliteConnection> connection_;
    std::unique_ptr<SyncKeyRing> ring_;
    SyncState state_;
    SyncOutcome outcome_;
    // The newest key announced in the folder that this diary cannot open, found in this pass.
    std::optional<SyncFileHead> announced_;
    // Whether an installation that wrote from this very place is taken for an earlier id of this one: only in a pass
    // that took the id this diary writes under because it had none, came to another place, or found its files
    // written on by another copy of itself.
    bool mayRetireByPlace_ = false;
    std::optional<std::vector<SyncFoundHead>> heads_;
    std::map<QByteArray, SyncFolderListing> listings_;
    // The names the other installations go by, read once a pass needs them.
    std::optional<std::map<QByteArray, QString>> names_;
    // How many keys the ring held when the announcements were last learnt from; the announcements read whole.
    std::optional<std::size_t> learntWith_;
    std::set<QString> announcementsRead_;
    // The files being written, and their writing.
    std::vector<OwnFile> writing_;
    std::future<void> written_;
};
