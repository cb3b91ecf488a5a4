// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic backups in the running program: a copy a day, off the user-interface thread and never while work
// holds the lock; a word once a day when something is amiss; a clock once set ahead holds none of it off; the screen
// that sets them up, refuses a folder that must stay apart, checks the copies off its thread and restores one.
#include "AutoBackup.h"
#include "BackupCopies.h"
#include "BackupTestFiles.h"
#include "CopiesFolderNote.h"
#include "OtomatikYedekleme.h"
#include "ProgramFixture.h"
#include "ProgramFolder.h"
#include "SyncSettings.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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
    // The line of the capabilities' notices under the status line; empty while nothing was told.
    QString notice() const { return program.main()->findChild<QLabel*>(QStringLiteral("LblBildirim"))->text(); }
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

const QDateTime kAhead(QDate(2036, 5, 7), QTime(14, 5, 9));

// A copy's name on a named pipe: opening it to read waits until someone opens it to write, as a read from a stuck
// disk waits. release() lets every reader through, at the latest after a deadline, so that code that waits for the
// check fails the test instead of hanging it.
class StuckCopy final {
public:
    explicit StuckCopy(const QString& path)
        : path_(path) {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        deadline_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (!woken_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; })) {
                late_ = true;
                openForWriting();
            }
        });
    }
    ~StuckCopy() {
        release();
        deadline_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    void release() {
        const std::lock_guard lock(mutex_);
        if (!std::exchange(released_, true))
            openForWriting();
        woken_.notify_all();
    }
    // The deadline let the readers through: something waited for the check.
    bool late() {
        const std::lock_guard lock(mutex_);
        return late_;
    }

private:
    // Read and write at once: never waits, and lets every reader through from now on.
    void openForWriting() { fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR); }

    QString path_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool released_ = false;
    bool late_ = false;
    int fd_ = -1;
    std::thread deadline_;
};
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
        QTRY_VERIFY(desk.notice().startsWith(QStringLiteral("Otomatik yedekleme kapalı: ")));
        desk.program.main()->findChild<QLabel*>(QStringLiteral("LblBildirim"))->setText(QStringLiteral("başka"));
        desk.backup().check();
        QCOMPARE(desk.notice(), QStringLiteral("başka"));
        desk.nextDay();
        desk.backup().check();
        QVERIFY(desk.notice().startsWith(QStringLiteral("Otomatik yedekleme kapalı: ")));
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
            QCOMPARE(desk.notice(), QString());
        }
        desk.nextDay();
        desk.backup().check();
        QCOMPARE(desk.notice(), QStringLiteral("Yedek klasörü 7 gündür bulunamıyor: ") + folder);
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
        QTRY_COMPARE(screen->LstKopyalar->item(0)->text(), QStringLiteral("07.05.2006 14:05 — 3 kayıt"));
        QCOMPARE(screen->LblSonYedek->text(), QStringLiteral("Son iyi yedek: 07.05.2006 14:05"));

        desk.program.addEntry(QStringLiteral("08.05.2006"), QStringLiteral("09:00:00"), QStringLiteral("sonradan"));
        screen->LstKopyalar->setCurrentRow(0);
        QVERIFY(screen->CmdGeriYukle->isEnabled());
        // A wrong password changes nothing.
        desk.program.fakes.messages.answerNext(MessageAnswer::Yes);
        desk.program.fakes.messages.answerNextPassword(QStringLiteral("yanlış"));
        screen->CmdGeriYukle->click();
        QCOMPARE(desk.program.diary.count(QStringLiteral("HAYAT")), 4);
        // The confirmation names the entry written after the copy, which the restore takes away.
        QVERIFY2(desk.program.fakes.messages.texts().contains(QStringLiteral(
                     "07.05.2006 14:05 zamanlı yedeği yüklemek istediğinize eminmisiniz\n\n"
                     "Yedekten sonra eklenen 1 kayıt günlükten çıkacak. Yerine konan günlük, bir sonraki "
                     "başarılı girişe kadar DATA.MDB.onceki adıyla saklanır.")),
                 qPrintable(desk.program.fakes.messages.texts().join(QStringLiteral(" | "))));
        // The right one restores the copy and goes back to the login; the replaced diary is kept.
        desk.program.fakes.messages.answerNext(MessageAnswer::Yes);
        desk.program.fakes.messages.answerNextPassword(kPassword);
        desk.program.fakes.messages.answerNext(MessageAnswer::Ok);
        screen->CmdGeriYukle->click();
        QTRY_VERIFY(desk.program.screen(QStringLiteral("GirisEkrani")));
        QCOMPARE(desk.program.diary.count(QStringLiteral("HAYAT")), 3);
        QVERIFY(QFileInfo::exists(ProgramFolder(desk.program.diary.folder()).replacedDiaryFile()));
    }

    // The folder of the copies is noted beside the diary, in plain text, for the login of a damaged diary: when it
    // is chosen, and at the login of a diary that chose it before the note was kept.
    void copiesFolder_isNotedBesideTheDiary_data() {
        QTest::addColumn<bool>("chosenOnTheScreen");
        QTest::newRow("chosen on the screen") << true;
        QTest::newRow("set before, noted at the login") << false;
    }
    void copiesFolder_isNotedBesideTheDiary() {
        QFETCH(bool, chosenOnTheScreen);
        Desk desk(1, !chosenOnTheScreen);
        const QString folder = desk.program.diary.folder();
        QVERIFY(!CopiesFolderNote::read(folder));
        QVERIFY(desk.program.logIn(kPassword));
        if (chosenOnTheScreen) {
            QVERIFY(!CopiesFolderNote::read(folder));
            OtomatikYedekleme* screen = openScreen(desk);
            QVERIFY(screen);
            desk.program.fakes.files.answerNext(desk.backups.path());
            screen->CmdKlasor->click();
        }
        QCOMPARE(CopiesFolderNote::read(folder), std::optional(desk.backups.path()));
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
        QTRY_VERIFY2(screen->LstKopyalar->item(0)->text().startsWith(QStringLiteral("07.05.2006 14:05 — bozuk: ")),
                     qPrintable(screen->LstKopyalar->item(0)->text()));
        screen->LstKopyalar->setCurrentRow(0);
        QVERIFY(!screen->CmdGeriYukle->isEnabled());
    }

    // The screen lists the copies at once; each check's result follows as it ends, a slow one last.
    void screen_listsTheCopiesAtOnce_andEachCheckArrivesAsItEnds() {
        Desk desk;
        QVERIFY(desk.program.logIn(kPassword));
        QVERIFY(desk.copied(1));
        StuckCopy stuck(QDir(desk.backups.path()).filePath(QStringLiteral("Türvük-2006-05-01-1000.zrv")));
        OtomatikYedekleme* screen = openScreen(desk);
        QVERIFY(screen);
        QVERIFY(!stuck.late());
        QCOMPARE(screen->LstKopyalar->count(), 2);
        QTRY_COMPARE(screen->LstKopyalar->item(0)->text(), QStringLiteral("07.05.2006 14:05 — 3 kayıt"));
        QCOMPARE(screen->LstKopyalar->item(1)->text(), QStringLiteral("01.05.2006 10:00 — denetleniyor…"));
        screen->LstKopyalar->setCurrentRow(1);
        QVERIFY(!screen->CmdGeriYukle->isEnabled());
        screen->LstKopyalar->setCurrentRow(0);
        QVERIFY(screen->CmdGeriYukle->isEnabled());
        stuck.release();
        QTRY_VERIFY2(screen->LstKopyalar->item(1)->text().startsWith(QStringLiteral("01.05.2006 10:00 — bozuk: ")),
                     qPrintable(screen->LstKopyalar->item(1)->text()));
        QVERIFY(!stuck.late());
    }

    void closingOrLocking_duringTheChecks_waitsForNothing_data() {
        QTest::addColumn<bool>("lock");
        QTest::newRow("the screen closed") << false;
        QTest::newRow("the diary locked") << true;
    }

    // The checks hold no key, and their thread is left to end on its own.
    void closingOrLocking_duringTheChecks_waitsForNothing() {
        QFETCH(bool, lock);
        Desk desk;
        QVERIFY(desk.program.logIn(kPassword));
        QVERIFY(desk.copied(1));
        StuckCopy stuck(QDir(desk.backups.path()).filePath(QStringLiteral("Türvük-2006-05-08-1000.zrv")));
        const std::weak_ptr<const DiaryKey> held = desk.program.sessionKey();
        desk.program.key.reset();
        OtomatikYedekleme* screen = openScreen(desk);
        QVERIFY(screen);
        QCOMPARE(screen->LstKopyalar->item(0)->text(), QStringLiteral("08.05.2006 10:00 — denetleniyor…"));
        if (lock) {
            desk.program.lock();
            QVERIFY(desk.program.isLocked());
            QVERIFY(held.expired());
        } else {
            screen->CmdKapat->click();
        }
        QTRY_VERIFY(!ProgramFixture::screen(QStringLiteral("OtomatikYedekleme")));
        QVERIFY(!stuck.late());
        stuck.release();
    }

    void unsafeFolder_isRefused_andNothingChanges_data() {
        QTest::addColumn<QString>("inside");
        QTest::newRow("inside the sync folder") << QStringLiteral("sync");
        QTest::newRow("inside the program folder") << QStringLiteral("program");
    }

    void unsafeFolder_isRefused_andNothingChanges() {
        QFETCH(QString, inside);
        Desk desk(3, false);
        QVERIFY(desk.program.logIn(kPassword));
        QTemporaryDir sync;
        SyncSettings{sync.path(), QStringLiteral("Masaüstü")}.write(desk.program.diary.database(), *desk.program.key);
        OtomatikYedekleme* screen = openScreen(desk);
        QVERIFY(screen);
        const QString programFolder = desk.program.diary.folder();
        const QString chosen = (inside == QLatin1String("sync") ? sync.path() : programFolder) + "/yedekler";
        desk.program.fakes.files.answerNext(chosen);
        screen->CmdKlasor->click();
        QCOMPARE(screen->LblDurum->text(),
                 inside == QLatin1String("sync")
                     ? QStringLiteral("Bu klasör yedek klasörü olamaz: eşitleme klasörünün (%1) içinde, kopyalardaki "
                                      "tarihler ve saatler orada şifresiz dururdu. Hiçbir şey değişmedi.")
                           .arg(sync.path())
                     : QStringLiteral("Bu klasör yedek klasörü olamaz: günlüğün kendi klasörünün (%1) içinde; bir "
                                      "disk arızası ya da silinen bir klasör günlüğü de kopyaları da götürürdü. "
                                      "Hiçbir şey değişmedi.")
                           .arg(programFolder));
        QCOMPARE(screen->LblKlasor->text(), QStringLiteral("Klasör seçilmedi"));
        QVERIFY(!screen->ChkAcik->isChecked());
        const AutoBackupSettings kept = AutoBackupSettings::read(desk.program.diary.database(), *desk.program.key);
        QCOMPARE(kept.folder, QString());
        QVERIFY(!QFileInfo::exists(chosen));
    }

    // One login with the clock set far ahead leaves a copy dated then; with the clock right again, a copy is taken
    // at once and the user is told once why.
    void lastCopyDatedAhead_takesACopyNow_andSaysSoOnce() {
        Desk desk;
        desk.program.fakes.clock.moment = kAhead;
        QVERIFY(desk.program.logIn(kPassword));
        QVERIFY(desk.copied(1));
        desk.program.fakes.clock.moment = QDateTime(QDate(2006, 5, 8), QTime(9, 0));
        desk.backup().check();
        QCOMPARE(desk.notice(), QStringLiteral("Son otomatik yedek 07.05.2036 tarihli görünüyor: bilgisayarın saati o "
                                               "sırada ileri alınmıştı. Yeni bir yedek alınacak."));
        QVERIFY(desk.copied(2));
        QVERIFY(desk.copies().contains(QStringLiteral("Türvük-2006-05-08-0900.zrv")));
        const AutoBackupSettings kept = AutoBackupSettings::read(desk.program.diary.database(), *desk.program.key);
        QCOMPARE(kept.lastGoodCopy, std::optional(desk.program.fakes.clock.moment));

        desk.program.lock();
        QVERIFY(desk.program.logIn(kPassword));
        QTest::qWait(50);
        QCOMPARE(desk.notice(), QString());
        QCOMPARE(desk.copies().size(), 2);
        desk.nextDay();
        desk.backup().check();
        QVERIFY(desk.copied(3));
    }

    // A drive unplugged while the clock was ahead is counted missing from the day the clock is right again.
    void folderMissingSinceADayAhead_isCountedFromToday() {
        Desk desk;
        const QString folder = desk.backups.path();
        QVERIFY(QDir(folder).removeRecursively());
        desk.program.fakes.clock.moment = kAhead;
        QVERIFY(desk.program.logIn(kPassword));
        QTest::qWait(50);
        desk.program.fakes.clock.moment = QDateTime(QDate(2006, 5, 8), QTime(9, 0));
        desk.backup().check();
        for (int day = 1; day <= 6; ++day) {
            desk.nextDay();
            desk.backup().check();
        }
        QCOMPARE(desk.notice(), QString());
        desk.nextDay();
        desk.backup().check();
        QCOMPARE(desk.notice(), QStringLiteral("Yedek klasörü 7 gündür bulunamıyor: ") + folder);
    }

    // A copy that failed while the clock was ahead is tried again once the clock is right, not years later.
    void copyFailedWhileTheClockWasAhead_isTriedAgain() {
        Desk desk;
        // A folder under the copy's name: the copy cannot be renamed into place.
        QVERIFY(QDir(desk.backups.path()).mkpath(QStringLiteral("Türvük-2036-05-07-1405.zrv/dolu")));
        desk.program.fakes.clock.moment = kAhead;
        QVERIFY(desk.program.logIn(kPassword));
        QTRY_VERIFY(desk.notice().startsWith(QStringLiteral("Otomatik yedek alınamadı: ")));
        QVERIFY(!desk.backup().isCopying());
        desk.program.fakes.clock.moment = QDateTime(QDate(2006, 5, 8), QTime(9, 0));
        desk.backup().check();
        QTRY_VERIFY(desk.copies().contains(QStringLiteral("Türvük-2006-05-08-0900.zrv")));
    }
};

QTEST_MAIN(TestAutoBackupInProgram)
#include "tst_AutoBackupInProgram.moc"
