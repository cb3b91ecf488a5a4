// SPDX-License-Identifier: GPL-3.0-or-later
// The files of a sync folder on disk: listing an installation's files, writing one once, removing one.
#pragma once

#include "SyncFormat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct SyncFileName {
    quint64 sequence = 0;
    quint32 revision = 0;
    QString path;
};

// The head of a sync file, with where it lies.
struct SyncFoundHead {
    QByteArray installation;
    SyncFileName name;
    SyncFileHead head;
};

// What an installation's folder holds.
struct SyncFolderListing {
    // Files by sequence number, then revision.
    std::vector<SyncFileName> files;
    // Names this program never writes: a sync tool's conflict copies, stray files. Temporary files are not counted.
    QStringList strangers;
};

namespace SyncFolderFiles {
// The installations' folders in `syncFolder`, by id.
std::vector<QByteArray> installations(const QString& syncFolder);
// The folder of `installation` in `syncFolder`.
QString installationFolder(const QString& syncFolder, const QByteArray& installation);
SyncFolderListing list(const QString& installationFolder);
// The heads of the files in every installation's folder in `syncFolder`, by installation, then sequence; a file
// whose head does not read (damaged, still being carried) is left out.
std::vector<SyncFoundHead> heads(const QString& syncFolder);
// Writes `bytes` as the file `name` in `folder` (created when missing): a temporary file, flushed, renamed, the
// folder flushed, so that a sync tool never carries half a file that this program wrote. Throws a Failure.
void writeOnce(const QString& folder, const QString& name, const QByteArray& bytes);
// Reads a whole file; nothing when it cannot be read or is larger than any file this program writes.
std::optional<QByteArray> read(const QString& path);
// The head of a file, from its first bytes only, without reading the records: nothing when it is no sync file.
std::optional<SyncFileHead> readHead(const QString& path);
// Removes a file and flushes its folder. Throws a Failure.
void remove(const QString& path);
// Removes the temporary files an interrupted writeOnce left in `folder`.
void removeLeftovers(const QString& folder);
} // namespace SyncFolderFiles
