// SPDX-License-Identifier: GPL-3.0-or-later
#include "ForeignTimeZone.h"

#include "ExportFormat.h"

QTimeZone ForeignTimeZone::zone(const QString& ianaId, const QString& place) {
    if (ianaId.trimmed().isEmpty())
        throw RefusedFile(0, QStringLiteral("%1: kaydın saat dilimi yok; hangi gün yazıldığı bilinemiyor.").arg(place));
    const QByteArray id = ianaId.toUtf8();
    if (!QTimeZone::isTimeZoneIdAvailable(id))
        throw RefusedFile(0, QStringLiteral("%1: \"%2\" saat dilimi bu sistemde tanınmıyor; kaydın günü ve saati "
                                            "doğru okunamaz.")
                                 .arg(place, ianaId));
    return QTimeZone(id);
}

WallClock ForeignTimeZone::wallClock(const QDateTime& moment, const QTimeZone& zone) {
    const QDateTime there = moment.toTimeZone(zone);
    const QTime clock = there.time();
    return {there.date(), QTime(clock.hour(), clock.minute(), clock.second())};
}
