// SPDX-License-Identifier: GPL-3.0-or-later
// When the check of the marks gets a new turn: after the event loop ran or after other work of the program, never
// because the machine was busy elsewhere while a check was under way.
#include "SpellingTurn.h"

#include <QThread>
#include <QtTest>
#include <ctime>

namespace {
// Keeps the processor busy for `ms` of this thread's own time.
void work(int ms) {
    const auto spent = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    };
    const qint64 until = spent() + ms;
    volatile quint64 sink = 0;
    while (spent() < until)
        sink = sink + 1;
}
} // namespace

class TestSpellingTurn final : public QObject {
    Q_OBJECT
private slots:
    void turnEnds_withTheTimeSpentChecking_andWithTheEventLoop() {
        SpellingTurn turn;
        QVERIFY(turn.begin());
        QVERIFY(!turn.isOver());
        {
            const SpellingTurn::Check checking(turn);
            QThread::msleep(SpellingTurn::kTurnMs + 5);
            QVERIFY(turn.isOver());
        }
        QVERIFY(turn.isOver());
        QVERIFY(!turn.begin());
        QCoreApplication::processEvents();
        QVERIFY(turn.begin());
        QVERIFY(!turn.isOver());
    }

    // Time between checks that went to other programs, or to Qt laying out the text anew, is not the check's.
    void timeBetweenChecks_countsNothing_andOnlyOtherWorkGivesANewTurn() {
        SpellingTurn turn;
        QVERIFY(turn.begin());
        { const SpellingTurn::Check checking(turn); }
        QThread::msleep(SpellingTurn::kTurnMs * 3);
        QVERIFY(!turn.isOver());
        {
            const SpellingTurn::Check checking(turn);
            QThread::msleep(SpellingTurn::kTurnMs + 5);
        }
        QThread::msleep(SpellingTurn::kTurnMs * 3);
        QVERIFY(!turn.begin());
        QVERIFY(turn.isOver());

        work(SpellingTurn::kTurnMs * 2);
        QVERIFY(turn.begin());
        QVERIFY(!turn.isOver());
    }
};

QTEST_GUILESS_MAIN(TestSpellingTurn)
#include "tst_SpellingTurn.moc"
