// SPDX-License-Identifier: GPL-3.0-or-later
// Locking the diary, through the real screens and the program object: after idle time by the test clock and by
// Ctrl+L, never in the middle of a save; the key is released, the login asks again and the draft comes back.
#include "DiaryDraft.h"
#include "DiaryProgram.h"
#include "TestDiary.h"
#include "TestServices.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {
const QString kPassword = QStringLiteral("Gizli Şifre 1");
const QString kTyped = QStringLiteral("kilitten önce yazılan");

QWidget* screen(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->objectName() == name)
            return widget;
    return nullptr;
}

// A pause that runs `during` in the middle of a save, where the real one lets events through.
class ActingPause final : public Pause {
public:
    void oneSecond() override {
        ++count;
        if (during)
            during();
    }
    std::function<void()> during;
    int count = 0;
};

// A program on a diary with a password, with a pause the test can act in.
class Session final {
public:
    Session()
        : fakes(diary.folder())
        , services{diary.folder(), fakes.messages, fakes.clock, pause,
                   fakes.end,      fakes.printing, fakes.files, {kSystemDictionaryFolder}}
        , program(services) {
        key = diary.setPassword(kPassword);
    }
    ~Session() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            delete widget;
    }

    // Logs in with `password`; true when the main screen stands afterwards.
    bool logIn(const QString& password) {
        if (!screen(QStringLiteral("GirisEkrani")))
            program.openLogin();
        QWidget* login = screen(QStringLiteral("GirisEkrani"));
        if (!login)
            return false;
        login->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(password);
        login->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        return screen(QStringLiteral("AnaEkran")) != nullptr;
    }

    QPlainTextEdit* area() const {
        return screen(QStringLiteral("AnaEkran"))->findChild<QPlainTextEdit*>(QStringLiteral("YaziAlani"));
    }
    void type(const QString& text) {
        area()->setFocus();
        area()->insertPlainText(text);
    }
    void passMinutes(int minutes) {
        fakes.clock.moment = fakes.clock.moment.addSecs(qint64(minutes) * 60);
        program.idleLock().check();
    }
    // Locked: the main screen has gone and taken the session's key with it; the login stands.
    bool isLocked() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !screen(QStringLiteral("AnaEkran")) && screen(QStringLiteral("GirisEkrani")) &&
               program.sessionKey().expired();
    }

    TestDiary diary;
    TestServices fakes;
    ActingPause pause;
    Services services;
    DiaryProgram program;
    DiaryKeyPtr key;
};
} // namespace

class TestLock final : public QObject {
    Q_OBJECT
private slots:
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
        Session session;
        QVERIFY(session.logIn(kPassword));
        const std::weak_ptr<const DiaryKey> key = session.program.sessionKey();
        QVERIFY(!key.expired());
        session.type(kTyped);
        session.passMinutes(minutes);
        QCOMPARE(session.isLocked(), locks);
        QCOMPARE(key.expired(), locks);
        if (!locks)
            return;
        // The draft was written at the lock, under the diary key; the next login puts it straight back.
        QCOMPARE(DiaryDraft::read(session.diary.database(), *session.key), std::optional(kTyped));
        QVERIFY(!session.logIn(QStringLiteral("yanlış")));
        QCOMPARE(session.fakes.messages.texts().last(), QStringLiteral("Şifreniz Yanlış."));
        QVERIFY(session.logIn(kPassword));
        QCOMPARE(session.area()->toPlainText(), kTyped);
        QVERIFY(screen(QStringLiteral("AnaEkran"))->findChild<QPushButton*>(QStringLiteral("Command1"))->isEnabled());
        QVERIFY(!session.fakes.messages.texts().contains(
            QStringLiteral("Kaydedilmemiş bir yazınız var. Geri getirilsin mi?")));
    }

    // Input on the main screen starts the idle time afresh.
    void input_startsTheIdleTimeAfresh() {
        Session session;
        QVERIFY(session.logIn(kPassword));
        session.passMinutes(9);
        QTest::keyClick(session.area(), Qt::Key_A);
        session.passMinutes(9);
        QVERIFY(!session.isLocked());
        QTest::mouseMove(session.area());
        QTest::mouseClick(session.area()->viewport(), Qt::LeftButton);
        session.passMinutes(9);
        QVERIFY(!session.isLocked());
        session.passMinutes(1);
        QVERIFY(session.isLocked());
    }

    void ctrlL_locks() {
        Session session;
        QVERIFY(session.logIn(kPassword));
        QVERIFY(QTest::qWaitForWindowActive(screen(QStringLiteral("AnaEkran"))));
        const std::weak_ptr<const DiaryKey> key = session.program.sessionKey();
        QTest::keyClick(session.area(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(session.isLocked());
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
        Session session;
        QVERIFY(session.logIn(kPassword));
        session.type(kTyped);
        bool lockedDuringSave = true;
        session.pause.during = [&] {
            if (byIdleTime)
                session.passMinutes(60);
            else
                session.program.lock();
            lockedDuringSave = session.isLocked();
        };
        session.fakes.messages.answerNext(MessageAnswer::Yes);
        screen(QStringLiteral("AnaEkran"))->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        QCOMPARE(session.pause.count, 1);
        QVERIFY(!lockedDuringSave);
        QCOMPARE(screen(QStringLiteral("AnaEkran"))->findChild<QLabel*>(QStringLiteral("LblDurum"))->text(),
                 QStringLiteral("Kayıt Başarıyla Eklendi"));
        QCOMPARE(session.diary.count(QStringLiteral("HAYAT")), 1);
        QTRY_VERIFY(session.isLocked());
        // The saved text is no draft.
        QCOMPARE(DiaryDraft::read(session.diary.database(), *session.key), std::nullopt);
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
        Session session;
        QVERIFY(session.logIn(kPassword));
        session.fakes.messages.answerNextNumber(answer);
        screen(QStringLiteral("AnaEkran"))->findChild<QAction*>(QStringLiteral("KilitSuresiAction"))->trigger();
        QCOMPARE(session.fakes.messages.numberQuestions().size(), 1);
        const NumberQuestion question = session.fakes.messages.numberQuestions().first();
        QCOMPARE(question.value, 10);
        QCOMPARE(question.minimum, 0);
        QCOMPARE(session.diary.database().setting(QStringLiteral("KILIT_DAKIKA")),
                 answer ? std::optional(QString::number(*answer)) : std::nullopt);
        session.passMinutes(idleMinutes);
        QCOMPARE(session.isLocked(), locks);
        if (!answer)
            return;
        // The next session reads the kept value.
        if (!locks)
            session.program.lock();
        QVERIFY(session.isLocked());
        QVERIFY(session.logIn(kPassword));
        session.passMinutes(idleMinutes);
        QCOMPARE(session.isLocked(), locks);
    }
};

QTEST_MAIN(TestLock)
#include "tst_Lock.moc"
