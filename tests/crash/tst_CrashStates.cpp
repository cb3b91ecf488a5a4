// SPDX-License-Identifier: GPL-3.0-or-later
// Every state a power cut can leave during a save, a delete, a backup, a restore, an import, a draft's or a group of
// settings' write keeps the diary's invariants; and the explorer catches the broken variants it is meant to catch.
#include "BackupTestFiles.h"
#include "CrashExplorer.h"
#include "CrashScenario.h"
#include "CrashStore.h"
#include "DiaryExport.h"
#include "DiaryFiles.h"
#include "ProgramFolder.h"
#include "TestDiary.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

// Lets QCOMPARE show what a folder held.
char* toString(const DiaryContents& contents) {
    // Qt Test releases the returned text with delete[], so it must be a copy from qstrdup; the
    // UTF-8 bytes it is made from are gone when the statement ends.
    return qstrdup(contents.summary().toUtf8().constData());
}

namespace {
// The explorer and the reader get all three passwords, so a state may open with the old, the
// backup's or the new one, and its contents tell which one did.
const QString kPassword = QStringLiteral("Gizli şifre 2006");
const QString kBackupPassword = QStringLiteral("yedeğin şifresi");
const QString kNewPassword = QStringLiteral("Yeni şifre 2024");

// A diary in its own temporary folder with a random key, stored under one password. The key stays
// at hand because saving and several operations take it directly, not the password.
struct Diary {
    TestDiary folder;
    DiaryKeyPtr key = DiaryKey::random();

    explicit Diary(const QString& password) {
        folder.database().addPasswordRecord(CrashStore::passwordRecord(password, *key));
    }
    qint64 save(const QString& text) const {
        return CrashStore::saveEntry(folder.database(), *key, CrashScenario::kDate, CrashScenario::kTime, text);
    }
    QString keyHex() const {
        // The key is raw bytes without an end mark, so its length must be given; the hex form can
        // travel as a text argument of a run.
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(key->data()), DiaryKey::kSize).toHex());
    }
    QString backupPath() const { return ProgramFolder(folder.folder()).backupFile(); }
};

// A diary of three entries, one of them long, with a backup taken before the third, so the next backup differs.
struct LivedInDiary : Diary {
    // The entries get the numbers 1 to 3, which tests below count on: a save adds 4, a delete
    // takes away 2.
    LivedInDiary()
        : Diary(kPassword) {
        save(QStringLiteral("İlk yazı"));
        save(CrashScenario::savedTexts().last());
        DiaryFiles::takeBackup(folder.folder());
        // Added after the copy was taken, so the diary holds a stamp its backup does not.
        folder.database().addBackupStamp(QStringLiteral("01.05.2006 - 10:00:00"));
        save(QStringLiteral("üçüncü yazı"));
    }
};

// Two entries under another password, laid in place as data.zrv of `diary`.
void layOtherBackup(const Diary& diary) {
    const Diary other(kBackupPassword);
    other.save(QStringLiteral("yedekteki yazı"));
    other.save(QStringLiteral("yedekteki ikinci yazı"));
    other.folder.database().addBackupStamp(QStringLiteral("02.05.2006 - 11:00:00"));
    // Replaces the backup LivedInDiary took. The bytes are read after the stamp is written, so a
    // restored diary starts with this one stamp.
    BackupTestFiles::write(diary.backupPath(), other.folder.fileBytes());
}

const QString kPreviousBackup = QStringLiteral("previous backup");
const QString kNoBackup = QStringLiteral("no backup yet");
const QString kHotJournal = QStringLiteral("hot journal left by a crash");

// Lays out what a folder holds before the operation: `before` is one of the three above.
void prepare(const Diary& diary, const QString& before) {
    // A failed QVERIFY leaves only this function, so callers must ask QTest::currentTestFailed
    // before they go on.
    if (before == kNoBackup)
        QVERIFY(QFile::remove(diary.backupPath()));
    if (before != kHotJournal)
        return;
    QProcess child;
    child.start(QStringLiteral(CRASH_CHILD), {QStringLiteral("die-in-transaction"), diary.folder.folder()});
    QVERIFY(child.waitForFinished());
    // The child must die, not exit: an orderly end could let SQLite roll back and remove the
    // journal this case needs.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFile::exists(diary.folder.databasePath() + QStringLiteral("-journal")));
}

// The diary held in `bytes`, read as the program reads DATA.MDB.
DiaryContents opened(const QByteArray& bytes) {
    // A fresh folder holds the bytes alone, so the contents read from it show no backup; callers
    // set that field before comparing with a whole program folder.
    QTemporaryDir folder;
    BackupTestFiles::write(ProgramFolder(folder.path()).diaryFile(), bytes);
    return DiaryReader({kPassword, kBackupPassword, kNewPassword}).read(folder.path());
}

CrashReport explored(const Diary& diary, const CrashRun& run, const QString& name) {
    CrashExplorer explorer({kPassword, kBackupPassword, kNewPassword});
    // Broken states come back in the report and do not fail here, since two tests expect them.
    CrashReport report = explorer.explore(diary.folder.folder(), run);
    qInfo("%s", qPrintable(report.summary(name)));
    if (!report.violations.isEmpty())
        qInfo("first broken state: %s", qPrintable(report.violations.first()));
    return report;
}

QString firstOf(const QStringList& violations) {
    return violations.mid(0, 3).join(QStringLiteral("\n"));
}

// True when some state after at least one returned call broke the invariant about `part`.
bool lostAfterReturn(const CrashReport& report, const QString& part) {
    for (const QString& violation : report.violations) {
        // The part is searched from the marker on, so its name earlier in the message does not
        // count. Without the marker the violation is passed over.
        const qsizetype at = violation.indexOf(QStringLiteral("last returned call "));
        if (at >= 0 && violation.indexOf(part, at) >= 0)
            return true;
    }
    return false;
}
} // namespace

// Each test explores one operation on a fresh diary. Milestone 0 is the diary before it and
// milestone n what it holds after the n-th mark. Several tests build the contents they expect from
// milestone 0 and compare them whole, which also shows that nothing else changed. The violations
// cover the states in between.
class TestCrashStates final : public QObject {
    Q_OBJECT
private slots:
    void save_everyReturnedSaveSurvives_neverHalf() {
        const LivedInDiary diary;
        const CrashReport report = explored(diary, {QStringLiteral("save"), {diary.keyHex()}}, "save");
        QVERIFY2(report.violations.isEmpty(), qPrintable(firstOf(report.violations)));

        QCOMPARE(report.marks, QStringList({QStringLiteral("saved 4"), QStringLiteral("saved 5")}));
        DiaryContents expected = report.milestones[0];
        for (int i = 0; i < 2; ++i) {
            // The index is the entry's number: with i = 0 entry 4 is added and compared with
            // milestone 1, with i = 1 entry 5 joins it for milestone 2.
            expected.entries[4 + i] = {CrashScenario::kDate, CrashScenario::kTime, CrashScenario::savedTexts()[i]};
            QCOMPARE(report.milestones[i + 1], expected);
        }
    }

    void delete_returnedDeleteStaysDone() {
        const LivedInDiary diary;
        const CrashReport report = explored(diary, {QStringLiteral("delete"), {QStringLiteral("2")}}, "delete");
        QVERIFY2(report.violations.isEmpty(), qPrintable(firstOf(report.violations)));

        DiaryContents expected = report.milestones[0];
        // Erasing yields 1 only if entry 2 was there, so the test cannot pass on a diary that
        // never held it.
        QCOMPARE(expected.entries.erase(2), 1u);
        QCOMPARE(report.milestones.size(), 2u);
        QCOMPARE(report.milestones[1], expected);
    }

    void passwordChange_exactlyOnePasswordOpens_andEveryEntryWithItsKey() {
        const LivedInDiary diary;
        const CrashReport report =
            explored(diary, {QStringLiteral("password"), {kPassword, kNewPassword}}, "password change");
        QVERIFY2(report.violations.isEmpty(), qPrintable(firstOf(report.violations)));

        DiaryContents expected = report.milestones[0];
        QCOMPARE(expected.password, kPassword);
        QCOMPARE(expected.entries.size(), 3u);
        expected.password = kNewPassword;
        QCOMPARE(report.milestones.size(), 2u);
        QCOMPARE(report.milestones[1], expected);
    }

    // An import adds every entry the diary does not hold yet, in one transaction: all of them or none.
    void import_addsEveryNewEntryOrNone_data() {
        QTest::addColumn<bool>("fromExport");
        QTest::newRow("an export, one entry held already") << true;
        QTest::newRow("a plain text file") << false;
    }
    void import_addsEveryNewEntryOrNone() {
        QFETCH(bool, fromExport);
        const LivedInDiary diary;
        const QTemporaryDir outside;
        const QString file = QDir(outside.path()).filePath(QStringLiteral("dışarıdan.txt"));
        const QStringList added{QStringLiteral("Dışarıdan gelen: ığdır"), CrashScenario::savedTexts().first()};
        // The export holds three entries under the same date and time; the first repeats one the
        // diary has, so two are new. The plain file becomes a single entry.
        if (fromExport) {
            const Diary other(kBackupPassword);
            for (const QString& text : QStringList{QStringLiteral("İlk yazı")} + added)
                other.save(text);
            QVERIFY(DiaryExport::run(other.folder.database(), *other.key, {ExportRequest::Kind::Text, file, {}, {}}));
        } else {
            BackupTestFiles::write(file, added.first().toUtf8());
        }
        const CrashReport report =
            explored(diary, {QStringLiteral("import"), {diary.keyHex(), file}}, QStringLiteral("import"));
        QVERIFY2(report.violations.isEmpty(), qPrintable(firstOf(report.violations)));

        QCOMPARE(report.milestones.size(), 2u);
        const auto& before = report.milestones[0].entries;
        const auto& after = report.milestones[1].entries;
        // With the export the diary grows from 3 to 5 entries, with the text file from 3 to 4.
        QCOMPARE(qsizetype(after.size() - before.size()), fromExport ? added.size() : 1);
        // The highest number belongs to the entry added last, so this also shows that the export's
        // order is kept.
        QCOMPARE(after.rbegin()->second.text, fromExport ? added.last() : added.first());
    }

    // The draft and each group of settings is the old or the new one at every state, never a mix.
    void draftAndSettings_eachWriteIsWholeOrNotYet_data() {
        QTest::addColumn<QString>("what");
        // The number of writes that return: the draft's 3 make 4 milestones, counting the one
        // before the run.
        QTest::addColumn<int>("writes");
        QTest::newRow("the draft, twice, then removed") << QStringLiteral("draft") << 3;
        QTest::newRow("the idle minutes") << QStringLiteral("idle-minutes") << 1;
        QTest::newRow("the sync settings") << QStringLiteral("sync-settings") << 1;
        QTest::newRow("the automatic backup's settings") << QStringLiteral("backup-settings") << 1;
    }
    void draftAndSettings_eachWriteIsWholeOrNotYet() {
        QFETCH(QString, what);
        QFETCH(int, writes);
        const LivedInDiary diary;
        const CrashReport report = explored(diary, {QStringLiteral("write"), {diary.keyHex(), what}}, what);
        QVERIFY2(report.violations.isEmpty(), qPrintable(firstOf(report.violations)));

        QCOMPARE(int(report.milestones.size()), writes + 1);
        if (what == QLatin1String("draft")) {
            QCOMPARE(report.milestones[1].draft, CrashScenario::draftTexts().first());
            QCOMPARE(report.milestones[2].draft, CrashScenario::draftTexts().last());
            // The third write removes the draft, which reads as no value, not as an empty text.
            QCOMPARE(report.milestones[3].draft, std::nullopt);
        } else {
            // Here it is enough that the write changed something; that no state mixes old and new
            // values is left to the violations above.
            QVERIFY(report.milestones[1].settings != report.milestones[0].settings);
        }
    }

    // The three starts differ in what a crash can fall back on: an earlier backup, none, or a
    // diary whose last transaction must first be rolled back.
    void backup_isThePreviousOrTheNewCompleteBackup_data() {
        QTest::addColumn<QString>("before");
        QTest::newRow("previous backup") << kPreviousBackup;
        QTest::newRow("first backup") << kNoBackup;
        QTest::newRow("hot journal") << kHotJournal;
    }
    void backup_isThePreviousOrTheNewCompleteBackup() {
        QFETCH(QString, before);
        const LivedInDiary diary;
        prepare(diary, before);
        if (QTest::currentTestFailed())
            return;
        const CrashReport report = explored(diary, {QStringLiteral("backup"), {}}, QStringLiteral("backup, ") + before);
        QVERIFY2(report.violations.isEmpty(), qPrintable(firstOf(report.violations)));

        DiaryContents expected = report.milestones[0];
        // Three entries after the hot journal too: the transaction the child died in counts for
        // nothing.
        QCOMPARE(expected.entries.size(), 3u);
        const std::optional<QByteArray> copy = report.milestones[1].backup;
        QVERIFY(copy && copy != expected.backup);
        // The new backup is a complete copy of the diary as it was last committed.
        DiaryContents copied = opened(*copy);
        QCOMPARE(copied.backup, std::nullopt);
        copied.backup = expected.backup;
        QCOMPARE(copied, expected);

        expected.backup = copy;
        QCOMPARE(report.milestones[1], expected);
        // The stamp is a step of its own after the copy, so milestone 1 has the new backup without
        // it and milestone 2 has both.
        expected.stamps << CrashScenario::kStamp;
        QCOMPARE(report.milestones[2], expected);
    }

    void restore_isTheOldOrTheRestoredDiary_openedByItsOwnPassword_data() {
        QTest::addColumn<QString>("before");
        QTest::newRow("previous backup") << kPreviousBackup;
        // The journal belongs to the old diary; if it stayed beside the restored file, SQLite
        // could play it back into that file.
        QTest::newRow("hot journal") << kHotJournal;
    }
    void restore_isTheOldOrTheRestoredDiary_openedByItsOwnPassword() {
        QFETCH(QString, before);
        const LivedInDiary diary;
        layOtherBackup(diary);
        prepare(diary, before);
        if (QTest::currentTestFailed())
            return;
        // Read before the run as the measure: the restored diary must equal what these bytes hold,
        // and the backup itself must stay as it was.
        const QByteArray backupBytes = BackupTestFiles::read(diary.backupPath());
        const CrashReport report =
            explored(diary, {QStringLiteral("restore"), {}}, QStringLiteral("restore, ") + before);
        QVERIFY2(report.violations.isEmpty(), qPrintable(firstOf(report.violations)));

        QCOMPARE(report.milestones[0].password, kPassword);
        QCOMPARE(report.milestones[0].entries.size(), 3u);
        DiaryContents restored = opened(backupBytes);
        QCOMPARE(restored.password, kBackupPassword);
        QCOMPARE(restored.entries.size(), 2u);
        restored.backup = backupBytes;
        QCOMPARE(report.milestones[1], restored);
        // Joins the stamp that came with the backup, so two are expected, the operation's own
        // last.
        restored.stamps << CrashScenario::kStamp;
        QCOMPARE(report.milestones[2], restored);
    }

    // The explorer is known to work: a backup that never flushes its folder after the rename leaves, in some state
    // after it returned, the previous backup in place; the same copy with its flushes passes.
    void backupCopy_withoutFolderFlush_isCaught_data() {
        QTest::addColumn<bool>("skipFolderFlush");
        QTest::newRow("with its folder flushes") << false;
        QTest::newRow("without") << true;
    }
    void backupCopy_withoutFolderFlush_isCaught() {
        QFETCH(bool, skipFolderFlush);
        const LivedInDiary diary;
        const CrashReport report = explored(diary, {QStringLiteral("backup-copy"), {}, skipFolderFlush},
                                            skipFolderFlush ? "backup copy without folder flush" : "backup copy");
        // Both directions are checked: without the flush a returned call must lose data.zrv in
        // some state, and with it no such loss may appear.
        QCOMPARE(lostAfterReturn(report, QStringLiteral("data.zrv")), skipFolderFlush);
        QCOMPARE(report.violations.isEmpty(), !skipFolderFlush);
    }

    // SQLite's FULL leaves the journal's deletion unflushed: a power cut can bring the journal back and roll back a
    // save that had returned. EXTRA, the store's setting, flushes it.
    void saveUnderSynchronous_onlyFullLosesAReturnedSave_data() {
        QTest::addColumn<QString>("synchronous");
        QTest::addColumn<bool>("lost");
        QTest::newRow("FULL") << QStringLiteral("FULL") << true;
        QTest::newRow("EXTRA") << QStringLiteral("EXTRA") << false;
    }
    void saveUnderSynchronous_onlyFullLosesAReturnedSave() {
        QFETCH(QString, synchronous);
        QFETCH(bool, lost);
        const LivedInDiary diary;
        const CrashReport report = explored(diary, {QStringLiteral("raw-save"), {diary.keyHex(), synchronous}},
                                            QStringLiteral("save at synchronous %1").arg(synchronous));
        QCOMPARE(lostAfterReturn(report, QStringLiteral("entries")), lost);
        // EXTRA must come through with no violation of any kind, while FULL must show at least the
        // loss found above.
        QCOMPARE(report.violations.isEmpty(), !lost);
    }
};

QTEST_GUILESS_MAIN(TestCrashStates)
#include "tst_CrashStates.moc"
