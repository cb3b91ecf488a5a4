// SPDX-License-Identifier: GPL-3.0-or-later
// Dates and times as the diary writes them, whatever the system's locale.
#pragma once

#include <QDateTime>
#include <QString>

namespace DiaryText {
inline QString date(const QDateTime& moment) {
    return moment.toString(QStringLiteral("dd.MM.yyyy"));
}
inline QString time(const QDateTime& moment) {
    return moment.toString(QStringLiteral("HH:mm:ss"));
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
