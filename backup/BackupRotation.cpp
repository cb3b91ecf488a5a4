// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackupRotation.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {
using Period = std::function<qint64(const QDate&)>;

qint64 day(const QDate& date) {
    return date.toJulianDay();
}

qint64 week(const QDate& date) {
    int year = 0;
    const int number = date.weekNumber(&year);
    return qint64(year) * 100 + number;
}

qint64 month(const QDate& date) {
    return qint64(date.year()) * 100 + date.month();
}

// Marks in `kept` the newest copy of each of the `count` newest periods that have one; `copies` are newest first.
void keepNewestPerPeriod(const std::vector<QDateTime>& copies, const Period& period, int count,
                         std::set<QDateTime>& kept) {
    std::set<qint64> seen;
    for (const QDateTime& copy : copies) {
        if (int(seen.size()) >= count)
            return;
        if (seen.insert(period(copy.date())).second)
            kept.insert(copy);
    }
}
} // namespace

std::vector<QDateTime> BackupRotation::toRemove(std::vector<QDateTime> copies, const KeepPolicy& policy) {
    std::sort(copies.begin(), copies.end(), std::greater<>());
    std::set<QDateTime> kept;
    if (!copies.empty())
        kept.insert(copies.front());
    keepNewestPerPeriod(copies, day, policy.days, kept);
    keepNewestPerPeriod(copies, week, policy.weeks, kept);
    keepNewestPerPeriod(copies, month, policy.months, kept);
    std::vector<QDateTime> removed;
    std::copy_if(copies.begin(), copies.end(), std::back_inserter(removed),
                 [&](const QDateTime& copy) { return !kept.contains(copy); });
    return removed;
}
