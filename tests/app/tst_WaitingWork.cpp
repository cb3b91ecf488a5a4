// SPDX-License-Identifier: GPL-3.0-or-later
#include "Failure.h"
#include "WaitingWork.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QtTest>

namespace {
// The progress window while it is up, or nothing.
QProgressDialog* progressWindow() {
    // Hidden windows are passed over, so a dialog that has closed but is not yet deleted counts as
    // gone. A window of that name but of another class gives null from the cast, which callers
    // read as no window.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == kProgressWindowName)
            return qobject_cast<QProgressDialog*>(window);
    return nullptr;
}
} // namespace

// Each test hands a lambda to runWhileWaiting or runWithProgress and checks what comes back to the
// calling thread: the answer, a Failure, or a cancelled run. The calls block the test function, so
// whatever must happen meanwhile is driven by a timer on the interface thread.
class TestWaitingWork final : public QObject {
    Q_OBJECT
private slots:
    void work_runsOffTheInterfaceThread_andIsDoneOnReturn() {
        // Starts as null so that the check below also fails when the work never ran.
        QThread* ranOn = nullptr;
        bool done = false;
        runWhileWaiting(nullptr, QStringLiteral("bekleyin"), [&] {
            QThread::msleep(50);
            ranOn = QThread::currentThread();
            done = true;
        });
        QVERIFY(done);
        QVERIFY(ranOn && ranOn != QThread::currentThread());
    }

    void failureOfTheWork_isThrownAgain() {
        try {
            runWhileWaiting(nullptr, QStringLiteral("bekleyin"), [] { throw Failure(13, QStringLiteral("olmadı")); });
            QFAIL("the work's failure must reach the caller");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), 13);
            QCOMPARE(failure.description(), QStringLiteral("olmadı"));
        }
    }

    void progressWork_notCancelled_returnsTheWorksAnswer_andRethrowsItsFailure() {
        QThread* ranOn = nullptr;
        QVERIFY(runWithProgress(nullptr, QStringLiteral("bekleyin"), [&](WorkProgress& progress) {
            // The work reports itself complete before it returns; the result must still be the
            // lambda's own answer.
            progress.report(1, 1);
            ranOn = QThread::currentThread();
            return true;
        }));
        QVERIFY(ranOn && ranOn != QThread::currentThread());
        QVERIFY_THROWS_EXCEPTION(
            Failure, runWithProgress(nullptr, QStringLiteral("bekleyin"),
                                     [](WorkProgress&) -> bool { throw Failure(13, QStringLiteral("olmadı")); }));
    }

    void progressWindow_showsHowFarTheWorkIs_andItsCancelButtonStopsIt() {
        int shownValue = -1;
        QTimer clicker;
        // The timer ticks while runWithProgress has not yet returned, so this passes only if the
        // interface thread goes on handling events during the work.
        connect(&clicker, &QTimer::timeout, this, [&] {
            QProgressDialog* window = progressWindow();
            // Until a first report has reached the window its value tells nothing, so the next
            // tick looks again.
            if (!window || window->value() <= 0)
                return;
            shownValue = window->value();
            QPushButton* cancel = window->findChild<QPushButton*>();
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QStringLiteral("&İptal"));
            cancel->click();
            clicker.stop();
        });
        clicker.start(20);
        // The work would last a minute unless it is cancelled.
        const bool completed = runWithProgress(nullptr, QStringLiteral("bekleyin"), [](WorkProgress& progress) {
            for (int step = 0; step < 12000 && !progress.cancelled(); ++step) {
                // Progress starts at 4000 of 16000, a quarter, so even the earliest look must find
                // 250 or more on the window's scale of a thousand.
                progress.report(step + 4000, 16000);
                QThread::msleep(5);
            }
            return !progress.cancelled();
        });
        QVERIFY(!completed);
        // A quarter of the work or more was done when the window was looked at.
        QVERIFY2(shownValue >= 250, qPrintable(QString::number(shownValue)));
        // Handles events while it waits, since the window may go a little after the call returns.
        QTRY_VERIFY(!progressWindow());
    }
};

QTEST_MAIN(TestWaitingWork)
#include "tst_WaitingWork.moc"
