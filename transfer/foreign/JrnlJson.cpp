// SPDX-License-Identifier: GPL-3.0-or-later
#include "JrnlJson.h"

#include "ExportFormat.h"
#include "ForeignDates.h"
#include "ForeignJson.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
const QString kEntries = QStringLiteral("entries");

QDate dateOf(const QJsonObject& object, const QString& place) {
    const QString text = ForeignJson::requiredString(object, QStringLiteral("date"), place);
    const std::optional<QDate> date = ForeignDates::isoDay(text);
    if (!date)
        throw RefusedFile(0, QStringLiteral("%1: \"%2\" bir tarih değil (YYYY-AA-GG bekleniyordu).").arg(place, text));
    return *date;
}

// jrnl writes hours and minutes; a file edited by hand may also give seconds.
QTime timeOf(const QJsonObject& object, const QString& place) {
    const QString text = ForeignJson::requiredString(object, QStringLiteral("time"), place);
    const std::optional<QTime> time = ForeignDates::clockTime(text);
    if (!time)
        throw RefusedFile(0, QStringLiteral("%1: \"%2\" bir saat değil (SS:DD bekleniyordu).").arg(place, text));
    return *time;
}

ForeignEntry entryOf(const QJsonObject& object, const QString& place) {
    ForeignEntry entry;
    entry.date = dateOf(object, place);
    entry.time = timeOf(object, place);
    entry.title = ForeignJson::stringOrEmpty(object, QStringLiteral("title"), place);
    entry.text = ForeignJson::stringOrEmpty(object, QStringLiteral("body"), place);
    entry.tags = ForeignJson::stringsOrEmpty(object, QStringLiteral("tags"), place);
    entry.starred = ForeignJson::boolOrFalse(object, QStringLiteral("starred"), place);
    entry.place = place;
    return entry;
}
} // namespace

// The two members of jrnl's export, whatever its entries hold: a broken entry is then refused as jrnl's, not taken
// for another kind of file.
bool JrnlJson::recognises(const QJsonDocument& document) {
    const QJsonObject root = document.object();
    return document.isObject() && root.value(kEntries).isArray() && root.value(QStringLiteral("tags")).isObject();
}

ForeignSummary JrnlJson::read(const QJsonDocument& document, const QString& fileName, const ForeignSink& sink) {
    if (!recognises(document))
        throw RefusedFile(0, QStringLiteral("%1: jrnl'ın JSON dışa aktarımı değil (\"entries\" ve \"tags\" "
                                            "bekleniyordu).")
                                 .arg(fileName));
    const QJsonArray entries = document.object().value(kEntries).toArray();
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const QString place = ForeignJson::placeOf(fileName, kEntries, index);
        sink(entryOf(ForeignJson::objectAt(entries, index, place), place));
    }
    return {QStringLiteral("jrnl JSON dışa aktarımı (jrnl 2 ve 4)"), {}};
}
