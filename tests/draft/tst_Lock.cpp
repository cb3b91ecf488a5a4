// SPDX-License-Identifier: GPL-3.0-or-later
// Locking the diary, through the real screens and the program object: after idle time by the test clock and by
// Ctrl+L, never in the middle of a save; the key is released, the login asks again and the draft comes back.
#include "DiaryDraft.h"
#include "DiarySchema.h"
#include "DiarySettings.h"
#include "PermissionBits.h"
#include "ProgramFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {
const QString kPassword = ProgramFixture::kPassword;
const QString kTyped = QStringLiteral("kilitten önce yazılan");

QWidget* screen(const QString& name) {
    return ProgramFixture::screen(name);
}

// The program on a diary with a password, typing into its main screen.
class TypingDiary final {
public:
    QPlainTextEdit* area() const {
        return screen(QStringLiteral("AnaEkran"))->findChild<QPlainTextEdit*>(QStringLiteral("YaziAlani"));
    }
    void type(const QString& text) {
        area()->setFocus();
        area()->insertPlainText(text);
    }

    ProgramFixture program;
    TestDiary& diary = program.diary;
    TestServices& fakes = program.fakes;
    DiaryKeyPtr& key = program.key;
};
} // namespace

class TestLock final : public QObject {
    Q_OBJECT
private slots:
    // Typing into a shown entry edits it; a lock that comes before the screen has had a turn of its event loop keeps
    // the typing all the same, without a question (the lock waits for nobody), and the login puts it back as the edit
    // of its entry.
    void lockDuringAnEdit_keepsItAndTheLoginPutsItBackAsTheEdit() {
        TypingDiary session;
        const qint64 entry = session.program.addEntry(QStringLiteral("03.01.2027"), QStringLiteral("21:14:05"),
                                                      QStringLiteral("ilk hâli"));
        QVERIFY(session.program.logIn(kPassword));
        QWidget* main = screen(QStringLiteral("AnaEkran"));
        auto* list = main->findChild<QListWidget*>(QStringLiteral("List1"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        session.area()->moveCursor(QTextCursor::End);
        session.type(QStringLiteral(", düzeltildi"));
        const qsizetype asked = session.fakes.messages.texts().size();
        QTest::keyClick(session.area(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(session.program.isLocked());
        QCOMPARE(session.fakes.messages.texts().size(), asked);
        const Draft kept{QStringLiteral("ilk hâli, düzeltildi"),
                         DraftEdit{entry, QStringLiteral("03.01.2027"), QStringLiteral("21:14:05")}};
        QCOMPARE(DiaryDraft::readDraft(session.diary.database(), *session.key), std::optional(kept));
        QVERIFY(session.program.logIn(kPassword));
        QCOMPARE(session.area()->toPlainText(), kept.text);
        QVERIFY(screen(QStringLiteral("AnaEkran"))->findChild<QLabel*>(QStringLiteral("LblDuzenleme"))->isVisible());
    }

    void idleTime_locks_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("locks");
        QTest::newRow("9 minutes") << 9 << false;
        QTest::newRow("10 minutes") << 10 << true;
        QTest::newRow("a day") << 24 * 60 << true;
    }

    void idleTime_locks() {
        QFETCH(int, minutes);
        QFETCH(bool, locks);
        TypingDiary session;
        QVERIFY(session.program.logIn(kPassword));
        const std::weak_ptr<const DiaryKey> key = session.program.sessionKey();
        QVERIFY(!key.expired());
        session.type(kTyped);
        session.program.passIdleMinutes(minutes);
        QCOMPARE(session.program.isLocked(), locks);
        QCOMPARE(key.expired(), locks);
        if (!locks)
            return;
        // The draft was written at the lock, under the diary key; the next login puts it straight back.
        QCOMPARE(DiaryDraft::read(session.diary.database(), *session.key), std::optional(kTyped));
        QVERIFY(!session.program.logIn(QStringLiteral("yanlış")));
        QCOMPARE(session.fakes.messages.texts().last(), QStringLiteral("Şifreniz Yanlış."));
        QVERIFY(session.program.logIn(kPassword));
        QCOMPARE(session.area()->toPlainText(), kTyped);
        QVERIFY(screen(QStringLiteral("AnaEkran"))->findChild<QPushButton*>(QStringLiteral("Command1"))->isEnabled());
        QVERIFY(!session.fakes.messages.texts().contains(
            QStringLiteral("Kaydedilmemiş bir yazınız var. Geri getirilsin mi?")));
    }

    // Input on the main screen starts the idle time afresh.
    void input_startsTheIdleTimeAfresh() {
        TypingDiary session;
        QVERIFY(session.program.logIn(kPassword));
        session.program.passIdleMinutes(9);
        QTest::keyClick(session.area(), Qt::Key_A);
        session.program.passIdleMinutes(9);
        QVERIFY(!session.program.isLocked());
        QTest::mouseMove(session.area());
        QTest::mouseClick(session.area()->viewport(), Qt::LeftButton);
        session.program.passIdleMinutes(9);
        QVERIFY(!session.program.isLocked());
        session.program.passIdleMinutes(1);
        QVERIFY(session.program.isLocked());
    }

    void ctrlL_locks() {
        TypingDiary session;
        QVERIFY(session.program.logIn(kPassword));
        QVERIFY(QTest::qWaitForWindowActive(screen(QStringLiteral("AnaEkran"))));
        const std::weak_ptr<const DiaryKey> key = session.program.sessionKey();
        QTest::keyClick(session.area(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(session.program.isLocked());
        QVERIFY(key.expired());
        QVERIFY(!session.fakes.end.ended);
    }

    // With the main screen closed, the windows that stay (search, export, import) still hold the key: the idle time
    // and Ctrl+L in any of them lock the diary all the same.
    void mainScreenClosed_otherWindowsStay_theLockStillLocks_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("byIdleTime");
        const QList<std::pair<QString, QString>> windows{
            {QStringLiteral("GunlukteAraAction"), QStringLiteral("GunlukteAra")},
            {QStringLiteral("DisaAktarAction"), QStringLiteral("DisaAktar")},
            {QStringLiteral("IceAktarAction"), QStringLiteral("IceAktar")}};
        for (const auto& [command, window] : windows) {
            QTest::newRow(qPrintable(window + QStringLiteral(", Ctrl+L"))) << command << window << false;
            QTest::newRow(qPrintable(window + QStringLiteral(", idle time"))) << command << window << true;
        }
    }

    void mainScreenClosed_otherWindowsStay_theLockStillLocks() {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(bool, byIdleTime);
        TypingDiary session;
        QVERIFY(session.program.logIn(kPassword));
        session.program.runCommand(command);
        QWidget* other = screen(window);
        QVERIFY(other);
        const std::weak_ptr<const DiaryKey> key = session.program.sessionKey();
        screen(QStringLiteral("AnaEkran"))->close();
        QTRY_VERIFY(!screen(QStringLiteral("AnaEkran")));
        QVERIFY(!key.expired());
        if (byIdleTime) {
            session.program.passIdleMinutes(10);
        } else {
            other->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(other));
            QTest::keyClick(other, Qt::Key_L, Qt::ControlModifier);
        }
        QTRY_VERIFY(!screen(window));
        QVERIFY(session.program.isLocked());
        QVERIFY(key.expired());
        QVERIFY(!session.fakes.end.ended);
    }

    // A lock asked for in the middle of a save, by Ctrl+L or by the idle time, waits until the save is done.
    void lockDuringASave_waitsForIt_data() {
        QTest::addColumn<bool>("byIdleTime");
        QTest::newRow("Ctrl+L") << false;
        QTest::newRow("idle time") << true;
    }

    void lockDuringASave_waitsForIt() {
        QFETCH(bool, byIdleTime);
        TypingDiary session;
        QVERIFY(session.program.logIn(kPassword));
        session.type(kTyped);
        bool lockedDuringSave = true;
        session.fakes.pause.during = [&] {
            if (byIdleTime)
                session.program.passIdleMinutes(60);
            else
                session.program.lock();
            lockedDuringSave = session.program.isLocked();
        };
        session.fakes.messages.answerNext(MessageAnswer::Yes);
        screen(QStringLiteral("AnaEkran"))->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QCOMPARE(session.fakes.pause.count, 1);
        QVERIFY(!lockedDuringSave);
        QCOMPARE(screen(QStringLiteral("AnaEkran"))->findChild<QLabel*>(QStringLiteral("LblDurum"))->text(),
                 QStringLiteral("Kayıt Başarıyla Eklendi"));
        QCOMPARE(session.diary.count(QStringLiteral("HAYAT")), 1);
        QTRY_VERIFY(session.program.isLocked());
        // The saved text is no draft.
        QCOMPARE(DiaryDraft::read(session.diary.database(), *session.key), std::nullopt);
    }

    // Nobody answers a question past the idle time: it gets the cautious answer (No, Cancel), what was typed is
    // kept as the draft, and the diary locks. Nothing the question asked for happens.
    void unansweredQuestion_pastTheIdleTime_isAnsweredCautiously_andTheDiaryLocks_data() {
        QTest::addColumn<QString>("question");
        QTest::newRow("save") << QStringLiteral("save");
        QTest::newRow("clear") << QStringLiteral("clear");
        QTest::newRow("quit") << QStringLiteral("quit");
        QTest::newRow("print confirmation") << QStringLiteral("print confirmation");
        QTest::newRow("Print dialog") << QStringLiteral("Print dialog");
        QTest::newRow("idle minutes") << QStringLiteral("idle minutes");
        QTest::newRow("export file") << QStringLiteral("export file");
    }

    void unansweredQuestion_pastTheIdleTime_isAnsweredCautiously_andTheDiaryLocks() {
        QFETCH(QString, question);
        TypingDiary session;
        QVERIFY(session.program.logIn(kPassword));
        session.type(kTyped);
        QWidget* main = screen(QStringLiteral("AnaEkran"));
        const std::weak_ptr<const DiaryKey> key = session.program.sessionKey();
        const auto twoIdleDays = [&session] { session.program.passIdleMinutes(2 * 24 * 60); };
        session.fakes.messages.whileShown = twoIdleDays;
        session.fakes.printing.whileAsked = twoIdleDays;
        session.fakes.files.whileAsked = twoIdleDays;
        // A person who came back would have said Yes to the first question.
        session.fakes.messages.answerNext(MessageAnswer::Yes);
        session.fakes.messages.answerNextNumber(0);
        const auto press = [main](const char* name) { main->findChild<QPushButton*>(QLatin1String(name))->click(); };
        if (question == QLatin1String("save"))
            press("Command1");
        else if (question == QLatin1String("clear"))
            press("Command2");
        else if (question == QLatin1String("quit"))
            press("Command7");
        else if (question == QLatin1String("print confirmation"))
            press("Command8");
        else if (question == QLatin1String("Print dialog")) {
            session.fakes.messages.whileShown = nullptr;
            press("Command8");
        } else if (question == QLatin1String("idle minutes"))
            session.program.runCommand(QStringLiteral("KilitSuresiAction"));
        else {
            // The warning that the file is not encrypted is answered; the file dialog is left open.
            session.fakes.messages.whileShown = nullptr;
            session.program.runCommand(QStringLiteral("DisaAktarAction"));
            screen(QStringLiteral("DisaAktar"))->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            QCOMPARE(session.fakes.files.asked().size(), 1);
        }
        QTRY_VERIFY(session.program.isLocked());
        QVERIFY(key.expired());
        QVERIFY(!session.fakes.end.ended);
        QCOMPARE(session.diary.count(QStringLiteral("HAYAT")), 0);
        QCOMPARE(DiarySettings::read(session.diary.database(), *session.key, QStringLiteral("KILIT_DAKIKA")),
                 std::nullopt);
        QCOMPARE(DiaryDraft::read(session.diary.database(), *session.key), std::optional(kTyped));
    }

    // A lock while the draft cannot be written (the folder gone read-only) keeps the sealed draft in memory and
    // writes it after the next login: the typed text comes back and is in the diary then.
    void lock_draftUnwritable_keptUntilTheNextLogin() {
        TypingDiary session;
        QVERIFY(session.program.logIn(kPassword));
        session.type(kTyped);
        {
            const PermissionBitsEnforced asAnyUser;
            const WriteProtected folder(session.diary.folder());
            session.program.lock();
            QVERIFY(session.program.isLocked());
        }
        QCOMPARE(DiaryDraft::read(session.diary.database(), *session.key), std::nullopt);
        QVERIFY(session.program.logIn(kPassword));
        QCOMPARE(session.area()->toPlainText(), kTyped);
        QCOMPARE(DiaryDraft::read(session.diary.database(), *session.key), std::optional(kTyped));
    }

    // Quitting while the draft cannot be written asks first: No keeps the program and the text, Yes lets both go.
    void quit_draftUnwritable_asksBeforeTheTextIsLost() {
        TypingDiary session;
        QVERIFY(session.program.logIn(kPassword));
        session.type(kTyped);
        const PermissionBitsEnforced asAnyUser;
        const WriteProtected folder(session.diary.folder());
        QPushButton* quit = screen(QStringLiteral("AnaEkran"))->findChild<QPushButton*>(QStringLiteral("Command7"));
        session.fakes.messages.answerNext(MessageAnswer::Yes);
        session.fakes.messages.answerNext(MessageAnswer::No);
        quit->click();
        QVERIFY(!session.fakes.end.ended);
        QVERIFY(session.fakes.messages.texts().last().startsWith(
            QStringLiteral("Yazdığınız taslak olarak kaydedilemedi.")));
        QCOMPARE(session.area()->toPlainText(), kTyped);

        session.fakes.messages.answerNext(MessageAnswer::Yes);
        session.fakes.messages.answerNext(MessageAnswer::Yes);
        quit->click();
        QVERIFY(session.fakes.end.ended);
    }

    // Idle minutes that do not open for their name under the diary key (written by someone who can write the file,
    // to switch the lock off) count as the default, and the status line says so.
    void lockDelay_tampered_countsAsTheDefault_andIsSaid_data() {
        QTest::addColumn<QByteArray>("kept");
        const DiaryKeyPtr stranger = DiaryKey::random();
        QTest::newRow("plain 0") << QByteArray("0");
        QTest::newRow("under another key")
            << Vault::Kodla(*stranger, "0", settingPlace(QStringLiteral("KILIT_DAKIKA")));
        QTest::newRow("as another setting") << QByteArray();
    }

    void lockDelay_tampered_countsAsTheDefault_andIsSaid() {
        QFETCH(QByteArray, kept);
        TypingDiary session;
        if (kept.isEmpty())
            kept = Vault::Kodla(*session.key, "0", settingPlace(QStringLiteral("YAZIM_DENETIMI")));
        session.diary.database().writeSealedSetting(QStringLiteral("KILIT_DAKIKA"), kept);
        QVERIFY(session.program.logIn(kPassword));
        const auto* notice = screen(QStringLiteral("AnaEkran"))->findChild<QLabel*>(QStringLiteral("LblBildirim"));
        QVERIFY2(notice->text().startsWith(QStringLiteral("Kilitleme süresi ayarı açılamadı, 10 dakika sayılıyor: ")),
                 qPrintable(notice->text()));
        session.program.passIdleMinutes(9);
        QVERIFY(!session.program.isLocked());
        session.program.passIdleMinutes(1);
        QVERIFY(session.program.isLocked());
    }

    // The idle minutes come from the context menu's question, are kept in the diary and hold for the next session.
    void lockDelay_isAskedAndKept_data() {
        QTest::addColumn<std::optional<int>>("answer");
        QTest::addColumn<int>("idleMinutes");
        QTest::addColumn<bool>("locks");
        QTest::newRow("0 turns it off") << std::optional<int>(0) << 100000 << false;
        QTest::newRow("3 minutes") << std::optional<int>(3) << 3 << true;
        QTest::newRow("3 minutes, 2 passed") << std::optional<int>(3) << 2 << false;
        QTest::newRow("cancelled keeps 10") << std::optional<int>() << 10 << true;
    }

    void lockDelay_isAskedAndKept() {
        QFETCH(std::optional<int>, answer);
        QFETCH(int, idleMinutes);
        QFETCH(bool, locks);
        TypingDiary session;
        QVERIFY(session.program.logIn(kPassword));
        session.fakes.messages.answerNextNumber(answer);
        screen(QStringLiteral("AnaEkran"))->findChild<QAction*>(QStringLiteral("KilitSuresiAction"))->trigger();
        QCOMPARE(session.fakes.messages.numberQuestions().size(), 1);
        const NumberQuestion question = session.fakes.messages.numberQuestions().first();
        QCOMPARE(question.value, 10);
        QCOMPARE(question.minimum, 0);
        QCOMPARE(DiarySettings::read(session.diary.database(), *session.key, QStringLiteral("KILIT_DAKIKA")),
                 answer ? std::optional(QString::number(*answer)) : std::nullopt);
        session.program.passIdleMinutes(idleMinutes);
        QCOMPARE(session.program.isLocked(), locks);
        if (!answer)
            return;
        // The next session reads the kept value.
        if (!locks)
            session.program.lock();
        QVERIFY(session.program.isLocked());
        QVERIFY(session.program.logIn(kPassword));
        session.program.passIdleMinutes(idleMinutes);
        QCOMPARE(session.program.isLocked(), locks);
    }
};

QTEST_MAIN(TestLock)
#include "tst_Lock.moc"
