// SPDX-License-Identifier: GPL-3.0-or-later
// Every state a power cut can leave while a synced diary is restored from an automatic copy keeps the diary's
// invariants (exactly one password opens it, every entry with that key; once the copy is in place, the replaced diary
// waits whole beside it), and from it the program's next steps (SyncAfterCrash) bring both installations to every
// entry under the folder's password: the replaced diary kept, its keys handed over, sync kept.
#include "AutoBackupCopy.h"
#include "CrashLayout.h"
#include "TwoComputers.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

namespace {
const QString kPassword = QStringLiteral("Gizli şifre 2006");
const QString kFolderPassword = QStringLiteral("Klasörün şifresi");
const QString kBetweenPassword = QStringLiteral("ara şifre");
const QString kLaterPassword = QStringLiteral("Sonraki şifre");

const Written kHereFirst{QStringLiteral("01.03.2006"), QStringLiteral("07:10:11"), QStringLiteral("Buradaki ilk yazı")};
const Written kHereLong{QStringLiteral("02.03.2006"), QStringLiteral("08:20:22"), longText(QStringLiteral("burada"))};
const Written kHereLater{QStringLiteral("03.03.2006"), QStringLiteral("09:30:33"),
                         QStringLiteral("Şifre değiştikten sonra yazıldı")};
} // namespace

class TestRestoreCrashStates final : public QObject {
    Q_OBJECT
private slots:
    // An automatic copy from before a password change here is restored, while another computer's two later changes
    // outrank that one: the entry written here under the replaced key is in the folder under a key only the replaced
    // diary holds, until the restored diary is handed it.
    void restore_everyStateSettles_withTheEntryOfTheReplacedKey() {
        TwoComputers computers;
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
        const CrashReport report = computers.explored(run, goal, QStringLiteral("restore"));
        QVERIFY2(report.violations.isEmpty(), qPrintable(firstOf(report.violations)));

        QCOMPARE(report.marks, QStringList({QStringLiteral("restored, syncing")}));
        QCOMPARE(report.milestones[0].password, kLaterPassword);
        QCOMPARE(report.milestones[1].password, kPassword);
        QCOMPARE(report.milestones[1].entries.size(), 2u);
    }
};

QTEST_GUILESS_MAIN(TestRestoreCrashStates)
#include "tst_RestoreCrashStates.moc"
