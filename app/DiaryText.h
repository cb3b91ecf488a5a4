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
} // namespace DiaryText
