// SPDX-License-Identifier: GPL-3.0-or-later
// Passes of installations of one diary that share a sync folder: entries and deletions travel, nothing is lost to
// a missing or damaged file, copies and restores take ids of their own.
#include "DiarySchema.h"
#include "SqliteConnection.h"
#include "SyncFolderChecks.h"
#include "SyncFolderFiles.h"
#include "SyncJoin.h"
#include "SyncLedger.h"
#include "SyncPasswordChange.h"
#include "SyncSettings.h"
#include "SyncState.h"
#include "SyncTestBed.h"
#include "Vault.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

namespace {
struct Crash {};

const QString kText = QStringLiteral("Şişli'de ıslak çiçekler, İğdır'da kar. 🌧\nİkinci satır");

QStringList filesIn(const QString& folder) {
    QStringList names;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        names << QDir(folder).relativeFilePath(files.next());
    names.sort();
    return names;
}

// Replaces the sync file of installation 0 that is first by name with `bytes`.
QString firstFileOf(const SyncTestBed& bed, int index) {
    for (const QString& name : filesIn(bed.syncFolder(index)))
        if (name.endsWith(QLatin1String(".tvs")))
            return QDir(bed.syncFolder(index)).filePath(name);
    return {};
}

// Writes again, under the diary key, the file in the shared folder that carries the entry with `text`, with `date`
// and `time` for each of its entries; returns the file's name in the folder as a pass reports it.
QString rewriteEntriesOf(const SyncTestBed& bed, const QByteArray& text, const QString& date, const QString& time) {
    const DiaryKey& key = *bed.key();
    const QByteArray keyId = Vault::keyId(key);
    const SyncFormat::KeyLookup keys = [&](const QByteArray& id) { return id == keyId ? &key : nullptr; };
    for (const QString& name : filesIn(bed.syncFolder(0))) {
        QFile file(QDir(bed.syncFolder(0)).filePath(name));
        if (!file.open(QIODevice::ReadWrite))
            continue;
        const QByteArray bytes = file.readAll();
        const std::optional<SyncFileHead> head = SyncFormat::readHead(bytes);
        if (!head || head->type != SyncFileHead::Type::Records)
            continue;
        SyncFormat::ReadFile read =
            SyncFormat::read(bytes, {head->diary, head->installation, head->sequence, head->revision}, keys);
        if (std::none_of(read.records.begin(), read.records.end(),
                         [&](const SyncRecord& record) { return record.text == text; }))
            continue;
        for (SyncRecord& record : read.records) {
            record.date = date;
            record.time = time;
        }
        file.resize(0);
        file.write(SyncFormat::write(*head, key, read.records));
        return name;
    }
    return {};
}
// A key announcement of installation `index` as it was written, to put back once a test has damaged it.
struct AnnouncementCopy {
    QString path;
    QByteArray bytes;

    void putBack() const {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

// Changes the byte at `at` of the password record in the newest key announcement of installation `index` (from the
// record's end when negative), as a copy damaged on the way would be.
AnnouncementCopy damageAnnouncement(const SyncTestBed& bed, int index, int at) {
    const SqliteConnection connection(bed.diaryPath(index), SqliteConnection::Mode::ReadOnly);
    const QString folder =
        SyncFolderFiles::installationFolder(bed.syncFolder(index), SyncStateTable::load(connection)->installation);
    const std::vector<SyncFileName> files = SyncFolderFiles::list(folder).files;
    for (auto file = files.rbegin(); file != files.rend(); ++file) {
        const std::optional<SyncFileHead> head = SyncFolderFiles::readHead(file->path);
        if (!head || head->type != SyncFileHead::Type::Keys)
            continue;
        AnnouncementCopy whole{file->path, *SyncFolderFiles::read(file->path)};
        QByteArray bytes = whole.bytes;
        const qsizetype record = bytes.indexOf(head->passwordRecord);
        bytes[record + (at < 0 ? head->passwordRecord.size() + at : at)] ^= 0x20;
        QFile damaged(file->path);
        if (damaged.open(QIODevice::WriteOnly | QIODevice::Truncate))
            damaged.write(bytes);
        return whole;
    }
    return {};
}
} // namespace

class SyncPassTest final : public QObject {
    Q_OBJECT

private slots:
    void entriesAndDeletions_travelBothWays() {
        SyncTestBed bed(2);
        bed.save(0, kText);
        bed.save(1, QStringLiteral("ikinci"), QStringLiteral("08.05.2006"), QStringLiteral("09:00:00"));
        QCOMPARE(bed.pass(0).sent, 1);
        const SyncOutcome second = bed.pass(1);
        QCOMPARE(second.received, 1);
        QCOMPARE(second.sent, 1);
        QCOMPARE(bed.pass(0).received, 1);
        QCOMPARE(bed.entries(0), bed.entries(1));
        QVERIFY(bed.entries(0).contains(QStringLiteral("07.05.2006 14:05:09 ") + kText));

        QVERIFY(bed.remove(1, kText));
        bed.pass(1);
        QCOMPARE(bed.pass(0).deleted, 1);
        QCOMPARE(bed.entries(0), QStringList{QStringLiteral("08.05.2006 09:00:00 ikinci")});
        QCOMPARE(bed.entries(1), bed.entries(0));
        // A pass with nothing new sends and receives nothing.
        const SyncOutcome quiet = bed.pass(1);
        QCOMPARE(quiet.sent + quiet.received + quiet.deleted, 0);
    }

    void deletedEntry_leavesTheFolder_andNeverAppearsWhereItArrivesLate() {
        SyncTestBed bed(3);
        const QString secret = QStringLiteral("silinecek gizli metin");
        bed.save(0, secret);
        bed.pass(0);
        bed.pass(1);
        QVERIFY(bed.remove(1, secret));
        bed.pass(1);
        // Installation 0 sees the deletion and rewrites its file without the text.
        bed.pass(0);
        bed.pass(2);
        QVERIFY(bed.entries(2).isEmpty());
        QVERIFY(bed.entries(0).isEmpty());
        SqliteConnection connection(bed.diaryPath(0));
        QVERIFY(SyncLedger::filesWithDeletedTexts(connection).empty());
        // Every file of installation 0 opens, and none carries the entry any more.
        for (const QString& name : filesIn(bed.syncFolder(0))) {
            const QString path = QDir(bed.syncFolder(0)).filePath(name);
            const auto numbers = SyncFormat::parseFileName(QFileInfo(path).fileName());
            const auto id = SyncFormat::parseFolderName(QFileInfo(path).dir().dirName());
            QVERIFY(numbers && id);
            const SyncFormat::ReadFile file = SyncFormat::read(
                *SyncFolderFiles::read(path), {Vault::keyId(*bed.key()), *id, numbers->first, numbers->second},
                [&](const QByteArray&) { return bed.key().get(); });
            QCOMPARE(file.problem, SyncFormat::Problem::None);
            for (const SyncRecord& record : file.records)
                QVERIFY(record.type != SyncRecord::Type::EntryAdded);
        }
    }

    // A pass that ends at any of its steps, as at a crash there, leaves what the next passes finish: a file written
    // but not yet recorded counts as written, an applied file is not applied twice, a rewrite is done again.
    void passCutAtEachStep_isFinishedByTheNextPasses() {
        for (const int cutting : {0, 1}) {
            for (int cut = 0;; ++cut) {
                SyncTestBed bed(2);
                bed.save(0, QStringLiteral("bir"));
                bed.save(1, QStringLiteral("iki"));
                bed.pass(0);
                bed.pass(1);
                bed.pass(0);
                QVERIFY(bed.remove(1, QStringLiteral("bir")));
                bed.save(1, QStringLiteral("üç"));
                bed.pass(1);
                bed.save(0, QStringLiteral("dört"));
                int step = 0;
                bool cutShort = false;
                try {
                    bed.pass(cutting, [&](SyncStep) {
                        if (step++ == cut)
                            throw Crash{};
                    });
                } catch (const Crash&) {
                    cutShort = true;
                }
                if (!cutShort)
                    break; // every step of this pass was cut once
                for (int round = 0; round < 3; ++round)
                    for (const int index : {0, 1})
                        bed.pass(index);
                const QStringList expected{QStringLiteral("07.05.2006 14:05:09 dört"),
                                           QStringLiteral("07.05.2006 14:05:09 iki"),
                                           QStringLiteral("07.05.2006 14:05:09 üç")};
                QCOMPARE(bed.entries(0), expected);
                QCOMPARE(bed.entries(1), expected);
                const SqliteConnection connection(bed.diaryPath(0));
                QVERIFY(SyncLedger::filesWithDeletedTexts(connection).empty());
            }
        }
    }

    // Entries sealed for their rows before their file is applied: a seal is taken only for the number it was made
    // for. Whether the guessed numbers hold, are off, or shift after an entry known here already, every entry added
    // opens as it was written.
    void sealsMadeAhead_holdOnlyForTheirNumbers_data() {
        QTest::addColumn<qint64>("guessOff");
        QTest::addColumn<bool>("firstKnown");
        QTest::newRow("guessed right") << qint64(0) << false;
        QTest::newRow("guessed one too high") << qint64(1) << false;
        QTest::newRow("guessed one too low") << qint64(-1) << false;
        QTest::newRow("first entry known here") << qint64(0) << true;
    }

    void sealsMadeAhead_holdOnlyForTheirNumbers() {
        QFETCH(qint64, guessOff);
        QFETCH(bool, firstKnown);
        SyncTestBed bed(1);
        bed.save(0, QStringLiteral("ilk"));
        const SqliteConnection connection(bed.diaryPath(0));
        std::vector<SyncRecord> records;
        for (int i = 0; i < 3; ++i)
            records.emplace_back(SyncRecord::Type::EntryAdded, SyncFormat::randomId(), QStringLiteral("07.05.2006"),
                                 QStringLiteral("10:00:0%1").arg(i), (kText + QString::number(i)).toUtf8());
        const QByteArray installation = SyncFormat::randomId();
        SqliteTransaction transaction(connection);
        DiarySchema::bringUpToDate(connection);
        if (firstKnown)
            SyncLedger::apply(connection, *bed.key(), {records.front()}, installation, false);
        const SyncLedger::SealedAhead ahead =
            SyncLedger::sealAhead(*bed.key(), records, DiarySchema::nextEntryNumber(connection) + guessOff);
        QCOMPARE(SyncLedger::apply(connection, *bed.key(), records, installation, false, ahead).entriesAdded,
                 firstKnown ? 2 : 3);
        transaction.commit();
        QStringList expected{QStringLiteral("07.05.2006 14:05:09 ilk")};
        for (int i = 0; i < 3; ++i)
            expected << QStringLiteral("07.05.2006 10:00:0%1 ").arg(i) + kText + QString::number(i);
        expected.sort();
        QCOMPARE(bed.entries(0), expected);
    }

    void personalWords_joinEveryDictionary() {
        SyncTestBed bed(2);
        const auto setWords = [&](int index, const QString& words) {
            bed.database(index).writeSealedPersonalWords(Vault::Kodla(*bed.key(), words, kPersonalWordsPlace));
        };
        const auto wordsOf = [&](int index) {
            return Vault::coz(*bed.key(), *bed.database(index).sealedPersonalWords(), kPersonalWordsPlace);
        };
        setWords(0, QStringLiteral("Korvanis\nZırtapoz"));
        setWords(1, QStringLiteral("İğdır"));
        for (int round = 0; round < 2; ++round)
            for (const int index : {0, 1})
                bed.pass(index);
        QCOMPARE(wordsOf(0), QStringLiteral("Korvanis\nZırtapoz\nİğdır"));
        QCOMPARE(wordsOf(1), wordsOf(0));
        QVERIFY(!bed.folderBytes(0).contains("Zırtapoz"));
    }

    void missingOrEmptyFolder_deletesNothing() {
        SyncTestBed bed(2);
        bed.save(0, kText);
        bed.pass(0);
        bed.pass(1);
        QDir(bed.syncFolder(0)).removeRecursively();
        QVERIFY(bed.pass(1).folderMissing);
        QCOMPARE(bed.entries(1).size(), 1);
        // A bare folder where files were written is a disk unmounted from under its mount point: missing too.
        QDir().mkpath(bed.syncFolder(0));
        QVERIFY(bed.pass(0).folderMissing);
        QVERIFY(QDir(bed.syncFolder(0)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        // An emptied folder that shows it is there (a sync tool's marker): the installation that wrote there
        // publishes its entries again under a new id.
        QVERIFY(QDir(bed.syncFolder(0)).mkdir(QStringLiteral(".stfolder")));
        const SyncOutcome again = bed.pass(0);
        QVERIFY(again.tookNewId);
        QCOMPARE(again.sent, 1);
        QCOMPARE(bed.pass(1).deleted, 0);
        QCOMPARE(bed.entries(1), bed.entries(0));
    }

    void damagedFile_isSetAsideWhole_andAppliedOnceItIsWhole() {
        SyncTestBed bed(2);
        bed.save(0, QStringLiteral("bir"));
        bed.save(0, QStringLiteral("iki"));
        bed.pass(0);
        const QString path = firstFileOf(bed, 0);
        QVERIFY(!path.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        file.close();
        // Cut short, as a copy still being carried.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(whole.left(whole.size() - 10));
        file.close();
        const SyncOutcome cut = bed.pass(1);
        QCOMPARE(cut.setAside.size(), 1);
        QCOMPARE(cut.received, 0);
        QVERIFY(bed.entries(1).isEmpty());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(whole);
        file.close();
        QCOMPARE(bed.pass(1).received, 2);
    }

    // A file that opens under the diary key yet carries an entry no diary can hold (a faulty program wrote it, or
    // someone who has the password) is set aside whole, as a damaged one; it stops no other installation's files.
    void fileWithAnEntryOfNoShape_isSetAsideWhole_andHoldsUpNoOtherInstallation_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("date") << QStringLiteral("yarın") << QStringLiteral("14:05:09");
        QTest::newRow("time") << QStringLiteral("07.05.2006") << QStringLiteral("öğlen");
        QTest::newRow("line break") << QStringLiteral("07.05\n.2006") << QStringLiteral("14:05:09");
    }
    void fileWithAnEntryOfNoShape_isSetAsideWhole_andHoldsUpNoOtherInstallation() {
        QFETCH(QString, date);
        QFETCH(QString, time);
        SyncTestBed bed(3);
        bed.save(1, QStringLiteral("üç"));
        bed.pass(1);
        bed.save(0, QStringLiteral("bir"));
        bed.save(0, QStringLiteral("iki"));
        bed.pass(0);
        const QString forged = rewriteEntriesOf(bed, "bir", date, time);
        QVERIFY(!forged.isEmpty());
        const SyncOutcome outcome = bed.pass(2);
        QCOMPARE(outcome.setAside, QStringList{forged});
        QCOMPARE(bed.entries(2).size(), 1);
        QVERIFY(bed.entries(2).constFirst().endsWith(QStringLiteral("üç")));
    }

    void strangersAndNewerFormats_areLeftAlone() {
        SyncTestBed bed(2);
        bed.save(0, QStringLiteral("bir"));
        bed.pass(0);
        const QString path = firstFileOf(bed, 0);
        QFile::copy(path, QFileInfo(path).dir().filePath(
                              QStringLiteral("000000000001-0.sync-conflict-20261214-101010-ABCDEFG.tvs")));
        QFile::copy(path, QFileInfo(path).dir().filePath(QStringLiteral("000000000001-0 (conflicted copy).tvs")));
        // A file a sync tool is still carrying in is not set aside.
        QFile::copy(path, QFileInfo(path).dir().filePath(QStringLiteral(".syncthing.000000000009-0.tvs.tmp")));
        const SyncOutcome outcome = bed.pass(1);
        QCOMPARE(outcome.setAside.size(), 2);
        QCOMPARE(outcome.received, 1);

        // A later file in a format of a later program.
        bed.save(0, QStringLiteral("iki"));
        bed.pass(0);
        // The newest file of installation 0: names sort by their numbers.
        const QDir installation0 = QFileInfo(path).dir();
        const QString later = installation0.filePath(installation0.entryList({QStringLiteral("*-0.tvs")}).last());
        QVERIFY(!later.isEmpty());
        QFile file(later);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(8);
        file.write(QByteArray(1, char(SyncFormat::kVersion + 1)) + QByteArray(1, '\0'));
        file.close();
        const SyncOutcome newer = bed.pass(1);
        QVERIFY(newer.newerFormat);
        QCOMPARE(newer.received, 0);
    }

    void copiedOrRestoredDiary_takesANewId_andTheFolderBringsBackTheRest() {
        SyncTestBed bed(2);
        bed.save(0, QStringLiteral("önce"));
        bed.pass(0);
        const QString backup = bed.diaryPath(0) + QStringLiteral(".yedek");
        QVERIFY(QFile::copy(bed.diaryPath(0), backup));
        bed.save(0, QStringLiteral("sonra"));
        bed.pass(0);
        // Restore the older copy: its next file number is taken already.
        QFile::remove(bed.diaryPath(0));
        QVERIFY(QFile::copy(backup, bed.diaryPath(0)));
        bed.save(0, QStringLiteral("geri yüklendikten sonra"));
        const SyncOutcome restored = bed.pass(0);
        QVERIFY(restored.tookNewId);
        QCOMPARE(restored.received, 1);
        bed.pass(1);
        QCOMPARE(bed.entries(1).size(), 3);
        QCOMPARE(bed.entries(0), bed.entries(1));
        // Everything the older id wrote is published again under the new one, and its folder goes.
        QCOMPARE(QDir(bed.syncFolder(0)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
        bed.pass(0);
        QCOMPARE(QDir(bed.syncFolder(0)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);

        // The same diary on another machine.
        bed.movePlace(1);
        QVERIFY(bed.pass(1).tookNewId);
        QCOMPARE(bed.entries(1).size(), 3);
    }

    // A copy taken of a restored diary before its first pass is restored in turn: the id the first restore took is
    // the replaced diary's, which nobody writes under any more. The restored diary takes it for an earlier one of its
    // own, so what it carries is published again, its folder goes, and a text deleted later leaves the folder.
    void restoredTwice_leavesNoIdBehindThatKeepsADeletedText() {
        SyncTestBed bed(2);
        bed.pass(0);
        bed.pass(1);
        const QByteArray first = bed.diaryBytes(0);
        bed.save(0, QStringLiteral("ilk"));
        bed.pass(0);
        bed.restore(0, first, bed.keyOf(0));
        const QByteArray restored = bed.diaryBytes(0);
        QVERIFY(bed.pass(0).tookNewId);
        bed.save(0, QStringLiteral("silinecek"));
        bed.pass(0);
        bed.restore(0, restored, bed.keyOf(0));
        QVERIFY(bed.pass(0).tookNewId);
        bed.pass(1);
        QVERIFY(bed.remove(1, QStringLiteral("silinecek")));
        for (int round = 0; round < 3; ++round) {
            bed.pass(1);
            bed.pass(0);
        }
        QCOMPARE(bed.entries(0), bed.entries(1));
        QCOMPARE(bed.entries(0).size(), 1);
        const SyncFormat::KeyLookup keys = [&bed](const QByteArray&) { return bed.key().get(); };
        QCOMPARE(SyncFolderChecks::deletedTextLeft(bed.syncFolder(0), Vault::keyId(*bed.key()), keys,
                                                   {QStringLiteral("silinecek")}),
                 QString());
        QCOMPARE(QDir(bed.syncFolder(0)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    }

    // A backup from before a password change here is restored. Whichever password the folder ends with, the entry
    // written under the replaced password is read everywhere, and the restored diary is asked for that password.
    void restoreFromBeforeAPasswordChange_losesNoEntryOfTheNewerKey_data() {
        QTest::addColumn<bool>("otherChangeWins");
        QTest::addColumn<bool>("backupBeforeSync");
        QTest::newRow("no other change") << false << false;
        QTest::newRow("another computer's later change wins") << true << false;
        QTest::newRow("the same, a backup from before sync") << true << true;
    }

    void restoreFromBeforeAPasswordChange_losesNoEntryOfTheNewerKey() {
        QFETCH(bool, otherChangeWins);
        QFETCH(bool, backupBeforeSync);
        SyncTestBed bed(2);
        const QByteArray backupBefore = bed.diaryBytes(0);
        bed.pass(0);
        bed.pass(1);
        const QByteArray backup = backupBeforeSync ? backupBefore : bed.diaryBytes(0);
        const DiaryKeyPtr backupKey = bed.keyOf(0);
        if (otherChangeWins) {
            // Two changes in a row stand after the one computer 0 makes next.
            for (const QString& password : {QStringLiteral("ara"), QStringLiteral("ikinci")}) {
                bed.setKey(1, bed.database(1).changePassword(*bed.keyOf(1), password));
                bed.pass(1);
            }
        }
        bed.setKey(0, bed.database(0).changePassword(*bed.keyOf(0), QStringLiteral("birinci")));
        bed.save(0, QStringLiteral("birinci anahtarla"));
        bed.pass(0);
        bed.restore(0, backup, backupKey);
        QVERIFY(bed.entries(0).isEmpty());

        QVERIFY(bed.pass(0).passwordChangedElsewhere);
        QVERIFY(bed.pass(0).passwordChangedElsewhere); // until it is taken up
        const QString folderPassword = otherChangeWins ? QStringLiteral("ikinci") : QStringLiteral("birinci");
        // Each computer takes up the folder's password once it is told of it, until nobody is told anything.
        for (int round = 0, told = 1; told > 0; ++round) {
            QVERIFY(round < 5);
            told = 0;
            for (const int index : {0, 1}) {
                if (!bed.pass(index).passwordChangedElsewhere)
                    continue;
                ++told;
                const DiaryKeyPtr key = SyncPasswordChange::adopt(bed.diaryPath(index), bed.syncFolder(index),
                                                                  *bed.keyOf(index), folderPassword);
                QVERIFY(key);
                bed.setKey(index, key);
            }
        }
        QCOMPARE(bed.entries(1).size(), 1);
        QCOMPARE(bed.entries(0), bed.entries(1));
    }

    void passwordChangedElsewhere_isTold_andTheNewKeyOpensEverything() {
        SyncTestBed bed(2);
        bed.save(0, QStringLiteral("eski anahtarla"));
        bed.pass(0);
        bed.pass(1);
        bed.setKey(0, bed.database(0).changePassword(*bed.keyOf(0), QStringLiteral("yeni parola")));
        bed.save(0, QStringLiteral("yeni anahtarla"));
        bed.pass(0);
        const SyncOutcome told = bed.pass(1);
        QVERIFY(told.passwordChangedElsewhere);
        QCOMPARE(told.received, 0);
        QVERIFY(!bed.folderBytes(0).contains("yeni anahtarla"));

        QVERIFY(
            !SyncPasswordChange::adopt(bed.diaryPath(1), bed.syncFolder(1), *bed.keyOf(1), QStringLiteral("parola")));
        const DiaryKeyPtr adopted = SyncPasswordChange::adopt(bed.diaryPath(1), bed.syncFolder(1), *bed.keyOf(1),
                                                              QStringLiteral("yeni parola"));
        QVERIFY(adopted);
        bed.setKey(1, adopted);
        const SyncOutcome after = bed.pass(1);
        QVERIFY(!after.passwordChangedElsewhere);
        QCOMPARE(after.received, 1);
        QCOMPARE(bed.entries(1), bed.entries(0));
        QVERIFY(!Vault::openPasswordRecord(bed.database(1).firstPasswordRecord(), QStringLiteral("parola")));

        // A third computer that joins later with the new password opens what was written under the old key too.
        const int third = bed.addCopyOf(1);
        QCOMPARE(bed.pass(third).received, 0); // its copy holds every entry already
        QCOMPARE(bed.entries(third), bed.entries(0));
    }

    // A byte of an announcement's password record changed on the way, in its magic or in its cost: no password could
    // open the record, so nobody is asked for one, and nothing ends or changes until the whole copy is carried in.
    void announcementWithAMalformedPasswordRecord_asksNothing_untilItIsWhole_data() {
        QTest::addColumn<int>("at");
        QTest::newRow("magic") << 0;
        QTest::newRow("cost") << 5;
    }

    void announcementWithAMalformedPasswordRecord_asksNothing_untilItIsWhole() {
        QFETCH(int, at);
        SyncTestBed bed(2);
        bed.pass(0);
        bed.pass(1);
        bed.setKey(0, bed.database(0).changePassword(*bed.keyOf(0), QStringLiteral("yeni parola")));
        bed.save(0, QStringLiteral("yeni anahtarla"));
        bed.pass(0);
        const AnnouncementCopy damaged = damageAnnouncement(bed, 0, at);
        QVERIFY(!bed.pass(1).passwordChangedElsewhere);
        const QByteArray before = bed.diaryBytes(1);
        QVERIFY(!SyncPasswordChange::adopt(bed.diaryPath(1), bed.syncFolder(1), *bed.keyOf(1),
                                           QStringLiteral("yeni parola")));
        QCOMPARE(bed.diaryBytes(1), before);
        // Joining the folder from another diary is refused with that record too, and changes nothing there.
        SyncTestBed other(1, true, QStringLiteral("başka"));
        const std::optional<SyncFolderDiary> found =
            SyncJoin::otherDiaryIn(bed.syncFolder(0), other.diaryPath(0), *other.key());
        QVERIFY(found);
        QVERIFY(!SyncJoin::join(*found, other.diaryPath(0), *other.key(), QStringLiteral("yeni parola"), "yer"));
        QVERIFY(Vault::openPasswordRecord(other.database(0).firstPasswordRecord(), QStringLiteral("başka")));

        damaged.putBack();
        QVERIFY(bed.pass(1).passwordChangedElsewhere);
        const DiaryKeyPtr adopted = SyncPasswordChange::adopt(bed.diaryPath(1), bed.syncFolder(1), *bed.keyOf(1),
                                                              QStringLiteral("yeni parola"));
        QVERIFY(adopted);
        bed.setKey(1, adopted);
        bed.pass(1);
        QCOMPARE(bed.entries(1), bed.entries(0));
    }

    // The sealed key in an announcement's password record changed on the way: its proofs no longer hold, so it is no
    // member's announcement and nobody is asked for a password. A whole announcement of that key, the whole copy
    // carried in or another computer's after it took the key up, is asked for and opens with the password.
    void announcementDamagedInItsSealedKey_givesWayToAWholeOne_data() {
        QTest::addColumn<bool>("wholeCopyCarriedIn");
        QTest::newRow("the whole copy carried in") << true;
        QTest::newRow("another computer's announcement") << false;
    }

    void announcementDamagedInItsSealedKey_givesWayToAWholeOne() {
        QFETCH(bool, wholeCopyCarriedIn);
        SyncTestBed bed(3);
        for (const int index : {0, 1, 2})
            bed.pass(index);
        bed.setKey(0, bed.database(0).changePassword(*bed.keyOf(0), QStringLiteral("yeni parola")));
        bed.save(0, QStringLiteral("yeni anahtarla"));
        bed.pass(0);
        QVERIFY(bed.pass(2).passwordChangedElsewhere); // computer 2 holds the whole record
        const AnnouncementCopy damaged = damageAnnouncement(bed, 0, -1);
        QVERIFY(!bed.pass(1).passwordChangedElsewhere);
        const QByteArray before = bed.diaryBytes(1);
        QVERIFY(!SyncPasswordChange::adopt(bed.diaryPath(1), bed.syncFolder(1), *bed.keyOf(1),
                                           QStringLiteral("yeni parola")));
        QCOMPARE(bed.diaryBytes(1), before);

        if (wholeCopyCarriedIn) {
            damaged.putBack();
        } else {
            const DiaryKeyPtr second = SyncPasswordChange::adopt(bed.diaryPath(2), bed.syncFolder(2), *bed.keyOf(2),
                                                                 QStringLiteral("yeni parola"));
            QVERIFY(second);
            bed.setKey(2, second);
            bed.pass(2);
        }
        QVERIFY(bed.pass(1).passwordChangedElsewhere);
        const DiaryKeyPtr adopted = SyncPasswordChange::adopt(bed.diaryPath(1), bed.syncFolder(1), *bed.keyOf(1),
                                                              QStringLiteral("yeni parola"));
        QVERIFY(adopted);
        bed.setKey(1, adopted);
        QVERIFY(!bed.pass(1).passwordChangedElsewhere);
        damaged.putBack(); // until then it holds up the files computer 0 wrote after it
        bed.pass(1);
        QCOMPARE(bed.entries(1), bed.entries(0));
        QVERIFY(Vault::openPasswordRecord(bed.database(1).firstPasswordRecord(), QStringLiteral("yeni parola")));
    }

    void anotherDiary_joinsTheFolderWithItsPassword_andKeepsItsEntries() {
        SyncTestBed folderDiary(1);
        folderDiary.save(0, QStringLiteral("klasördeki günlükten"));
        folderDiary.pass(0);
        SyncTestBed other(1, true, QStringLiteral("başka"));
        other.save(0, QStringLiteral("bu bilgisayarın günlüğünden"));
        const QString folder = folderDiary.syncFolder(0);
        // A file still being carried in tells nothing of whose the folder is.
        QFile carried(QFileInfo(firstFileOf(folderDiary, 0)).dir().filePath(QStringLiteral("000000000000-0.tvs")));
        QVERIFY(carried.open(QIODevice::WriteOnly));
        carried.write("TVKE");
        carried.close();
        const std::optional<SyncFolderDiary> found = SyncJoin::otherDiaryIn(folder, other.diaryPath(0), *other.key());
        QVERIFY(found);
        const SyncSettings before{QStringLiteral("/media/önceki"), QStringLiteral("Çalışma odası")};
        before.write(other.database(0), *other.key());
        QVERIFY(!SyncJoin::join(*found, other.diaryPath(0), *other.key(), QStringLiteral("başka"), "yer"));
        QCOMPARE(other.entries(0).size(), 1);
        QCOMPARE(SyncSettings::read(other.database(0), *other.key()).folder, before.folder);
        const DiaryKeyPtr joined =
            SyncJoin::join(*found, other.diaryPath(0), *other.key(), QStringLiteral("parola"), "yer");
        QVERIFY(joined);
        QVERIFY(Vault::openPasswordRecord(other.database(0).firstPasswordRecord(), QStringLiteral("parola")));
        // The join keeps the folder it joined, with the name this computer went by, under the joined key.
        const SyncSettings after = SyncSettings::read(other.database(0), *joined);
        QCOMPARE(after.folder, folder);
        QCOMPARE(after.name, before.name);
        other.setKey(0, joined);
        // Both diaries' entries, on both computers.
        const std::atomic<bool> stop{false};
        const SyncOutcome outcome = SyncPass({other.diaryPath(0),
                                              folder,
                                              "yer",
                                              QStringLiteral("öteki"),
                                              joined,
                                              QDateTime::currentDateTimeUtc(),
                                              {}},
                                             stop)
                                        .run();
        QCOMPARE(outcome.received, 1);
        QCOMPARE(outcome.sent, 1);
        QCOMPARE(folderDiary.pass(0).received, 1);
        QCOMPARE(other.entries(0), folderDiary.entries(0));
        QVERIFY(!SyncJoin::otherDiaryIn(folder, other.diaryPath(0), *joined));
    }

    void passwordsChangedApart_endWithOnePasswordThatOpensEverything() {
        SyncTestBed bed(3);
        bed.pass(0);
        bed.pass(1);
        bed.pass(2);
        bed.setKey(0, bed.database(0).changePassword(*bed.keyOf(0), QStringLiteral("birinci")));
        bed.setKey(2, bed.database(2).changePassword(*bed.keyOf(2), QStringLiteral("üçüncü")));
        bed.save(0, QStringLiteral("birinci bilgisayarda"));
        bed.save(2, QStringLiteral("üçüncü bilgisayarda"));
        bed.save(1, QStringLiteral("ikinci bilgisayarda"));
        for (int round = 0; round < 2; ++round)
            for (int index = 0; index < 3; ++index)
                bed.pass(index);
        // Exactly one of the two new keys wins; the other two computers are asked for its password.
        const bool firstWins = !bed.pass(0).passwordChangedElsewhere;
        QCOMPARE(bed.pass(2).passwordChangedElsewhere, firstWins);
        QVERIFY(bed.pass(1).passwordChangedElsewhere);
        const QString winner = firstWins ? QStringLiteral("birinci") : QStringLiteral("üçüncü");
        for (const int index : {firstWins ? 2 : 0, 1}) {
            const DiaryKeyPtr key =
                SyncPasswordChange::adopt(bed.diaryPath(index), bed.syncFolder(index), *bed.keyOf(index), winner);
            QVERIFY(key);
            bed.setKey(index, key);
        }
        for (int round = 0; round < 2; ++round)
            for (int index = 0; index < 3; ++index)
                QVERIFY(!bed.pass(index).passwordChangedElsewhere);
        QCOMPARE(bed.entries(0).size(), 3);
        QCOMPARE(bed.entries(1), bed.entries(0));
        QCOMPARE(bed.entries(2), bed.entries(0));
    }
};

QTEST_GUILESS_MAIN(SyncPassTest)
#include "tst_SyncPass.moc"
