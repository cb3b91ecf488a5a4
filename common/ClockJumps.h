// SPDX-License-Identifier: GPL-3.0-or-later
// A clock set far ahead, even once, leaves moments in the diary (the last copy, when another computer was last heard
// from) that later days never reach. Whatever decides work by such a moment first asks whether the clock was wrong
// when it was noted.
#pragma once

#include <QDate>
#include <QDateTime>

namespace ClockJumps {
// Up to this far ahead a moment is a clock a little off or a time zone changed, not a clock that jumped.
constexpr qint64 kToleranceSeconds = 24 * 60 * 60;

// True when `noted` lies ahead of `now` by more than a day: it was noted while the clock was set ahead.
inline bool isAhead(const QDateTime& noted, const QDateTime& now) {
    return noted.isValid() && now.secsTo(noted) > kToleranceSeconds;
}
inline bool isAhead(const QDate& noted, const QDate& today) {
    return noted.isValid() && noted > today.addDays(1);
}
} // namespace ClockJumps
