// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that a call fails with the number the user would be shown, not only that it fails.
#pragma once

#include "Failure.h"
#include "FailureNumbers.h"

#include <QTest>

// Runs the expression and checks that it throws a Failure numbered `number` (a name from FailureNumbers.h); ends the
// test function with a message when it throws none, or one of another number.
#define EXPECT_FAILURE(number, ...)                                                                                    \
    do {                                                                                                               \
        try {                                                                                                          \
            __VA_ARGS__;                                                                                               \
        } catch (const Failure& failure_) {                                                                            \
            QCOMPARE(failure_.number(), int(number));                                                                  \
            break;                                                                                                     \
        }                                                                                                              \
        QFAIL("no failure numbered " #number " from: " #__VA_ARGS__);                                                  \
    } while (false)
