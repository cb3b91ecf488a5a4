// SPDX-License-Identifier: GPL-3.0-or-later
// Every state a power cut can leave while a synced diary takes up another key keeps the diary's invariants (exactly
// one of the two passwords opens it, every entry with that key), and from it the program's next steps
// (SyncAfterCrash) bring both installations to every entry under the folder's password: joining a folder of another
// diary (one commit: the new key, the diary it joins and the folder kept), and taking up a password changed on the
// other computer.
#include "CrashLayout.h"
#include "TwoComputers.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

namespace {
const QString kPassword = QStringLiteral("Gizli şifre 2006");
const QString kFolderPassword = QStringLiteral("Klasörün şifresi");
const QString kBetweenPassword = QStringLiteral("ara şifre");

const Written kHereFirst{QStringLiteral("01.03.2006"), QStringLiteral("07:10:11"), QStringLiteral("Buradaki ilk yazı")};
const Written kHereLong{QStringLiteral("02.03.2006"), QStringLiteral("08:20:22"), longText(QStringLiteral("burada"))};
const Written kElsewhereFirst{QStringLiteral("06.04.2007"), QStringLiteral("12:01:02"),
                              QStringLiteral("Öteki bilgisayardan not")};
const Written kElsewhereLong{QStringLiteral("07.04.2007"), QStringLiteral("13:03:04"),
                             longText(QStringLiteral("öteki bilgisayarda"))};
} // namespace

class TestJoinCrashStates final : public QObject {
    Q_OBJECT
private slots:
    // A diary takes a folder that holds another diary: it is sealed again under the folder's key, becomes an
    // installation of that diary, and the folder is kept in its settings, in one transaction. The folder's diary still
    // has its first key, which names it, or had its password changed; the diary here never synced, or synced through
    // another folder.
    void join_everyStateSettlesUnderTheFolderPassword_data() {
        QTest::addColumn<bool>("folderPasswordChanged");
        QTest::addColumn<bool>("syncedBefore");
        QTest::newRow("the folder's first key") << false << false;
        QTest::newRow("the folder's password changed") << true << false;
        QTest::newRow("a diary that synced through another folder") << false << true;
    }
    void join_everyStateSettlesUnderTheFolderPassword() {
        QFETCH(bool, folderPasswordChanged);
        QFETCH(bool, syncedBefore);
        TwoComputers computers;
        computers.twoDiaries(kPassword, folderPasswordChanged ? kBetweenPassword : kFolderPassword);
        computers.saveHere(kHereFirst);
        computers.saveHere(kHereLong);
        if (syncedBefore)
            computers.syncHereThrough(QDir(computers.root()).filePath(QStringLiteral("önceki")));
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
        const CrashReport report = computers.explored(computers.run(QStringLiteral("join"), {kFolderPassword}, goal),
                                                      goal, QStringLiteral("join"));
        QVERIFY2(report.violations.isEmpty(), qPrintable(firstOf(report.violations)));

        QCOMPARE(report.marks, QStringList({QStringLiteral("joined")}));
        QCOMPARE(report.milestones[0].password, kPassword);
        QCOMPARE(report.milestones[1].password, kFolderPassword);
        QCOMPARE(report.milestones[1].entries, report.milestones[0].entries);
        QCOMPARE(QFileInfo(report.milestones[1].settings.at(QStringLiteral("ESITLEME_KLASORU"))).fileName(),
                 CrashLayout::kSync);
    }

    // The other computer changed the password and wrote under the new key; this one takes the new password up.
    void adopt_everyStateSettlesUnderTheNewPassword() {
        TwoComputers computers;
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
        const CrashReport report = computers.explored(computers.run(QStringLiteral("adopt"), {kFolderPassword}, goal),
                                                      goal, QStringLiteral("adopt"));
        QVERIFY2(report.violations.isEmpty(), qPrintable(firstOf(report.violations)));

        QCOMPARE(report.marks, QStringList({QStringLiteral("adopted")}));
        QCOMPARE(report.milestones[0].password, kPassword);
        QCOMPARE(report.milestones[1].password, kFolderPassword);
        QCOMPARE(report.milestones[1].entries, report.milestones[0].entries);
    }
};

QTEST_GUILESS_MAIN(TestJoinCrashStates)
#include "tst_JoinCrashStates.moc"
