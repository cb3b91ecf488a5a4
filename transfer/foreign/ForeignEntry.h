// SPDX-License-Identifier: GPL-3.0-or-later
// What a reader of another diary program's files hands on, before it becomes an entry of this diary.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <vector>

// One entry as the other program kept it: its date and time as the entry's own time zone saw them (seconds 0 where
// the source keeps none), its title (empty when it has none), its text as plain text, its tags without '#'.
struct ForeignEntry {
    QDate date;
    QTime time;
    QString title;
    QString text;
    QStringList tags;
    bool starred = false;
    // Where the entry stands in the source, for messages ("entries[12]", "2024-03.txt, 14. gün").
    QString place;
};

// What a source holds that the diary cannot take, named and counted ("fotoğraf", 3).
struct LeftOut {
    QString what;
    qint64 count = 0;
};

// Readers hand each entry on as soon as it is read, so that a large source is never held twice.
using ForeignSink = std::function<void(ForeignEntry&& entry)>;

// What a reader found besides its entries.
struct ForeignSummary {
    // The program and the format version read ("Day One JSON dışa aktarımı").
    QString source;
    std::vector<LeftOut> leftOut;
};
