// SPDX-License-Identifier: GPL-3.0-or-later
// Dates and times read from the digits other programs write, and written as the diary's date and time texts. An
// import reads and writes one of each per entry, so both work on the digits themselves rather than through Qt's
// format parser, which costs more than the rest of an entry's mapping.
#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>
#include <optional>

namespace ForeignDates {
// The day "YYYY-MM-DD" names (2024-03-14), exactly as QDate writes it with "yyyy-MM-dd": ASCII digits of these
// lengths and a day the calendar has; a year before 1 is written "-0001". Nothing for 2024-02-30, 2024-2-3,
// +2024-03-14, 0000-01-01 or one with blanks around it.
std::optional<QDate> isoDay(QStringView text);
// The time of day "HH:MM" or "HH:MM:SS" names (07:05, 07:05:09), two ASCII digits each; nothing for 24:00, 7:05,
// 07:05:60 or one with blanks around it.
std::optional<QTime> clockTime(QStringView text);

// The diary's date text of `day` (14.03.2024), as DiaryText::kDateFormat writes it; `day` must be valid with a year
// from 1 to 9999.
QString diaryDate(QDate day);
// The diary's time text of `time` (07:05:09), as DiaryText::kTimeFormat writes it; milliseconds are dropped.
QString diaryTime(QTime time);
} // namespace ForeignDates
