// SPDX-License-Identifier: GPL-3.0-or-later
#include "TypingPause.h"

#include <QTimer>

// Implements the pause on a QTimer owned as a child: restart() begins the full interval again, so
// passed() comes once after the last restart, unless stop() cancels it.
TimerPause::TimerPause(int milliseconds, QObject* parent)
    : TypingPause(parent)
    , timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(milliseconds);
    connect(timer_, &QTimer::timeout, this, &TypingPause::passed);
}

void TimerPause::restart() {
    timer_->start();
}

void TimerPause::stop() {
    timer_->stop();
}

bool TimerPause::isWaiting() const {
    return timer_->isActive();
}

int TimerPause::milliseconds() const {
    return timer_->interval();
}
