// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoBackupSettings.h"

#include "BackupCopies.h"
#include "ClockJumps.h"
#include "DiarySettings.h"

namespace {
const QString kOn = QStringLiteral("OTOMATIK_YEDEK");
const QString kFolder = QStringLiteral("YEDEK_KLASORU");
const QString kKeep = QStringLiteral("YEDEK_SAKLA");
const QString kLastGood = QStringLiteral("SON_IYI_YEDEK");
const QString kLastWarned = QStringLiteral("YEDEK_UYARI_GUNU");
const QString kMissingSince = QStringLiteral("YEDEK_KLASORU_YOK");
const QString kWritten = QStringLiteral("YEDEK_KOPYALARI");

KeepPolicy keepFrom(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    KeepPolicy keep;
    if (parts.size() != 3)
        return keep;
    const int days = parts[0].toInt(), weeks = parts[1].toInt(), months = parts[2].toInt();
    if (days < 1 || weeks < 0 || months < 0)
        return keep;
    return {days, weeks, months};
}

std::optional<QDate> dateFrom(const std::optional<QString>& text) {
    const QDate date = text ? QDate::fromString(*text, Qt::ISODate) : QDate();
    return date.isValid() ? std::optional(date) : std::nullopt;
}

QString textOf(const std::optional<QDate>& date) {
    return date ? date->toString(Qt::ISODate) : QString();
}
} // namespace

std::optional<QDateTime> AutoBackupSettings::lastCopyNotAhead(const QDateTime& now) const {
    if (lastGoodCopy && !ClockJumps::isAhead(*lastGoodCopy, now))
        return lastGoodCopy;
    std::optional<QDateTime> newest;
    for (const QString& name : written) {
        const std::optional<QDateTime> moment = BackupCopies::momentOf(name);
        if (moment && !ClockJumps::isAhead(*moment, now) && (!newest || *moment > *newest))
            newest = moment;
    }
    return newest;
}

AutoBackupSettings AutoBackupSettings::read(const DiaryDatabase& database, const DiaryKey& key, QStringList* unopened) {
    AutoBackupSettings settings;
    settings.on = DiarySettings::readOrNote(database, key, kOn, unopened) == QStringLiteral("1");
    settings.folder = DiarySettings::readOrNote(database, key, kFolder, unopened).value_or(QString());
    settings.keep = keepFrom(DiarySettings::readOrNote(database, key, kKeep, unopened).value_or(QString()));
    if (const std::optional<QString> last = DiarySettings::readOrNote(database, key, kLastGood, unopened)) {
        const QDateTime moment = QDateTime::fromString(*last, Qt::ISODate);
        if (moment.isValid())
            settings.lastGoodCopy = moment;
    }
    settings.lastWarned = dateFrom(DiarySettings::readOrNote(database, key, kLastWarned, unopened));
    settings.missingSince = dateFrom(DiarySettings::readOrNote(database, key, kMissingSince, unopened));
    settings.written = DiarySettings::readOrNote(database, key, kWritten, unopened)
                           .value_or(QString())
                           .split(u'\n', Qt::SkipEmptyParts);
    return settings;
}

void AutoBackupSettings::write(const DiaryDatabase& database, const DiaryKey& key) const {
    DiarySettings::write(database, key,
                         {{kOn, on ? QStringLiteral("1") : QStringLiteral("0")},
                          {kFolder, folder},
                          {kKeep, QStringLiteral("%1,%2,%3").arg(keep.days).arg(keep.weeks).arg(keep.months)},
                          {kLastGood, lastGoodCopy ? lastGoodCopy->toString(Qt::ISODate) : QString()},
                          {kLastWarned, textOf(lastWarned)},
                          {kMissingSince, textOf(missingSince)},
                          {kWritten, written.join(u'\n')}});
}
