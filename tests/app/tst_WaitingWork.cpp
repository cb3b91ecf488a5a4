// SPDX-License-Identifier: GPL-3.0-or-later
#include "Failure.h"
#include "WaitingWork.h"

#include <QThread>
#include <QtTest>

class TestWaitingWork final : public QObject {
    Q_OBJECT
private slots:
    void work_runsOffTheInterfaceThread_andIsDoneOnReturn() {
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
};

QTEST_MAIN(TestWaitingWork)
#include "tst_WaitingWork.moc"
