// SPDX-License-Identifier: GPL-3.0-or-later
// The random choices of a test that kills or damages at random, so that a failing run can be run again: the seed
// comes from the environment variable DIARY_TEST_SEED when it is set, otherwise from the system, and is printed
// either way. Each test function makes its own, so one function replays alone:
//     DIARY_TEST_SEED=1234 tests/tst_SavingKilled savingKilledAtRandomMoments_keepsEveryNamedEntry
// (the moments at which children are killed still depend on how fast the machine is).
#pragma once

#include <QRandomGenerator>

class TestRandom final {
public:
    // Takes the seed and prints it; a DIARY_TEST_SEED that is no number stops the test program with a message.
    TestRandom();

    quint32 seed() const { return seed_; }
    // A number from 0 up to, not including, `end`.
    qint64 below(qint64 end) { return generator_.bounded(end); }

private:
    quint32 seed_;
    QRandomGenerator generator_;
};
