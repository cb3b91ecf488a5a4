// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryRecovery.h"
#include "ExpectFailure.h"
#include "ProgramFixture.h"
#include "RecoveryConfirmation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Runs the recovery key command inside a whole program and checks its effect on the diary, the key
// screen, the notices line and the clipboard. Each test starts from a fixture without a recovery
// key, opens the main screen, queues its answers in the fake messages and then runs the command,
// which takes them; an answer queued later would miss its question. The new key reaches the tests
// through the key screen's label, which shownKey() parses back into a secret. That secret is then
// tried on the diary or handed to confirmShownKey().
const QString kKeyScreen = QStringLiteral("KurtarmaAnahtari");

// The key the open key screen shows; none when no key screen is open.
std::optional<RecoverySecret> shownKey() {
    QWidget* screen = ProgramFixture::screen(kKeyScreen);
    if (!screen)
        return std::nullopt;
    // A label whose text does not parse also gives none, so a QVERIFY on the result covers both a
    // missing screen and an unreadable key.
    return RecoveryKey::parse(screen->findChild<QLabel*>(QStringLiteral("LblAnahtar"))->text());
}

void confirmShownKey(const RecoverySecret& secret) {
    // The key screen must be open, as neither pointer is checked here; callers make sure of it by
    // testing shownKey() first.
    auto* lastGroup = ProgramFixture::screen(kKeyScreen)->findChild<QLineEdit*>(QStringLiteral("TxtSonGrup"));
    QTest::keyClicks(lastGroup, RecoveryKey::lastGroup(secret));
    QTest::keyClick(lastGroup, Qt::Key_Return);
}
} // namespace

class TestRecoveryKeyCommand final : public QObject {
    Q_OBJECT
private slots:
    // Both refusals run in one program, so the second also shows that a cancel leaves the command
    // usable.
    void command_asksThePasswordFirst_aCancelOrAWrongOneMakesNothing() {
        ProgramFixture program(ProgramFixture::RecoveryKeyMade::None);
        QVERIFY(program.openMain());
        const DiaryRecovery recovery(program.diary.databasePath());
        program.fakes.messages.answerNextPassword(std::nullopt);
        program.runCommand(QStringLiteral("KurtarmaAnahtariAction"));
        // Exactly one question: a cancel ends the command instead of asking again.
        QCOMPARE(program.fakes.messages.passwordQuestions().size(), 1);
        QVERIFY(!recovery.hasRecord());
        program.fakes.messages.answerNextPassword(QStringLiteral("yanlış"));
        program.runCommand(QStringLiteral("KurtarmaAnahtariAction"));
        QCOMPARE(program.fakes.messages.texts().constLast(),
                 QStringLiteral("Şifreniz Yanlış. Kurtarma anahtarı oluşturulmadı."));
        QVERIFY(!recovery.hasRecord());
        QVERIFY(!ProgramFixture::screen(kKeyScreen));
    }

    // Three runs: no key yet, a key kept by No, a key replaced by Yes. The same DiaryRecovery
    // object is asked after each, so it has to see what the command has written since the object
    // was made.
    void rightPassword_showsANewKey_andANewerOneMakesTheOldOneOpenNothing() {
        ProgramFixture program(ProgramFixture::RecoveryKeyMade::None);
        QVERIFY(program.openMain());
        const DiaryRecovery recovery(program.diary.databasePath());
        program.fakes.messages.answerNextPassword(ProgramFixture::kPassword);
        program.runCommand(QStringLiteral("KurtarmaAnahtariAction"));
        const std::optional<RecoverySecret> first = shownKey();
        QVERIFY(first);
        QVERIFY(recovery.openDiaryKey(*first));

        // With a key there, a new one is asked for first; No keeps the old one.
        program.fakes.messages.answerNextPassword(ProgramFixture::kPassword);
        program.fakes.messages.answerNext(MessageAnswer::No);
        program.runCommand(QStringLiteral("KurtarmaAnahtariAction"));
        const Message& question = program.fakes.messages.shown().constLast();
        QCOMPARE(question.buttons, MessageButtons::YesNo);
        // With No as the default, a bare Enter keeps the key the user may already have written
        // down.
        QCOMPARE(question.defaultAnswer, MessageAnswer::No);
        QVERIFY(recovery.openDiaryKey(*first));

        program.fakes.messages.answerNextPassword(ProgramFixture::kPassword);
        program.fakes.messages.answerNext(MessageAnswer::Yes);
        program.runCommand(QStringLiteral("KurtarmaAnahtariAction"));
        // shownKey() finds the screen by name, so with the first key's screen still visible it
        // could read the old key. Waiting for a single visible screen rules that out.
        QTRY_COMPARE(ProgramFixture::visibleScreens(kKeyScreen).size(), 1);
        const std::optional<RecoverySecret> second = shownKey();
        QVERIFY(second);
        QVERIFY(recovery.openDiaryKey(*second));
        // The old key must fail as a wrong recovery key, not with just any error.
        EXPECT_FAILURE(FailureNumber::kWrongRecoveryKey, recovery.openDiaryKey(*first));
    }

    // The count is cumulative: 1 after opening, still 1 after a second login that day, 2 the day
    // after, and still 2 a further day on because the key is confirmed by then.
    void noticesLine_remindsOnceADay_untilAKeyIsConfirmed() {
        ProgramFixture program(ProgramFixture::RecoveryKeyMade::None);
        // The spy has to exist before openMain(), during which the first reminder is told.
        QSignalSpy told(&program.program.session(), &Session::told);
        // Counts by text, so other notices told to the session do not disturb the numbers.
        const auto reminders = [&told] {
            return std::count_if(told.cbegin(), told.cend(), [](const QList<QVariant>& line) {
                return line.constFirst().toString() == RecoveryConfirmation::reminder();
            });
        };
        QVERIFY(program.openMain());
        QCOMPARE(reminders(), 1);
        QVERIFY(RecoveryConfirmation::reminder().contains(QStringLiteral("\"Kurtarma anahtarı...\"")));
        program.lock();
        QVERIFY(program.logIn(ProgramFixture::kPassword));
        QCOMPARE(reminders(), 1);

        // Moving the fake clock alone tells nothing; the login that follows is what brings the
        // reminder.
        program.fakes.clock.moment = program.fakes.clock.moment.addDays(1);
        program.lock();
        QVERIFY(program.logIn(ProgramFixture::kPassword));
        QCOMPARE(reminders(), 2);

        // A key shown but not confirmed still leaves the diary without a confirmed key.
        program.fakes.messages.answerNextPassword(ProgramFixture::kPassword);
        program.runCommand(QStringLiteral("KurtarmaAnahtariAction"));
        const std::optional<RecoverySecret> secret = shownKey();
        QVERIFY(secret);
        confirmShownKey(*secret);
        QVERIFY(RecoveryConfirmation::isConfirmed(program.diary.databasePath(), *program.key));
        program.fakes.clock.moment = program.fakes.clock.moment.addDays(1);
        program.lock();
        QVERIFY(program.logIn(ProgramFixture::kPassword));
        // Without the confirmation this login on a new day would have made it 3.
        QCOMPARE(reminders(), 2);

        // A newer key is a key not yet confirmed.
        program.fakes.messages.answerNextPassword(ProgramFixture::kPassword);
        program.fakes.messages.answerNext(MessageAnswer::Yes);
        program.runCommand(QStringLiteral("KurtarmaAnahtariAction"));
        QVERIFY(!RecoveryConfirmation::isConfirmed(program.diary.databasePath(), *program.key));
    }

    void confirmingAKey_takesTheReminderOffTheNoticesLine() {
        ProgramFixture program(ProgramFixture::RecoveryKeyMade::None);
        QVERIFY(program.openMain());
        QCOMPARE(program.program.session().lastTold(), RecoveryConfirmation::reminder());
        program.fakes.messages.answerNextPassword(ProgramFixture::kPassword);
        program.runCommand(QStringLiteral("KurtarmaAnahtariAction"));
        const std::optional<RecoverySecret> secret = shownKey();
        QVERIFY(secret);
        confirmShownKey(*secret);
        // The screen may close in a later turn of the event loop, hence the wait before the notice
        // is read.
        QTRY_VERIFY(!ProgramFixture::screen(kKeyScreen));
        QCOMPARE(program.program.session().lastTold(), RecoveryConfirmation::confirmedNotice());
    }

    void keyScreen_closesWithTheSession() {
        ProgramFixture program(ProgramFixture::RecoveryKeyMade::None);
        QVERIFY(program.openMain());
        program.fakes.messages.answerNextPassword(ProgramFixture::kPassword);
        program.runCommand(QStringLiteral("KurtarmaAnahtariAction"));
        // Without this check the test would also pass if the screen had never opened.
        QVERIFY(ProgramFixture::screen(kKeyScreen));
        program.lock();
        QTRY_VERIFY(!ProgramFixture::screen(kKeyScreen));
    }

    // Whoever comes to the locked diary finds the key neither on the screen nor on the clipboard.
    void lock_takesACopiedKeyOffTheClipboard() {
        ProgramFixture program(ProgramFixture::RecoveryKeyMade::None);
        QVERIFY(program.openMain());
        program.fakes.messages.answerNextPassword(ProgramFixture::kPassword);
        program.runCommand(QStringLiteral("KurtarmaAnahtariAction"));
        QWidget* screen = ProgramFixture::screen(kKeyScreen);
        QVERIFY(screen);
        const QString shown = screen->findChild<QLabel*>(QStringLiteral("LblAnahtar"))->text();
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("CmdKopyala")), Qt::LeftButton);
        // Proves that the copy took place; otherwise an empty clipboard after the lock would mean
        // nothing.
        QCOMPARE(QGuiApplication::clipboard()->text(), shown);
        program.lock();
        QTRY_VERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }
};

QTEST_MAIN(TestRecoveryKeyCommand)
#include "tst_RecoveryKeyCommand.moc"
