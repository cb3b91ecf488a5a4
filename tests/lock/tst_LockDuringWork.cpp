// SPDX-License-Identifier: GPL-3.0-or-later
// The idle time running out while work holds the lock back: the lock follows as soon as the work lets go, no box
// the work opens meanwhile waits for a person, and the work's outcome is told after the next login.
#include "ProgramFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kPassword = ProgramFixture::kPassword;
const QString kNewPassword = QStringLiteral("Yeni Şifre 2");

// Lets the idle time run out once the work that `click` starts is under way; true when it ran out while that work
// held the lock back.
bool clickWhileTheIdleTimeRunsOut(ProgramFixture& fixture, QPushButton* button) {
    bool duringWork = false;
    QTimer::singleShot(0, [&] {
        duringWork = fixture.program.session().isLockHeld();
        fixture.passIdleMinutes(24 * 60);
    });
    button->click();
    return duringWork;
}

// The line of the capabilities' notices under the status line, where an outcome told after the login stands.
QString noticeLine(const ProgramFixture& fixture) {
    return fixture.main()->findChild<QLabel*>(QStringLiteral("LblBildirim"))->text();
}

bool anyShownHolds(const ProgramFixture& fixture, const QString& text) {
    return !fixture.fakes.messages.texts().filter(text).isEmpty();
}
} // namespace

class TestLockDuringWork final : public QObject {
    Q_OBJECT
private slots:
    void passwordChange_underTheIdleLock_locksAfterIt_andTellsItsOutcomeAfterTheNextLogin() {
        ProgramFixture fixture;
        QVERIFY(fixture.logIn(kPassword));
        fixture.program.openPasswordChange();
        QWidget* change = ProgramFixture::screen(QStringLiteral("YonSifre"));
        QVERIFY(change);
        change->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(kPassword);
        change->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(kNewPassword);
        change->findChild<QLineEdit*>(QStringLiteral("Text3"))->setText(kNewPassword);

        QVERIFY(clickWhileTheIdleTimeRunsOut(fixture, change->findChild<QPushButton*>(QStringLiteral("Command1"))));
        const QString outcome = QStringLiteral("Şifreniz başarıyla değiştirildi");
        QVERIFY(!anyShownHolds(fixture, outcome));
        QVERIFY(QTest::qWaitFor([&] { return fixture.isLocked(); }, 5000));

        QVERIFY(!fixture.logIn(kPassword));
        QVERIFY(fixture.logIn(kNewPassword));
        QVERIFY2(noticeLine(fixture).contains(outcome), qPrintable(noticeLine(fixture)));
        QVERIFY(!anyShownHolds(fixture, outcome));
    }

    void export_underTheIdleLock_locksAfterIt_andTellsItsOutcomeAfterTheNextLogin() {
        ProgramFixture fixture;
        for (int day = 1; day <= 3; ++day)
            fixture.addEntry(QStringLiteral("0%1.05.2006").arg(day), QStringLiteral("14:05:09"),
                             QStringLiteral("Sevgili günlük, %1. gün").arg(day));
        QVERIFY(fixture.logIn(kPassword));
        fixture.runCommand(QStringLiteral("DisaAktarAction"));
        QWidget* exporting = ProgramFixture::screen(QStringLiteral("DisaAktar"));
        QVERIFY(exporting);
        const QTemporaryDir targets;
        const QString target = targets.filePath(QStringLiteral("günlük.txt"));
        fixture.fakes.messages.answerNext(MessageAnswer::Yes);
        fixture.fakes.files.answerNext(target);

        QVERIFY(clickWhileTheIdleTimeRunsOut(fixture, exporting->findChild<QPushButton*>(QStringLiteral("Command1"))));
        const QString outcome = QStringLiteral("3 kayıt dışa aktarıldı.");
        QVERIFY(!anyShownHolds(fixture, outcome));
        QVERIFY(QTest::qWaitFor([&] { return fixture.isLocked(); }, 5000));
        QVERIFY(QFileInfo::exists(target));

        QVERIFY(fixture.logIn(kPassword));
        QVERIFY2(noticeLine(fixture).contains(outcome), qPrintable(noticeLine(fixture)));
        QVERIFY(noticeLine(fixture).contains(QDir::toNativeSeparators(target)));
    }

    void questionsAskedWhileTheLockWaits_getTheCautiousAnswerUnshown_untilTheSessionHasEnded() {
        ProgramFixture fixture;
        QVERIFY(fixture.logIn(kPassword));
        fixture.fakes.messages.clear();
        MessageBoxes& boxes = fixture.fakes.services().messages;
        {
            const LockHold hold(fixture.program.session());
            fixture.passIdleMinutes(24 * 60);
            fixture.fakes.messages.answerNext(MessageAnswer::Yes);
            fixture.fakes.messages.answerNextPassword(kPassword);
            fixture.fakes.messages.answerNextNumber(5);
            QCOMPARE(boxes.show(nullptr, {QStringLiteral("Silinsin mi?"), kApplicationTitle, MessageButtons::YesNo}),
                     MessageAnswer::No);
            QCOMPARE(boxes.askPassword(nullptr, {QStringLiteral("Şifre")}), std::nullopt);
            QCOMPARE(boxes.askNumber(nullptr, {QStringLiteral("Kaç?"), 1, 0, 9}), std::nullopt);
            fixture.fakes.files.answerNext(QStringLiteral("/tmp"));
            QCOMPARE(fixture.fakes.services().files.askFolder(nullptr, {}), std::nullopt);
            QPrinter printer;
            QVERIFY(!fixture.fakes.services().printing.askPrintDialog(printer, nullptr));
            QVERIFY(fixture.fakes.messages.shown().isEmpty());
            QVERIFY(fixture.fakes.messages.passwordQuestions().isEmpty());
            QVERIFY(fixture.fakes.messages.numberQuestions().isEmpty());
            QVERIFY(fixture.fakes.files.asked().isEmpty());
            QCOMPARE(fixture.fakes.printing.dialogCount, 0);
        }
        QVERIFY(QTest::qWaitFor([&] { return fixture.isLocked(); }, 5000));
        // The login's own boxes show again.
        boxes.show(nullptr, {QStringLiteral("Giriş kutusu")});
        QCOMPARE(fixture.fakes.messages.texts(), QStringList{QStringLiteral("Giriş kutusu")});
    }
};

QTEST_MAIN(TestLockDuringWork)
#include "tst_LockDuringWork.moc"
