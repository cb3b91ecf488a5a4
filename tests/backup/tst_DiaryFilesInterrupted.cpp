// SPDX-License-Identifier: GPL-3.0-or-later
// Backups and restores in a child process that dies part-way, runs out of file size, or left a hot journal.
#include "AutoBackupCopy.h"
#include "BackupTestFiles.h"
#include "Checked.h"
#include "DiaryDatabase.h"
#include "DiaryFiles.h"
#include "ExpectFailure.h"
#include "Failure.h"
#include "ProgramFolder.h"
#include "TestDiary.h"
#include "TestRandom.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <cerrno>

using namespace BackupTestFiles;

namespace {
constexpr int kChildTimeoutMs = 60000;
constexpr int kRandomKills = 6;
constexpr int kFailedExitCode = 3;
// SQLITE_READONLY_ROLLBACK: a read-only connection met a hot journal it may not roll back.
constexpr int kSqliteReadOnlyRollback = 776;

// A program folder with a diary of a few megabytes and a smaller, different backup.
struct Folder {
    TestDiary diary{false};
    QString database = diary.databasePath();
    QString journal = database + QStringLiteral("-journal");
    QString backup = ProgramFolder(diary.folder()).backupFile();
    QByteArray oldDiary;
    QByteArray oldBackup;

    Folder() {
        createDiary(database, 40, 64 * 1024);
        createDiary(backup, 5, 16 * 1024);
        oldDiary = read(database);
        oldBackup = read(backup);
    }

    void run(const QString& operation) const {
        if (operation == QLatin1String("backup"))
            DiaryFiles::takeBackup(diary.folder());
        else
            DiaryFiles::restoreBackup(diary.folder());
    }
};

struct Child {
    QProcess process;

    explicit Child(const QStringList& arguments) {
        process.start(QStringLiteral(BACKUP_CHILD), arguments);
        process.waitForStarted(kChildTimeoutMs);
    }
    bool waitUntilCopying() { return process.waitForReadyRead(kChildTimeoutMs); }
    bool finish() { return process.waitForFinished(kChildTimeoutMs); }
    bool wasKilled() const { return process.exitStatus() == QProcess::CrashExit; }
};

// The file at `path` is byte for byte one of the two complete diaries.
bool isOneOf(const QString& path, const QByteArray& old, const QByteArray& fresh) {
    const QByteArray now = read(path);
    if (now != old && now != fresh)
        return false;
    DiaryDatabase::verifyDiaryFile(path);
    return true;
}

const QStringList kBothFiles = {ProgramFolder::kDiaryFileName, ProgramFolder::kBackupFileName};
} // namespace

class TestDiaryFilesInterrupted final : public QObject {
    Q_OBJECT
private slots:
    void killedAtAStep_leavesTheOldOrTheNewFile_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("replaced");
        for (const char* operation : {"backup", "restore"}) {
            QTest::addRow("%s, written", operation) << operation << "written" << false;
            QTest::addRow("%s, synced", operation) << operation << "synced" << false;
            QTest::addRow("%s, verified", operation) << operation << "verified" << false;
            QTest::addRow("%s, renamed", operation) << operation << "renamed" << true;
        }
    }
    void killedAtAStep_leavesTheOldOrTheNewFile() {
        QFETCH(QString, operation);
        QFETCH(QString, step);
        QFETCH(bool, replaced);
        const Folder folder;
        Child child({operation, folder.diary.folder(), QStringLiteral("kill-at"), step});
        QVERIFY(child.finish());
        QVERIFY(child.wasKilled());

        const bool backup = operation == QLatin1String("backup");
        const QByteArray& target = backup ? folder.oldBackup : folder.oldDiary;
        const QByteArray& source = backup ? folder.oldDiary : folder.oldBackup;
        QCOMPARE(read(backup ? folder.backup : folder.database), replaced ? source : target);
        QCOMPARE(read(backup ? folder.database : folder.backup), source);

        // The next run completes and clears what the killed one left behind.
        folder.run(operation);
        QCOMPARE(read(folder.database), read(folder.backup));
        QCOMPARE(names(folder.diary.folder()), kBothFiles);
    }

    // An automatic copy killed at each step, or at random moments while it copies and lets the older copy go: the
    // diary stays as it was, and at least one whole copy is in the folder, the new one only once it is whole.
    void autoCopyKilled_leavesTheDiaryAndAWholeCopy_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("written") << "written" << false;
        QTest::newRow("synced") << "synced" << false;
        QTest::newRow("verified") << "verified" << false;
        QTest::newRow("renamed") << "renamed" << true;
        // Each run opens the password record three times: a few random kills keep it short.
        for (int kill = 0; kill < 3; ++kill)
            QTest::addRow("random %d", kill) << QString() << false;
    }
    void autoCopyKilled_leavesTheDiaryAndAWholeCopy() {
        QFETCH(QString, step);
        QFETCH(bool, replaced);
        TestDiary diary;
        const DiaryKeyPtr key = diary.setPassword(QStringLiteral("gizli"));
        std::vector<NewEntry> entries;
        for (int i = 0; i < 300; ++i)
            entries.push_back({QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"),
                               QString::number(i).toUtf8() + QString(2000, QChar(u'ç')).toUtf8()});
        diary.database().addEntries(*key, entries);
        const QString copies = diary.folder() + QStringLiteral("/yedek");
        QVERIFY(QDir().mkpath(copies));
        const auto copyAt = [&](const QString& at, const QStringList& more) {
            return QStringList{QStringLiteral("autocopy"), diary.folder(),       QStringLiteral("password"),
                               QStringLiteral("gizli"),    QStringLiteral("at"), at} +
                   more;
        };
        Child first(copyAt(QStringLiteral("2026-12-12-1805"), {}));
        QVERIFY(first.finish());
        QCOMPARE(first.process.exitCode(), 0);
        const QByteArray diaryBytes = diary.fileBytes();
        const QString older = QStringLiteral("Türvük-2026-12-12-1805.zrv");
        const QString newer = QStringLiteral("Türvük-2026-12-13-1805.zrv");

        Child killed(copyAt(QStringLiteral("2026-12-13-1805"),
                            step.isEmpty() ? QStringList() : QStringList{QStringLiteral("kill-at"), step}));
        if (step.isEmpty()) {
            QVERIFY(killed.waitUntilCopying());
            QThread::usleep(TestRandom().below(200'000));
            killed.process.kill();
        }
        QVERIFY(killed.finish());
        QCOMPARE(diary.fileBytes(), diaryBytes);
        const QStringList left = names(copies);
        QVERIFY2(left.contains(older) || left.contains(newer), qPrintable(left.join(u' ')));
        for (const QString& name : {older, newer})
            if (left.contains(name))
                QVERIFY(AutoBackupCopy::inspect(copies + u'/' + name).damage.isEmpty());
        if (!step.isEmpty())
            QCOMPARE(left.contains(newer), replaced);

        // The next copy clears what the killed one left behind and keeps one copy a day.
        Child next(copyAt(QStringLiteral("2026-12-14-1805"), {}));
        QVERIFY(next.finish());
        QCOMPARE(next.process.exitCode(), 0);
        QCOMPARE(names(copies), QStringList{QStringLiteral("Türvük-2026-12-14-1805.zrv")});
    }

    // Kills land at random moments within the time one copy takes; each file stays one of the two diaries.
    void killedAtRandomMoments_leavesTheOldOrTheNewFile_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("backup") << QStringLiteral("backup");
        QTest::newRow("restore") << QStringLiteral("restore");
    }
    void killedAtRandomMoments_leavesTheOldOrTheNewFile() {
        QFETCH(QString, operation);
        const Folder folder;
        const QStringList arguments = {operation, folder.diary.folder()};
        const auto reset = [&folder] {
            write(folder.database, folder.oldDiary);
            write(folder.backup, folder.oldBackup);
        };

        QElapsedTimer clock;
        Child timed(arguments);
        QVERIFY(timed.waitUntilCopying());
        clock.start();
        QVERIFY(timed.finish());
        QCOMPARE(timed.process.exitCode(), 0);
        const qint64 copyMicroseconds = qMax<qint64>(clock.nsecsElapsed() / 1000, 1);

        const bool backup = operation == QLatin1String("backup");
        const QString& target = backup ? folder.backup : folder.database;
        const QByteArray& old = backup ? folder.oldBackup : folder.oldDiary;
        const QByteArray& fresh = backup ? folder.oldDiary : folder.oldBackup;
        int replaced = 0;
        TestRandom random;
        for (int kill = 0; kill < kRandomKills; ++kill) {
            reset();
            Child child(arguments);
            QVERIFY(child.waitUntilCopying());
            QThread::usleep(random.below(copyMicroseconds));
            child.process.kill();
            QVERIFY(child.finish());
            QVERIFY(isOneOf(target, old, fresh));
            QCOMPARE(read(backup ? folder.database : folder.backup), fresh);
            replaced += read(target) == fresh;
        }
        qInfo("%d of %d killed copies had replaced the file", replaced, kRandomKills);
    }

    void hotJournal_backupHoldsTheLastCommittedDiary() {
        const Folder folder;
        CHECKED(leaveHotJournal(folder));
        DiaryFiles::takeBackup(folder.diary.folder());

        QCOMPARE(read(folder.backup), folder.oldDiary);
        QCOMPARE(read(folder.database), folder.oldDiary);
        QCOMPARE(names(folder.diary.folder()), kBothFiles);
    }

    void hotJournal_isNeverRolledIntoTheRestoredDiary() {
        const Folder folder;
        CHECKED(leaveHotJournal(folder));
        DiaryFiles::restoreBackup(folder.diary.folder());

        QCOMPARE(names(folder.diary.folder()), kBothFiles);
        // Opening for writing is where SQLite would roll a journal back.
        QCOMPARE(DiaryDatabase(folder.database).listEntries().size(), 5u);
        DiaryDatabase::verifyDiaryFile(folder.database);
        QCOMPARE(read(folder.database), folder.oldBackup);
    }

    // A write that fails part-way, as on a full disk, is reported with its errno and changes neither file.
    void fileSizeLimit_isFailureWithErrno_andChangesNothing_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("target");
        QTest::newRow("backup") << QStringLiteral("backup") << ProgramFolder::kBackupFileName;
        QTest::newRow("restore") << QStringLiteral("restore") << ProgramFolder::kDiaryFileName;
    }
    void fileSizeLimit_isFailureWithErrno_andChangesNothing() {
        QFETCH(QString, operation);
        QFETCH(QString, target);
        const Folder folder;
        Child child({operation, folder.diary.folder(), QStringLiteral("file-size-limit"), QStringLiteral("65536")});
        QVERIFY(child.finish());
        QCOMPARE(child.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.process.exitCode(), kFailedExitCode);
        const QList<QByteArray> report = child.process.readAllStandardOutput().split('\n');
        QCOMPARE(report.value(1).toInt(), EFBIG);
        QVERIFY2(report.value(2).contains(target.toUtf8()), report.value(2).constData());

        QCOMPARE(read(folder.database), folder.oldDiary);
        QCOMPARE(read(folder.backup), folder.oldBackup);
        QCOMPARE(names(folder.diary.folder()), kBothFiles);
    }

private:
    // A child dies inside a transaction that already wrote into DATA.MDB: the journal beside it is hot.
    void leaveHotJournal(const Folder& folder) {
        Child child({QStringLiteral("interrupt-transaction"), folder.diary.folder()});
        QVERIFY(child.finish());
        QVERIFY(child.wasKilled());
        QVERIFY(QFile::exists(folder.journal));
        QVERIFY(read(folder.database) != folder.oldDiary);
        // A read-only connection may not roll a hot journal back, so it refuses the file.
        EXPECT_FAILURE(kSqliteReadOnlyRollback, DiaryDatabase::verifyDiaryFile(folder.database));
    }
};

QTEST_GUILESS_MAIN(TestDiaryFilesInterrupted)
#include "tst_DiaryFilesInterrupted.moc"
