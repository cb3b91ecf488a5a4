// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackupTestFiles.h"
#include "DiaryDatabase.h"
#include "DiaryFiles.h"
#include "ExpectFailure.h"
#include "Failure.h"
#include "PermissionBits.h"
#include "ProgramFolder.h"
#include "TestDiary.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <sys/stat.h>

using namespace BackupTestFiles;

namespace {
using Operation = std::function<void(const QString& folder, const CopyObserver& observer)>;
using Damage = std::function<void(const QString& path)>;

// A program folder whose diary and backup are two different complete diaries.
struct Folder {
    TestDiary diary{false};
    QString database = diary.databasePath();
    QString backup = ProgramFolder(diary.folder()).backupFile();

    explicit Folder(bool withBackup = true) {
        createDiary(database, 3, 100);
        if (withBackup)
            createDiary(backup, 1, 50);
    }
};

unsigned mode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

const QStringList kBothFiles = {ProgramFolder::kDiaryFileName, ProgramFolder::kBackupFileName};
} // namespace

Q_DECLARE_METATYPE(CopyStep)
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Damage)

class TestDiaryFiles final : public QObject {
    Q_OBJECT
private slots:
    void backup_copiesTheDiaryByteForByte_andLeavesItUntouched() {
        Folder folder;
        const QByteArray diary = read(folder.database);
        DiaryFiles::takeBackup(folder.diary.folder());
        QCOMPARE(read(folder.backup), diary);
        QCOMPARE(read(folder.database), diary);
        QCOMPARE(names(folder.diary.folder()), kBothFiles);
    }

    // A second damaged file kept does not take the place of the first: whoever mends them may want both.
    void damagedDiaryKeptTwice_keepsBoth_theNewestUnderItsName() {
        Folder folder(false);
        const QString kept = ProgramFolder(folder.diary.folder()).damagedDiaryFile();
        write(folder.database, "ilk bozuk dosya");
        DiaryFiles::keepDamagedDiary(folder.diary.folder());
        write(folder.database, "ikinci bozuk dosya");
        DiaryFiles::keepDamagedDiary(folder.diary.folder());
        QCOMPARE(read(kept), QByteArray("ikinci bozuk dosya"));
        const QStringList earlier =
            QDir(folder.diary.folder())
                .entryList({ProgramFolder::kDamagedDiaryFileName + QStringLiteral("-*")}, QDir::Files);
        QCOMPARE(earlier.size(), 1);
        QCOMPARE(read(QDir(folder.diary.folder()).filePath(earlier.first())), QByteArray("ilk bozuk dosya"));
    }

    void restore_copiesTheBackupByteForByte_andLeavesItInPlace() {
        Folder folder;
        const QByteArray backup = read(folder.backup);
        DiaryFiles::restoreBackup(folder.diary.folder());
        QCOMPARE(read(folder.database), backup);
        QCOMPARE(read(folder.backup), backup);
        QCOMPARE(names(folder.diary.folder()), kBothFiles);
        QCOMPARE(DiaryDatabase(folder.database).listEntries().size(), 1u);
    }

    void steps_areReportedInOrder_data() {
        QTest::addColumn<Operation>("operation");
        QTest::newRow("backup") << Operation(&DiaryFiles::takeBackup);
        QTest::newRow("restore") << Operation(&DiaryFiles::restoreBackup);
    }
    void steps_areReportedInOrder() {
        QFETCH(Operation, operation);
        Folder folder;
        QList<CopyStep> steps;
        operation(folder.diary.folder(), [&steps](CopyStep step) { steps << step; });
        const QList<CopyStep> expected = {CopyStep::TemporaryWritten, CopyStep::TemporarySynced, CopyStep::Verified,
                                          CopyStep::Renamed};
        QCOMPARE(steps, expected);
    }

    // Whatever step fails, neither file changes and no temporary file stays behind.
    void failureAtAStep_leavesBothFilesAsTheyWere_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<CopyStep>("failingStep");
        for (const auto& [name, operation] : {std::pair("backup", Operation(&DiaryFiles::takeBackup)),
                                              std::pair("restore", Operation(&DiaryFiles::restoreBackup))}) {
            QTest::addRow("%s, written", name) << operation << CopyStep::TemporaryWritten;
            QTest::addRow("%s, synced", name) << operation << CopyStep::TemporarySynced;
            QTest::addRow("%s, verified", name) << operation << CopyStep::Verified;
        }
    }
    void failureAtAStep_leavesBothFilesAsTheyWere() {
        QFETCH(Operation, operation);
        QFETCH(CopyStep, failingStep);
        Folder folder;
        const QByteArray diary = read(folder.database);
        const QByteArray backup = read(folder.backup);
        const auto failAt = [failingStep](CopyStep step) {
            if (step == failingStep)
                throw Failure(EIO, QStringLiteral("aygıt hatası"));
        };
        EXPECT_FAILURE(EIO, operation(folder.diary.folder(), failAt));
        QCOMPARE(read(folder.database), diary);
        QCOMPARE(read(folder.backup), backup);
        QCOMPARE(names(folder.diary.folder()), kBothFiles);
    }

    void backup_withoutDiary_isFailureWithErrno_andMakesNoBackup() {
        TestDiary diary(false);
        try {
            DiaryFiles::takeBackup(diary.folder());
            QFAIL("a backup without a diary must fail");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), ENOENT);
            QVERIFY2(failure.description().contains(diary.databasePath()), qPrintable(failure.description()));
        }
        QVERIFY(names(diary.folder()).isEmpty());
    }

    // A diary that is not a complete diary database never replaces a good backup.
    void backup_ofDamagedDiary_keepsTheOldBackup_data() {
        QTest::addColumn<QByteArray>("sql");
        QTest::newRow("random bytes") << QByteArray();
        QTest::newRow("a table missing") << QByteArray("DROP TABLE YEDEK");
    }
    void backup_ofDamagedDiary_keepsTheOldBackup() {
        QFETCH(QByteArray, sql);
        Folder folder;
        if (sql.isEmpty())
            write(folder.database, QByteArray(8192, '\x5a'));
        else
            folder.diary.execute(QString::fromLatin1(sql));
        const QByteArray backup = read(folder.backup);
        EXPECT_FAILURE(FailureNumber::kSqliteNotADatabase, DiaryFiles::takeBackup(folder.diary.folder()));
        QCOMPARE(read(folder.backup), backup);
        QCOMPARE(names(folder.diary.folder()), kBothFiles);
    }

    void restore_withoutBackup_isFailureWithErrno_diaryUntouched() {
        Folder folder(false);
        const QByteArray diary = read(folder.database);
        try {
            DiaryFiles::restoreBackup(folder.diary.folder());
            QFAIL("a restore without a backup must fail");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), ENOENT);
            QVERIFY2(failure.description().contains(folder.backup), qPrintable(failure.description()));
        }
        QCOMPARE(read(folder.database), diary);
        QCOMPARE(names(folder.diary.folder()), QStringList{ProgramFolder::kDiaryFileName});
    }

    void restore_ofDamagedBackup_isRefused_data() {
        QTest::addColumn<Damage>("damage");
        QTest::newRow("random bytes") << Damage([](const QString& path) { write(path, QByteArray(16384, 'Z')); });
        QTest::newRow("truncated") << Damage([](const QString& path) { write(path, read(path).chopped(4096)); });
        QTest::newRow("empty file") << Damage([](const QString& path) { write(path, QByteArray()); });
        QTest::newRow("another SQLite database") << Damage([](const QString& path) {
            const TestDiary other;
            other.execute(QStringLiteral("DROP TABLE Admin"));
            write(path, other.fileBytes());
        });
    }
    void restore_ofDamagedBackup_isRefused() {
        QFETCH(Damage, damage);
        Folder folder;
        damage(folder.backup);
        const QByteArray diary = read(folder.database);
        const QByteArray backup = read(folder.backup);
        try {
            DiaryFiles::restoreBackup(folder.diary.folder());
            QFAIL("a damaged backup must be refused");
        } catch (const Failure& failure) {
            QVERIFY2(failure.description().startsWith(QStringLiteral("Yedek dosyası geri yüklenemez")),
                     qPrintable(failure.description()));
        }
        QCOMPARE(read(folder.database), diary);
        QCOMPARE(read(folder.backup), backup);
        QCOMPARE(names(folder.diary.folder()), kBothFiles);
    }

    // What a restore writes into the copy before it takes the diary's place (the replaced diary's keys) goes into
    // place with it; a failure there leaves the diary as it was and nothing beside it.
    void restore_writesIntoTheCopyBeforeItIsInPlace_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("written") << false;
        QTest::newRow("failing after the write") << true;
    }
    void restore_writesIntoTheCopyBeforeItIsInPlace() {
        QFETCH(bool, fails);
        Folder folder;
        const QByteArray diary = read(folder.database);
        const QString stamp = QStringLiteral("07.05.2006 14:05:00");
        bool written = false;
        const auto writeStamp = [&](const QString& restored) {
            DiaryDatabase(restored).addBackupStamp(stamp);
            written = read(folder.database) == diary;
            if (fails)
                throw Failure(ENOSPC, QStringLiteral("Disk dolu"));
        };
        try {
            DiaryFiles::restoreFrom(folder.diary.folder(), folder.backup, writeStamp);
            QVERIFY(!fails);
        } catch (const Failure& failure) {
            QVERIFY(fails);
            QCOMPARE(failure.number(), ENOSPC);
        }
        QVERIFY2(written, "the copy was written into after it took the diary's place");
        QCOMPARE(names(folder.diary.folder()), kBothFiles);
        if (fails)
            QCOMPARE(read(folder.database), diary);
        else
            QCOMPARE(stamps(folder.database).last(), stamp);
    }

    // A replacement cut short while its temporary diary was being written into leaves that file and its journal:
    // the next replacement removes both.
    void restore_removesTheTemporaryCopyAndItsJournalThatACrashLeft() {
        Folder folder;
        const QString leftover = ProgramFolder::temporaryPrefixOf(folder.database) + QStringLiteral("a1B2c3");
        write(leftover, read(folder.backup));
        write(ProgramFolder::journalOf(leftover), QByteArray(512, 'J'));
        DiaryFiles::restoreBackup(folder.diary.folder());
        QCOMPARE(names(folder.diary.folder()), kBothFiles);
    }

    // The backup and the restored diary are for their owner only, whatever the umask and the modes before.
    void backupAndRestoredDiary_areOwnerOnly() {
        Folder folder;
        const mode_t umaskBefore = ::umask(022);
        QCOMPARE(::chmod(QFile::encodeName(folder.database).constData(), 0644), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder.backup).constData(), 0644), 0);
        DiaryFiles::takeBackup(folder.diary.folder());
        QCOMPARE(mode(folder.backup), 0600u);
        DiaryFiles::restoreBackup(folder.diary.folder());
        ::umask(umaskBefore);
        QCOMPARE(mode(folder.database), 0600u);
    }

    void writeProtectedBackup_isNotReplaced() {
        Folder folder;
        QVERIFY(QFile::setPermissions(folder.backup, QFile::ReadOwner));
        const PermissionBitsEnforced enforced;
        QVERIFY(!canWrite(folder.backup));
        const QByteArray backup = read(folder.backup);
        try {
            DiaryFiles::takeBackup(folder.diary.folder());
            QFAIL("a write-protected backup must not be replaced");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), EACCES);
        }
        QCOMPARE(read(folder.backup), backup);
    }
};

QTEST_GUILESS_MAIN(TestDiaryFiles)
#include "tst_DiaryFiles.moc"
