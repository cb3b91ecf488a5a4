// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryText.h"

#include "ForeignMapping.h"

namespace {
QString oneLine(QString text) {
    return text.replace(u'\n', QStringLiteral("⏎"));
}
} // namespace

namespace EntryText {
QString describe(const ForeignEntry& entry) {
    return QStringList{entry.date.toString(QStringLiteral("dd.MM.yyyy")) + u' ' +
                           entry.time.toString(QStringLiteral("HH:mm:ss")),
                       oneLine(entry.title),
                       oneLine(entry.text),
                       entry.tags.join(u','),
                       entry.starred ? QStringLiteral("★") : QString(),
                       entry.place}
        .join(QStringLiteral(" | "));
}

QStringList gather(const std::function<void(const ForeignSink&)>& read) {
    QStringList described;
    read([&](ForeignEntry&& entry) { described << describe(entry); });
    return described;
}

QStringList gatherMapped(const std::function<void(const ForeignSink&)>& read) {
    QStringList described;
    read([&](ForeignEntry&& entry) {
        const NewEntry made = ForeignMapping::toEntry(entry);
        described << made.date + u' ' + made.time + QStringLiteral(" | ") + oneLine(QString::fromUtf8(made.text));
    });
    return described;
}
} // namespace EntryText
