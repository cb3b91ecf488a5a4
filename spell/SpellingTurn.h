// SPDX-License-Identifier: GPL-3.0-or-later
// How long the marks may go on checking before the event loop runs again, so that typing never waits for the check
// of a long text.
#pragma once

#include <QElapsedTimer>
#include <QObject>

// Only the time spent checking counts towards a turn. Qt lays a changed paragraph out again around every check of
// it, which for one very long paragraph takes longer than a turn: counting that would leave each turn a handful of
// words and a long paragraph would take minutes.
class SpellingTurn final {
public:
    static constexpr int kTurnMs = 15;

    // The check under way: its time counts towards the turn until it ends.
    class Check final {
    public:
        explicit Check(SpellingTurn& turn);
        ~Check();
        Check(const Check&) = delete;
        Check& operator=(const Check&) = delete;

    private:
        SpellingTurn& turn_;
    };

    // Starts a new turn when control was back in the event loop or when the program did other work for a while
    // since the last check; tells whether it did. That while is this thread's processor time: a busy machine that
    // keeps the processor from the program does no other work of it, and the wall clock would give a long text new
    // turns until it is checked in one go.
    bool begin();
    bool isOver() const;

private:
    // Holds the call that ends the turn once control is back in the event loop; no such call outlives this object.
    QObject endOfTurn_;
    bool open_ = false;
    qint64 spentNs_ = 0;
    QElapsedTimer check_;
    qint64 lastCheckEndedMs_ = 0;
};
