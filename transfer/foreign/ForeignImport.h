// SPDX-License-Identifier: GPL-3.0-or-later
// Another diary program's export made entries of this diary, ready for addEntries, with what its preview shows.
#pragma once

#include "DiaryDatabase.h"
#include "ForeignEntry.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

// The entries of a source, made as they are read (never all held twice), and wiped when they go.
class ForeignEntries final {
public:
    ForeignEntries() = default;
    ~ForeignEntries();
    ForeignEntries(ForeignEntries&&) = default;
    ForeignEntries& operator=(ForeignEntries&&) = default;
    ForeignEntries(const ForeignEntries&) = delete;
    ForeignEntries& operator=(const ForeignEntries&) = delete;

    void add(const ForeignEntry& entry);

    const std::vector<NewEntry>& entries() const { return entries_; }
    // The earliest and latest day of the entries; invalid when there are none.
    QDate first() const { return first_; }
    QDate last() const { return last_; }

    ForeignSummary summary;

private:
    std::vector<NewEntry> entries_;
    QDate first_;
    QDate last_;
};

// Thrown through a reader when the user stopped the reading.
class ReadingStopped final : public std::exception {
public:
    const char* what() const noexcept override { return "reading stopped"; }
};

namespace ForeignImport {
// Told how many entries were read so far, every few hundred; answering false stops the reading (ReadingStopped).
using ReadProgress = std::function<bool(qint64 read)>;

// The entries of the file at `path` (see ForeignSources::readFile); nothing when it is no other program's file. A
// source refused anywhere, even after its last entry, throws RefusedFile and gives no entries at all.
std::optional<ForeignEntries> readFile(const QString& path, const ReadProgress& progress = {});
// The entries of a RedNotebook journal or a folder of day files (see ForeignSources::readFolder).
ForeignEntries readFolder(const QString& folder, const ReadProgress& progress = {});
} // namespace ForeignImport
