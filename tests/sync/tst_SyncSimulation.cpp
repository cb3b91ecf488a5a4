// SPDX-License-Identifier: GPL-3.0-or-later
// Seeded runs of three to five installations of one diary whose sync folders a model sync tool carries between them
// badly (late, out of order, cut short, damaged, under conflict names, one installation offline for long), while
// they save, edit (apart too), delete, change the password apart, restore an old backup, copy the diary to a new
// computer and crash in the middle of passes, and someone without the password plants files of every kind in the
// folders (HostileWriter). Once the tool has carried everything, every installation must show the same entries: every
// entry saved and not deleted at the same current version, every other version of it in its history, no deleted one
// (but for the words of an edit made apart from its deletion, kept once as an entry of their own), nothing of another
// diary; no deleted entry's text is left in any file, and no date, time or text can be read from the folder's bytes.
//     DIARY_TEST_SEED=1234 tests/tst_SyncSimulation          replays one run (its seed is printed)
//     DIARY_SYNC_RUNS=500 tests/tst_SyncSimulation           more runs (150 unless told)
//     DIARY_SYNC_FOLDERS_UNFLUSHABLE=1 LD_PRELOAD=tests/sync/libnofolderflush.so tests/tst_SyncSimulation
//                                                          with sync folders whose flush fails (EINVAL)
#include "HostileWriter.h"
#include "ModelSyncEngine.h"
#include "SimulatedEdits.h"
#include "SimulatedRecovery.h"
#include "SqliteConnection.h"
#include "SyncFolderChecks.h"
#include "SyncPasswordChange.h"
#include "SyncState.h"
#include "SyncTestBed.h"
#include "TestRandom.h"

#include <QtTest>
#include <map>
#include <optional>

namespace {
struct Crash {};

class Simulation final {
public:
    Simulation(TestRandom& random, int installations, bool passwordChanges)
        : random_(random)
        , bed_(installations, false)
        , engine_(random)
        , hostile_(random, engine_)
        , edits_(random)
        , recovery_(random)
        , passwordChanges_(passwordChanges) {
        // Run with its folders on a file system that cannot flush them (a preloaded library reads this name).
        if (qEnvironmentVariableIsSet("DIARY_SYNC_FOLDERS_UNFLUSHABLE"))
            qputenv("TURVUK_NO_FOLDER_FLUSH_UNDER",
                    QFile::encodeName(QFileInfo(bed_.syncFolder(0)).absolutePath() + QStringLiteral("/sync")));
        keys_[Vault::keyId(*bed_.key())] = {bed_.key(), QStringLiteral("parola"),
                                            bed_.database(0).firstPasswordRecord()};
        // Sync is turned on everywhere first: entries deleted in a diary before then leave no deletion behind, and a
        // copy made before then is another diary's file that a sync joins to this one.
        for (int index = 0; index < installations; ++index) {
            engine_.addFolder(bed_.syncFolder(index));
            pass(index, false);
        }
    }

    void run(int steps) {
        for (int step = 0; step < steps; ++step)
            act(random_.below(112));
    }

    // The tool carries everything, every installation passes, until nothing moves any more.
    void drain() {
        for (int index = 0; index < bed_.count(); ++index)
            engine_.setOnline(index, true);
        for (int round = 0; round < 40; ++round) {
            // Once every installation took up the newest password, the older keys are retired; no backup comes back.
            if (round == 1)
                plantUnderRetiredKey(false);
            bool moved = false;
            for (int index = 0; index < bed_.count(); ++index)
                moved = engine_.upload(index) || moved;
            for (int index = 0; index < bed_.count(); ++index)
                moved = engine_.deliverAll(index) || moved;
            for (int index = 0; index < bed_.count(); ++index) {
                const SyncOutcome outcome = pass(index, false);
                takeUpPasswordChange(index, outcome, true, true);
                moved = moved || outcome.sent || outcome.received || outcome.deleted || outcome.tookNewId ||
                        outcome.passwordChangedElsewhere;
            }
            // A pass may have written files (a key announcement) without a count to show for it.
            for (int index = 0; index < bed_.count(); ++index)
                moved = engine_.upload(index) || moved;
            if (!moved)
                return;
        }
    }

    // An empty text when every installation holds what it must.
    QString check() const {
        if (const QString failure = edits_.check(bed_, alive_); !failure.isEmpty())
            return failure;
        for (int index = 0; index < bed_.count(); ++index)
            if (!keys_.contains(Vault::keyId(*bed_.keyOf(index))))
                return QStringLiteral("installation %1 holds a key that no password of the diary made").arg(index);
        const QSet<QString> deleted = deleted_ + edits_.deletedTexts(bed_);
        for (int index = 0; index < bed_.count(); ++index) {
            const QString folder = bed_.syncFolder(index);
            if (const QString text = SyncFolderChecks::readableText(folder, everText_); !text.isEmpty())
                return QStringLiteral("the folder of %1 holds readable text: %2").arg(index).arg(text);
            if (const QString left =
                    SyncFolderChecks::deletedTextLeft(folder, Vault::keyId(*bed_.key()), knownKey(), deleted);
                !left.isEmpty())
                return QStringLiteral("the folder of %1 still holds a deleted entry: %2").arg(index).arg(left);
        }
        return recovery_.check(bed_, !restored_);
    }

private:
    void act(qint64 roll) {
        const int index = int(random_.below(bed_.count()));
        if (random_.below(25) == 0)
            actOnRecoveryKey(index);
        else if (roll < 25)
            save(index);
        else if (roll < 33)
            removeOne(index);
        else if (roll < 55)
            takeUpPasswordChange(index, pass(index, random_.below(8) == 0), random_.below(2) == 0, false);
        else if (roll < 70)
            engine_.upload(index);
        else if (roll < 85)
            engine_.downloadSome(index);
        else if (roll < 89)
            toggleOnline(index);
        else if (roll < 91 && passwordChanges_)
            changePassword(index);
        else if (roll < 93)
            backup_ = Backup{index, bed_.diaryBytes(index), bed_.keyOf(index)};
        else if (roll < 94 && backup_)
            restore();
        else if (roll < 95 && !copied_)
            copyToNewComputer(index);
        else if (roll < 96 && !foreignAdded_)
            addForeignDiary();
        else if (roll < 99)
            hostile_.plant(index, Vault::keyId(*bed_.key()));
        else if (roll >= 100)
            edits_.edit(bed_, index, alive_);
    }

    void save(int index) {
        const QString text = QStringLiteral("kayıt %1 ğüşıöç İ %2").arg(++counter_).arg(random_.below(1 << 30), 8, 16);
        const QString date = QStringLiteral("%1.%2.%3")
                                 .arg(1 + random_.below(28), 2, 10, QLatin1Char('0'))
                                 .arg(1 + random_.below(12), 2, 10, QLatin1Char('0'))
                                 .arg(1990 + random_.below(40));
        const QString time = QStringLiteral("%1:%2:07")
                                 .arg(random_.below(24), 2, 10, QLatin1Char('0'))
                                 .arg(counter_ % 60, 2, 10, QLatin1Char('0'));
        bed_.save(index, text, date, time);
        alive_[text] = date + QLatin1Char(' ') + time + QLatin1Char(' ') + text;
        everText_ << text << date + QLatin1Char(' ') + time;
    }

    void removeOne(int index) {
        const QStringList shown = bed_.entries(index);
        if (shown.isEmpty())
            return;
        const QString entry = shown[random_.below(shown.size())];
        const QString text = entry.section(QLatin1Char(' '), 2);
        if (bed_.remove(index, text)) {
            const QString root = edits_.rootOf(text);
            alive_.remove(root);
            deleted_ << root;
            edits_.deleted(root);
        }
    }

    SyncOutcome pass(int index, bool crash) {
        SyncOutcome outcome;
        qint64 stepsLeft = crash ? random_.below(6) : -1;
        try {
            outcome = bed_.pass(index, [&](SyncStep) {
                if (stepsLeft-- == 0)
                    throw Crash{};
            });
        } catch (const Crash&) {
        }
        const SqliteConnection connection(bed_.diaryPath(index), SqliteConnection::Mode::ReadOnly);
        if (const std::optional<SyncState> state = SyncStateTable::load(connection))
            engine_.claim(index, SyncFormat::folderName(state->installation));
        return outcome;
    }

    // With `carriedWhole` every file in the folder is as its writer wrote it.
    void takeUpPasswordChange(int index, const SyncOutcome& outcome, bool now, bool carriedWhole) {
        if (!outcome.passwordChangedElsewhere || !now)
            return;
        const SqliteConnection connection(bed_.diaryPath(index), SqliteConnection::Mode::ReadOnly);
        const std::optional<SyncState> state = SyncStateTable::load(connection);
        // A damaged copy of an announcement names a key nobody made, or the key with a password record damaged on
        // the way: the head is not sealed, and a diary that lacks the key cannot tell. No password opens such a
        // record; the password opens the key at once only where a whole announcement of it lies in the folder, and
        // otherwise nothing changes until a pass sees a whole one.
        QVERIFY2(!hostile_.announced(state->foreignKeyId), "a key planted without the password is asked for");
        if (random_.below(4) == 0) {
            // The planter's own password opens its key, never this diary.
            const QByteArray before = bed_.diaryBytes(index);
            QVERIFY(!SyncPasswordChange::adopt(bed_.diaryPath(index), bed_.syncFolder(index), *bed_.keyOf(index),
                                               HostileWriter::password()));
            QCOMPARE(bed_.diaryBytes(index), before);
        }
        const auto known = keys_.find(state->foreignKeyId);
        if (carriedWhole) {
            QVERIFY(known != keys_.end());
            QCOMPARE(state->foreignRecord, known->second.record);
        }
        if (known == keys_.end())
            return;
        const QByteArray before = bed_.diaryBytes(index);
        const DiaryKeyPtr key = SyncPasswordChange::adopt(bed_.diaryPath(index), bed_.syncFolder(index),
                                                          *bed_.keyOf(index), known->second.password);
        if (state->foreignRecord != known->second.record &&
            !SyncFolderChecks::announces(bed_.syncFolder(index), known->first, known->second.record)) {
            QVERIFY(!key);
            QCOMPARE(bed_.diaryBytes(index), before);
            return;
        }
        QVERIFY(key);
        bed_.setKey(index, key);
    }

    void toggleOnline(int index) {
        int online = 0;
        for (int other = 0; other < bed_.count(); ++other)
            online += engine_.isOnline(other) ? 1 : 0;
        if (!engine_.isOnline(index) || online > 1)
            engine_.setOnline(index, !engine_.isOnline(index));
    }

    // On a computer where sync is on: a diary whose password changed before it ever synced is another diary, which
    // joins the folder with the folder's password.
    void changePassword(int index) {
        const SqliteConnection connection(bed_.diaryPath(index), SqliteConnection::Mode::ReadOnly);
        if (!SyncStateTable::load(connection))
            return;
        const QString password = QStringLiteral("parola %1").arg(++counter_);
        const DiaryKeyPtr key = bed_.database(index).changePassword(*bed_.keyOf(index), password);
        keys_[Vault::keyId(*key)] = {key, password, bed_.database(index).firstPasswordRecord()};
        bed_.setKey(index, key);
    }

    // A recovery is a password change made with the recovery key. Someone who still knows an old password plants a
    // recovery key under its key.
    void actOnRecoveryKey(int index) {
        const qint64 roll = random_.below(10);
        const bool synced =
            SyncStateTable::load(SqliteConnection(bed_.diaryPath(index), SqliteConnection::Mode::ReadOnly)).has_value();
        if (roll < 4) {
            recovery_.makeKey(bed_, index);
        } else if (roll < 7 && passwordChanges_ && synced) {
            const QString password = QStringLiteral("kurtarılan %1").arg(++counter_);
            if (const DiaryKeyPtr key = recovery_.recover(bed_, index, password)) {
                keys_[Vault::keyId(*key)] = {key, password, bed_.database(index).firstPasswordRecord()};
                bed_.setKey(index, key);
            }
        } else {
            plantUnderRetiredKey(true);
        }
    }

    void plantUnderRetiredKey(bool backupMayComeBack) {
        std::vector<DiaryKeyPtr> keys;
        for (const auto& [id, known] : keys_)
            keys.push_back(known.key);
        recovery_.plantUnderRetiredKey(engine_, bed_, keys,
                                       backup_ && backupMayComeBack ? backup_->bytes : QByteArray());
    }

    // The backup's own installation takes it back after a last pass, so that nothing it saved is lost unpublished.
    void restore() {
        const int index = backup_->index;
        pass(index, false);
        bed_.restore(index, backup_->bytes, backup_->key);
        backup_.reset();
        restored_ = true;
    }

    void copyToNewComputer(int index) {
        copied_ = true;
        const int copy = bed_.addCopyOf(index);
        engine_.addFolder(bed_.syncFolder(copy));
        // The entries its copy holds that the original has yet to publish travel from both; they are the same.
    }

    void addForeignDiary() {
        foreignAdded_ = true;
        const DiaryKeyPtr key = DiaryKey::random();
        const QByteArray installation = SyncFormat::randomId();
        std::vector<SyncRecord> records;
        records.emplace_back(SyncRecord::Type::EntryAdded, SyncFormat::randomId(), QStringLiteral("01.01.2001"),
                             QStringLiteral("10:00:00"), QByteArray("yabancı günlükten"));
        for (const auto type : {SyncFileHead::Type::Keys, SyncFileHead::Type::Records}) {
            SyncFileHead head;
            head.type = type;
            head.diary = Vault::keyId(*key);
            head.installation = installation;
            head.sequence = type == SyncFileHead::Type::Keys ? 1 : 2;
            head.generation = 99;
            head.passwordRecord = type == SyncFileHead::Type::Keys ? QByteArray(96, 'x') : QByteArray();
            engine_.addToCloud(SyncFormat::folderName(installation) + QLatin1Char('/') +
                                   SyncFormat::fileName(head.sequence, 0),
                               SyncFormat::write(head, *key, records));
        }
    }

    // Every key made in the run, by its id.
    SyncFormat::KeyLookup knownKey() const {
        return [this](const QByteArray& id) {
            const auto found = keys_.find(id);
            return found == keys_.end() ? nullptr : found->second.key.get();
        };
    }

    struct KnownKey {
        DiaryKeyPtr key;
        QString password;
        // The one record made for the key: every announcement of it carries these bytes unless damaged on the way.
        QByteArray record;
    };
    struct Backup {
        int index;
        QByteArray bytes;
        DiaryKeyPtr key;
    };

    TestRandom& random_;
    SyncTestBed bed_;
    ModelSyncEngine engine_;
    HostileWriter hostile_;
    SimulatedEdits edits_;
    SimulatedRecovery recovery_;
    bool passwordChanges_;
    std::map<QByteArray, KnownKey> keys_;
    QMap<QString, QString> alive_; // text → as shown
    QSet<QString> deleted_;
    QStringList everText_;
    std::optional<Backup> backup_;
    bool copied_ = false;
    bool foreignAdded_ = false;
    bool restored_ = false;
    int counter_ = 0;
};

int runCount() {
    bool ok = false;
    const int runs = qEnvironmentVariableIntValue("DIARY_SYNC_RUNS", &ok);
    if (qEnvironmentVariableIsSet("DIARY_TEST_SEED"))
        return 1;
    return ok && runs > 0 ? runs : 150;
}

// Runs go in batches, each a test function's row, so that a run that fails ends only the runs of its own batch.
constexpr int kRunsPerBatch = 15;
} // namespace

class SyncSimulationTest final : public QObject {
    Q_OBJECT

private slots:
    void seededRuns_endWithTheSameEntriesEverywhere_data() {
        QTest::addColumn<int>("runs");
        for (int left = runCount(), batch = 1; left > 0; left -= kRunsPerBatch, ++batch)
            QTest::addRow("batch %d", batch) << std::min(left, kRunsPerBatch);
    }

    void seededRuns_endWithTheSameEntriesEverywhere() {
        QFETCH(int, runs);
        for (int run = 0; run < runs; ++run) {
            TestRandom random;
            Simulation simulation(random, 3 + int(random.below(3)), random.below(4) == 0);
            simulation.run(40 + int(random.below(80)));
            if (QTest::currentTestFailed())
                return;
            simulation.drain();
            if (QTest::currentTestFailed())
                return;
            const QString failure = simulation.check();
            QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("seed %1: %2").arg(random.seed()).arg(failure)));
        }
    }
};

QTEST_GUILESS_MAIN(SyncSimulationTest)
#include "tst_SyncSimulation.moc"
