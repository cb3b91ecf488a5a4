// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackupTestFiles.h"
#include "Checked.h"
#include "DiaryFiles.h"
#include "EntryHistory.h"
#include "ExpectFailure.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "ProgramFolder.h"
#include "ScreenFixture.h"
#include "Vault.h"
#include "Yedekle.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace BackupTestFiles;

namespace {
const QString kNoBackup = QStringLiteral("Daha önce yedek alınmamış!");
const QString kFirstStamp = QStringLiteral("07.05.2006 - 14:05:09");
const QString kSecondStamp = QStringLiteral("09.06.2007 - 08:00:01");
const QString kBackToLogin = QStringLiteral("GirisEkrani (yeniden)");
const QString kPassword = QStringLiteral("eski şifre");
const QString kReplacedKept =
    QStringLiteral("Yerine konan günlük, bir sonraki başarılı girişe kadar DATA.MDB.onceki adıyla saklanır.");
const PasswordCost kQuickCost{PasswordCost::kMinimumPasses, PasswordCost::kMinimumMemory};

QStringList entryDates(const DiaryDatabase& database) {
    QStringList dates;
    for (const EntrySummary& entry : database.listEntries())
        dates << entry.date;
    return dates;
}
} // namespace

class TestYedekle final : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fixture_ = std::make_unique<ScreenFixture>();
        diary_ = &fixture_->diary;
        fakes_ = &fixture_->services;
        navigator_ = &fixture_->navigator;
        backup_ = ProgramFolder(diary_->folder()).backupFile();
        key_ = DiaryKey::random();
        diary_->database().addPasswordRecord(Vault::createPasswordRecord(kPassword, *key_, kQuickCost));
        TestDiary::insertRawEntry(diary_->databasePath(), QStringLiteral("01.05.2006"), QStringLiteral("10:00:00"),
                                  "A");
    }

    void cleanup() { fixture_.reset(); }

    void window_hasItsControlsInPlace() {
        Yedekle& screen = open();
        QCOMPARE(screen.objectName(), QStringLiteral("Yedekle"));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Korvanis Türvük Yedekleme Ekranı"));
        QVERIFY(screen.windowFlags().testFlag(Qt::Tool));
        QCOMPARE(screen.minimumSize(), QSize(306, 206));
        QCOMPARE(screen.maximumSize(), QSize(306, 206));
        // Centred with the window's frame, whose width the platform decides.
        QVERIFY((screen.frameGeometry().center() - screen.screen()->availableGeometry().center()).manhattanLength() <=
                8);

        const struct {
            const char* name;
            QString text;
            QRect place;
        } controls[] = {
            {"Command1", QStringLiteral("&Y E D E K L E"), {16, 80, 121, 81}},
            {"Command2", QStringLiteral("YE&DEKTEN ÇAĞIR"), {160, 80, 129, 81}},
            {"Label1", QStringLiteral("Son yedek zamanı :"), {16, 24, 105, 17}},
            {"LblYzaman", kNoBackup, {120, 24, 177, 17}},
            {"Command3", QStringLiteral("&Ç I K I Ş"), {16, 168, 273, 33}},
        };
        for (const auto& control : controls) {
            const auto* widget = screen.findChild<QWidget*>(QLatin1String(control.name));
            QVERIFY2(widget, control.name);
            QCOMPARE(widget->property("text").toString(), control.text);
            QCOMPARE(widget->geometry(), control.place);
            if (const auto* button = qobject_cast<const QPushButton*>(widget))
                QVERIFY(!button->isDefault() && !button->autoDefault());
        }
        QCOMPARE(screen.LblYzaman->font().family(), QStringLiteral("Times New Roman"));
        QCOMPARE(screen.LblYzaman->font().pointSize(), 9);
        QVERIFY(screen.LblYzaman->font().bold());

        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QCOMPARE(QApplication::focusWidget(), screen.Command1);
        screen.Command2->setEnabled(true);
        QTest::keyClick(&screen, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), screen.Command2);
        QTest::keyClick(&screen, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), screen.Command3);
    }

    void altCedilla_closesTheScreen() {
        Yedekle& screen = open();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QTest::keyClick(&screen, Qt::Key_Ccedilla, Qt::AltModifier);
        // A button pressed by its access key clicks after a short animation.
        QTRY_VERIFY(screen_.isNull() || screen_->isUnloaded());
        QVERIFY(fakes_->messages.shown().isEmpty());
    }

    void exit_closesTheScreen_andChangesNothing() {
        const QByteArray diary = diary_->fileBytes();
        Yedekle& screen = open();
        QTest::mouseClick(screen.Command3, Qt::LeftButton);
        QVERIFY(screen.isUnloaded());
        QCOMPARE(diary_->fileBytes(), diary);
        QVERIFY(!QFile::exists(backup_));
    }

    void missingDiary_failsWhileLoading() {
        QFile::remove(diary_->databasePath());
        EXPECT_FAILURE(FailureNumber::kSqliteCantOpen, fixture_->reopen<Yedekle>());
    }

    void firstUse_restoreIsDisabled_backupMakesTheFileAndTheFirstRow() {
        Yedekle& screen = open();
        QCOMPARE(screen.LblYzaman->text(), kNoBackup);
        QVERIFY(!screen.Command2->isEnabled());
        QVERIFY(screen.Command1->isEnabled());

        const QByteArray diaryBefore = diary_->fileBytes();
        QTest::mouseClick(screen.Command1, Qt::LeftButton);

        QCOMPARE(read(backup_), diaryBefore);
        QCOMPARE(stamps(backup_), QStringList());
        QCOMPARE(stamps(diary_->databasePath()), QStringList{kFirstStamp});
        QCOMPARE(fakes_->messages.shown().size(), 1);
        const Message& done = fakes_->messages.shown().first();
        QCOMPARE(done.text, QStringLiteral("Yedekleme işlemi başarıyla gerçekleşti"));
        QCOMPARE(done.title, QStringLiteral("Yedekleme Başarılı"));
        QCOMPARE(done.buttons, MessageButtons::Ok);
        QCOMPARE(done.icon, MessageIcon::Information);
        QVERIFY(screen.isUnloaded());
        QVERIFY(navigator_->opened.isEmpty());
    }

    // The label keeps showing the first recorded backup; the backup file holds the diary as it was just
    // before the latest backup, without the row that records it.
    void secondBackup_keepsTheFirstStampShown_backupHoldsTheDiaryJustBefore() {
        CHECKED(backUpAt(kFirstStamp));
        Yedekle& screen = open();
        QCOMPARE(screen.LblYzaman->text(), kFirstStamp);
        QVERIFY(screen.Command2->isEnabled());

        TestDiary::insertRawEntry(diary_->databasePath(), QStringLiteral("02.05.2006"), QStringLiteral("11:00:00"),
                                  "B");
        const QByteArray diaryBefore = diary_->fileBytes();
        fakes_->clock.moment = QDateTime(QDate(2007, 6, 9), QTime(8, 0, 1));
        QTest::mouseClick(screen.Command1, Qt::LeftButton);

        QCOMPARE(read(backup_), diaryBefore);
        QCOMPARE(stamps(backup_), QStringList{kFirstStamp});
        QCOMPARE(stamps(diary_->databasePath()), (QStringList{kFirstStamp, kSecondStamp}));
        QCOMPARE(open().LblYzaman->text(), kFirstStamp);
    }

    void restore_bringsBackTheBackupsDiary_plusOneRowWithTheShownStamp() {
        CHECKED(backUpAt(kFirstStamp));
        TestDiary::insertRawEntry(diary_->databasePath(), QStringLiteral("02.05.2006"), QStringLiteral("11:00:00"),
                                  "B");
        CHECKED(backUpAt(kSecondStamp));
        const QByteArray backup = read(backup_);
        TestDiary::insertRawEntry(diary_->databasePath(), QStringLiteral("03.05.2006"), QStringLiteral("12:00:00"),
                                  "C");
        TestDiary::insertRawEntry(diary_->databasePath(), QStringLiteral("04.05.2006"), QStringLiteral("12:00:00"),
                                  "D");
        diary_->database().deleteEntry(1);
        const QByteArray replaced = diary_->fileBytes();

        Yedekle& screen = open();
        fakes_->messages.answerNext(MessageAnswer::Yes);
        fakes_->messages.answerNextPassword(kPassword);
        QTest::mouseClick(screen.Command2, Qt::LeftButton);

        QCOMPARE(fakes_->messages.shown().size(), 2);
        const Message& question = fakes_->messages.shown().at(0);
        // C and D leave the diary; A, deleted after the backup, comes back and is no loss.
        QCOMPARE(question.text, kFirstStamp +
                                    QStringLiteral(" zamanlı yedeği yüklemek istediğinize eminmisiniz\n\n"
                                                   "Yedekten sonra eklenen 2 kayıt günlükten çıkacak. ") +
                                    kReplacedKept);
        QCOMPARE(question.title, QStringLiteral("Yedek Onayı"));
        QCOMPARE(question.buttons, MessageButtons::YesNo);
        QCOMPARE(question.icon, MessageIcon::None);
        QCOMPARE(fakes_->messages.passwordQuestions().size(), 1);
        QCOMPARE(fakes_->messages.passwordQuestions().first().title, QStringLiteral("Yedek Şifresi"));
        const Message& done = fakes_->messages.shown().at(1);
        QCOMPARE(done.text, QStringLiteral("Yedekden geri yükleme işlemi başarıyla gerçekleşti\n\nYerine konan günlük, "
                                           "bir sonraki başarılı girişe kadar DATA.MDB.onceki adıyla saklanıyor."));
        QCOMPARE(done.title, QStringLiteral("Yedekleme Başarılı"));
        QCOMPARE(done.icon, MessageIcon::Information);

        QCOMPARE(entryDates(diary_->database()), (QStringList{"01.05.2006", "02.05.2006"}));
        QCOMPARE(stamps(diary_->databasePath()), (QStringList{kFirstStamp, kFirstStamp}));
        QCOMPARE(read(backup_), backup);
        // The diary it replaced is kept beside it, the owner's alone.
        const QString kept = ProgramFolder(diary_->folder()).replacedDiaryFile();
        QCOMPARE(read(kept), replaced);
        QCOMPARE(QFile::permissions(kept) &
                     ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        QCOMPARE(navigator_->opened, QStringList{kBackToLogin});
        QVERIFY(screen.isUnloaded());
        QVERIFY(!fakes_->end.ended);
    }

    void restore_afterPasswordChange_bringsBackTheOldPasswordAndKey() {
        const DiaryDatabase database = diary_->database();
        const qint64 entry = database.addEntry("04.05.2006", "13:00:00", *key_, QStringLiteral("günlük"));
        CHECKED(backUpAt(kFirstStamp));
        const DiaryKeyPtr newKey = DiaryKey::random();
        database.replaceDiaryKey(*key_, *newKey,
                                 Vault::createPasswordRecord(QStringLiteral("yeni şifre"), *newKey, kQuickCost));

        fakes_->messages.answerNext(MessageAnswer::Yes);
        fakes_->messages.answerNextPassword(kPassword);
        open().Command2_Click();

        const QByteArray record = database.firstPasswordRecord();
        QVERIFY(!Vault::openPasswordRecord(record, QStringLiteral("yeni şifre")));
        const DiaryKeyPtr restoredKey = Vault::openPasswordRecord(record, kPassword);
        QVERIFY(restoredKey);
        const Entry restored = database.fetchEntry(entry);
        QCOMPARE(Vault::coz(*restoredKey, restored.sealedText, restored.place()), QStringLiteral("günlük"));
        QCOMPARE(navigator_->opened, QStringList{kBackToLogin});
    }

    // A backup brought from another installation has its own key, even under the same password: it is restored,
    // and the login opens it with its own record, so nothing in it, nor anything written after, is lost.
    void backupFromAnotherDiary_isRestored_andItsOwnRecordOpensIt() {
        backUpAt(kFirstStamp);
        TestDiary other;
        const DiaryKeyPtr otherKey = DiaryKey::random();
        other.database().addPasswordRecord(Vault::createPasswordRecord(kPassword, *otherKey, kQuickCost));
        const qint64 entry = other.database().addEntry("05.05.2006", "15:00:00", *otherKey, "başka makinede");
        write(backup_, other.fileBytes());

        fakes_->messages.answerNext(MessageAnswer::Yes);
        fakes_->messages.answerNextPassword(kPassword);
        open().Command2_Click();

        QCOMPARE(navigator_->opened, QStringList{kBackToLogin});
        QVERIFY(!fakes_->end.ended);
        const DiaryDatabase database = diary_->database();
        const DiaryKeyPtr restoredKey = Vault::openPasswordRecord(database.firstPasswordRecord(), kPassword);
        QVERIFY(restoredKey);
        const Entry restored = database.fetchEntry(entry);
        QCOMPARE(Vault::coz(*restoredKey, restored.sealedText, restored.place()), QStringLiteral("başka makinede"));
        EXPECT_FAILURE(FailureNumber::kDamagedText, Vault::coz(*key_, restored.sealedText, restored.place()));
    }

    // A backup whose password record no login could open is refused before the diary is touched.
    void backupWithoutAWellFormedRecord_isRefused_diaryUntouched_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("number");
        QTest::newRow("empty Admin") << "DELETE FROM Admin" << 3021;
        QTest::newRow("NULL record") << "UPDATE Admin SET pass = NULL" << 94;
        QTest::newRow("malformed record") << "UPDATE Admin SET pass = x'54564b3100'" << Vault::kDamagedRecord;
    }
    void backupWithoutAWellFormedRecord_isRefused_diaryUntouched() {
        QFETCH(QString, damage);
        QFETCH(int, number);
        backUpAt(kFirstStamp);
        TestDiary::executeAt(backup_, damage);
        const QByteArray diary = diary_->fileBytes();
        const QByteArray backup = read(backup_);

        fakes_->messages.answerNext(MessageAnswer::Yes);
        fakes_->messages.answerNextPassword(kPassword);
        open().Command2_Click();

        QCOMPARE(fakes_->messages.shown().size(), 2);
        const QString report = fakes_->messages.shown().at(1).text;
        QVERIFY2(report.startsWith(QStringLiteral("Hata Numarası : %1\nHata Tanımı : Yedek dosyası").arg(number)),
                 qPrintable(report));
        QVERIFY(fakes_->end.ended);
        QCOMPARE(diary_->fileBytes(), diary);
        QCOMPARE(read(backup_), backup);
        QVERIFY(navigator_->opened.isEmpty());
    }

    // The backup's password is asked before anything is replaced: a wrong one, or none, changes nothing.
    void wrongOrNoBackupPassword_changesNothing_data() {
        QTest::addColumn<std::optional<QString>>("password");
        QTest::newRow("wrong") << std::optional<QString>(QStringLiteral("yanlış"));
        QTest::newRow("cancelled") << std::optional<QString>();
    }
    void wrongOrNoBackupPassword_changesNothing() {
        QFETCH(std::optional<QString>, password);
        CHECKED(backUpAt(kFirstStamp));
        const QByteArray diary = diary_->fileBytes();
        const QByteArray backup = read(backup_);
        Yedekle& screen = open();
        fakes_->messages.answerNext(MessageAnswer::Yes);
        fakes_->messages.answerNextPassword(password);
        QTest::mouseClick(screen.Command2, Qt::LeftButton);

        QCOMPARE(fakes_->messages.passwordQuestions().size(), 1);
        if (password)
            QCOMPARE(fakes_->messages.texts().constLast(),
                     QStringLiteral("Yedeğin şifresi bu değil. Günlüğünüz olduğu gibi kaldı."));
        else
            QCOMPARE(fakes_->messages.shown().size(), 1);
        QCOMPARE(diary_->fileBytes(), diary);
        QCOMPARE(read(backup_), backup);
        QVERIFY(!QFile::exists(ProgramFolder(diary_->folder()).replacedDiaryFile()));
        QVERIFY(!screen.isUnloaded());
        QVERIFY(navigator_->opened.isEmpty());
        QVERIFY(!fakes_->end.ended);
    }

    // An entry edited after the backup goes back to its text of the backup's time: the question says so, though no
    // entry leaves. An edit the backup holds already is no loss.
    void restoreOfAnEditedEntry_saysWhetherTheEditLeaves_data() {
        QTest::addColumn<bool>("editedAfterBackup");
        QTest::addColumn<QString>("editsLeaving");
        QTest::newRow("edited after the backup")
            << true << QStringLiteral(" Yedekten sonra düzeltilen 1 kayıt yedekteki hâline dönecek.");
        QTest::newRow("edited before the backup") << false << QString();
    }
    void restoreOfAnEditedEntry_saysWhetherTheEditLeaves() {
        QFETCH(bool, editedAfterBackup);
        QFETCH(QString, editsLeaving);
        const qint64 edited = diary_->database().addEntry(QStringLiteral("02.05.2006"), QStringLiteral("11:00:00"),
                                                          *key_, QStringLiteral("ilk hâli"));
        const auto edit = [&] {
            EntryHistory(diary_->databasePath()).edit(*key_, edited, {}, {}, QStringLiteral("düzeltilmiş"), "dizüstü");
        };
        if (!editedAfterBackup)
            edit();
        CHECKED(backUpAt(kFirstStamp));
        if (editedAfterBackup)
            edit();
        Yedekle& screen = open();
        fakes_->messages.answerNext(MessageAnswer::No);
        QTest::mouseClick(screen.Command2, Qt::LeftButton);
        QCOMPARE(fakes_->messages.texts().first(),
                 kFirstStamp +
                     QStringLiteral(" zamanlı yedeği yüklemek istediğinize eminmisiniz\n\nYedekten sonra eklenen kayıt "
                                    "yok: günlükten kayıt çıkmayacak.") +
                     editsLeaving + QLatin1Char(' ') + kReplacedKept);
    }

    void answeringNo_changesNothing_andKeepsTheScreenOpen() {
        CHECKED(backUpAt(kFirstStamp));
        const QByteArray diary = diary_->fileBytes();
        const QByteArray backup = read(backup_);
        Yedekle& screen = open();
        fakes_->messages.answerNext(MessageAnswer::No);
        QTest::mouseClick(screen.Command2, Qt::LeftButton);

        QCOMPARE(fakes_->messages.shown().size(), 1);
        QCOMPARE(fakes_->messages.shown().first().title, QStringLiteral("Yedek Onayı"));
        QCOMPARE(fakes_->messages.texts().first(),
                 kFirstStamp +
                     QStringLiteral(" zamanlı yedeği yüklemek istediğinize eminmisiniz\n\nYedekten sonra "
                                    "eklenen kayıt yok: günlükten kayıt çıkmayacak. ") +
                     kReplacedKept);
        QCOMPARE(diary_->fileBytes(), diary);
        QCOMPARE(read(backup_), backup);
        QVERIFY(!screen.isUnloaded());
        QVERIFY(navigator_->opened.isEmpty());
    }

    // A restore that cannot read a complete backup shows the failure, ends the program and keeps the diary.
    void unusableBackup_isReported_endsTheProgram_diaryUntouched_data() {
        QTest::addColumn<bool>("removed");
        QTest::addColumn<int>("number");
        QTest::newRow("backup file removed") << true << ENOENT;
        QTest::newRow("backup file damaged") << false << FailureNumber::kSqliteNotADatabase;
    }
    void unusableBackup_isReported_endsTheProgram_diaryUntouched() {
        QFETCH(bool, removed);
        QFETCH(int, number);
        CHECKED(backUpAt(kFirstStamp));
        if (removed)
            QVERIFY(QFile::remove(backup_));
        else
            write(backup_, QByteArray(read(backup_).size(), 'Z'));
        const QByteArray diary = diary_->fileBytes();

        Yedekle& screen = open();
        QVERIFY(screen.Command2->isEnabled());
        fakes_->messages.answerNext(MessageAnswer::Yes);
        fakes_->messages.answerNextPassword(kPassword);
        QTest::mouseClick(screen.Command2, Qt::LeftButton);

        QCOMPARE(fakes_->messages.shown().size(), 2);
        // The confirmation cannot count what leaves, and says so rather than naming no loss.
        QVERIFY2(fakes_->messages.texts().first().contains(QStringLiteral("\n\nYedekteki kayıtlar okunamadı (")),
                 qPrintable(fakes_->messages.texts().first()));
        QVERIFY(fakes_->messages.texts().first().contains(
            QStringLiteral("): yedekten sonra eklenen kayıtlar günlükten çıkabilir. ") + kReplacedKept));
        const Message& report = fakes_->messages.shown().at(1);
        QVERIFY2(report.text.startsWith(QStringLiteral("Hata Numarası : %1\nHata Tanımı : ").arg(number)),
                 qPrintable(report.text));
        QVERIFY2(report.text.contains(backup_), qPrintable(report.text));
        QCOMPARE(report.icon, MessageIcon::Critical);
        QVERIFY(fakes_->end.ended);
        QCOMPARE(fakes_->end.lastExitCode, 1);
        QCOMPARE(diary_->fileBytes(), diary);
        QVERIFY(navigator_->opened.isEmpty());
    }

    // A diary that no longer opens never replaces the backup, and no success is reported.
    void failedBackup_isReported_endsTheProgram_backupUntouched() {
        CHECKED(backUpAt(kFirstStamp));
        const QByteArray backup = read(backup_);
        Yedekle& screen = open();
        write(diary_->databasePath(), QByteArray(8192, 'Z'));
        QTest::mouseClick(screen.Command1, Qt::LeftButton);

        QCOMPARE(fakes_->messages.shown().size(), 1);
        QVERIFY2(fakes_->messages.shown().first().text.startsWith(
                     QStringLiteral("Hata Numarası : %1\n").arg(FailureNumber::kSqliteNotADatabase)),
                 qPrintable(fakes_->messages.shown().first().text));
        QVERIFY(fakes_->end.ended);
        QCOMPARE(read(backup_), backup);
    }

private:
    // Opens a fresh screen as the program does: loaded, then shown. The previous one is deleted.
    Yedekle& open() {
        screen_ = fixture_->reopen<Yedekle>();
        return *screen_;
    }

    void backUpAt(const QString& stamp) {
        fakes_->clock.moment = QDateTime::fromString(stamp, QStringLiteral("dd.MM.yyyy - HH:mm:ss"));
        open().Command1_Click();
        QCOMPARE(stamps(diary_->databasePath()).last(), stamp);
        fakes_->messages.clear();
    }

    std::unique_ptr<ScreenFixture> fixture_;
    TestDiary* diary_ = nullptr;
    TestServices* fakes_ = nullptr;
    RecordingNavigator* navigator_ = nullptr;
    DiaryKeyPtr key_;
    QString backup_;
    QPointer<Yedekle> screen_;
};

QTEST_MAIN(TestYedekle)
#include "tst_Yedekle.moc"
