// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the readers share: fixtures, the entries a reader hands on as the diary keeps them, and the
// refusal a broken source gets.
#pragma once

#include "DiaryDatabase.h"
#include "ExportFormat.h"
#include "ForeignEntry.h"
#include "ForeignMapping.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace ForeignReading {
inline QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(FOREIGN_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", qPrintable(name));
    return file.readAll();
}

// A sink that makes each entry the diary's through the mapping, as the import does.
inline ForeignSink into(std::vector<NewEntry>& entries) {
    return [&entries](ForeignEntry&& entry) { entries.push_back(ForeignMapping::toEntry(entry)); };
}

// "date|time|text" for each entry, so that a wrong one shows whole in the failure.
inline QStringList shown(const std::vector<NewEntry>& entries) {
    QStringList lines;
    for (const NewEntry& entry : entries)
        lines << entry.date + u'|' + entry.time + u'|' + QString::fromUtf8(entry.text);
    return lines;
}

inline QStringList shown(const std::vector<LeftOut>& leftOut) {
    QStringList lines;
    for (const LeftOut& one : leftOut)
        lines << QStringLiteral("%1: %2").arg(one.what).arg(one.count);
    return lines;
}

struct Refusal {
    qint64 line = 0;
    QString reason;
};

// The refusal `read` throws; nothing when it throws none.
inline std::optional<Refusal> refusalOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const RefusedFile& refused) {
        return Refusal{refused.line(), refused.reason()};
    }
    return std::nullopt;
}
} // namespace ForeignReading

// A refusal at `expectedLine` whose reason holds `expectedPart`.
#define VERIFY_REFUSED(read, expectedLine, expectedPart)                                                               \
    do {                                                                                                               \
        const auto refusal = ForeignReading::refusalOf(read);                                                          \
        QVERIFY2(refusal.has_value(), "the source was not refused");                                                   \
        QVERIFY2(refusal->reason.contains(expectedPart), qPrintable(refusal->reason));                                 \
        QCOMPARE(refusal->line, qint64(expectedLine));                                                                 \
    } while (false)
