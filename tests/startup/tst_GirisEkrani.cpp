// SPDX-License-Identifier: GPL-3.0-or-later
#include "GirisEkrani.h"

#include "Checked.h"
#include "ExpectFailure.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "ScreenFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QtTest>

namespace {
const QString kPassword = QStringLiteral("Gizli sifre 7");
const QColor kRed(255, 0, 0);

QLineEdit* box(const ScreenFixture& login) {
    return login.control<QLineEdit>("Text1");
}

void verifyRefused(const ScreenFixture& login) {
    QVERIFY(box(login)->text().isEmpty());
    QCOMPARE(box(login)->palette().color(QPalette::Base), kRed);
    QVERIFY(box(login)->hasFocus());
    QVERIFY(!login.screen().isUnloaded());
    QVERIFY(login.navigator.opened.isEmpty());
    QVERIFY(!login.services.end.ended);
}
} // namespace

class TestGirisEkrani final : public QObject {
    Q_OBJECT
private slots:

    void window_isBorderlessBanner_withFocusedStarBox() {
        ScreenFixture login;
        // A row that makes the loading keep the screen, for a test that never logs in with it.
        login.diary.addPlaceholderPassword();
        QVERIFY(open(login));
        QVERIFY(login.screen().windowFlags().testFlags(Qt::FramelessWindowHint | Qt::Tool));
        QCOMPARE(login.screen().size(), QSize(424, 142));
        QCOMPARE(login.screen().geometry().center(), login.screen().screen()->availableGeometry().center());
        QLineEdit* password = box(login);
        QCOMPARE(password->geometry(), QRect(144, 80, 121, 16));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QCOMPARE(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, password), int(u'*'));
        QVERIFY(!password->hasFrame());
        QVERIFY(password->hasFocus());
        QCOMPARE(login.control<QWidget>("Image1")->geometry(), QRect(272, 72, 29, 29));
        QCOMPARE(login.control<QWidget>("Image2")->geometry(), QRect(304, 72, 29, 29));
        auto* command1 = login.control<QPushButton>("Command1");
        QCOMPARE(command1->text(), QStringLiteral("&G i r i ş"));
        QVERIFY(command1->isDefault());
        QCOMPARE(command1->geometry(), QRect(248, 144, 33, 25));
        QCOMPARE(login.control<QPushButton>("Command2")->text(), QStringLiteral("X"));
    }

    void noPasswordRecord_opensFirstPasswordScreen_andUnloads() {
        ScreenFixture login;
        // The registry shows no screen that unloaded itself while loading.
        QVERIFY(!load(login));
        QCOMPARE(login.navigator.opened, QStringList{QStringLiteral("Sifreilk")});
        QVERIFY(login.services.messages.shown().isEmpty());
    }

    void missingDatabaseWhileLoading_failurePassesToTheCaller() {
        ScreenFixture login(false);
        EXPECT_FAILURE(FailureNumber::kSqliteCantOpen, load(login));
        QVERIFY(login.navigator.opened.isEmpty());
        QVERIFY(login.services.messages.shown().isEmpty());
        QVERIFY(!login.services.end.ended);
    }

    void emptyBox_isRefused_withoutTouchingTheStore() {
        ScreenFixture login;
        login.diary.addPlaceholderPassword();
        QVERIFY(open(login));
        QVERIFY(QFile::remove(login.diary.databasePath()));
        QTest::mouseClick(login.control<QWidget>("Image1"), Qt::LeftButton);
        QCOMPARE(login.services.messages.texts(), QStringList{QStringLiteral("boş bıraktınız!!")});
        const Message& message = login.services.messages.shown().constFirst();
        QCOMPARE(message.title, kApplicationTitle);
        QCOMPARE(message.icon, MessageIcon::None);
        CHECKED(verifyRefused(login));
    }

    void wrongPassword_isRefused_boxStaysRedEmptyAndFocused_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("another password") << QStringLiteral("baska sifre");
        QTest::newRow("one letter in another case") << QStringLiteral("gizli sifre 7");
        QTest::newRow("trailing blank") << kPassword + QLatin1Char(' ');
    }
    void wrongPassword_isRefused_boxStaysRedEmptyAndFocused() {
        QFETCH(QString, typed);
        ScreenFixture login;
        login.diary.setPassword(kPassword);
        QVERIFY(open(login));
        for (int attempt = 1; attempt <= 2; ++attempt) {
            QTest::keyClicks(box(login), typed);
            QTest::mouseClick(login.control<QWidget>("Command1"), Qt::LeftButton);
            QCOMPARE(login.services.messages.shown().size(), attempt);
            const Message& message = login.services.messages.shown().constLast();
            QCOMPARE(message.text, QStringLiteral("Şifreniz Yanlış."));
            QCOMPARE(message.title, QStringLiteral("Hatalı Şifre"));
            QCOMPARE(message.icon, MessageIcon::Critical);
            CHECKED(verifyRefused(login));
        }
    }

    void rightPassword_opensMainWithTheDiaryKey_andUnloads_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Command1") << QStringLiteral("Command1");
        QTest::newRow("check picture") << QStringLiteral("Image1");
        QTest::newRow("Enter in the box") << QStringLiteral("Enter");
        QTest::newRow("Alt+G") << QStringLiteral("Alt+G");
    }
    void rightPassword_opensMainWithTheDiaryKey_andUnloads() {
        QFETCH(QString, how);
        ScreenFixture login;
        const qint64 entry =
            login.diary.database().addEntry("07.05.2006", "14:05:09", *login.diary.setPassword(kPassword), "ilk kayıt");
        QVERIFY(open(login));
        QTest::keyClicks(box(login), kPassword);
        if (how == QLatin1String("Enter"))
            QTest::keyClick(box(login), Qt::Key_Return);
        else if (how == QLatin1String("Alt+G"))
            QTest::keyClick(box(login), Qt::Key_G, Qt::AltModifier);
        else
            QTest::mouseClick(login.control<QWidget>(how.toLatin1().constData()), Qt::LeftButton);
        // An access key presses its button a moment later; unloading deletes the screen once events run.
        QTRY_VERIFY(!login.screenIfAny());
        QCOMPARE(login.navigator.opened, QStringList{QStringLiteral("AnaEkran")});
        QVERIFY(login.navigator.mainKey);
        const Entry stored = login.diary.database().fetchEntry(entry);
        QCOMPARE(Vault::coz(*login.navigator.mainKey, stored.sealedText, stored.place()), QStringLiteral("ilk kayıt"));
        QVERIFY(login.services.messages.shown().isEmpty());
        QVERIFY(!login.services.end.ended);
    }

    void close_endsTheProgram_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc in the box") << QStringLiteral("Esc");
        QTest::newRow("cancel picture") << QStringLiteral("Image2");
        QTest::newRow("Command2") << QStringLiteral("Command2");
        QTest::newRow("window closed") << QStringLiteral("close");
    }
    void close_endsTheProgram() {
        QFETCH(QString, how);
        ScreenFixture login;
        login.diary.addPlaceholderPassword();
        QVERIFY(open(login));
        QTest::keyClicks(box(login), kPassword);
        if (how == QLatin1String("Esc"))
            QTest::keyClick(box(login), Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            login.screen().close();
        else
            QTest::mouseClick(login.control<QWidget>(how.toLatin1().constData()), Qt::LeftButton);
        QVERIFY(login.services.end.ended);
        QVERIFY(login.screen().isUnloaded());
        QVERIFY(login.navigator.opened.isEmpty());
        QVERIFY(login.services.messages.shown().isEmpty());
    }

    void storeFailureAtLogin_isReportedWithNumber_andEnds_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        // A damaged record is no store failure but damage: tst_DamagedDiaryLogin.
        QTest::newRow("DATA.MDB missing") << QString() << FailureNumber::kSqliteCantOpen << QStringLiteral("DATA.MDB");
        QTest::newRow("DATA.MDB a folder")
            << QStringLiteral("folder") << FailureNumber::kSqliteCantOpen << QStringLiteral("DATA.MDB");
    }
    void storeFailureAtLogin_isReportedWithNumber_andEnds() {
        QFETCH(QString, damage);
        QFETCH(int, number);
        QFETCH(QString, description);
        ScreenFixture login;
        login.diary.setPassword(kPassword);
        QVERIFY(open(login));
        QVERIFY(QFile::remove(login.diary.databasePath()));
        if (!damage.isEmpty())
            QVERIFY(QDir().mkdir(login.diary.databasePath()));
        QTest::keyClicks(box(login), kPassword);
        QTest::keyClick(box(login), Qt::Key_Return);
        QCOMPARE(login.services.messages.shown().size(), 1);
        const Message& message = login.services.messages.shown().constFirst();
        QVERIFY2(message.text.contains(QString::number(number)), qPrintable(message.text));
        QVERIFY2(message.text.contains(description), qPrintable(message.text));
        QCOMPARE(message.icon, MessageIcon::Critical);
        QVERIFY(login.services.end.ended);
        QCOMPARE(login.services.end.lastExitCode, 1);
        QVERIFY(login.navigator.opened.isEmpty());
    }

    void dragOnBackground_movesTheWindowOnlyForLeftButtonAlone_data() {
        QTest::addColumn<Qt::MouseButton>("held");
        QTest::addColumn<Qt::MouseButton>("pressed");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left alone") << Qt::NoButton << Qt::LeftButton << true;
        QTest::newRow("right") << Qt::NoButton << Qt::RightButton << false;
        QTest::newRow("middle") << Qt::NoButton << Qt::MiddleButton << false;
        QTest::newRow("left with right held") << Qt::RightButton << Qt::LeftButton << false;
        QTest::newRow("left with middle held") << Qt::MiddleButton << Qt::LeftButton << false;
    }
    void dragOnBackground_movesTheWindowOnlyForLeftButtonAlone() {
        QFETCH(Qt::MouseButton, held);
        QFETCH(Qt::MouseButton, pressed);
        QFETCH(bool, moves);
        ScreenFixture login;
        login.diary.addPlaceholderPassword();
        QVERIFY(open(login));
        QWindow* window = login.screen().windowHandle();
        const QPoint start = login.screen().pos();
        const QPoint grip = window->mapToGlobal(QPoint(20, 20));
        if (held != Qt::NoButton)
            QTest::mousePress(window, held, {}, window->mapFromGlobal(grip));
        QTest::mousePress(window, pressed, {}, window->mapFromGlobal(grip));
        // A press alone moves nothing.
        QCOMPARE(login.screen().pos(), start);
        QTest::mouseMove(window, window->mapFromGlobal(grip + QPoint(40, 30)));
        QCOMPARE(login.screen().pos(), moves ? start + QPoint(40, 30) : start);
        QTest::mouseRelease(window, pressed, {}, window->mapFromGlobal(grip + QPoint(40, 30)));
        if (held != Qt::NoButton)
            QTest::mouseRelease(window, held, {}, window->mapFromGlobal(grip + QPoint(40, 30)));
    }

    void releasedDrag_leavesTheWindowWhereItIs_data() {
        QTest::addColumn<bool>("releaseLost");
        QTest::newRow("button released over the window") << false;
        // The release went elsewhere: the next move comes with no button held.
        QTest::newRow("release lost on the way") << true;
    }
    void releasedDrag_leavesTheWindowWhereItIs() {
        QFETCH(bool, releaseLost);
        ScreenFixture login;
        login.diary.addPlaceholderPassword();
        QVERIFY(open(login));
        GirisEkrani& screen = static_cast<GirisEkrani&>(login.screen());
        QWindow* window = screen.windowHandle();
        const QPoint start = screen.pos();
        const QPoint grip = window->mapToGlobal(QPoint(20, 20));
        QTest::mousePress(window, Qt::LeftButton, {}, window->mapFromGlobal(grip));
        QTest::mouseMove(window, window->mapFromGlobal(grip + QPoint(25, 10)));
        QTest::mouseMove(window, window->mapFromGlobal(grip + QPoint(60, 45)));
        QCOMPARE(screen.pos(), start + QPoint(60, 45));
        const QPoint droppedAt = grip + QPoint(60, 45);
        if (releaseLost)
            moveWithButtons(screen, droppedAt + QPoint(5, 5), Qt::NoButton);
        else
            QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(droppedAt));

        // Neither a plain move nor one that claims the button without a new press moves the window any more.
        moveWithButtons(screen, droppedAt + QPoint(150, 100), Qt::NoButton);
        moveWithButtons(screen, droppedAt + QPoint(-80, 70), Qt::LeftButton);
        QCOMPARE(screen.pos(), start + QPoint(60, 45));
        if (releaseLost)
            QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(droppedAt));
    }

    void pressOnBoxOrPicture_doesNotMoveTheWindow_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("password box") << QStringLiteral("Text1");
        QTest::newRow("check picture") << QStringLiteral("Image1");
    }
    void pressOnBoxOrPicture_doesNotMoveTheWindow() {
        QFETCH(QString, control);
        ScreenFixture login;
        login.diary.addPlaceholderPassword();
        QVERIFY(open(login));
        QWidget* target = login.control<QWidget>(control.toLatin1().constData());
        const QPoint start = login.screen().pos();
        QTest::mousePress(target, Qt::LeftButton);
        QTest::mouseMove(target, QPoint(30, 20));
        QCOMPARE(login.screen().pos(), start);
        // Released away from the picture, so that the press clicks nothing.
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(-50, -50));
        QVERIFY(login.services.messages.shown().isEmpty());
    }

private:
    // Loads the login as the program does; nothing when it unloaded itself.
    GirisEkrani* load(ScreenFixture& login) { return login.open<GirisEkrani>(); }
    // A move of the pointer to `global` with `buttons` held, as the window system reports it to the window.
    static void moveWithButtons(QWidget& screen, const QPoint& global, Qt::MouseButtons buttons) {
        QMouseEvent move(QEvent::MouseMove, screen.mapFromGlobal(global), global, Qt::NoButton, buttons, {});
        QApplication::sendEvent(&screen, &move);
    }
    // Loads the login and waits until it is the active window.
    bool open(ScreenFixture& login) { return load(login) && login.activate(); }
};

QTEST_MAIN(TestGirisEkrani)
#include "tst_GirisEkrani.moc"
