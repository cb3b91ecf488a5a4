// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file to bring into the diary: the program's own text export, or a plain UTF-8 text file as one entry.
#pragma once

#include "DiaryDatabase.h"
#include "ExportFormat.h"
#include "FileBytes.h"

#include <QDateTime>
#include <QString>
#include <vector>

// The entries a file holds, with the file's bytes that their texts point into, which are wiped when it goes.
class ImportedEntries final {
public:
    enum class Kind { Export, PlainText };

    ImportedEntries(Kind kind, FileBytes file, std::vector<NewEntry> entries);
    ~ImportedEntries();
    ImportedEntries(ImportedEntries&&) = default;
    ImportedEntries& operator=(ImportedEntries&&) = default;
    ImportedEntries(const ImportedEntries&) = delete;
    ImportedEntries& operator=(const ImportedEntries&) = delete;

    Kind kind() const { return kind_; }
    const std::vector<NewEntry>& entries() const { return entries_; }

private:
    Kind kind_;
    FileBytes file_;
    std::vector<NewEntry> entries_;
};

namespace DiaryImport {
// Reads the file at `path`. A file that starts as an export must be a whole, undamaged one. Any other file is taken
// as one entry whose text is the file's exactly (a UTF-8 byte order mark at its start aside), dated by its last
// change (see plainTextMoment) in the diary's shapes; it must be UTF-8 text without NUL characters and not empty. A
// file that is none of these throws RefusedFile with the line where it stops making sense; one that cannot be read
// throws Failure.
ImportedEntries read(const QString& path, const QDateTime& now);
// The moment a plain text file's entry is dated by: its last change, when that lies in the years 1900 to 2100; else
// `now`. A file time outside them is a clock or a copying tool gone wrong, and a year of five digits is no date of
// the saved shape.
QDateTime plainTextMoment(const QDateTime& changed, const QDateTime& now);
} // namespace DiaryImport
