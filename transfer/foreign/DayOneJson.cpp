// SPDX-License-Identifier: GPL-3.0-or-later
#include "DayOneJson.h"

#include "ExportFormat.h"
#include "ForeignJson.h"
#include "ForeignLeftOut.h"
#include "ForeignTimeZone.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace {
const QString kEntries = QStringLiteral("entries");

// The attachment arrays of an entry and the kinds they are named by, with the path a reference to one of them
// takes: "dayone-moment://ID" for a photo, "dayone-moment:/video/ID" and the like for the others.
struct AttachmentKind {
    QString field;
    QString what;
    QString referencePath;
};
const AttachmentKind kAttachments[] = {
    {QStringLiteral("photos"), QStringLiteral("fotoğraf"), QString()},
    {QStringLiteral("audios"), QStringLiteral("ses kaydı"), QStringLiteral("audio")},
    {QStringLiteral("videos"), QStringLiteral("video"), QStringLiteral("video")},
    {QStringLiteral("pdfAttachments"), QStringLiteral("PDF"), QStringLiteral("pdfAttachment")},
};

// "![](dayone-moment://ID)" or "![](dayone-moment:/video/ID)"; the whole line and the empty line after it when it
// stands alone, as Day One writes it.
const QRegularExpression kReference(QStringLiteral(R"((^[ \t]*)?!\[[^\]\n]*\]\(dayone-moment:/(/|[A-Za-z]+/)?[^)\n]*\))"
                                                   R"((?(1)[ \t]*(\n[ \t]*(?=\n))?(\n|$)))"),
                                    QRegularExpression::MultilineOption);
// A backslash before ASCII punctuation is a Markdown escape: Day One writes "3\. gün" and "\#etiket".
const QRegularExpression kEscape(QStringLiteral(R"(\\([!-/:-@\[-`{-~]))"));

// The kind a reference's path names ("/" for a photo, "video/"...); a kind of Day One's this reader does not know
// is still counted.
QString kindOfReference(const QString& path) {
    const QString inner = path.size() < 2 ? QString() : path.chopped(1);
    for (const AttachmentKind& kind : kAttachments)
        if (kind.referencePath == inner)
            return kind.what;
    return QStringLiteral("ek dosya");
}

ForeignEntry entryOf(const QJsonObject& object, const QString& place, std::vector<LeftOut>& leftOut) {
    const QString created = ForeignJson::requiredString(object, QStringLiteral("creationDate"), place);
    const QDateTime moment = QDateTime::fromString(created, Qt::ISODateWithMs);
    if (!moment.isValid() || moment.timeSpec() == Qt::LocalTime)
        throw RefusedFile(0, QStringLiteral("%1: \"%2\" bir UTC zamanı değil (2024-03-14T21:30:00Z gibi bekleniyordu).")
                                 .arg(place, created));
    const QTimeZone zone =
        ForeignTimeZone::zone(ForeignJson::stringOrEmpty(object, QStringLiteral("timeZone"), place), place);
    const WallClock there = ForeignTimeZone::wallClock(moment, zone);

    ForeignEntry entry;
    entry.date = there.date;
    entry.time = there.time;
    std::vector<LeftOut> references;
    entry.text =
        DayOneJson::plainMarkdown(ForeignJson::stringOrEmpty(object, QStringLiteral("text"), place), references);
    entry.tags = ForeignJson::stringsOrEmpty(object, QStringLiteral("tags"), place);
    entry.starred = ForeignJson::boolOrFalse(object, QStringLiteral("starred"), place);
    entry.place = place;
    // An attachment the text refers to but the arrays do not list (an export with media left out) still counts.
    for (const AttachmentKind& kind : kAttachments) {
        const qint64 listed = ForeignJson::arrayOrEmpty(object, kind.field, place).size();
        const auto referred = std::find_if(references.begin(), references.end(),
                                           [&kind](const LeftOut& one) { return one.what == kind.what; });
        ForeignLeftOut::add(leftOut, kind.what, std::max(listed, referred == references.end() ? 0 : referred->count));
    }
    return entry;
}
} // namespace

bool DayOneJson::recognises(const QJsonDocument& document) {
    const QJsonObject root = document.object();
    if (!document.isObject() || !root.value(kEntries).isArray() || root.value(QStringLiteral("tags")).isObject())
        return false;
    const QJsonArray entries = root.value(kEntries).toArray();
    if (!entries.isEmpty())
        return entries.first().toObject().contains(QStringLiteral("creationDate"));
    return root.value(QStringLiteral("metadata")).toObject().contains(QStringLiteral("version"));
}

ForeignSummary DayOneJson::read(const QJsonDocument& document, const QString& fileName, const ForeignSink& sink) {
    if (!recognises(document))
        throw RefusedFile(0, QStringLiteral("%1: Day One'ın JSON dışa aktarımı değil (\"entries\" ve "
                                            "\"creationDate\" bekleniyordu).")
                                 .arg(fileName));
    ForeignSummary summary{QStringLiteral("Day One JSON dışa aktarımı (sürüm 1.0)"), {}};
    const QJsonArray entries = document.object().value(kEntries).toArray();
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const QString place = ForeignJson::placeOf(fileName, kEntries, index);
        sink(entryOf(ForeignJson::objectAt(entries, index, place), place, summary.leftOut));
    }
    return summary;
}

QString DayOneJson::plainMarkdown(const QString& text, std::vector<LeftOut>& references) {
    QString plain;
    qsizetype from = 0;
    for (auto match = kReference.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch reference = match.next();
        plain += QStringView(text).sliced(from, reference.capturedStart() - from);
        from = reference.capturedEnd();
        ForeignLeftOut::add(references, kindOfReference(reference.captured(2)), 1);
    }
    plain += QStringView(text).sliced(from);
    if (!references.empty())
        while (plain.endsWith(u'\n'))
            plain.chop(1);
    return plain.replace(kEscape, QStringLiteral("\\1"));
}
