// SPDX-License-Identifier: GPL-3.0-or-later
// Saving killed at random moments, alone or between backups and restores: every entry the child had named as saved
// is kept, every stored entry opens with the diary key, and each file stays one complete diary.
#include "DiaryDatabase.h"
#include "DiaryFiles.h"
#include "Failure.h"
#include "ProgramFolder.h"
#include "SavedEntries.h"
#include "TestDiary.h"
#include "TestRandom.h"
#include "Vault.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QThread>
#include <QtTest>

namespace {
constexpr int kChildTimeoutMs = 60000;
constexpr int kSaveKills = 15;
constexpr int kCycleKills = 10;

// An entry the child named as saved.
struct Saved {
    qint64 number;
    int run;
    int index;
};

// What all children told so far: the saved entries in order, and how many of the first of them a backup holds.
struct Log {
    QList<Saved> saved;
    qsizetype inBackup = 0;

    void record(const QList<QByteArray>& lines, int run) {
        for (const QByteArray& line : lines) {
            const QList<QByteArray> words = line.split(' ');
            if (words.first() == "saved")
                saved.append({words.value(1).toLongLong(), run, words.value(2).toInt()});
            else if (line == "backup")
                inBackup = saved.size();
        }
    }
};

// One save_child, read while it runs and killed on request.
class Child final {
public:
    Child(const QString& mode, const QString& folder, const DiaryKey& key, int run) {
        const QByteArray hex = QByteArray(reinterpret_cast<const char*>(key.data()), DiaryKey::kSize).toHex();
        process_.start(QStringLiteral(SAVE_CHILD), {mode, folder, QString::fromLatin1(hex), QString::number(run)});
    }

    // Reads until `count` lines start with `prefix`; false when the child ended or fell silent first.
    bool waitForLines(const QByteArray& prefix, int count) {
        while (countLines(prefix) < count) {
            if (!process_.waitForReadyRead(kChildTimeoutMs))
                return false;
            output_ += process_.readAllStandardOutput();
        }
        return true;
    }

    // Kills the child and reads the rest of its output; false when it had ended by itself.
    bool kill() {
        process_.kill();
        process_.waitForFinished(kChildTimeoutMs);
        output_ += process_.readAllStandardOutput();
        return process_.exitStatus() == QProcess::CrashExit;
    }

    // Complete lines only: a line the kill cut short was never told.
    QList<QByteArray> lines() const {
        QList<QByteArray> all = output_.split('\n');
        all.removeLast();
        return all;
    }
    const QByteArray& output() const { return output_; }

private:
    qsizetype countLines(const QByteArray& prefix) const {
        const QList<QByteArray> all = lines();
        return std::count_if(all.begin(), all.end(), [&](const QByteArray& line) { return line.startsWith(prefix); });
    }

    QProcess process_;
    QByteArray output_;
};

// What is wrong with the diary at `path`, or nothing. With `rollBackFirst` it is opened for writing first, as the
// program's next operation would open it, so that SQLite rolls back a transaction the kill left half done.
QString problemsIn(const QString& path, const DiaryKey& key, const QList<Saved>& mustHold, bool rollBackFirst) {
    try {
        const DiaryDatabase database(path);
        if (rollBackFirst)
            database.probe();
        DiaryDatabase::verifyDiaryFile(path);
        QHash<qint64, QString> texts;
        for (const EntrySummary& summary : database.listEntries()) {
            const Entry entry = database.fetchEntry(summary.number);
            if (entry.date != SavedEntries::kDate || entry.time != SavedEntries::kTime)
                return QStringLiteral("entry %1 has date %2 and time %3").arg(entry.number).arg(entry.date, entry.time);
            texts.insert(entry.number, Vault::coz(key, entry.sealedText, entry.place()));
        }
        for (const Saved& saved : mustHold) {
            if (!texts.contains(saved.number))
                return QStringLiteral("entry %1 (run %2, index %3) is missing")
                    .arg(saved.number)
                    .arg(saved.run)
                    .arg(saved.index);
            if (texts.value(saved.number) != SavedEntries::text(saved.run, saved.index))
                return QStringLiteral("entry %1 holds another text").arg(saved.number);
        }
    } catch (const Failure& failure) {
        return QStringLiteral("%1: Failure %2, %3").arg(path).arg(failure.number()).arg(failure.description());
    }
    return QString();
}

// A kill inside a transaction leaves a hot journal, which a read-only connection may not roll back.
bool leftHotJournal(const QString& path) {
    try {
        DiaryDatabase::verifyDiaryFile(path);
        return false;
    } catch (const Failure&) {
        return true;
    }
}

QStringList names(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}
} // namespace

class TestSavingKilled final : public QObject {
    Q_OBJECT
private slots:
    // The first child is killed once it has saved a few entries; the time that took bounds the random delays of the
    // others, so that kills land anywhere in the first saves of a run, a journal's rollback included.
    void savingKilledAtRandomMoments_keepsEveryNamedEntry() {
        TestRandom random;
        const TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        Log log;
        qint64 longestDelayUs = 0;
        int hotJournals = 0;
        for (int run = 0; run < kSaveKills; ++run) {
            Child child(QStringLiteral("save"), diary.folder(), *key, run);
            QVERIFY(child.waitForLines("started", 1));
            if (run == 0) {
                QElapsedTimer clock;
                clock.start();
                QVERIFY2(child.waitForLines("saved", 5), child.output().constData());
                longestDelayUs = clock.nsecsElapsed() / 1000;
            } else {
                QThread::usleep(random.below(longestDelayUs + 1));
            }
            QVERIFY2(child.kill(), child.output().constData());
            log.record(child.lines(), run);
            hotJournals += leftHotJournal(diary.databasePath());

            const QString problem = problemsIn(diary.databasePath(), *key, log.saved, true);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
        qInfo("%lld entries named as saved; %d of %d kills left a hot journal", qint64(log.saved.size()), hotJournals,
              kSaveKills);
    }

    // The same with a backup and a restore after each save: both files stay complete diaries, the diary keeps every
    // named entry and the backup every entry named before its last finished backup.
    void savingBackupAndRestoreKilledAtRandomMoments_keepEveryNamedEntry() {
        TestRandom random;
        const TestDiary diary;
        const QString backup = ProgramFolder(diary.folder()).backupFile();
        const DiaryKeyPtr key = DiaryKey::random();
        // A restore asks for a password record that a login can open.
        diary.database().addPasswordRecord(Vault::createPasswordRecord(
            QStringLiteral("şifre"), *key, {PasswordCost::kMinimumPasses, PasswordCost::kMinimumMemory}));
        Log log;
        qint64 longestDelayUs = 0;
        for (int run = 0; run < kCycleKills; ++run) {
            Child child(QStringLiteral("cycle"), diary.folder(), *key, run);
            QVERIFY(child.waitForLines("started", 1));
            if (run == 0) {
                QElapsedTimer clock;
                clock.start();
                QVERIFY2(child.waitForLines("restored", 2), child.output().constData());
                longestDelayUs = clock.nsecsElapsed() / 1000;
            } else {
                QThread::usleep(random.below(longestDelayUs + 1));
            }
            QVERIFY2(child.kill(), child.output().constData());
            log.record(child.lines(), run);

            QString problem = problemsIn(diary.databasePath(), *key, log.saved, true);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            if (QFile::exists(backup)) {
                problem = problemsIn(backup, *key, log.saved.first(log.inBackup), false);
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
            }
        }

        // The next backup and restore clear whatever the kills left beside the two files.
        DiaryFiles::takeBackup(diary.folder());
        DiaryFiles::restoreBackup(diary.folder());
        QCOMPARE(names(diary.folder()), (QStringList{ProgramFolder::kDiaryFileName, ProgramFolder::kBackupFileName}));
        const QString problem = problemsIn(diary.databasePath(), *key, log.saved, false);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        qInfo("%lld entries named as saved, %lld of them in a finished backup", qint64(log.saved.size()),
              qint64(log.inBackup));
    }
};

QTEST_GUILESS_MAIN(TestSavingKilled)
#include "tst_SavingKilled.moc"
