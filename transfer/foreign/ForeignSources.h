// SPDX-License-Identifier: GPL-3.0-or-later
// Which other diary program a file or folder comes from, told by its content and never by its name, and the reader
// that brings its entries.
#pragma once

#include "ForeignEntry.h"

#include <QString>
#include <optional>

namespace ForeignSources {
// The largest file read whole into memory: as large as the largest archive ZipArchive unpacks, which holds years of
// any of these programs' entries.
inline constexpr qint64 kLargestFile = qint64(1) << 30;

// Hands on the entries of the file at `path`: a zip archive (Day One, Journey, a RedNotebook backup, Diaro) by its
// first bytes, else a JSON export (jrnl, Day One, Mini Diary) by its shape. Nothing, and nothing handed on, when the
// file is neither zip nor JSON, so the diary's own export and plain text are read as they always were. A source that
// cannot be brought whole throws RefusedFile (after some entries may have been handed on); a file that cannot be
// read at all throws Failure.
std::optional<ForeignSummary> readFile(const QString& path, const ForeignSink& sink);
// Hands on the entries of a RedNotebook journal folder or a folder of day files; any other folder throws RefusedFile.
ForeignSummary readFolder(const QString& folder, const ForeignSink& sink);
} // namespace ForeignSources
