// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncPass.h"

#include "DiarySchema.h"
#include "OlderKeys.h"
#include "SqliteConnection.h"
#include "SyncAnnouncements.h"
#include "SyncEditApplier.h"
#include "SyncEdits.h"
#include "SyncFolderFiles.h"
#include "SyncLedger.h"
#include "SyncPlace.h"
#include "SyncRecovery.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <future>
#include <map>
#include <numeric>
#include <set>
#include <sodium.h>
#include <thread>

namespace {
// Records per file, and bytes of entry text per file: a file stays small enough to write, carry and read at once.
constexpr std::size_t kRecordsPerFile = SyncFolderFiles::kRecordsPerFile;
constexpr qsizetype kTextPerFile = SyncFolderFiles::kTextPerFile;
// Files of this installation written between two commits, and at most so many of their bytes, which wait in memory.
constexpr std::size_t kFilesPerCommit = 16;
constexpr qsizetype kBytesPerCommit = 32 << 20;
// What a record takes in a file besides its text, about: its id, date, time, lengths and seal.
constexpr qsizetype kRecordRoom = 80;
// Records of other installations' files applied in one transaction: each commit waits for the disk, and one every
// few thousand records would cost more than applying them.
constexpr std::size_t kRecordsPerCommit = 32768;

constexpr qsizetype kDigestSize = 32;
// Threads that read the heads of a folder's files.
constexpr std::size_t kHeadReaders = 4;

QByteArray digest(const QByteArray& bytes, const DiaryKey* key = nullptr) {
    QByteArray out(kDigestSize, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), out.size(),
                       reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(),
                       key ? key->data() : nullptr, key ? DiaryKey::kSize : 0);
    return out;
}

QByteArray passwordRecord(const SqliteConnection& connection) {
    SqliteStatement query(connection, "SELECT pass FROM Admin ORDER BY rowid LIMIT 1");
    return query.step() ? query.blob(0) : QByteArray();
}

// The files of one installation's folder by sequence number, the newest revision first.
std::map<quint64, std::vector<SyncFileName>> bySequence(const SyncFolderListing& listing) {
    std::map<quint64, std::vector<SyncFileName>> files;
    for (auto it = listing.files.rbegin(); it != listing.files.rend(); ++it)
        files[it->sequence].push_back(*it);
    return files;
}

// A disk unmounted from under its mount point leaves the bare folder, as if every installation's folder and file had
// vanished together; an unplugged one leaves no folder at all. Only a folder that this installation wrote into
// before can be taken for one: a folder newly chosen is empty too. One that holds anything (a sync tool's marker such
// as Syncthing's .stfolder, a disk's lost+found, any file), or that is a mount point itself, is there.
bool looksUnmounted(const QString& folder, qint64 nextSequence) {
    if (nextSequence <= 1 ||
        !QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return false;
    return QStorageInfo(folder).rootPath() != QFileInfo(folder).canonicalFilePath();
}

// Whether every file an installation wrote before file `nextSequence` is among `files`.
bool holdsEvery(const std::map<quint64, std::vector<SyncFileName>>& files, qint64 nextSequence) {
    for (qint64 sequence = 1; sequence < nextSequence; ++sequence)
        if (!files.contains(quint64(sequence)))
            return false;
    return true;
}

bool isNewer(qint64 generation, const QByteArray& keyId, qint64 thanGeneration, const QByteArray& thanKeyId) {
    return std::pair(generation, keyId) > std::pair(thanGeneration, thanKeyId);
}

// Keeps what an own file carries that is told once: the key it announced and the name it gave. Written by this pass
// or found in place from a pass cut short, a file counts the same, so neither is told twice.
void notePublished(SyncState& state, const SyncKeyRing& ring, SyncFileHead::Type type, const QByteArray& keyId,
                   const std::vector<SyncRecord>& records) {
    if (type == SyncFileHead::Type::Keys)
        state.keyAnnounced = keyId;
    for (const SyncRecord& record : records)
        if (record.type == SyncRecord::Type::Name)
            state.nameDigest = digest(record.text, &ring.current());
}
} // namespace

// A file's bytes as written, and their digest, by which a pass cut short knows the file.
struct SyncPass::SealedFile {
    QByteArray bytes;
    QByteArray digest;
};

// A file of this installation, made and waiting to be written, with what recording it needs.
struct SyncPass::OwnFile {
    SyncFileHead::Type type;
    // Its records are sealed, and the file's digest taken, on another thread while the next file's entries are
    // read from the diary.
    std::future<SealedFile> sealing;
    // About as many bytes as it will take.
    qsizetype size = 0;
    // Its records without the texts of entries; where its entries were read in the diary.
    std::vector<SyncRecord> records;
    std::optional<SyncLedger::EntryNumbers> entries;
};

// Whole files of another installation applied in one transaction, each with its position, so that a crash keeps
// every file up to the last commit and the next pass takes up after it.
class SyncPass::ReceiveBatch final {
public:
    explicit ReceiveBatch(SyncPass& pass)
        : pass_(pass) {}

    void begin() {
        if (!transaction_)
            transaction_.emplace(*pass_.connection_);
    }

    // Counts a file applied with its position; commits once the batch holds enough records.
    void add(const AppliedFile& applied, std::size_t records) {
        applied_.entriesAdded += applied.entriesAdded;
        applied_.entriesDeleted += applied.entriesDeleted;
        records_ += records;
        if (records_ >= kRecordsPerCommit)
            commit();
    }

    void addEdits(const AppliedEdits& edits) {
        edits_.edited += edits.edited;
        edits_.forked += edits.forked;
        edits_.keptAsNew += edits.keptAsNew;
    }

    void commit() {
        if (!transaction_)
            return;
        transaction_->commit();
        transaction_.reset();
        pass_.report(SyncStep::EntriesApplied);
        pass_.outcome_.received += applied_.entriesAdded;
        pass_.outcome_.deleted += applied_.entriesDeleted;
        pass_.outcome_.edited += edits_.edited;
        pass_.outcome_.forked += edits_.forked;
        pass_.outcome_.keptAsNew += edits_.keptAsNew;
        applied_ = {};
        edits_ = {};
        records_ = 0;
    }

private:
    SyncPass& pass_;
    std::optional<SqliteTransaction> transaction_;
    AppliedFile applied_;
    AppliedEdits edits_;
    std::size_t records_ = 0;
};

SyncPass::SyncPass(SyncPassInput input, const std::atomic<bool>& stop, SyncStepObserver observer)
    : input_(std::move(input))
    , stop_(stop)
    , observer_(std::move(observer)) {}

SyncPass::~SyncPass() = default;

SyncOutcome SyncPass::run() {
    if (!QFileInfo(input_.folder).isDir()) {
        outcome_.folderMissing = true;
        return outcome_;
    }
    connection_ = std::make_unique<SqliteConnection>(input_.diaryPath);
    // Entry ids are random, so applying a file touches pages all over the indexes on them: a page cache that holds
    // them spares reading them again from the file for every record.
    SqliteStatement(*connection_, "PRAGMA cache_size = -16384").run();
    begin();
    if (looksUnmounted(input_.folder, state_.nextSequence)) {
        outcome_.folderMissing = true;
        return outcome_;
    }
    settleOwnFolder();
    giveIds();
    receive();
    publish();
    rewriteFilesWithDeletedTexts();
    removeRetiredFolders();
    outcome_.stopped = stop_;
    return outcome_;
}

void SyncPass::begin() {
    SqliteTransaction transaction(*connection_);
    DiarySchema::bringUpToDate(*connection_);
    ring_ = std::make_unique<SyncKeyRing>(input_.key, OlderKeys::read(*connection_, *input_.key));
    const QByteArray folder = SyncPlace::ofFolder(input_.folder);
    if (std::optional<SyncState> loaded = SyncStateTable::load(*connection_)) {
        state_ = *loaded;
    } else {
        state_.diary = ring_->currentId();
        state_.installation = SyncFormat::randomId();
        state_.place = input_.place;
        state_.folder = folder;
        state_.keyId = ring_->currentId();
        mayRetireByPlace_ = true;
    }
    if (state_.keyId != ring_->currentId()) {
        // The password was changed here since the last pass: to a key announced elsewhere, or to a new one that
        // stands after every key this diary has seen.
        const bool adopted = ring_->currentId() == state_.foreignKeyId;
        state_.generation =
            adopted ? state_.foreignGeneration : std::max(state_.generation, state_.foreignGeneration) + 1;
        state_.keyId = ring_->currentId();
    }
    if (!state_.foreignKeyId.isEmpty() &&
        !isNewer(state_.foreignGeneration, state_.foreignKeyId, state_.generation, state_.keyId)) {
        state_.foreignRecord.clear();
        state_.foreignKeyId.clear();
        state_.foreignGeneration = 0;
    }
    if (state_.place != input_.place) {
        // Another place: a copy on another machine, or another sync folder. What this diary published went into the
        // folder its place was for; a folder that holds every file this id wrote is that one, under another path
        // maybe (moved, or another drive letter). Any other folder is given everything this diary holds, as a
        // computer that joins only that folder finds nothing of it otherwise.
        const bool otherFolder = state_.folder != folder && !holdsEveryOwnFile();
        takeNewId(otherFolder, false);
        mayRetireByPlace_ = true;
    } else if (state_.folder.isEmpty()) {
        state_.folder = folder; // a state an older version or a join left without it
    }
    saveState();
    transaction.commit();
    outcome_.passwordChangedElsewhere = !state_.foreignKeyId.isEmpty();
}

void SyncPass::settleOwnFolder() {
    const QString own = ownFolder();
    SyncFolderFiles::removeLeftovers(own);
    const auto files = bySequence(SyncFolderFiles::list(own));
    if (state_.pendingSequence) {
        // Files were being written when the last pass ended: each counts as written if it is in the folder as it
        // was meant to be, up to the first that is not.
        SqliteTransaction transaction(*connection_);
        for (qsizetype at = 0; at + kDigestSize <= state_.pendingDigest.size(); at += kDigestSize) {
            const qint64 sequence = *state_.pendingSequence + at / kDigestSize;
            const auto found = files.find(quint64(sequence));
            if (found == files.end() || found->second.size() != 1 || found->second.front().revision != 0)
                break;
            const std::optional<QByteArray> bytes = SyncFolderFiles::read(found->second.front().path);
            if (!bytes || digest(*bytes) != state_.pendingDigest.mid(at, kDigestSize))
                break;
            const SyncFormat::ReadFile file =
                SyncFormat::read(*bytes, {state_.diary, state_.installation, found->first, 0}, ring_->lookup());
            SyncLedger::markPublished(*connection_, ring_->current(), sequence, file.records);
            if (file.problem == SyncFormat::Problem::None)
                notePublished(state_, *ring_, file.head.type, file.head.keyId, file.records);
            if (file.problem == SyncFormat::Problem::None && file.head.keyId == ring_->currentId())
                SyncRecovery::notePublished(*connection_, ring_->current(), file.records);
            state_.nextSequence = sequence + 1;
        }
        state_.pendingSequence.reset();
        state_.pendingDigest.clear();
        saveState();
        transaction.commit();
    }
    const bool written = !files.empty() && qint64(files.rbegin()->first) >= state_.nextSequence;
    const bool lost = !holdsEvery(files, state_.nextSequence);
    if (written || lost) {
        // Files under this id that this diary did not write, here where it writes: an older copy of this very
        // diary was brought back (a restore). The id is left for a new one, and what was written under it is read
        // and published again under the new one, so that its folder can go. Files of this id gone from the folder
        // are published again likewise.
        SqliteTransaction transaction(*connection_);
        takeNewId(true, written);
        transaction.commit();
        // With only its own files gone, this diary cannot tell a later id of its own (it is an older backup) from a
        // twin's (a cloned disk) that took up those files: retiring a twin would make the twin take a new id in
        // turn, without end. The installations from here are then taken as any other installation.
        mayRetireByPlace_ = written;
    }
}

bool SyncPass::holdsEveryOwnFile() const {
    return state_.nextSequence > 1 && holdsEvery(bySequence(SyncFolderFiles::list(ownFolder())), state_.nextSequence);
}

void SyncPass::takeNewId(bool republish, bool retire) {
    SyncLedger::leaveInstallation(*connection_, state_.installation, state_.nextSequence - 1, republish);
    if (retire)
        state_.retired += state_.installation;
    state_.installation = SyncFormat::randomId();
    state_.place = input_.place;
    state_.folder = SyncPlace::ofFolder(input_.folder);
    state_.nextSequence = 1;
    state_.keyAnnounced.clear();
    state_.nameDigest.clear();
    SyncRecovery::forgetPublished(*connection_, ring_->current());
    saveState();
    outcome_.tookNewId = true;
}

// Before anything is applied: an entry written before sync was on is known by the id its copies elsewhere give it
// too, so that it does not arrive as a new one.
void SyncPass::giveIds() {
    SqliteTransaction transaction(*connection_);
    state_.lastNumber = SyncLedger::giveIds(*connection_, state_.lastNumber);
    // An edit that waited for an entry which has its id now (a copy's entry from before sync was on, or one a join
    // took for the folder's) is applied as its file would have been.
    SyncEditApplier waiting(*connection_, ring_->current(), editContext());
    waiting.applyWaiting();
    outcome_.edited += waiting.done().edited;
    outcome_.forked += waiting.done().forked;
    saveState();
    transaction.commit();
}

void SyncPass::publish() {
    std::vector<OwnFile> files;
    if (state_.keyAnnounced != ring_->currentId()) {
        // A key announcement also says where this installation is, so that a later one at the same place (this
        // diary restored from a backup of an earlier time) knows these files for its own.
        std::vector<SyncRecord> older;
        older.emplace_back(SyncRecord::Type::Place, QByteArray(), QString(), QString(), input_.place);
        for (const DiaryKeyPtr& key : ring_->older())
            older.emplace_back(SyncRecord::Type::OlderKey, QByteArray(), QString(), QString(),
                               QByteArray(reinterpret_cast<const char*>(key->data()), DiaryKey::kSize));
        queueFile(files, SyncFileHead::Type::Keys, std::move(older), {}, provers());
    }
    // Files are written with no statement open on the diary, as writing them records what they carry.
    for (qint64 after = 0; !stop_;) {
        SyncLedger::UnpublishedEntries entries =
            SyncLedger::unpublishedEntries(*connection_, ring_->current(), after, kRecordsPerFile, kTextPerFile);
        after = entries.numbers.last;
        if (!entries.unshaped.empty()) {
            SqliteTransaction transaction(*connection_);
            SyncLedger::keepHere(*connection_, entries.unshaped);
            transaction.commit();
        }
        SyncEdits::asFirstVersions(*connection_, ring_->current(), entries.records);
        if (!entries.records.empty())
            queueFile(files, SyncFileHead::Type::Records, std::move(entries.records), std::move(entries.numbers));
        if (entries.complete)
            break;
    }
    // Versions are read in files' worth, in the order they were made, so that a version travels before the ones
    // that replace it.
    for (qint64 after = 0; !stop_;) {
        SyncEdits::UnpublishedEdits edits =
            SyncEdits::unpublished(*connection_, ring_->current(), after, kRecordsPerFile, kTextPerFile);
        after = edits.last;
        if (!edits.records.empty())
            queueFile(files, SyncFileHead::Type::Records, std::move(edits.records));
        if (edits.complete)
            break;
    }
    std::vector<SyncRecord> rest = SyncLedger::unpublishedDeletions(*connection_);
    for (SyncRecord& word : SyncLedger::unpublishedWords(*connection_, ring_->current()))
        rest.push_back(std::move(word));
    for (SyncRecord& name : takeName())
        rest.push_back(std::move(name));
    if (std::optional<SyncRecord> recovery = SyncRecovery::toPublish(*connection_, ring_->current()))
        rest.push_back(std::move(*recovery));
    for (auto first = rest.begin(); first != rest.end() && !stop_;) {
        const auto last = first + std::min<std::ptrdiff_t>(kRecordsPerFile, rest.end() - first);
        queueFile(files, SyncFileHead::Type::Records, std::vector<SyncRecord>(first, last));
        first = last;
    }
    writeFiles(files);
    recordWriting();
    outcome_.keptHere = SyncLedger::keptHere(*connection_);
}

std::vector<SyncRecord> SyncPass::takeName() {
    std::vector<SyncRecord> records;
    const QByteArray name = input_.name.toUtf8();
    if (!name.isEmpty() && digest(name, &ring_->current()) != state_.nameDigest)
        records.emplace_back(SyncRecord::Type::Name, QByteArray(), QString(), QString(), name);
    return records;
}

std::vector<const DiaryKey*> SyncPass::provers() const {
    std::vector<const DiaryKey*> keys;
    for (const QByteArray& keyId : {state_.keyAnnounced, state_.diary})
        if (const DiaryKey* key = ring_->find(keyId); key && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    if (keys.empty())
        keys.push_back(&ring_->current());
    return keys;
}

void SyncPass::queueFile(std::vector<OwnFile>& files, SyncFileHead::Type type, std::vector<SyncRecord> records,
                         std::optional<SyncLedger::EntryNumbers> entries, std::vector<const DiaryKey*> provers) {
    SyncFileHead head;
    head.type = type;
    head.diary = state_.diary;
    head.installation = state_.installation;
    head.sequence = quint64(state_.nextSequence) + writing_.size() + files.size();
    head.generation = quint64(state_.generation);
    if (type == SyncFileHead::Type::Keys)
        head.passwordRecord = passwordRecord(*connection_);
    const qsizetype size =
        std::accumulate(records.begin(), records.end(), qsizetype(0),
                        [](qsizetype sum, const SyncRecord& record) { return sum + record.text.size() + kRecordRoom; });
    // The sealing keeps its own copy of the records, the texts shared until it is done with them: the texts are not
    // needed to record the file.
    std::future<SealedFile> sealing = std::async(std::launch::async, [head, key = input_.key, records, provers] {
        QByteArray bytes = SyncFormat::write(head, *key, records, provers);
        QByteArray sum = digest(bytes);
        return SealedFile{std::move(bytes), std::move(sum)};
    });
    OwnFile file{type, std::move(sealing), size, std::move(records), std::move(entries)};
    for (SyncRecord& record : file.records)
        if (record.type == SyncRecord::Type::EntryAdded || record.type == SyncRecord::Type::EntryEdited)
            record.dropText();
    files.push_back(std::move(file));
    const qsizetype bytes = std::accumulate(files.begin(), files.end(), qsizetype(0),
                                            [](qsizetype sum, const OwnFile& own) { return sum + own.size; });
    if (files.size() >= kFilesPerCommit || bytes >= kBytesPerCommit)
        writeFiles(files);
}

void SyncPass::writeFiles(std::vector<OwnFile>& files) {
    if (files.empty()) {
        recordWriting();
        return;
    }
    std::vector<QByteArray> bytes;
    QByteArray digests;
    for (OwnFile& file : files) {
        SealedFile sealed = file.sealing.get();
        bytes.push_back(std::move(sealed.bytes));
        digests += sealed.digest;
    }
    const bool wereWriting = waitForWriting();
    {
        // One commit records the files written before and names these by their digests, so that a pass cut short
        // knows the files it finds for the ones it wrote.
        SqliteTransaction transaction(*connection_);
        recordWrittenFiles();
        state_.pendingSequence = state_.nextSequence;
        state_.pendingDigest = digests;
        saveState();
        transaction.commit();
    }
    if (wereWriting)
        report(SyncStep::FileRecorded);
    written_ = std::async(std::launch::async,
                          [folder = ownFolder(), first = quint64(state_.nextSequence), bytes = std::move(bytes)] {
                              for (std::size_t at = 0; at < bytes.size(); ++at)
                                  SyncFolderFiles::writeOnce(folder, SyncFormat::fileName(first + at, 0), bytes[at]);
                          });
    writing_ = std::move(files);
    files.clear();
}

bool SyncPass::waitForWriting() {
    if (!written_.valid())
        return false;
    written_.get();
    for (std::size_t at = 0; at < writing_.size(); ++at)
        report(SyncStep::FileWritten);
    return true;
}

void SyncPass::recordWrittenFiles() {
    for (const OwnFile& file : writing_)
        recordWritten(file);
    writing_.clear();
}

void SyncPass::recordWriting() {
    if (!waitForWriting())
        return;
    SqliteTransaction transaction(*connection_);
    recordWrittenFiles();
    state_.pendingSequence.reset();
    state_.pendingDigest.clear();
    saveState();
    transaction.commit();
    report(SyncStep::FileRecorded);
}

void SyncPass::recordWritten(const OwnFile& file) {
    SyncLedger::markPublished(*connection_, ring_->current(), state_.nextSequence, file.records, file.entries);
    ++state_.nextSequence;
    notePublished(state_, *ring_, file.type, ring_->currentId(), file.records);
    SyncRecovery::notePublished(*connection_, ring_->current(), file.records);
    for (const SyncRecord& record : file.records)
        outcome_.sent += record.type == SyncRecord::Type::EntryAdded ? 1 : 0;
}

void SyncPass::receive() {
    outcome_.setAside << SyncFolderFiles::setAsideFolders(input_.folder);
    for (const QByteArray& installation : SyncFolderFiles::installations(input_.folder)) {
        if (stop_)
            return;
        if (installation != state_.installation)
            receiveFrom(installation);
    }
    // What the folder announces now counts, not what it once did: a damaged copy's head (its key id or generation
    // changed on the way) or a loser of two changes made apart is forgotten once the folder no longer shows it.
    // A newer key that this diary holds is the exception: its announcement opened here, maybe in an earlier pass,
    // and it stays asked for until it is taken up. A restore brings back an older diary with its newer keys.
    SqliteTransaction transaction(*connection_);
    const bool keepHeld =
        ring_->find(state_.foreignKeyId) && (!announced_ || isNewer(state_.foreignGeneration, state_.foreignKeyId,
                                                                    qint64(announced_->generation), announced_->keyId));
    if (!keepHeld) {
        state_.foreignRecord = announced_ ? announced_->passwordRecord : QByteArray();
        state_.foreignKeyId = announced_ ? announced_->keyId : QByteArray();
        state_.foreignGeneration = announced_ ? qint64(announced_->generation) : 0;
    }
    saveState();
    transaction.commit();
    outcome_.passwordChangedElsewhere = !state_.foreignKeyId.isEmpty();
}

void SyncPass::receiveFrom(const QByteArray& installation) {
    const SyncFolderListing& listing = listingOf(installation);
    for (const QString& stranger : listing.strangers)
        outcome_.setAside << SyncFormat::folderName(installation) + QLatin1Char('/') + stranger;
    const auto files = bySequence(listing);
    // The next file is read, opened and its entries sealed for their rows on another thread while this one is
    // applied: that takes about half of what applying takes, on a core that would wait otherwise. It opens with the
    // keys known when it started; one that does not open is read again here, with the keys learnt meanwhile. Its
    // entries are sealed for the numbers they get if every entry of this file is new here, as when a diary joins.
    struct Prepared {
        SyncFormat::ReadFile file;
        SyncLedger::SealedAhead sealed;
    };
    std::future<Prepared> ahead;
    quint64 aheadSequence = 0;
    const auto readAhead = [&](quint64 sequence, qint64 firstNumber) {
        const auto found = files.find(sequence);
        if (found == files.end())
            return;
        aheadSequence = sequence;
        ahead = std::async(std::launch::async,
                           [copies = found->second, diary = state_.diary, installation, keys = ring_->snapshot(),
                            key = input_.key, firstNumber, setAside = input_.setAside] {
                               Prepared prepared{readAnyCopy(copies, diary, installation, keys, setAside.get()), {}};
                               if (prepared.file.problem == SyncFormat::Problem::None)
                                   prepared.sealed = SyncLedger::sealAhead(*key, prepared.file.records, firstNumber);
                               return prepared;
                           });
    };
    ReceiveBatch batch(*this);
    bool keysLearnt = false;
    for (quint64 sequence = quint64(SyncLedger::position(*connection_, installation)) + 1; !stop_;) {
        const auto found = files.find(sequence);
        if (found == files.end())
            break; // not written yet, or not carried here yet
        Prepared prepared{{SyncFormat::Problem::Damaged, {}, {}}, {}};
        if (ahead.valid() && aheadSequence == sequence)
            prepared = ahead.get();
        else if (ahead.valid())
            ahead.wait(); // of a file after this one: read again when its turn comes
        if (prepared.file.problem != SyncFormat::Problem::None)
            prepared = {readAnyCopy(found->second, state_.diary, installation, ring_->lookup(), input_.setAside.get()),
                        {}};
        const SyncFormat::ReadFile& file = prepared.file;
        const auto entries = std::count_if(file.records.begin(), file.records.end(), [](const SyncRecord& record) {
            return record.type == SyncRecord::Type::EntryAdded;
        });
        readAhead(sequence + 1, DiarySchema::nextEntryNumber(*connection_) + entries);
        if (file.problem == SyncFormat::Problem::UnknownKey && !keysLearnt) {
            batch.commit(); // learning keys writes in transactions of its own
            learnAnnouncedKeys();
            keysLearnt = true;
            continue;
        }
        if (!canApply(file, installation, found->second))
            break;
        if (file.head.type == SyncFileHead::Type::Keys)
            noteForeignKey(file.head);
        batch.begin();
        retireIfFromHere(installation, file.records);
        SyncEditApplier edits(*connection_, ring_->current(), editContext());
        const AppliedFile applied = SyncLedger::apply(*connection_, ring_->current(), file.records, installation,
                                                      isRetired(installation), prepared.sealed, &edits);
        batch.addEdits(edits.done());
        learn(file.records);
        takeUpRecoveryKey(file);
        SyncLedger::setPosition(*connection_, installation, qint64(sequence), input_.now);
        batch.add(applied, file.records.size());
        ++sequence;
    }
    batch.commit();
}

bool SyncPass::canApply(const SyncFormat::ReadFile& file, const QByteArray& installation,
                        const std::vector<SyncFileName>& copies) {
    switch (file.problem) {
    case SyncFormat::Problem::None:
        return true;
    case SyncFormat::Problem::NewerVersion:
        outcome_.newerFormat = true;
        return false;
    case SyncFormat::Problem::UnknownKey:
        return false; // an announcement of a key this diary lacks counts only as learnAnnouncedKeys finds it proven
    case SyncFormat::Problem::Damaged:
    case SyncFormat::Problem::OtherDiary:
        for (const SyncFileName& copy : copies)
            outcome_.setAside << SyncFormat::folderName(installation) + QLatin1Char('/') +
                                     QFileInfo(copy.path).fileName();
        return false;
    }
    return false;
}

SyncFormat::ReadFile SyncPass::readFile(const SyncFileName& file, const QByteArray& installation) const {
    return readAnyCopy({file}, state_.diary, installation, ring_->lookup(), input_.setAside.get());
}

SyncFormat::ReadFile SyncPass::readAnyCopy(const std::vector<SyncFileName>& copies, const QByteArray& diary,
                                           const QByteArray& installation, const SyncFormat::KeyLookup& keys,
                                           SyncSetAside* setAside) {
    SyncFormat::ReadFile file{SyncFormat::Problem::Damaged, {}, {}};
    for (const SyncFileName& copy : copies) {
        // A damaged file stays damaged until it changes: a sync tool that brings the whole copy replaces it.
        if (setAside && setAside->holds(copy.path, copy.identity, keys)) {
            file = {SyncFormat::Problem::Damaged, {}, {}};
            continue;
        }
        const std::optional<SyncFileContent> content = SyncFolderFiles::readWithIdentity(copy.path);
        file = content ? SyncFormat::read(content->bytes, {diary, installation, copy.sequence, copy.revision}, keys)
                       : SyncFormat::ReadFile{SyncFormat::Problem::Damaged, {}, {}};
        if (file.problem == SyncFormat::Problem::None)
            break;
        if (setAside && content && file.problem == SyncFormat::Problem::Damaged)
            setAside->remember(copy.path, content->identity, file.head.keyId);
    }
    return file;
}

void SyncPass::learn(const std::vector<SyncRecord>& records) {
    for (const SyncRecord& record : records)
        if (record.type == SyncRecord::Type::OlderKey)
            if (const DiaryKeyPtr key = ring_->learn(record.text))
                OlderKeys::add(*connection_, ring_->current(), *key);
}

void SyncPass::takeUpRecoveryKey(const SyncFormat::ReadFile& file) {
    // Only a file sealed under today's key counts: one sealed under a key the diary had before may come from whoever
    // still knows an old password, and the next diary key must never be sealed to a key of theirs. The members
    // publish the recovery key again under every new key, so a record read too late this way arrives again.
    if (file.head.keyId != ring_->currentId())
        return;
    for (const SyncRecord& record : file.records)
        if (record.type == SyncRecord::Type::RecoveryKey)
            if (const SyncRecovery::Lost lost = SyncRecovery::takeUp(*connection_, ring_->current(), record);
                lost != SyncRecovery::Lost::None)
                outcome_.recoveryKeyLost = lost;
}

void SyncPass::learnAnnouncedKeys() {
    if (learntWith_ == ring_->older().size())
        return; // nothing learnt since: the same heads teach nothing new
    const std::vector<SyncFoundHead>& heads = folderHeads();
    // A key announcement lists the keys it replaced. Read in any order, the announcements this diary can open
    // teach it keys that open further announcements, until none teaches anything new. Only announcements are read
    // whole, each once; of every other file its head is enough.
    for (bool learnt = true; learnt && !stop_;) {
        learnt = false;
        for (const SyncFoundHead& found : heads) {
            if (found.head.type != SyncFileHead::Type::Keys || found.head.diary != state_.diary ||
                !ring_->find(found.head.keyId) || !announcementsRead_.insert(found.name.path).second)
                continue;
            const SyncFormat::ReadFile file = readFile(found.name, found.installation);
            const std::size_t before = ring_->older().size();
            SqliteTransaction transaction(*connection_);
            learn(file.records);
            transaction.commit();
            learnt = learnt || ring_->older().size() != before;
        }
    }
    learntWith_ = ring_->older().size();
    // Only a member's announcement is asked for: one proven with a key this diary holds. One that is plausible only
    // (it replaced a key a proven one announced) is tried with a typed password, never asked for by itself.
    for (const SyncAnnouncement& announcement :
         SyncAnnouncements::ofMembers(SyncAnnouncements::of(heads, state_.diary), ring_->lookup())) {
        if (!announcement.proven)
            break;
        SyncFileHead head = announcement.found.head;
        head.generation = announcement.generation;
        noteForeignKey(head);
    }
}

const std::vector<SyncFoundHead>& SyncPass::folderHeads() {
    if (heads_)
        return *heads_;
    // This installation's own folder changes during the pass; the others' are read as they were listed.
    std::vector<std::pair<QByteArray, SyncFileName>> files;
    for (const QByteArray& installation : SyncFolderFiles::installations(input_.folder)) {
        const SyncFolderListing own =
            installation == state_.installation ? SyncFolderFiles::list(ownFolder()) : SyncFolderListing();
        for (const SyncFileName& name : installation == state_.installation ? own.files : listingOf(installation).files)
            files.emplace_back(installation, name);
    }
    // Most of the time goes in opening files, which the system does on several cores at once as well as on one.
    const std::size_t parts = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kHeadReaders);
    std::vector<std::future<std::vector<SyncFoundHead>>> reading;
    for (std::size_t part = 0; part < parts; ++part)
        reading.push_back(std::async(std::launch::async, [&files, first = files.size() * part / parts,
                                                          last = files.size() * (part + 1) / parts] {
            std::vector<SyncFoundHead> read;
            for (std::size_t at = first; at < last; ++at)
                if (std::optional<SyncFileHead> head = SyncFolderFiles::readHead(files[at].second.path))
                    read.push_back({files[at].first, files[at].second, std::move(*head)});
            return read;
        }));
    heads_.emplace();
    for (std::future<std::vector<SyncFoundHead>>& part : reading)
        for (SyncFoundHead& found : part.get())
            heads_->push_back(std::move(found));
    return *heads_;
}

const SyncFolderListing& SyncPass::listingOf(const QByteArray& installation) {
    auto found = listings_.find(installation);
    if (found == listings_.end())
        found = listings_.emplace(installation, SyncFolderFiles::list(folderOf(installation))).first;
    return found->second;
}

void SyncPass::noteForeignKey(const SyncFileHead& head) {
    // A record damaged on the way so that no password could open it is not asked for: the whole copy is waited for.
    if (!Vault::isPasswordRecord(head.passwordRecord))
        return;
    if (isNewer(qint64(head.generation), head.keyId, state_.generation, state_.keyId) &&
        (!announced_ ||
         isNewer(qint64(head.generation), head.keyId, qint64(announced_->generation), announced_->keyId)))
        announced_ = head;
}

void SyncPass::rewriteFilesWithDeletedTexts() {
    const QString own = ownFolder();
    const auto files = bySequence(SyncFolderFiles::list(own));
    for (const qint64 sequence : SyncLedger::filesWithDeletedTexts(*connection_)) {
        if (stop_)
            return;
        const auto found = files.find(quint64(sequence));
        if (found == files.end())
            continue;
        const SyncFileName& newest = found->second.front();
        SyncFormat::ReadFile file = readFile(newest, state_.installation);
        if (file.problem != SyncFormat::Problem::None)
            continue;
        std::vector<SyncRecord> kept;
        for (SyncRecord& record : file.records)
            if ((record.type != SyncRecord::Type::EntryAdded && record.type != SyncRecord::Type::EntryEdited) ||
                !SyncLedger::isDeleted(*connection_, record.id))
                kept.push_back(std::move(record));
        SyncFileHead head = file.head;
        head.revision = newest.revision + 1;
        // Sealed again under the key it had, so that whoever could read it still can.
        SyncFolderFiles::writeOnce(own, SyncFormat::fileName(head.sequence, head.revision),
                                   SyncFormat::write(head, *ring_->find(file.head.keyId), kept));
        for (const SyncFileName& older : found->second)
            SyncFolderFiles::remove(older.path);
        report(SyncStep::FileRewritten);
        SqliteTransaction transaction(*connection_);
        SyncLedger::markRewritten(*connection_, sequence);
        transaction.commit();
    }
}

bool SyncPass::isRetired(const QByteArray& installation) const {
    for (qsizetype at = 0; at + SyncFormat::kIdSize <= state_.retired.size(); at += SyncFormat::kIdSize)
        if (QByteArrayView(state_.retired).sliced(at, SyncFormat::kIdSize) == installation)
            return true;
    return false;
}

void SyncPass::retireIfFromHere(const QByteArray& installation, const std::vector<SyncRecord>& records) {
    for (const SyncRecord& record : records)
        if (record.type == SyncRecord::Type::Place && record.text == input_.place && mayRetireByPlace_ &&
            !isRetired(installation)) {
            state_.retired += installation;
            saveState();
        }
}

void SyncPass::removeRetiredFolders() {
    if (state_.retired.isEmpty() || stop_ || SyncLedger::hasUnpublished(*connection_))
        return;
    QByteArray stillRetired;
    for (qsizetype at = 0; at + SyncFormat::kIdSize <= state_.retired.size(); at += SyncFormat::kIdSize) {
        const QByteArray installation = state_.retired.mid(at, SyncFormat::kIdSize);
        const SyncFolderListing listing = SyncFolderFiles::list(folderOf(installation));
        const qint64 applied = SyncLedger::position(*connection_, installation);
        if (!listing.files.empty() && qint64(listing.files.back().sequence) > applied) {
            stillRetired += installation;
            continue;
        }
        for (const SyncFileName& file : listing.files)
            SyncFolderFiles::remove(file.path);
        QDir().rmdir(folderOf(installation));
    }
    SqliteTransaction transaction(*connection_);
    state_.retired = stillRetired;
    saveState();
    transaction.commit();
}

SyncEditApplier::Context SyncPass::editContext() {
    if (!names_) {
        names_.emplace();
        for (const SyncPeer& peer : SyncLedger::peers(*connection_, ring_->current()))
            (*names_)[peer.installation] = peer.name;
    }
    return {state_.installation, input_.now.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
            [this](const QByteArray& installation) {
                if (installation == state_.installation)
                    return input_.name;
                const auto found = names_->find(installation);
                return found == names_->end() ? QString() : found->second;
            }};
}

QString SyncPass::ownFolder() const {
    return folderOf(state_.installation);
}

QString SyncPass::folderOf(const QByteArray& installation) const {
    return SyncFolderFiles::installationFolder(input_.folder, installation);
}

void SyncPass::saveState() {
    SyncStateTable::save(*connection_, state_);
}

void SyncPass::report(SyncStep step) const {
    if (observer_)
        observer_(step);
}
