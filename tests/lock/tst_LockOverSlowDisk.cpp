// SPDX-License-Identifier: GPL-3.0-or-later
// A lock never waits for a disk: a sync pass or an automatic copy stuck in a flush that does not return is left to
// end on its own with its key wiped, and once the disk answers again nothing is damaged.
#include "AutoBackup.h"
#include "AutoBackupCopy.h"
#include "BackupCopies.h"
#include "DiarySync.h"
#include "HangingDisk.h"
#include "ProgramFixture.h"
#include "SqliteConnection.h"
#include "SyncFolderChecks.h"
#include "SyncLedger.h"
#include "SyncState.h"
#include "SyncTestBed.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kPassword = ProgramFixture::kPassword;
const QString kTyped = QStringLiteral("Bugün yazmaya başladım ama");
// The longest a lock may take with work stuck in a disk, and what quitting may: the waits of sync and the copies.
constexpr int kLockWithinMs = 1000;
constexpr int kQuitWithinMs = 1000 + AutoBackup::kQuitWaitMs + DiarySync::kQuitWaitMs;

enum Work { Sync = 1, AutomaticCopy = 2 };

// The program on a diary of three entries whose sync folder or automatic copies lie on a disk whose flushes hang.
struct Desk {
    // With `listingsToo` false only the disk's flushes hang.
    explicit Desk(int work, bool listingsToo = true)
        : syncFolder(QDir(slowDisk.path()).filePath(QStringLiteral("esitleme")))
        , copyFolder(QDir(slowDisk.path()).filePath(QStringLiteral("yedekler"))) {
        for (int day = 1; day <= 3; ++day)
            program.addEntry(QStringLiteral("0%1.05.2006").arg(day), QStringLiteral("14:05:09"),
                             QStringLiteral("Sevgili günlük, %1. gün").arg(day));
        shown = SyncTestBed::entriesOf(program.diary.database().path(), *program.key);
        QDir().mkpath(syncFolder);
        QDir().mkpath(copyFolder);
        if (work & Sync)
            SyncSettings{syncFolder, QStringLiteral("masa")}.write(program.diary.database(), *program.key);
        if (work & AutomaticCopy) {
            AutoBackupSettings settings;
            settings.on = true;
            settings.folder = copyFolder;
            settings.write(program.diary.database(), *program.key);
        }
        HangingDisk::hang(slowDisk.path(), listingsToo);
    }
    ~Desk() { HangingDisk::answer(); }

    // Logs in; true once the work that started with the session waits at the flush.
    bool logInUntilStuck() {
        return program.logIn(kPassword) && QTest::qWaitFor([] { return HangingDisk::waiting() > 0; }, 20000);
    }
    // Milliseconds a lock took.
    qint64 lockTime() {
        QElapsedTimer took;
        took.start();
        program.lock();
        return took.elapsed();
    }

    QPlainTextEdit* typed() const { return program.main()->findChild<QPlainTextEdit*>(QStringLiteral("YaziAlani")); }
    DiarySync& sync() { return program.program.sync(); }
    AutoBackup& backup() { return program.program.autoBackup(); }

    QTemporaryDir slowDisk;
    const QString syncFolder;
    const QString copyFolder;
    ProgramFixture program;
    QStringList shown;
};

// Runs passes until one that started after the stuck one has ended; its failure, or empty.
QString passAfterTheStuckOne(DiarySync& sync) {
    if (!QTest::qWaitFor([&] { return sync.syncNow(); }, 30000) ||
        !QTest::qWaitFor([&] { return !sync.isPassing(); }, 30000))
        return QStringLiteral("no pass ended");
    return sync.lastFailure();
}

QByteArray diaryIdOf(const QString& diaryPath) {
    const SqliteConnection connection(diaryPath, SqliteConnection::Mode::ReadOnly);
    return SyncStateTable::load(connection).value_or(SyncState{}).diary;
}
} // namespace

class TestLockOverSlowDisk final : public QObject {
    Q_OBJECT
private slots:
    void lock_whileWorkIsStuckInTheDisk_doesNotWaitForIt_data() {
        QTest::addColumn<int>("work");
        QTest::addColumn<bool>("listingsToo");
        QTest::newRow("sync pass, in a listing") << int(Sync) << true;
        QTest::newRow("sync pass, in a flush") << int(Sync) << false;
        QTest::newRow("automatic copy, in a listing") << int(AutomaticCopy) << true;
        QTest::newRow("automatic copy, in a flush") << int(AutomaticCopy) << false;
    }

    void lock_whileWorkIsStuckInTheDisk_doesNotWaitForIt() {
        QFETCH(int, work);
        QFETCH(bool, listingsToo);
        Desk desk(work, listingsToo);
        QVERIFY(desk.logInUntilStuck());
        // The lock writes the text typed so far as the draft, into the diary the stuck work reads.
        desk.typed()->setPlainText(kTyped);
        QVERIFY2(desk.lockTime() < kLockWithinMs, "the lock waited for the disk");
        // The main screen is gone and the session's key with it: the stuck work holds only its own wiped copy.
        QVERIFY(desk.program.isLocked());
        QVERIFY(HangingDisk::waiting() > 0);

        HangingDisk::answer();
        QVERIFY(desk.program.logIn(kPassword));
        QCOMPARE(desk.typed()->toPlainText(), kTyped);
    }

    void syncPass_stuckAtTheLock_damagesNothingOnceTheDiskAnswers() {
        Desk desk(Sync);
        QVERIFY(desk.logInUntilStuck());
        desk.program.lock();
        QVERIFY(desk.program.isLocked());
        HangingDisk::answer();

        QVERIFY(desk.program.logIn(kPassword));
        QCOMPARE(passAfterTheStuckOne(desk.sync()), QString());
        const QString diaryPath = desk.program.diary.database().path();
        QCOMPARE(SyncTestBed::entriesOf(diaryPath, *desk.program.key), desk.shown);
        // Every entry is in the folder, by the stuck pass or the next, and every file there opens with the key.
        QVERIFY(!SyncLedger::hasUnpublished(SqliteConnection(diaryPath, SqliteConnection::Mode::ReadOnly)));
        const QByteArray diary = diaryIdOf(diaryPath);
        const DiaryKeyPtr key = desk.program.key;
        const QByteArray keyId = Vault::keyId(*key);
        const SyncFormat::KeyLookup keys = [&](const QByteArray& id) { return id == keyId ? key.get() : nullptr; };
        QCOMPARE(SyncFolderChecks::unreadableFiles(desk.syncFolder, diary, keys), QStringList());
    }

    void automaticCopy_stuckAtTheLock_doesNotCount_andTheNextOneIsWhole() {
        // Stuck in its last flush, after the diary was read and before the copy is checked with the key.
        Desk desk(AutomaticCopy, false);
        QString failure;
        QObject::connect(&desk.backup(), &AutoBackup::copyEnded,
                         [&failure](const QString&, const QString& why) { failure = why; });
        QVERIFY(desk.logInUntilStuck());
        desk.program.lock();
        QVERIFY(desk.program.isLocked());
        HangingDisk::answer();
        // The stuck copy checked its entries with its wiped key, which opened nothing: it did not count, and no
        // half-written copy stays.
        QVERIFY(QTest::qWaitFor([&] { return !desk.backup().isCopying(); }, 30000));
        QVERIFY2(failure.contains(QStringLiteral("anahtarı silindiği için")), qPrintable(failure));
        QCOMPARE(BackupCopies::list(desk.copyFolder).size(), std::size_t(0));

        // The next session takes the copy that is due.
        QVERIFY(desk.program.logIn(kPassword));
        QVERIFY(QTest::qWaitFor(
            [&] { return !desk.backup().isCopying() && !BackupCopies::list(desk.copyFolder).empty(); }, 30000));
        const std::vector<BackupCopy> copies = BackupCopies::list(desk.copyFolder);
        QCOMPARE(copies.size(), std::size_t(1));
        const InspectedCopy copy = AutoBackupCopy::inspect(copies.front().path);
        QCOMPARE(copy.damage, QString());
        QCOMPARE(copy.entries, qint64(desk.shown.size()));
        QCOMPARE(SyncTestBed::entriesOf(desk.program.diary.database().path(), *desk.program.key), desk.shown);
    }

    void quit_whileSyncAndACopyAreStuck_endsTheProgramWithinItsBound() {
        Desk desk(Sync | AutomaticCopy);
        QVERIFY(desk.program.logIn(kPassword));
        // The copy waits at the flush too, or for the diary the stuck pass writes.
        QVERIFY(QTest::qWaitFor([&] { return HangingDisk::waiting() > 0 && desk.backup().isCopying(); }, 20000));
        QVERIFY(desk.sync().isPassing());

        desk.program.fakes.messages.answerNext(MessageAnswer::Yes);
        QElapsedTimer took;
        took.start();
        desk.program.main()->findChild<QPushButton*>(QStringLiteral("Command7"))->click();
        QVERIFY2(took.elapsed() < kQuitWithinMs, "quitting waited for the disk");
        QVERIFY(desk.program.fakes.end.ended);
    }
};

QTEST_MAIN(TestLockOverSlowDisk)
#include "tst_LockOverSlowDisk.moc"
