// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that a call fails with the number the user would be shown, not only that it fails.
#pragma once

#include "Failure.h"
#include "FailureNumbers.h"

#include <QTest>

// Runs the expression and checks that it throws a Failure numbered `expectedNumber` (a name from FailureNumbers.h);
// ends the test function with a message when it throws none, or one of another number.
#define EXPECT_FAILURE(expectedNumber, ...)                                                                            \
    do {                                                                                                               \
        try {                                                                                                          \
            __VA_ARGS__;                                                                                               \
        } catch (const Failure& failure_) {                                                                            \
            QCOMPARE(failure_.number(), static_cast<int>(expectedNumber));                                             \
            break;                                                                                                     \
        }                                                                                                              \
        QFAIL("no failure numbered " #expectedNumber " from: " #__VA_ARGS__);                                          \
    } while (false)
