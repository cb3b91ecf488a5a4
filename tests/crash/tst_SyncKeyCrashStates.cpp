// SPDX-License-Identifier: GPL-3.0-or-later
// Every state a power cut can leave while a synced diary changes its key keeps the diary's invariants (exactly one of
// the passwords opens it, every entry with that key), and from it the program's next steps (SyncAfterCrash) bring both
// installations to every entry under the folder's password: joining a folder of another diary (its two commits, then
// the folder kept), taking up a password changed on the other computer, and restoring an automatic copy from before a
// password change here that another computer's later change outranks (the replaced diary kept, its keys handed over,
// sync kept).
#include "AutoBackupCopy.h"
#include "CrashExplorer.h"
#include "CrashLayout.h"
#include "CrashStore.h"
#include "CrashSync.h"
#include "ProgramFolder.h"
#include "SyncAfterCrash.h"
#include "SyncSettings.h"
#include "TestDiary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {
const QString kPassword = QStringLiteral("Gizli şifre 2006");
const QString kFolderPassword = QStringLiteral("Klasörün şifresi");
const QString kBetweenPassword = QStringLiteral("ara şifre");
const QString kLaterPassword = QStringLiteral("Sonraki şifre");

struct Written {
    QString date;
    QString time;
    QString text;

    QString shown() const { return date + QLatin1Char(' ') + time + QLatin1Char(' ') + text; }
};

QString longText(const QString& where) {
    QString text;
    for (int line = 0; line < 80; ++line)
        text += QStringLiteral("%1. satır, %2: ığdır, şişli, çağlayan ÿ 🙂\n").arg(line).arg(where);
    return text;
}

const Written kHereFirst{QStringLiteral("01.03.2006"), QStringLiteral("07:10:11"), QStringLiteral("Buradaki ilk yazı")};
const Written kHereLong{QStringLiteral("02.03.2006"), QStringLiteral("08:20:22"), longText(QStringLiteral("burada"))};
const Written kHereLater{QStringLiteral("03.03.2006"), QStringLiteral("09:30:33"),
                         QStringLiteral("Şifre değiştikten sonra yazıldı")};
const Written kElsewhereFirst{QStringLiteral("06.04.2007"), QStringLiteral("12:01:02"),
                              QStringLiteral("Öteki bilgisayardan not")};
const Written kElsewhereLong{QStringLiteral("07.04.2007"), QStringLiteral("13:03:04"),
                             longText(QStringLiteral("öteki bilgisayarda"))};

QStringList shownOf(const QList<Written>& entries) {
    QStringList shown;
    for (const Written& entry : entries)
        shown << entry.shown();
    shown.sort();
    return shown;
}

// A diary here, in a program folder beside its sync folder and its folder of copies, and another installation's
// diary kept apart.
class Computers final {
public:
    Computers() {
        QDir().mkpath(CrashLayout::programIn(root()));
        QDir().mkpath(CrashLayout::syncIn(root()));
        TestDiary::createDatabase(herePath());
    }

    QString root() const { return root_.path(); }
    QString herePath() const { return ProgramFolder(CrashLayout::programIn(root())).diaryFile(); }
    QString sync() const { return CrashLayout::syncIn(root()); }
    DiaryDatabase here() const { return DiaryDatabase(herePath()); }
    DiaryDatabase elsewhere() const { return elsewhere_.database(); }

    // Both installations of one diary with `password`: the other one a copy of this one before anything was written.
    void shareOneDiary(const QString& password) {
        hereKey = elsewhereKey = DiaryKey::random();
        here().addPasswordRecord(CrashStore::passwordRecord(password, *hereKey));
        QFile::remove(elsewhere_.databasePath());
        QFile::copy(herePath(), elsewhere_.databasePath());
        SyncSettings{sync(), CrashSync::kHereName}.write(here(), *hereKey);
    }
    // Two diaries, each with its own password.
    void twoDiaries(const QString& herePassword, const QString& elsewherePassword) {
        hereKey = DiaryKey::random();
        here().addPasswordRecord(CrashStore::passwordRecord(herePassword, *hereKey));
        elsewhereKey = DiaryKey::random();
        elsewhere().addPasswordRecord(CrashStore::passwordRecord(elsewherePassword, *elsewhereKey));
    }

    void saveHere(const Written& entry) const {
        CrashStore::saveEntry(here(), *hereKey, entry.date, entry.time, entry.text);
    }
    void saveElsewhere(const Written& entry) const {
        CrashStore::saveEntry(elsewhere(), *elsewhereKey, entry.date, entry.time, entry.text);
    }
    void changeHere(const QString& password) { hereKey = CrashStore::changeKey(here(), *hereKey, password); }
    void changeElsewhere(const QString& password) {
        elsewhereKey = CrashStore::changeKey(elsewhere(), *elsewhereKey, password);
    }
    SyncOutcome passHere() const {
        return CrashSync::pass(herePath(), sync(), CrashSync::kHere, CrashSync::kHereName, hereKey);
    }
    SyncOutcome passElsewhere() const {
        return CrashSync::pass(elsewhere_.databasePath(), sync(), CrashSync::kElsewhere, CrashSync::kElsewhereName,
                               elsewhereKey);
    }

    // The run of `operation` with `arguments` after the key here, whose every state must settle as `goal` says.
    CrashRun run(const QString& operation, const QStringList& arguments, const SyncGoal& goal) const {
        const auto followUp = std::make_shared<SyncAfterCrash>(elsewhere_.fileBytes(), elsewhereKey, goal);
        CrashRun run{operation, QStringList{CrashStore::hexOf(*hereKey)} + arguments};
        run.programFolder = CrashLayout::kProgram;
        run.followUp = [followUp](const QString& folder) { (*followUp)(folder); };
        // The passes that follow every state cost the most: every crash point with all its unflushed operations
        // dropped and all kept, and a sample of the rest, the same every run.
        run.maxStates = 150;
        return run;
    }

    DiaryKeyPtr hereKey;
    DiaryKeyPtr elsewhereKey;

private:
    QTemporaryDir root_;
    TestDiary elsewhere_;
};

CrashReport explored(const Computers& computers, const CrashRun& run, const SyncGoal& goal, const QString& name) {
    CrashReport report = CrashExplorer(goal.passwords).explore(computers.root(), run);
    qInfo("%s", qPrintable(report.summary(name)));
    if (!report.violations.isEmpty())
        qInfo("first broken state: %s", qPrintable(report.violations.first()));
    return report;
}

QString firstOf(const QStringList& violations) {
    return violations.mid(0, 3).join(QStringLiteral("\n"));
}

// The violations that do not say `known`.
QStringList besides(const QStringList& violations, const QString& known) {
    QStringList other;
    for (const QString& violation : violations)
        if (!violation.contains(known))
            other << violation;
    return other;
}
} // namespace

class TestSyncKeyCrashStates final : public QObject {
    Q_OBJECT
private slots:
    // A diary that never synced takes a folder that holds another diary: it is sealed again under the folder's key,
    // becomes an installation of that diary, and the folder is kept in its settings. The folder's diary either still
    // has its first key, which names it, or had its password changed.
    void join_everyStateSettlesUnderTheFolderPassword_data() {
        QTest::addColumn<bool>("folderPasswordChanged");
        QTest::newRow("the folder's first key") << false;
        QTest::newRow("the folder's password changed") << true;
    }
    void join_everyStateSettlesUnderTheFolderPassword() {
        QFETCH(bool, folderPasswordChanged);
        Computers computers;
        computers.twoDiaries(kPassword, folderPasswordChanged ? kBetweenPassword : kFolderPassword);
        computers.saveHere(kHereFirst);
        computers.saveHere(kHereLong);
        computers.saveElsewhere(kElsewhereFirst);
        computers.passElsewhere();
        if (folderPasswordChanged) {
            computers.changeElsewhere(kFolderPassword);
            computers.saveElsewhere(kElsewhereLong);
            computers.passElsewhere();
        }
        QList<Written> all{kHereFirst, kHereLong, kElsewhereFirst};
        if (folderPasswordChanged)
            all << kElsewhereLong;
        const SyncGoal goal{{kPassword, kBetweenPassword, kFolderPassword}, kFolderPassword, shownOf(all)};
        const CrashReport report =
            explored(computers, computers.run(QStringLiteral("join"), {kFolderPassword}, goal), goal, "join");
        const QStringList other = besides(report.violations, QStringLiteral(": settings differ: ESITLEME_"));
        QVERIFY2(other.isEmpty(), qPrintable(firstOf(other)));

        QCOMPARE(report.marks, QStringList({QStringLiteral("joined"), QStringLiteral("folder kept")}));
        QCOMPARE(report.milestones[0].password, kPassword);
        QCOMPARE(report.milestones[1].password, kFolderPassword);
        QCOMPARE(report.milestones[1].entries, report.milestones[0].entries);
        // The sync settings keep the folder and the name in two transactions (see tst_CrashStates).
        QEXPECT_FAIL("", "the sync settings keep the folder and the name in two transactions", Abort);
        QVERIFY2(report.violations.isEmpty(), qPrintable(firstOf(report.violations)));
    }

    // The other computer changed the password and wrote under the new key; this one takes the new password up.
    void adopt_everyStateSettlesUnderTheNewPassword() {
        Computers computers;
        computers.shareOneDiary(kPassword);
        computers.saveHere(kHereFirst);
        computers.passHere();
        computers.passElsewhere();
        computers.saveElsewhere(kElsewhereFirst);
        computers.changeElsewhere(kFolderPassword);
        computers.saveElsewhere(kElsewhereLong);
        computers.passElsewhere();
        computers.saveHere(kHereLong);
        QVERIFY(computers.passHere().passwordChangedElsewhere);
        const SyncGoal goal{{kPassword, kFolderPassword},
                            kFolderPassword,
                            shownOf({kHereFirst, kHereLong, kElsewhereFirst, kElsewhereLong})};
        const CrashReport report =
            explored(computers, computers.run(QStringLiteral("adopt"), {kFolderPassword}, goal), goal, "adopt");
        QVERIFY2(report.violations.isEmpty(), qPrintable(firstOf(report.violations)));

        QCOMPARE(report.marks, QStringList({QStringLiteral("adopted")}));
        QCOMPARE(report.milestones[0].password, kPassword);
        QCOMPARE(report.milestones[1].password, kFolderPassword);
        QCOMPARE(report.milestones[1].entries, report.milestones[0].entries);
    }

    // An automatic copy from before a password change here is restored, while another computer's two later changes
    // outrank that one: the entry written here under the replaced key is in the folder under a key only the replaced
    // diary holds, until the restored diary is handed it.
    void restore_everyStateSettles_withTheEntryOfTheReplacedKey() {
        Computers computers;
        computers.shareOneDiary(kPassword);
        computers.saveHere(kHereFirst);
        computers.saveHere(kHereLong);
        computers.passHere();
        computers.passElsewhere();
        QDir().mkpath(CrashLayout::copiesIn(computers.root()));
        const QDateTime moment(QDate(2006, 3, 2), QTime(20, 0));
        const QString copy =
            QFileInfo(
                AutoBackupCopy::take(
                    {CrashLayout::programIn(computers.root()), CrashLayout::copiesIn(computers.root()), moment, {}, {}},
                    *computers.hereKey)
                    .path)
                .fileName();
        for (const QString& password : {kBetweenPassword, kFolderPassword}) {
            computers.changeElsewhere(password);
            computers.passElsewhere();
        }
        computers.changeHere(kLaterPassword);
        computers.saveHere(kHereLater);
        QVERIFY(computers.passHere().passwordChangedElsewhere);
        const QStringList all = shownOf({kHereFirst, kHereLong, kHereLater});
        const SyncGoal goal{{kPassword, kBetweenPassword, kFolderPassword, kLaterPassword},
                            kFolderPassword,
                            all,
                            KeptDiary{kLaterPassword, all}};
        const CrashRun run = computers.run(QStringLiteral("restore-synced"),
                                           {CrashLayout::kCopies + QLatin1Char('/') + copy, kPassword}, goal);
        const CrashReport report = explored(computers, run, goal, "restore");
        const QString lost = QStringLiteral("Kayıtlı bilgisayar ends with 2 entries, 3 expected");
        const QStringList other = besides(report.violations, lost);
        QVERIFY2(other.isEmpty(), qPrintable(firstOf(other)));

        QCOMPARE(report.marks, QStringList({QStringLiteral("restored, syncing")}));
        QCOMPARE(report.milestones[0].password, kLaterPassword);
        QCOMPARE(report.milestones[1].password, kPassword);
        QCOMPARE(report.milestones[1].entries.size(), 2u);
        // A power cut after the copy is renamed into place and before the replaced diary's keys are handed to it
        // leaves a restored diary without them; the next login lets go of the replaced diary, the only one that
        // held the key the entry written here is sealed under in the folder.
        QEXPECT_FAIL("", "the keys are handed over after the restored copy is in place", Abort);
        QVERIFY2(report.violations.isEmpty(), qPrintable(firstOf(report.violations)));
    }
};

QTEST_GUILESS_MAIN(TestSyncKeyCrashStates)
#include "tst_SyncKeyCrashStates.moc"
