// SPDX-License-Identifier: GPL-3.0-or-later
// A new user's first session, through the real screens and the program object.
#include "Checked.h"
#include "DiaryProgram.h"
#include "FailureNumbers.h"
#include "Form1.h"
#include "ProgramFixture.h"
#include "ProgramFolder.h"
#include "ScreenFixture.h"
#include "SpellingStore.h"
#include "SqliteConnection.h"
#include "TextAreaSpelling.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {
// The open screens and their controls, found by name; a missing one stops the test program with a message.
template <class T> T* control(const QString& screen, const QString& name) {
    return ScreenFixture::control<T>(screen, qPrintable(name));
}

void click(const QString& screen, const QString& button) {
    control<QPushButton>(screen, button)->click();
}

void type(const QString& screen, const QString& box, const QString& text) {
    control<QLineEdit>(screen, box)->setText(text);
}
} // namespace

class TestDiaryProgram final : public QObject {
    Q_OBJECT
private slots:
    void newUser_firstSession() {
        ScreenFixture fixture;
        TestDiary& diary = fixture.diary;
        TestServices& fakes = fixture.services;
        QVERIFY(QFile::copy(QStringLiteral(DIARY_ASSETS_DIR "/d_1.zrv"), diary.folder() + QStringLiteral("/d_1.zrv")));
        DiaryProgram program(fakes.services());

        program.start();
        auto* intro = qobject_cast<Form1*>(&ScreenFixture::window(QStringLiteral("Form1")));
        QVERIFY(intro);
        for (int tick = 0; tick < 5; ++tick)
            intro->Timer1_Timer();
        QVERIFY(!ScreenFixture::isOpen(QStringLiteral("Form1")));
        QVERIFY(!ScreenFixture::isOpen(QStringLiteral("GirisEkrani")));

        // No password yet: the first password screen, then the login.
        type(QStringLiteral("Sifreilk"), QStringLiteral("Text1"), QStringLiteral("Birinci Parola 1"));
        type(QStringLiteral("Sifreilk"), QStringLiteral("Text2"), QStringLiteral("Birinci Parola 1"));
        click(QStringLiteral("Sifreilk"), QStringLiteral("Command1"));
        click(QStringLiteral("KurtarmaAnahtari"), QStringLiteral("CmdSonra"));
        QVERIFY(!ScreenFixture::isOpen(QStringLiteral("Sifreilk")));
        type(QStringLiteral("GirisEkrani"), QStringLiteral("Text1"), QStringLiteral("Birinci Parola 1"));
        click(QStringLiteral("GirisEkrani"), QStringLiteral("Command1"));
        QVERIFY(!ScreenFixture::isOpen(QStringLiteral("GirisEkrani")));
        QCOMPARE(control<QLabel>(QStringLiteral("AnaEkran"), QStringLiteral("LblDurum"))->text(),
                 QStringLiteral("Veri Tabanı Kullanıma Hazır"));

        CHECKED(writeEntry(fakes, QStringLiteral("Yedekten önceki yazı")));
        click(QStringLiteral("AnaEkran"), QStringLiteral("Command9"));
        click(QStringLiteral("Yedekle"), QStringLiteral("Command1"));
        QVERIFY(!ScreenFixture::isOpen(QStringLiteral("Yedekle")));

        click(QStringLiteral("AnaEkran"), QStringLiteral("Command3"));
        type(QStringLiteral("YonSifre"), QStringLiteral("Text1"), QStringLiteral("Birinci Parola 1"));
        type(QStringLiteral("YonSifre"), QStringLiteral("Text2"), QStringLiteral("İkinci Parola 2"));
        type(QStringLiteral("YonSifre"), QStringLiteral("Text3"), QStringLiteral("İkinci Parola 2"));
        click(QStringLiteral("YonSifre"), QStringLiteral("Command1"));
        QVERIFY(!ScreenFixture::isOpen(QStringLiteral("YonSifre")));
        QVERIFY(Vault::openPasswordRecord(diary.database().firstPasswordRecord(), QStringLiteral("İkinci Parola 2")));

        CHECKED(writeEntry(fakes, QStringLiteral("Yedekten sonraki yazı")));
        QCOMPARE(control<QListWidget>(QStringLiteral("AnaEkran"), QStringLiteral("List1"))->count(), 2);

        // The restore brings back the diary, and the password, of the backup's time: the login asks for it.
        click(QStringLiteral("AnaEkran"), QStringLiteral("Command9"));
        fakes.messages.answerNext(MessageAnswer::Yes);
        fakes.messages.answerNextPassword(QStringLiteral("Birinci Parola 1"));
        const QSignalSpy programWouldEnd(qApp, &QGuiApplication::lastWindowClosed);
        click(QStringLiteral("Yedekle"), QStringLiteral("Command2"));
        QVERIFY(!ScreenFixture::isOpen(QStringLiteral("Yedekle")));
        QVERIFY(!ScreenFixture::isOpen(QStringLiteral("AnaEkran")));
        QCOMPARE(programWouldEnd.count(), 0);
        QVERIFY(Vault::openPasswordRecord(diary.database().firstPasswordRecord(), QStringLiteral("Birinci Parola 1")));
        QVERIFY(!Vault::openPasswordRecord(diary.database().firstPasswordRecord(), QStringLiteral("İkinci Parola 2")));
        type(QStringLiteral("GirisEkrani"), QStringLiteral("Text1"), QStringLiteral("Birinci Parola 1"));
        click(QStringLiteral("GirisEkrani"), QStringLiteral("Command1"));
        QCOMPARE(control<QListWidget>(QStringLiteral("AnaEkran"), QStringLiteral("List1"))->count(), 1);
        control<QListWidget>(QStringLiteral("AnaEkran"), QStringLiteral("List1"))->setCurrentRow(0);
        QVERIFY(control<QPlainTextEdit>(QStringLiteral("AnaEkran"), QStringLiteral("YaziAlani"))
                    ->toPlainText()
                    .endsWith(QStringLiteral("Yedekten önceki yazı")));
        click(QStringLiteral("AnaEkran"), QStringLiteral("Command4"));
        writeEntry(fakes, QStringLiteral("Geri yüklemeden sonraki yazı"));
        expectEveryEntryOpens(diary, QStringLiteral("Birinci Parola 1"),
                              {QStringLiteral("Yedekten önceki yazı"), QStringLiteral("Geri yüklemeden sonraki yazı")});

        // The About screen exists once, however often it is asked for.
        click(QStringLiteral("AnaEkran"), QStringLiteral("Command6"));
        click(QStringLiteral("AnaEkran"), QStringLiteral("Command6"));
        QCOMPARE(ScreenFixture::openCount(QStringLiteral("Hakkinda")), 1);

        QVERIFY(!fakes.end.ended);
        fakes.messages.answerNext(MessageAnswer::Yes);
        click(QStringLiteral("AnaEkran"), QStringLiteral("Command7"));
        QVERIFY(fakes.end.ended);
        QCOMPARE(fakes.messages.shown().last().text, QStringLiteral("Çıkma istediğinize EMİNMİSİNİZ?"));
    }

    // The main window's close box closes only the main screen; the screens opened from it stay open and work, and
    // the program ends when the last of them closes. Run in the event loop, where the program's end is its quitting.
    void closingTheMainScreen_leavesTheOthersUsable_andTheLastScreenEndsTheProgram() {
        ScreenFixture fixture;
        TestDiary& diary = fixture.diary;
        TestServices& fakes = fixture.services;
        diary.setPassword(QStringLiteral("Birinci Parola 1"));
        DiaryProgram program(fakes.services());
        program.openMain(
            Vault::openPasswordRecord(diary.database().firstPasswordRecord(), QStringLiteral("Birinci Parola 1")));
        program.openAbout();
        program.openCredits();
        program.openBackup();
        program.openPasswordChange();

        QStringList events;
        const QMetaObject::Connection ending = connect(qApp, &QGuiApplication::lastWindowClosed, this,
                                                       [&] { events << QStringLiteral("the program ends"); });
        QTimer::singleShot(0, this, [&] {
            ScreenFixture::window(QStringLiteral("AnaEkran")).close();
            events << QStringLiteral("AnaEkran closed");
            QStringList open;
            for (const char* name : {"Hakkinda", "Zevrat", "Yedekle", "YonSifre"})
                if (ScreenFixture::isOpen(QLatin1String(name)))
                    open << QLatin1String(name);
            events << QStringLiteral("open: ") + open.join(QStringLiteral(", "));

            click(QStringLiteral("Yedekle"), QStringLiteral("Command1"));
            events << QStringLiteral("backup taken");
            type(QStringLiteral("YonSifre"), QStringLiteral("Text1"), QStringLiteral("Birinci Parola 1"));
            type(QStringLiteral("YonSifre"), QStringLiteral("Text2"), QStringLiteral("İkinci Parola 2"));
            type(QStringLiteral("YonSifre"), QStringLiteral("Text3"), QStringLiteral("İkinci Parola 2"));
            click(QStringLiteral("YonSifre"), QStringLiteral("Command1"));
            events << QStringLiteral("password changed");
            click(QStringLiteral("Hakkinda"), QStringLiteral("Command1"));
            events << QStringLiteral("Hakkinda closed");
            QTest::mouseClick(&ScreenFixture::window(QStringLiteral("Zevrat")), Qt::LeftButton, {}, QPoint(440, 20));
            events << QStringLiteral("Zevrat closed");
            QCoreApplication::quit();
        });
        QCoreApplication::exec();
        disconnect(ending);

        QCOMPARE(events, QStringList({"AnaEkran closed", "open: Hakkinda, Zevrat, Yedekle, YonSifre", "backup taken",
                                      "password changed", "Hakkinda closed", "the program ends", "Zevrat closed"}));
        QCOMPARE(fakes.messages.texts(),
                 QStringList({QStringLiteral("Yedekleme işlemi başarıyla gerçekleşti"),
                              QStringLiteral("Şifreniz başarıyla değiştirildi, Lütfen şifrenizi unutmayın")}));
        QVERIFY(Vault::openPasswordRecord(diary.database().firstPasswordRecord(), QStringLiteral("İkinci Parola 2")));
        QVERIFY(!fakes.end.ended);
    }

    // A screen opened from the main screen that fails while it loads: its failure's number and description are
    // shown and the program ends; the screen does not open.
    // The diary a restore replaced stays beside the restored one until a password opens the diary in place; a
    // wrong password keeps it.
    void replacedDiary_isKeptUntilTheNextSuccessfulLogin() {
        ProgramFixture fixture;
        const QString kept = ProgramFolder(fixture.diary.folder()).replacedDiaryFile();
        QVERIFY(QFile::copy(fixture.diary.databasePath(), kept));
        QVERIFY(!fixture.logIn(QStringLiteral("yanlış")));
        QVERIFY(QFile::exists(kept));
        QVERIFY(fixture.logIn(ProgramFixture::kPassword));
        QVERIFY(!QFile::exists(kept));
    }

    // The login makes the main screen while the key is derived. A wrong password leaves no screen behind; the right
    // one shows it as if it were made afterwards: the list, the kept spelling switch, a status line of its own.
    void login_showsAMainScreenMadeMeanwhile_asIfMadeAfterwards() {
        ProgramFixture fixture;
        fixture.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), QStringLiteral("Sabah"));
        SpellingStore::storeOn(fixture.diary.database(), *fixture.key, false);

        QVERIFY(!fixture.logIn(QStringLiteral("yanlış")));
        QCOMPARE(fixture.fakes.messages.texts(), QStringList({QStringLiteral("Şifreniz Yanlış.")}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(window->objectName() != QLatin1String("AnaEkran"));

        QVERIFY(fixture.logIn(ProgramFixture::kPassword));
        QCOMPARE(control<QListWidget>(QStringLiteral("AnaEkran"), QStringLiteral("List1"))->count(), 1);
        QVERIFY(!fixture.main()->findChild<TextAreaSpelling*>(QStringLiteral("YazimDenetimi"))->isOn());
        QCOMPARE(control<QLabel>(QStringLiteral("AnaEkran"), QStringLiteral("LblDurum"))->text(),
                 QStringLiteral("Veri Tabanı Kullanıma Hazır"));

        // A line told in one session is not the next session's.
        fixture.program.session().tell(QStringLiteral("Eşitleme: 1 kayıt geldi."));
        fixture.lock();
        QVERIFY(fixture.logIn(ProgramFixture::kPassword));
        QCOMPARE(control<QLabel>(QStringLiteral("AnaEkran"), QStringLiteral("LblDurum"))->text(),
                 QStringLiteral("Veri Tabanı Kullanıma Hazır"));
    }

    // Damaged pages under the entries, with a sound password record: the login's damage box is the first and only
    // word, never the failure box of a main screen that was being made behind it while the key was derived.
    void damagedEntryPages_atTheLogin_areToldOnlyAsDamage() {
        ProgramFixture fixture;
        for (int i = 0; i < 40; ++i)
            fixture.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"),
                             QStringLiteral("Sabah %1").arg(i));
        // The pages of the entries' table alone: the schema and the password record stay sound, however many
        // pages the schema takes.
        std::vector<qint64> entryPages;
        {
            SqliteConnection connection(fixture.diary.databasePath(), SqliteConnection::Mode::ReadOnly);
            SqliteStatement pages(connection, "SELECT pageno FROM dbstat WHERE name = 'HAYAT'");
            while (pages.step())
                entryPages.push_back(pages.integer(0));
        }
        QVERIFY(!entryPages.empty());
        QFile file(fixture.diary.databasePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 pageSize = 4096;
        for (const qint64 page : entryPages) {
            QVERIFY(file.seek((page - 1) * pageSize));
            QCOMPARE(file.write(QByteArray(pageSize, char(0xA5))), pageSize);
        }
        file.close();

        QVERIFY(!fixture.logIn(ProgramFixture::kPassword));
        const QStringList texts = fixture.fakes.messages.texts();
        QVERIFY2(texts.size() == 1, qPrintable(texts.join(QStringLiteral(" | "))));
        QCOMPARE(fixture.fakes.messages.shown().first().title, QStringLiteral("Günlük Dosyası Bozuk"));
    }

    void screenFailingWhileItLoads_isReported_andEndsTheProgram_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("screenName");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("number");
        QTest::newRow("Yedekle, the diary file gone") << "Command9"
                                                      << "Yedekle"
                                                      << "remove" << FailureNumber::kSqliteCantOpen;
        QTest::newRow("YonSifre, the diary file gone") << "Command3"
                                                       << "YonSifre"
                                                       << "remove" << FailureNumber::kSqliteCantOpen;
        QTest::newRow("YonSifre, no password row") << "Command3"
                                                   << "YonSifre"
                                                   << "DELETE FROM Admin" << FailureNumber::kNoCurrentRow;
    }
    void screenFailingWhileItLoads_isReported_andEndsTheProgram() {
        QFETCH(QString, button);
        QFETCH(QString, screenName);
        QFETCH(QString, damage);
        QFETCH(int, number);
        ScreenFixture fixture;
        TestDiary& diary = fixture.diary;
        TestServices& fakes = fixture.services;
        diary.addPlaceholderPassword();
        DiaryProgram program(fakes.services());
        program.openMain(DiaryKey::random());
        QVERIFY(fakes.messages.shown().isEmpty());
        if (damage == QLatin1String("remove"))
            QVERIFY(QFile::remove(diary.databasePath()));
        else
            diary.execute(damage);

        click(QStringLiteral("AnaEkran"), button);

        QCOMPARE(fakes.messages.shown().size(), 1);
        const Message& report = fakes.messages.shown().first();
        QVERIFY2(report.text.startsWith(QStringLiteral("Hata Numarası : %1\nHata Tanımı : ").arg(number)),
                 qPrintable(report.text));
        QCOMPARE(report.title, kApplicationTitle);
        QCOMPARE(report.icon, MessageIcon::Critical);
        QVERIFY(fakes.end.ended);
        QCOMPARE(fakes.end.lastExitCode, 1);
        QVERIFY(!ScreenFixture::isOpen(screenName));
    }

private:
    // What a later session sees: every entry opens with the key that `password` gives.
    void expectEveryEntryOpens(const TestDiary& diary, const QString& password, const QStringList& texts) {
        const DiaryDatabase database = diary.database();
        const DiaryKeyPtr key = Vault::openPasswordRecord(database.firstPasswordRecord(), password);
        QVERIFY(key);
        QStringList found;
        for (const EntrySummary& summary : database.listEntries()) {
            const Entry entry = database.fetchEntry(summary.number);
            found << Vault::coz(*key, entry.sealedText, entry.place());
        }
        QCOMPARE(found, texts);
    }

    void writeEntry(TestServices& fakes, const QString& text) {
        auto* area = control<QPlainTextEdit>(QStringLiteral("AnaEkran"), QStringLiteral("YaziAlani"));
        const int before = control<QListWidget>(QStringLiteral("AnaEkran"), QStringLiteral("List1"))->count();
        area->setPlainText(text);
        fakes.messages.answerNext(MessageAnswer::Yes);
        click(QStringLiteral("AnaEkran"), QStringLiteral("Command1"));
        QCOMPARE(control<QLabel>(QStringLiteral("AnaEkran"), QStringLiteral("LblDurum"))->text(),
                 QStringLiteral("Kayıt Başarıyla Eklendi"));
        QCOMPARE(control<QListWidget>(QStringLiteral("AnaEkran"), QStringLiteral("List1"))->count(), before + 1);
    }
};

QTEST_MAIN(TestDiaryProgram)
#include "tst_DiaryProgram.moc"
