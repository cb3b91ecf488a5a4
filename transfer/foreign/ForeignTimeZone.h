// SPDX-License-Identifier: GPL-3.0-or-later
// The wall-clock date and time an entry's own time zone showed at a moment.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QTimeZone>

// A date and a time of day, as a clock on the wall shows them, in no zone.
struct WallClock {
    QDate date;
    QTime time;
};

namespace ForeignTimeZone {
// The zone of an IANA id ("Europe/Istanbul"); an id the system does not know throws RefusedFile naming it and
// `place`, as reading the entry in UTC instead could move it to another day.
QTimeZone zone(const QString& ianaId, const QString& place);
// `moment` as the clock in `zone` showed it, seconds kept and milliseconds dropped.
WallClock wallClock(const QDateTime& moment, const QTimeZone& zone);
} // namespace ForeignTimeZone
