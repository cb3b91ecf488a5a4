// SPDX-License-Identifier: GPL-3.0-or-later
#include "JourneyJson.h"

#include "ExportFormat.h"
#include "ForeignJson.h"
#include "ForeignLeftOut.h"
#include "ForeignTimeZone.h"
#include "HtmlText.h"

#include <QJsonObject>

namespace {
const QString kDate = QStringLiteral("date_journal");
const QString kPhoto = QStringLiteral("fotoğraf");

QDateTime momentOf(const QJsonObject& object, const QString& place) {
    const qint64 milliseconds = ForeignJson::requiredInteger(object, kDate, place);
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(milliseconds, QTimeZone::utc());
    if (!moment.isValid())
        throw RefusedFile(0, QStringLiteral("%1: \"%2\" (%3) bir tarih değil.").arg(place, kDate).arg(milliseconds));
    return moment;
}

// Journey keeps its texts as HTML; a text it marks as another kind (Markdown, plain) is kept as written.
QString textOf(const QJsonObject& object, const QString& place, std::vector<LeftOut>& leftOut) {
    const QString text = ForeignJson::stringOrEmpty(object, QStringLiteral("text"), place);
    const QString type = ForeignJson::stringOrEmpty(object, QStringLiteral("type"), place);
    if (!type.isEmpty() && type.compare(u"html", Qt::CaseInsensitive) != 0)
        return text;
    qint64 images = 0;
    const QString plain = HtmlText::plainText(text, place, images);
    ForeignLeftOut::add(leftOut, kPhoto, images);
    return plain;
}
} // namespace

bool JourneyJson::recognises(const QJsonDocument& document) {
    const QJsonObject root = document.object();
    return document.isObject() && root.value(kDate).isDouble() && root.contains(QStringLiteral("text"));
}

void JourneyJson::readEntry(const QJsonDocument& document, const QString& memberName, const ForeignSink& sink,
                            std::vector<LeftOut>& leftOut) {
    if (!recognises(document))
        throw RefusedFile(0, QStringLiteral("%1: Journey'nin bir kaydı değil (\"date_journal\" ve \"text\" "
                                            "bekleniyordu).")
                                 .arg(memberName));
    const QJsonObject object = document.object();
    const QTimeZone zone =
        ForeignTimeZone::zone(ForeignJson::stringOrEmpty(object, QStringLiteral("timezone"), memberName), memberName);
    const WallClock there = ForeignTimeZone::wallClock(momentOf(object, memberName), zone);
    std::vector<LeftOut> entryLeftOut;
    ForeignEntry entry;
    entry.date = there.date;
    entry.time = there.time;
    entry.text = textOf(object, memberName, entryLeftOut);
    entry.tags = ForeignJson::stringsOrEmpty(object, QStringLiteral("tags"), memberName);
    entry.starred = ForeignJson::boolOrFalse(object, QStringLiteral("favourite"), memberName);
    entry.place = memberName;
    ForeignLeftOut::add(entryLeftOut, kPhoto,
                        ForeignJson::arrayOrEmpty(object, QStringLiteral("photos"), memberName).size());
    sink(std::move(entry));
    ForeignLeftOut::add(leftOut, entryLeftOut);
}

ForeignSummary JourneyJson::summary(std::vector<LeftOut> leftOut) {
    return {QStringLiteral("Journey dışa aktarımı (kayıt başına bir JSON)"), std::move(leftOut)};
}
