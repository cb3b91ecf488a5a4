// SPDX-License-Identifier: GPL-3.0-or-later
// Dates and times as the diary writes them, whatever the system's locale.
#pragma once

#include <QDateTime>
#include <QString>

namespace DiaryText {
// The one spelling of the diary's date and time texts (07.05.2006, 14:05:09); DiaryDates reads them back.
inline const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
inline const QString kTimeFormat = QStringLiteral("HH:mm:ss");

inline QString date(const QDateTime& moment) {
    return moment.toString(kDateFormat);
}
inline QString time(const QDateTime& moment) {
    return moment.toString(kTimeFormat);
}
// "date - time", as backup stamps and printed headers show a moment.
inline QString stamp(const QDateTime& moment) {
    return date(moment) + QStringLiteral(" - ") + time(moment);
}
// An entry as the main screen shows it: "date - time", a line of 35 hyphens, then its text.
inline QString shownEntry(const QString& date, const QString& time, const QString& text) {
    return date + QStringLiteral(" - ") + time + QLatin1Char('\n') + QString(35, QLatin1Char('-')) + QLatin1Char('\n') +
           text;
}
} // namespace DiaryText
