// SPDX-License-Identifier: GPL-3.0-or-later
// Sync in the running program: the sync screen chooses a folder and a pass brings what another program folder wrote
// into the main list; closing sync forgets the folder and deletes nothing; a folder of another diary is joined with
// its password only; a folder that must stay apart from the diary's own is refused; a computer heard from while the
// clock was set ahead is not listed as the latest; a lock lets the key go at once; a password changed elsewhere is
// asked for at the next login.
#include "AutoBackupSettings.h"
#include "DiaryFiles.h"
#include "DiarySync.h"
#include "Esitleme.h"
#include "OlderKeys.h"
#include "ProgramFixture.h"
#include "ProgramFolder.h"
#include "RestoreSteps.h"
#include "SqliteConnection.h"
#include "SyncFolderFiles.h"
#include "SyncFormat.h"
#include "SyncSettings.h"
#include "SyncTestBed.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <sys/stat.h>

namespace {
const QString kPassword = ProgramFixture::kPassword;
const QString kOtherDate = QStringLiteral("09.09.2009");

// The program, and another program folder with a copy of its diary that syncs through the folder of `bed`.
struct Desk {
    Desk() {
        program.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("buradan"));
        bed.restore(0, program.diary.fileBytes(), program.key);
    }
    DiarySync& sync() { return program.program.sync(); }
    QString folder() const { return bed.syncFolder(0); }
    QStringList mainList() const {
        QStringList dates;
        const auto* list = program.main()->findChild<QListWidget*>(QStringLiteral("List1"));
        for (int row = 0; row < list->count(); ++row)
            dates << list->item(row)->text();
        return dates;
    }
    // The line of the capabilities' notices under the status line.
    QString notice() const { return program.main()->findChild<QLabel*>(QStringLiteral("LblBildirim"))->text(); }
    bool passesDone() {
        return QTest::qWaitFor([&] { return !sync().isPassing(); });
    }
    Esitleme* openScreen() {
        program.runCommand(QStringLiteral("EsitlemeAction"));
        return qobject_cast<Esitleme*>(ProgramFixture::screen(QStringLiteral("Esitleme")));
    }
    // Chooses `folder` on the screen, answering the password question with `password` when one is asked.
    void choose(Esitleme* screen, const QString& folder, std::optional<QString> password = std::nullopt) {
        program.fakes.files.answerNext(folder);
        if (password)
            program.fakes.messages.answerNextPassword(password);
        screen->CmdKlasor->click();
    }
    bool opensWith(const QString& password) const {
        return Vault::openPasswordRecord(program.diary.database().firstPasswordRecord(), password) != nullptr;
    }
    void syncThroughTheFolder() const {
        SyncSettings settings{folder(), QStringLiteral("Masaüstü")};
        settings.write(program.diary.database(), *program.key);
    }

    ProgramFixture program;
    SyncTestBed bed{1};
};
} // namespace

class TestEsitleme final : public QObject {
    Q_OBJECT
private slots:
    void chosenFolder_bringsTheOtherComputersEntries_andClosingForgetsIt() {
        Desk desk;
        desk.bed.save(0, QStringLiteral("oradan"), kOtherDate);
        desk.bed.pass(0);
        QVERIFY(desk.program.logIn(kPassword));
        Esitleme* screen = desk.openScreen();
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("Eşitleme"));
        QCOMPARE(screen->LblKlasor->text(), QStringLiteral("Eşitleme kapalı"));
        QVERIFY(!desk.mainList().contains(kOtherDate));

        desk.choose(screen, desk.folder());
        QCOMPARE(desk.program.fakes.files.asked().last().title, QStringLiteral("Eşitleme klasörü"));
        QCOMPARE(screen->LblKlasor->text(), QDir::toNativeSeparators(desk.folder()));
        QTRY_VERIFY(desk.mainList().contains(kOtherDate));
        QVERIFY(desk.passesDone());
        QCOMPARE(desk.notice(), QStringLiteral("Eşitleme: 1 kayıt geldi."));
        QCOMPARE(screen->LblSayilar->text(), QStringLiteral("Bu oturumda 1 kayıt gönderildi, 1 kayıt geldi."));
        QCOMPARE(screen->LblSayilar->toolTip(), QString());
        QCOMPARE(screen->LstBilgisayarlar->count(), 1);
        QVERIFY(screen->LstBilgisayarlar->item(0)->text().startsWith(QStringLiteral("Bilgisayar 0 — son haber: ")));
        desk.bed.pass(0);
        QVERIFY(desk.bed.entries(0).join(u'\n').contains(QStringLiteral("buradan")));

        const QByteArray inTheFolder = desk.bed.folderBytes(0);
        screen->CmdEsitlemeyiKapat->click();
        QCOMPARE(screen->LblKlasor->text(), QStringLiteral("Eşitleme kapalı"));
        QVERIFY(!screen->CmdSimdi->isEnabled());
        QCOMPARE(SyncSettings::read(desk.program.diary.database(), *desk.program.key).folder, QString());
        QCOMPARE(desk.bed.folderBytes(0), inTheFolder);
        QVERIFY(desk.mainList().contains(kOtherDate));
        QTest::keyClick(screen, Qt::Key_Escape);
        QTRY_VERIFY(!ProgramFixture::screen(QStringLiteral("Esitleme")));
    }

    void unsafeFolder_isRefused_andNothingChanges_data() {
        QTest::addColumn<QString>("chosen");
        // Not its parent, where a regression would sync into the folder that holds every test's temporary folders.
        QTest::newRow("the program folder itself") << QStringLiteral("the program folder");
        QTest::newRow("inside the program folder") << QStringLiteral("in the program folder");
        QTest::newRow("holding the automatic copies") << QStringLiteral("above the copies");
    }

    void unsafeFolder_isRefused_andNothingChanges() {
        QFETCH(QString, chosen);
        Desk desk;
        QVERIFY(desk.program.logIn(kPassword));
        QTemporaryDir dropbox;
        const QString copies = dropbox.path() + QStringLiteral("/yedekler");
        AutoBackupSettings backups;
        backups.folder = copies;
        backups.write(desk.program.diary.database(), *desk.program.key);
        const QString programFolder = desk.program.diary.folder();
        QString folder = dropbox.path();
        QString expected = QStringLiteral("Bu klasör eşitleme klasörü olamaz: otomatik yedeklerin klasörü (%1) onun "
                                          "içinde, yedeklerdeki tarihler ve saatler eşitlenen klasörde şifresiz "
                                          "dururdu. Hiçbir şey değişmedi.")
                               .arg(copies);
        if (chosen == QLatin1String("the program folder")) {
            folder = programFolder;
            expected = QStringLiteral("Bu klasör eşitleme klasörü olamaz: günlüğün kendi klasörü (%1) onun içinde, "
                                      "açık günlük (DATA.MDB) de eşitlenirdi. Hiçbir şey değişmedi.")
                           .arg(programFolder);
        } else if (chosen == QLatin1String("in the program folder")) {
            folder = programFolder + QStringLiteral("/esitleme");
            expected = QStringLiteral("Bu klasör eşitleme klasörü olamaz: günlüğün kendi klasörünün (%1) içinde. "
                                      "Günlüğün klasörünün dışında bir klasör seçin; hiçbir şey değişmedi.")
                           .arg(programFolder);
        }
        Esitleme* screen = desk.openScreen();
        QVERIFY(screen);
        desk.choose(screen, folder);
        QCOMPARE(screen->LblDurum->text(), expected);
        QCOMPARE(screen->LblKlasor->text(), QStringLiteral("Eşitleme kapalı"));
        QVERIFY(!desk.sync().isPassing());
        QCOMPARE(SyncSettings::read(desk.program.diary.database(), *desk.program.key).folder, QString());
        QVERIFY(desk.program.fakes.messages.passwordQuestions().isEmpty());
    }

    void choiceNotTaken_whileSyncing_staysShownAfterThePassItRestarted_data() {
        QTest::addColumn<bool>("wrongPassword");
        QTest::newRow("the program folder, refused") << false;
        QTest::newRow("another diary's folder, a wrong password") << true;
    }

    void choiceNotTaken_whileSyncing_staysShownAfterThePassItRestarted() {
        QFETCH(bool, wrongPassword);
        Desk desk;
        desk.syncThroughTheFolder();
        QVERIFY(desk.program.logIn(kPassword));
        QVERIFY(desk.passesDone());
        SyncTestBed other(1, true, QStringLiteral("Öteki Şifre"));
        other.pass(0);
        Esitleme* screen = desk.openScreen();
        QVERIFY(screen);
        QSignalSpy passes(&desk.sync(), &DiarySync::passEnded);

        const QString programFolder = desk.program.diary.folder();
        QString expected = QStringLiteral("Bu klasör eşitleme klasörü olamaz: günlüğün kendi klasörü (%1) onun içinde, "
                                          "açık günlük (DATA.MDB) de eşitlenirdi. Hiçbir şey değişmedi.")
                               .arg(programFolder);
        if (wrongPassword) {
            desk.choose(screen, other.syncFolder(0), QStringLiteral("yanlış"));
            expected = QStringLiteral("Şifre yanlış: klasör seçilmedi, hiçbir şey değişmedi.");
        } else {
            desk.choose(screen, programFolder);
        }
        QCOMPARE(screen->LblDurum->text(), expected);
        QTRY_VERIFY(passes.count() > 0);
        QVERIFY(desk.passesDone());
        QCOMPARE(screen->LblDurum->text(), expected);
        QVERIFY2(screen->LblSayilar->text().endsWith(QStringLiteral(" Son eşitleme: Eşitlendi.")),
                 qPrintable(screen->LblSayilar->text()));
        QCOMPARE(screen->LblKlasor->text(), QDir::toNativeSeparators(desk.folder()));

        // The next action in the screen lets the passes tell their outcome there again.
        screen->CmdSimdi->click();
        QCOMPARE(screen->LblDurum->text(), QStringLiteral("Eşitleniyor…"));
        QTRY_COMPARE(screen->LblDurum->text(), QStringLiteral("Eşitlendi."));
    }

    // Files never read on purpose are told apart from one that did not open, each by name and why.
    void setAsideFiles_areNamedWithTheirReasons() {
        Desk desk;
        desk.bed.save(0, QStringLiteral("oradan"), kOtherDate);
        desk.bed.pass(0);
        const QStringList installations = QDir(desk.folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(installations.size(), 1);
        const QDir installation(QDir(desk.folder()).filePath(installations.first()));
        const QString pipe = SyncFormat::fileName(90, 0);
        const QString huge = SyncFormat::fileName(91, 0);
        // Read and damaged only where the next file of that installation goes.
        const QString damaged =
            SyncFormat::fileName(SyncFolderFiles::list(installation.path()).files.back().sequence + 1, 0);
        QCOMPARE(::mkfifo(QFile::encodeName(installation.filePath(pipe)).constData(), 0600), 0);
        QFile hugeFile(installation.filePath(huge));
        QVERIFY(hugeFile.open(QIODevice::WriteOnly) && hugeFile.resize(qint64(1) << 30));
        hugeFile.close();
        QFile damagedFile(installation.filePath(damaged));
        QVERIFY(damagedFile.open(QIODevice::WriteOnly) && damagedFile.write(QByteArray(4096, 'x')) == 4096);
        damagedFile.close();
        desk.syncThroughTheFolder();
        QVERIFY(desk.program.logIn(kPassword));
        QTRY_VERIFY(desk.mainList().contains(kOtherDate));
        QVERIFY(desk.passesDone());

        const QString counts = QStringLiteral("2 dosya okunmadan bir kenara kondu; 1 dosya açılamadı, sonraki "
                                              "eşitlemede yeniden denenecek.");
        QVERIFY2(desk.notice().contains(QStringLiteral("Eşitleme: ") + counts), qPrintable(desk.notice()));
        Esitleme* screen = desk.openScreen();
        QVERIFY(screen);
        QVERIFY2(screen->LblSayilar->text().endsWith(QStringLiteral(" kayıt geldi. ") + counts),
                 qPrintable(screen->LblSayilar->text()));
        const QString in = installations.first() + u'/';
        QCOMPARE(screen->LblSayilar->toolTip(),
                 QStringList({QStringLiteral("Okunmadan bir kenara kondu:"),
                              in + pipe + QStringLiteral(" (düzenli bir dosya değil)"),
                              in + huge + QStringLiteral(" (çok büyük)"),
                              QStringLiteral("Açılamadı, sonraki eşitlemede yeniden denenecek:"), in + damaged})
                     .join(u'\n'));
    }

    // The list shows the latest heard first; one heard while the clock was set ahead goes last, its time not taken
    // for news.
    void computerHeardWhileTheClockWasAhead_isListedAfterTheOthers() {
        Desk desk;
        desk.bed.pass(0);
        desk.program.fakes.clock.moment = QDateTime(QDate(2036, 5, 7), QTime(14, 5, 9));
        QVERIFY(desk.program.logIn(kPassword));
        Esitleme* screen = desk.openScreen();
        QVERIFY(screen);
        desk.choose(screen, desk.folder());
        QVERIFY(desk.passesDone());
        QTRY_COMPARE(screen->LstBilgisayarlar->count(), 1);

        desk.program.fakes.clock.moment = QDateTime(QDate(2006, 5, 8), QTime(9, 0));
        const int later = desk.bed.addCopyOf(0);
        desk.bed.save(later, QStringLiteral("sonra"));
        desk.bed.pass(later);
        QVERIFY(desk.sync().syncNow());
        QVERIFY(desk.passesDone());
        QTRY_COMPARE(screen->LstBilgisayarlar->count(), 2);
        QCOMPARE(screen->LstBilgisayarlar->item(0)->text(),
                 QStringLiteral("Bilgisayar 1 — son haber: 08.05.2006 09:00:00"));
        QCOMPARE(screen->LstBilgisayarlar->item(1)->text(),
                 QStringLiteral("Bilgisayar 0 — son haber: bilinmiyor (saat ileriyken 07.05.2036 14:05:09 diye "
                                "kaydedildi)"));
    }

    void folderOfAnotherDiary_isJoinedWithItsPasswordOnly() {
        Desk desk;
        SyncTestBed other(1, true, QStringLiteral("Öteki Şifre"));
        other.save(0, QStringLiteral("öteki günlükten"), kOtherDate);
        other.pass(0);
        QVERIFY(desk.program.logIn(kPassword));
        Esitleme* screen = desk.openScreen();
        QVERIFY(screen);

        desk.choose(screen, other.syncFolder(0), QStringLiteral("yanlış"));
        QCOMPARE(desk.program.fakes.messages.passwordQuestions().last().title, QStringLiteral("Eşitleme Şifresi"));
        QCOMPARE(screen->LblDurum->text(), QStringLiteral("Şifre yanlış: klasör seçilmedi, hiçbir şey değişmedi."));
        QCOMPARE(screen->LblKlasor->text(), QStringLiteral("Eşitleme kapalı"));
        QVERIFY(desk.opensWith(kPassword));

        desk.choose(screen, other.syncFolder(0), QStringLiteral("Öteki Şifre"));
        QCOMPARE(screen->LblKlasor->text(), QDir::toNativeSeparators(other.syncFolder(0)));
        QVERIFY(desk.opensWith(QStringLiteral("Öteki Şifre")));
        QVERIFY(!desk.opensWith(kPassword));
        QTRY_VERIFY(desk.mainList().contains(kOtherDate));
        QVERIFY(desk.passesDone());
        other.pass(0);
        QVERIFY(other.entries(0).join(u'\n').contains(QStringLiteral("buradan")));
    }

    // A lock in the middle of a pass over a large diary lets go of the key at once: the pass holds only its own copy,
    // which the lock wipes.
    void lock_duringAPass_theKeyGoes() {
        Desk desk;
        std::vector<NewEntry> many;
        for (int i = 0; i < 20000; ++i)
            many.push_back({QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), QByteArray::number(i) + " gün"});
        desk.program.diary.database().addEntries(*desk.program.key, many);
        desk.syncThroughTheFolder();
        const std::weak_ptr<const DiaryKey> held = desk.program.key;
        QVERIFY(desk.program.openMain());
        desk.program.key.reset();
        desk.bed.setKey(0, nullptr);
        QTRY_VERIFY(desk.sync().isPassing());
        desk.program.lock();
        QVERIFY(desk.program.isLocked());
        QVERIFY(held.expired());
    }

    void restore_ofASyncingDiary_keepsItsKeys_andSaysTheFolderBringsTheRestBack_data() {
        QTest::addColumn<bool>("syncing");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<bool>("sameDiary");
        QTest::newRow("syncing") << true << QStringLiteral("synced") << true;
        QTest::newRow("not syncing") << false << QStringLiteral("synced") << false;
        QTest::newRow("syncing, a backup from before sync") << true << QStringLiteral("before sync") << true;
        QTest::newRow("syncing, the folder moved since the backup") << true << QStringLiteral("moved") << true;
        QTest::newRow("a synced copy of another diary") << true << QStringLiteral("other, synced") << false;
        QTest::newRow("a copy of another diary that never synced") << true << QStringLiteral("other") << false;
    }

    // A backup taken before a password change is restored. A diary that synced hands its later key to a restored
    // copy of itself, so that the folder's files under that key still open, and the folder it syncs through now;
    // never to another diary, whose password would then open them. The box says the folder brings the rest back when
    // the restored diary syncs.
    void restore_ofASyncingDiary_keepsItsKeys_andSaysTheFolderBringsTheRestBack() {
        QFETCH(bool, syncing);
        QFETCH(QString, copy);
        QFETCH(bool, sameDiary);
        Desk desk;
        const QString programFolder = desk.program.diary.folder();
        if (copy == QLatin1String("before sync"))
            DiaryFiles::takeBackup(programFolder);
        if (syncing) {
            desk.syncThroughTheFolder();
            const std::atomic<bool> stop{false};
            SyncPass({desk.program.diary.databasePath(),
                      desk.folder(),
                      "yer",
                      QStringLiteral("Masaüstü"),
                      desk.program.key,
                      QDateTime::currentDateTimeUtc(),
                      {}},
                     stop)
                .run();
        }
        if (copy == QLatin1String("synced") || copy == QLatin1String("moved"))
            DiaryFiles::takeBackup(programFolder);
        // What the diary syncs through on this computer at the restore.
        const SyncSettings settings{copy == QLatin1String("moved") ? desk.folder() + QStringLiteral("-yeni")
                                                                   : desk.folder(),
                                    QStringLiteral("Dizüstü")};
        if (syncing)
            settings.write(desk.program.diary.database(), *desk.program.key);
        QString copyPath = ProgramFolder(programFolder).backupFile();
        QString copyPassword = kPassword;
        SyncTestBed other(1, false, QStringLiteral("başka"));
        if (copy.startsWith(QLatin1String("other"))) {
            if (copy.endsWith(QLatin1String("synced")))
                other.pass(0);
            copyPath = other.diaryPath(0);
            copyPassword = QStringLiteral("başka");
        }
        const DiaryKeyPtr copyKey = DiaryFiles::keyOfCopy(copyPath, copyPassword);
        QVERIFY(copyKey);
        const DiaryKeyPtr laterKey =
            desk.program.diary.database().changePassword(*desk.program.key, QStringLiteral("Sonraki Şifre"));

        const bool restoredSyncs = RestoreSteps::replaceDiary(programFolder, copyPath, laterKey, *copyKey);
        QCOMPARE(restoredSyncs, sameDiary);
        QVERIFY(desk.opensWith(copyPassword));
        const QString restoredFolder = SyncSettings::read(DiaryDatabase::inFolder(programFolder), *copyKey).folder;
        QCOMPARE(restoredFolder, sameDiary ? settings.folder : QString());
        const SqliteConnection restored(desk.program.diary.databasePath(), SqliteConnection::Mode::ReadOnly);
        QByteArrayList kept;
        for (const DiaryKeyPtr& key : OlderKeys::read(restored, *copyKey))
            kept << Vault::keyId(*key);
        QCOMPARE(kept.contains(Vault::keyId(*laterKey)), sameDiary);
        RestoreSteps::tellDone(desk.program.fakes.services(), nullptr, restoredSyncs);
        QCOMPARE(desk.program.fakes.messages.texts().last().endsWith(QStringLiteral(
                     "Eşitleme klasörü, öteki bilgisayarlardaki yazıları bu günlüğe yeniden getirecek.")),
                 sameDiary);
    }

    void passwordChangedElsewhere_isAskedForAtTheNextLogin_data() {
        QTest::addColumn<QList<std::optional<QString>>>("answers");
        QTest::addColumn<bool>("adopted");
        QTest::newRow("cancelled") << QList<std::optional<QString>>{std::nullopt} << false;
        QTest::newRow("wrong, then right")
            << QList<std::optional<QString>>{QStringLiteral("yanlış"), QStringLiteral("Yeni Şifre")} << true;
    }

    void passwordChangedElsewhere_isAskedForAtTheNextLogin() {
        QFETCH(QList<std::optional<QString>>, answers);
        QFETCH(bool, adopted);
        Desk desk;
        desk.syncThroughTheFolder();
        desk.bed.pass(0);
        desk.bed.setKey(0, desk.bed.database(0).changePassword(*desk.bed.keyOf(0), QStringLiteral("Yeni Şifre")));
        desk.bed.pass(0);
        QVERIFY(desk.program.logIn(kPassword));
        QTRY_COMPARE(desk.notice(), QStringLiteral("Günlüğün şifresi başka bir bilgisayarda değiştirildi: bir sonraki "
                                                   "girişte yeni şifre sorulacak."));
        QVERIFY(desk.program.fakes.messages.passwordQuestions().isEmpty());

        desk.program.lock();
        for (const std::optional<QString>& answer : answers)
            desk.program.fakes.messages.answerNextPassword(answer);
        QVERIFY(desk.program.logIn(kPassword));
        QTRY_COMPARE(desk.program.fakes.messages.passwordQuestions().size(), answers.size());
        QVERIFY(desk.passesDone());
        const QList<PasswordQuestion>& asked = desk.program.fakes.messages.passwordQuestions();
        QCOMPARE(asked.first().text,
                 QStringLiteral("Günlüğün şifresi başka bir bilgisayarda değiştirildi. Yeni şifreyi yazın."));
        QVERIFY(asked.last().text.endsWith(QStringLiteral("Yeni şifreyi yazın.")));
        QCOMPARE(desk.opensWith(QStringLiteral("Yeni Şifre")), adopted);
        QCOMPARE(desk.opensWith(kPassword), !adopted);
        QVERIFY(desk.program.main());
    }

    // A store failure while the new key is taken up (here the password record cannot be written) is told with its
    // reason; the program goes on with its own password, and the next login asks again.
    void passwordChangedElsewhere_thatCannotBeTakenUp_saysWhy_andIsAskedForAgain() {
        Desk desk;
        desk.syncThroughTheFolder();
        desk.bed.pass(0);
        desk.bed.setKey(0, desk.bed.database(0).changePassword(*desk.bed.keyOf(0), QStringLiteral("Yeni Şifre")));
        desk.bed.pass(0);
        QVERIFY(desk.program.logIn(kPassword));
        QTRY_VERIFY(desk.notice().startsWith(QStringLiteral("Günlüğün şifresi başka bir bilgisayarda değiştirildi")));
        desk.program.lock();
        TestDiary::executeAt(desk.program.diary.databasePath(),
                             QStringLiteral("CREATE TRIGGER yazilamaz BEFORE UPDATE ON Admin "
                                            "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));

        ScriptedMessageBoxes& messages = desk.program.fakes.messages;
        messages.answerNextPassword(QStringLiteral("Yeni Şifre"));
        QVERIFY(desk.program.logIn(kPassword));
        QTRY_COMPARE(messages.shown().size(), 1);
        const Message& told = messages.shown().first();
        QVERIFY2(told.text.startsWith(QStringLiteral("Yeni şifre alınamadı: ")), qPrintable(told.text));
        QVERIFY(told.text.contains(QStringLiteral("disk dolu")));
        QVERIFY(told.text.contains(QStringLiteral("\nHata Numarası : ")));
        QCOMPARE(told.icon, MessageIcon::Critical);
        QVERIFY(desk.program.main());
        QVERIFY(!desk.program.fakes.end.ended);
        QVERIFY(desk.opensWith(kPassword));

        QVERIFY(desk.passesDone());
        desk.program.lock();
        QVERIFY(desk.program.logIn(kPassword));
        QTRY_COMPARE(messages.passwordQuestions().size(), 2);
    }
};

QTEST_MAIN(TestEsitleme)
#include "tst_Esitleme.moc"
