// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+L locks from every window of the session, the boxes and dialogs Qt opens included; an outcome box the lock
// closes is told after the next login and is not pushed out of sight by the lines the login's own work tells.
#include "ProgramFixture.h"

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QtTest>
#include <memory>

namespace {
const QString kPassword = ProgramFixture::kPassword;
const QString kOutcome = QStringLiteral("4 kayıt dışa aktarıldı. /tmp/günlük.txt");

enum class Window { MessageBox, ProgressBox, InputBox, MainWindow };

// A real Qt box of the kind the program opens, kept by `owner` as the main screen goes with the lock; the main
// screen itself for MainWindow.
QWidget* openWindow(Window kind, QWidget* main, std::unique_ptr<QWidget>& owner) {
    switch (kind) {
    case Window::MessageBox:
        owner = std::make_unique<QMessageBox>(QMessageBox::Question, kApplicationTitle,
                                              QStringLiteral("Kaydı silmek istediğinize EMİNMİSİNİZ?"),
                                              QMessageBox::Yes | QMessageBox::No);
        break;
    case Window::ProgressBox:
        owner = std::make_unique<QProgressDialog>(QStringLiteral("Günlük dışa aktarılıyor…"), QString(), 0, 100);
        break;
    case Window::InputBox:
        owner = std::make_unique<QInputDialog>();
        break;
    case Window::MainWindow:
        return main;
    }
    owner->show();
    return owner.get();
}

// The line of the capabilities' notices under the status line, where an outcome told after the login stands.
QString noticeLine(const ProgramFixture& fixture) {
    return fixture.main()->findChild<QLabel*>(QStringLiteral("LblBildirim"))->text();
}
} // namespace

class TestLockFromEveryWindow final : public QObject {
    Q_OBJECT
private slots:
    void ctrlL_inAnyWindow_locks_onceTheWorkLetsGo_andClosesTheOpenQuestions_data() {
        QTest::addColumn<Window>("window");
        QTest::addColumn<bool>("duringWork");
        QTest::newRow("question box") << Window::MessageBox << false;
        QTest::newRow("input box") << Window::InputBox << false;
        QTest::newRow("main window") << Window::MainWindow << false;
        QTest::newRow("progress box of work") << Window::ProgressBox << true;
        QTest::newRow("question box during work") << Window::MessageBox << true;
    }

    void ctrlL_inAnyWindow_locks_onceTheWorkLetsGo_andClosesTheOpenQuestions() {
        QFETCH(Window, window);
        QFETCH(bool, duringWork);
        ProgramFixture fixture;
        QVERIFY(fixture.logIn(kPassword));
        std::unique_ptr<QWidget> owner;
        QWidget* focused = openWindow(window, fixture.main(), owner);
        {
            std::optional<LockHold> hold;
            if (duringWork)
                hold.emplace(fixture.program.session());
            QTest::keyClick(focused, Qt::Key_L, Qt::ControlModifier);
            QCOMPARE(fixture.fakes.messages.dismissals(), 1);
            QCOMPARE(fixture.program.session().isOpen(), duringWork);
        }
        QVERIFY(QTest::qWaitFor([&] { return fixture.isLocked(); }, 5000));
    }

    void outcomeBoxClosedByALock_isToldAfterTheNextLogin_andStaysInFrontOfTheLoginsOwnLines() {
        ProgramFixture fixture;
        QVERIFY(fixture.logIn(kPassword));
        fixture.fakes.messages.whileShown = [&] { fixture.passIdleMinutes(24 * 60); };
        fixture.fakes.services().messages.show(fixture.main(), {kOutcome + QStringLiteral("\n")});
        fixture.fakes.messages.whileShown = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return fixture.isLocked(); }, 5000));

        QVERIFY(fixture.logIn(kPassword));
        QCOMPARE(noticeLine(fixture), kOutcome);
        Session& session = fixture.program.session();
        session.tell(QStringLiteral("Eşitlendi."));
        QCOMPARE(noticeLine(fixture), kOutcome + QStringLiteral(" — Eşitlendi."));

        auto* kept = session.findChild<QTimer*>(QStringLiteral("SonucSatiriSuresi"));
        QVERIFY(kept && kept->isActive());
        emit kept->timeout({});
        session.tell(QStringLiteral("Otomatik yedek alındı."));
        QCOMPARE(noticeLine(fixture), QStringLiteral("Otomatik yedek alındı."));
    }

    void outcomeBoxOpenWhenTheLockIsAskedTwice_isToldOnce() {
        ProgramFixture fixture;
        QVERIFY(fixture.logIn(kPassword));
        fixture.fakes.messages.whileShown = [&] {
            const LockHold hold(fixture.program.session());
            QTest::keyClick(fixture.main(), Qt::Key_L, Qt::ControlModifier);
            fixture.passIdleMinutes(24 * 60);
        };
        fixture.fakes.services().messages.show(fixture.main(), {kOutcome});
        fixture.fakes.messages.whileShown = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return fixture.isLocked(); }, 5000));

        QVERIFY(fixture.logIn(kPassword));
        QCOMPARE(noticeLine(fixture), kOutcome);
    }
};

QTEST_MAIN(TestLockFromEveryWindow)
#include "tst_LockFromEveryWindow.moc"
