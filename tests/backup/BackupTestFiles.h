// SPDX-License-Identifier: GPL-3.0-or-later
// Files of a test program folder: the diary, its backup, and whatever else lies beside them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace BackupTestFiles {
QByteArray read(const QString& path);
void write(const QString& path, const QByteArray& bytes);
// The names of all files in `folder`, hidden ones too, sorted.
QStringList names(const QString& folder);
// Every YTARIHI of the YEDEK table in the database at `path`, in the order the rows were added.
QStringList stamps(const QString& path);
// A new diary database at `path` holding `entries` entries of `entrySize` bytes each and one backup stamp.
void createDiary(const QString& path, int entries, int entrySize);
} // namespace BackupTestFiles
