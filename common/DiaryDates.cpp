// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryDates.h"

#include "DiaryText.h"

// A text counts only when writing back what Qt read gives that same text again, so that it is exactly what the diary
// writes whatever leniency (blanks, one-digit fields) a Qt version's reader has.
namespace DiaryDates {
std::optional<QDate> date(const QString& text) {
    const QDate day = QDate::fromString(text, DiaryText::kDateFormat);
    if (!day.isValid() || day.toString(DiaryText::kDateFormat) != text)
        return std::nullopt;
    return day;
}

std::optional<QTime> time(const QString& text) {
    const QTime clock = QTime::fromString(text, DiaryText::kTimeFormat);
    if (!clock.isValid() || clock.toString(DiaryText::kTimeFormat) != text)
        return std::nullopt;
    return clock;
}

std::optional<QDateTime> moment(const QString& dateText, const QString& timeText) {
    const auto day = date(dateText);
    const auto clock = time(timeText);
    if (!day || !clock)
        return std::nullopt;
    const QDateTime local(*day, *clock);
    if (!local.isValid())
        return std::nullopt;
    return local;
}
} // namespace DiaryDates
