// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpellingTurn.h"

#include <QTimer>
#include <ctime>

namespace {
constexpr qint64 kNsPerMs = 1000 * 1000;

qint64 threadTimeMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / kNsPerMs;
}
} // namespace

SpellingTurn::Check::Check(SpellingTurn& turn)
    : turn_(turn) {
    turn_.check_.start();
}

SpellingTurn::Check::~Check() {
    turn_.spentNs_ += turn_.check_.nsecsElapsed();
    turn_.check_.invalidate();
    turn_.lastCheckEndedMs_ = threadTimeMs();
}

bool SpellingTurn::begin() {
    if (open_ && threadTimeMs() - lastCheckEndedMs_ <= kTurnMs)
        return false;
    open_ = true;
    spentNs_ = 0;
    QTimer::singleShot(0, &endOfTurn_, [this] { open_ = false; });
    return true;
}

bool SpellingTurn::isOver() const {
    const qint64 running = check_.isValid() ? check_.nsecsElapsed() : 0;
    return spentNs_ + running >= kTurnMs * kNsPerMs;
}
