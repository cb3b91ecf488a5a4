// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRandom.h"

#include <QtTest>

namespace {
constexpr char kSeedVariable[] = "DIARY_TEST_SEED";

quint32 takeSeed() {
    if (!qEnvironmentVariableIsSet(kSeedVariable))
        return QRandomGenerator::system()->generate();
    bool isNumber = false;
    const quint32 seed = qEnvironmentVariable(kSeedVariable).toUInt(&isNumber);
    if (!isNumber)
        qFatal("%s must be a whole number from 0 to 4294967295, not \"%s\"", kSeedVariable,
               qPrintable(qEnvironmentVariable(kSeedVariable)));
    return seed;
}
} // namespace

TestRandom::TestRandom()
    : seed_(takeSeed())
    , generator_(seed_) {
    qInfo("random seed %u; %s=%u runs %s again with the same choices", seed_, kSeedVariable, seed_,
          QTest::currentTestFunction() ? QTest::currentTestFunction() : "the test");
}
