// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the diary's date and time texts back into dates and times, or nothing when a text names none.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace DiaryDates {
// The day a date text names, written exactly as DiaryText::date writes it (07.05.2006) and a day the calendar has.
// Nothing for 31.04.2026, 29.02.2027, 7.5.2006, "bugün", an empty text or one with blanks around it.
std::optional<QDate> date(const QString& text);
// The time of day a time text names, written exactly as DiaryText::time writes it (14:05:09); nothing for 24:00:00.
std::optional<QTime> time(const QString& text);
// The local moment an entry's date and time texts name together; nothing when either does not name one.
std::optional<QDateTime> moment(const QString& dateText, const QString& timeText);
} // namespace DiaryDates
