// SPDX-License-Identifier: GPL-3.0-or-later
// The files of a sync folder on disk: listing an installation's files, writing one once, removing one. Anyone who can
// write the folder can plant anything in it, so only real folders are entered and only regular files are read, never
// through a link, never waiting for a writer, and never more bytes than this program writes into one file.
#pragma once

#include "SyncFormat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What the system says of a file, enough to know it again unchanged.
struct SyncFileIdentity {
    qint64 size = 0;
    qint64 changed = 0;  // change time, in nanoseconds
    qint64 modified = 0; // modification time, in nanoseconds
    quint64 inode = 0;
    quint64 device = 0;

    bool operator==(const SyncFileIdentity&) const = default;
};

struct SyncFileName {
    quint64 sequence = 0;
    quint32 revision = 0;
    QString path;
    // As the listing found it.
    SyncFileIdentity identity;
};

// The head of a sync file, with where it lies.
struct SyncFoundHead {
    QByteArray installation;
    SyncFileName name;
    SyncFileHead head;
};

// What an installation's folder holds.
struct SyncFolderListing {
    // Regular files under this program's names, by sequence number, then revision.
    std::vector<SyncFileName> files;
    // What is set aside without being read: names this program never writes (a sync tool's conflict copies, stray
    // files), and under its names what is no regular file or is larger than any file it writes, with why. The files
    // other tools write while they carry a file in are not counted.
    QStringList strangers;
};

// A whole file as read, with what the system said of it when it was opened.
struct SyncFileContent {
    QByteArray bytes;
    SyncFileIdentity identity;
};

namespace SyncFolderFiles {
// A file takes records until it holds kRecordsPerFile of them or kTextPerFile bytes of entry text; the entry that
// passes the text bound is still taken, so an entry as long as the diary can hold travels in a file of its own.
constexpr std::size_t kRecordsPerFile = 2048;
constexpr qsizetype kTextPerFile = qsizetype(8) << 20;
// The longest text the diary can hold: SQLite keeps no value longer (SQLITE_MAX_LENGTH, which Debian leaves as it is).
constexpr qint64 kLongestText = 1000000000;
// The largest file this program writes, and so the most bytes read from one: a head with its password record, each
// record's length, seal, type, id, date and time, a file's text and one entry more, and room for records padded so
// that their sizes tell little (padding to PADMÉ sizes adds at most a 32nd to texts this long). It stays under 1 GiB.
constexpr qint64 kHeadRoom = 4096;
constexpr qint64 kRecordRoom = 256;
constexpr qint64 kPaddingRoom = (kTextPerFile + kLongestText) / 32;
constexpr qint64 kLargestFile =
    kHeadRoom + qint64(kRecordsPerFile) * kRecordRoom + kTextPerFile + kLongestText + kPaddingRoom;
static_assert(kLargestFile < qint64(1) << 30);

// Why a file is set aside without being read.
inline const QString kNotRegular = QStringLiteral("düzenli bir dosya değil");
inline const QString kTooLarge = QStringLiteral("çok büyük");
inline const QString kNotFolder = QStringLiteral("düzenli bir klasör değil");

// The installations' folders in `syncFolder`, by id; a link or a file under such a name is never entered.
std::vector<QByteArray> installations(const QString& syncFolder);
// What stands in `syncFolder` under an installation folder's name and is no real folder, as `<name> (why)`.
QStringList setAsideFolders(const QString& syncFolder);
// The folder of `installation` in `syncFolder`.
QString installationFolder(const QString& syncFolder, const QByteArray& installation);
// Nothing when the folder is missing or no real folder.
SyncFolderListing list(const QString& installationFolder);
// The heads of the files in every installation's folder in `syncFolder`, by installation, then sequence; a file
// whose head does not read (damaged, still being carried) is left out.
std::vector<SyncFoundHead> heads(const QString& syncFolder);
// Writes `bytes` as the file `name` in `folder` (created when missing): a temporary file, flushed, renamed, the
// folder flushed, so that a sync tool never carries half a file that this program wrote. Throws a Failure, also for
// a file larger than kLargestFile, which no reader would take, and for a folder that is a link.
void writeOnce(const QString& folder, const QString& name, const QByteArray& bytes);
// Reads a whole regular file; nothing when it cannot be read, is no regular file, grows while it is read or is
// larger than any file this program writes.
std::optional<SyncFileContent> readWithIdentity(const QString& path);
std::optional<QByteArray> read(const QString& path);
// The head of a file, from its first bytes only, without reading the records: nothing when it is no sync file.
std::optional<SyncFileHead> readHead(const QString& path);
// Removes a file and flushes its folder. Throws a Failure.
void remove(const QString& path);
// Removes the temporary files an interrupted writeOnce left in `folder`.
void removeLeftovers(const QString& folder);
} // namespace SyncFolderFiles
