// SPDX-License-Identifier: GPL-3.0-or-later
#include "MiniDiaryJson.h"

#include "ExportFormat.h"
#include "ForeignJson.h"

#include <QJsonObject>

namespace {
const QString kEntries = QStringLiteral("entries");
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

QDate dayOf(const QString& key, const QString& place) {
    const QDate day = QDate::fromString(key, kDayFormat);
    if (!day.isValid() || day.toString(kDayFormat) != key)
        throw RefusedFile(0, QStringLiteral("%1: \"%2\" bir gün değil (YYYY-AA-GG bekleniyordu).").arg(place, key));
    return day;
}

ForeignEntry entryOf(const QString& key, const QJsonValue& value, const QString& place) {
    if (!value.isObject())
        throw RefusedFile(0, QStringLiteral("%1: kayıt bir nesne olmalı.").arg(place));
    const QJsonObject object = value.toObject();
    ForeignEntry entry;
    entry.date = dayOf(key, place);
    entry.time = QTime(0, 0);
    entry.title = ForeignJson::stringOrEmpty(object, QStringLiteral("title"), place);
    entry.text = ForeignJson::stringOrEmpty(object, QStringLiteral("text"), place);
    entry.place = place;
    return entry;
}
} // namespace

bool MiniDiaryJson::recognises(const QJsonDocument& document) {
    const QJsonObject root = document.object();
    return document.isObject() && root.value(kEntries).isObject() && root.value(QStringLiteral("metadata")).isObject();
}

ForeignSummary MiniDiaryJson::read(const QJsonDocument& document, const QString& fileName, const ForeignSink& sink) {
    if (!recognises(document))
        throw RefusedFile(0, QStringLiteral("%1: Mini Diary'nin JSON dışa aktarımı değil (\"metadata\" ve günlere "
                                            "göre \"entries\" bekleniyordu).")
                                 .arg(fileName));
    // The keys come sorted, and "YYYY-MM-DD" sorts as the days do.
    const QJsonObject entries = document.object().value(kEntries).toObject();
    for (auto day = entries.constBegin(); day != entries.constEnd(); ++day) {
        const QString place = ForeignJson::placeOf(fileName, QStringLiteral("entries[\"%1\"]").arg(day.key()));
        sink(entryOf(day.key(), day.value(), place));
    }
    return {QStringLiteral("Mini Diary JSON dışa aktarımı (Mini Diary 3)"), {}};
}
