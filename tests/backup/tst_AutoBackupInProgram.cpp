// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic backups in the running program: a copy a day, off the user-interface thread and never while work
// holds the lock; a word once a day when something is amiss; the screen that sets them up and restores a copy.
#include "AutoBackup.h"
#include "BackupCopies.h"
#include "BackupTestFiles.h"
#include "OtomatikYedekleme.h"
#include "ProgramFixture.h"
#include "ProgramFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kPassword = ProgramFixture::kPassword;

// The program on a diary of `entries` entries, whose automatic copies go to a folder of their own when `on`.
struct Desk {
    explicit Desk(int entries = 3, bool on = true) {
        for (int i = 1; i <= entries; ++i)
            program.addEntry(QStringLiteral("0%1.05.2006").arg(i % 9 + 1), QStringLiteral("14:05:09"),
                             QStringLiteral("Sevgili günlük, %1. gün").arg(i));
        if (on) {
            AutoBackupSettings settings;
            settings.on = true;
            settings.folder = backups.path();
            settings.write(program.diary.database(), *program.key);
        }
    }
    AutoBackup& backup() { return program.program.autoBackup(); }
    QStringList copies() const { return BackupTestFiles::names(backups.path()); }
    QString status() const { return program.main()->findChild<QLabel*>(QStringLiteral("LblDurum"))->text(); }
    void nextDay() { program.fakes.clock.moment = program.fakes.clock.moment.addDays(1); }
    bool copied(int count) {
        return QTest::qWaitFor([&] { return !backup().isCopying() && copies().size() == count; });
    }

    ProgramFixture program;
    QTemporaryDir backups;
};

OtomatikYedekleme* openScreen(Desk& desk) {
    desk.program.runCommand(QStringLiteral("OtomatikYedeklemeAction"));
    return qobject_cast<OtomatikYedekleme*>(ProgramFixture::screen(QStringLiteral("OtomatikYedekleme")));
}
} // namespace

class TestAutoBackupInProgram final : public QObject {
    Q_OBJECT
private slots:
    void dueCopy_isTakenAfterTheLogin_onceADay() {
        Desk desk;
        QVERIFY(desk.program.logIn(kPassword));
        QVERIFY(desk.copied(1));
        QCOMPARE(desk.copies(), QStringList{QStringLiteral("Türvük-2006-05-07-1405.zrv")});
        desk.backup().check();
        QVERIFY(!desk.backup().isCopying());
        desk.nextDay();
        desk.backup().check();
        QVERIFY(desk.copied(2));
        // The last good copy is kept in the diary, so the next session knows it.
        const AutoBackupSettings kept = AutoBackupSettings::read(desk.program.diary.database(), *desk.program.key);
        QCOMPARE(kept.lastGoodCopy, std::optional(desk.program.fakes.clock.moment));
        // The copies it wrote, the only ones its keeping rules may let go.
        QCOMPARE(kept.written, desk.copies());
    }

    // A save, a password change, a restore or an import holds the lock back: the copy waits for it to end.
    void workThatHoldsTheLock_putsTheCopyOff() {
        Desk desk;
        {
            const LockHold hold(desk.program.program.session());
            QVERIFY(desk.program.logIn(kPassword));
            QTest::qWait(50);
            QVERIFY(!desk.backup().isCopying());
            QCOMPARE(desk.copies(), QStringList());
        }
        desk.backup().check();
        QVERIFY(desk.copied(1));
    }

    // A copy that is due when the user quits is taken before the program ends.
    void quit_takesADueCopy() {
        Desk desk;
        {
            const LockHold hold(desk.program.program.session());
            QVERIFY(desk.program.logIn(kPassword));
            QTest::qWait(50);
        }
        QCOMPARE(desk.copies(), QStringList());
        desk.program.fakes.messages.answerNext(MessageAnswer::Yes);
        desk.program.main()->findChild<QPushButton*>(QStringLiteral("Command7"))->click();
        QVERIFY(desk.program.fakes.end.ended);
        QCOMPARE(desk.copies(), QStringList{QStringLiteral("Türvük-2006-05-07-1405.zrv")});
    }

    void warning_isToldOncePerDay() {
        Desk desk(11, false);
        QVERIFY(desk.program.logIn(kPassword));
        QTRY_VERIFY(desk.status().startsWith(QStringLiteral("Otomatik yedekleme kapalı: ")));
        desk.program.main()->findChild<QLabel*>(QStringLiteral("LblDurum"))->setText(QStringLiteral("başka"));
        desk.backup().check();
        QCOMPARE(desk.status(), QStringLiteral("başka"));
        desk.nextDay();
        desk.backup().check();
        QVERIFY(desk.status().startsWith(QStringLiteral("Otomatik yedekleme kapalı: ")));
    }

    // An unplugged drive is normal: no copy and no word until a week has passed; once it is back, the copy comes.
    void unpluggedDrive_isToldAfterAWeek_andCopiedWhenBack() {
        Desk desk;
        const QString folder = desk.backups.path();
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(desk.program.logIn(kPassword));
        QTest::qWait(50);
        for (int day = 1; day <= 6; ++day) {
            desk.nextDay();
            desk.backup().check();
            QCOMPARE(desk.status(), QStringLiteral("Veri Tabanı Kullanıma Hazır"));
        }
        desk.nextDay();
        desk.backup().check();
        QCOMPARE(desk.status(), QStringLiteral("Yedek klasörü 7 gündür bulunamıyor: ") + folder);
        QVERIFY(QDir().mkpath(folder));
        desk.backup().check();
        QVERIFY(desk.copied(1));
    }

    void screen_choosesAFolder_takesACopy_andRestoresIt() {
        Desk desk(3, false);
        QVERIFY(desk.program.logIn(kPassword));
        OtomatikYedekleme* screen = openScreen(desk);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("Otomatik Yedekleme"));
        QVERIFY(!screen->ChkAcik->isChecked());
        QCOMPARE(screen->SpnGun->value(), 7);
        QCOMPARE(screen->SpnHafta->value(), 4);
        QCOMPARE(screen->SpnAy->value(), 12);
        desk.program.fakes.files.answerNext(desk.backups.path());
        screen->CmdKlasor->click();
        QCOMPARE(desk.program.fakes.files.asked().last().title, QStringLiteral("Yedek klasörü"));
        QVERIFY(screen->ChkAcik->isChecked());
        QVERIFY(desk.copied(1));
        QTRY_COMPARE(screen->LstKopyalar->count(), 1);
        QCOMPARE(screen->LstKopyalar->item(0)->text(), QStringLiteral("07.05.2006 14:05 — 3 kayıt"));
        QCOMPARE(screen->LblSonYedek->text(), QStringLiteral("Son iyi yedek: 07.05.2006 14:05"));

        desk.program.addEntry(QStringLiteral("08.05.2006"), QStringLiteral("09:00:00"), QStringLiteral("sonradan"));
        screen->LstKopyalar->setCurrentRow(0);
        QVERIFY(screen->CmdGeriYukle->isEnabled());
        // A wrong password changes nothing.
        desk.program.fakes.messages.answerNext(MessageAnswer::Yes);
        desk.program.fakes.messages.answerNextPassword(QStringLiteral("yanlış"));
        screen->CmdGeriYukle->click();
        QCOMPARE(desk.program.diary.count(QStringLiteral("HAYAT")), 4);
        // The right one restores the copy and goes back to the login; the replaced diary is kept.
        desk.program.fakes.messages.answerNext(MessageAnswer::Yes);
        desk.program.fakes.messages.answerNextPassword(kPassword);
        desk.program.fakes.messages.answerNext(MessageAnswer::Ok);
        screen->CmdGeriYukle->click();
        QTRY_VERIFY(desk.program.screen(QStringLiteral("GirisEkrani")));
        QCOMPARE(desk.program.diary.count(QStringLiteral("HAYAT")), 3);
        QVERIFY(QFileInfo::exists(ProgramFolder(desk.program.diary.folder()).replacedDiaryFile()));
    }

    void damagedCopy_isListedAsSuch_andCannotBeChosen() {
        Desk desk;
        QVERIFY(desk.program.logIn(kPassword));
        QVERIFY(desk.copied(1));
        const QString copy = QDir(desk.backups.path()).filePath(desk.copies().first());
        BackupTestFiles::write(copy, BackupTestFiles::read(copy).left(1000));
        OtomatikYedekleme* screen = openScreen(desk);
        QVERIFY(screen);
        QCOMPARE(screen->LstKopyalar->count(), 1);
        QVERIFY2(screen->LstKopyalar->item(0)->text().startsWith(QStringLiteral("07.05.2006 14:05 — bozuk: ")),
                 qPrintable(screen->LstKopyalar->item(0)->text()));
        screen->LstKopyalar->setCurrentRow(0);
        QVERIFY(!screen->CmdGeriYukle->isEnabled());
    }
};

QTEST_MAIN(TestAutoBackupInProgram)
#include "tst_AutoBackupInProgram.moc"
