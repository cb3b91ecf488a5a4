// SPDX-License-Identifier: GPL-3.0-or-later
// A failed QVERIFY or QCOMPARE inside a helper returns only from the helper; the test would go on after it.
#pragma once

#include <QTest>

// Runs `call`, a helper that checks with QVERIFY or QCOMPARE, and ends the test function when a check failed.
#define CHECKED(call)                                                                                                  \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)
