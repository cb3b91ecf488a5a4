// SPDX-License-Identifier: GPL-3.0-or-later
// Taking the diary out: its entries, or those of a date range, written to a UTF-8 text file of the program's own
// export layout (ExportFormat) or to a PDF file laid out like the printed page, one entry after another.
#pragma once

#include "DiaryDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// The days from `first` to `last`, both included.
struct DateRange {
    QDate first;
    QDate last;
};

struct ExportRequest {
    enum class Kind { Text, Pdf };

    Kind kind = Kind::Text;
    QString target;
    // Every entry when none.
    std::optional<DateRange> range;
    // The moment the PDF's page headers name, as a printed page's header names the moment of printing.
    QDateTime moment;
};

// What an export did: entries written; entries left out because they did not open, and, with a range, because
// their date text is no date of the diary's shape, so that it is unknown whether they fall in it.
struct ExportTally {
    qint64 written = 0;
    qint64 unopened = 0;
    qint64 undated = 0;
};

namespace DiaryExport {
// Throws Failure when `target` is, or would become, one of the files the program uses in `programFolder` (the
// diary and its backup with the files SQLite and a replacement keep beside them, the movies, the lock file, the
// program, its dictionaries and translations; see ProgramFolder::holds), so that an export can never put text in
// place of the diary or of what the program needs.
void checkTarget(const QString& programFolder, const QString& target);

// Writes the entries the request asks for, oldest first, to its target, which is replaced only once the new file
// is complete. Nothing is written, and an older file stays, when no entry was written, when `progress` answers false
// (then nothing is returned) or on a failure, which is thrown.
std::optional<ExportTally> run(const DiaryDatabase& database, const DiaryKey& key, const ExportRequest& request,
                               const StoreProgress& progress = {});
} // namespace DiaryExport
