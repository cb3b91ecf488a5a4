// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncFolderFiles.h"

#include "Failure.h"
#include "FileDescriptor.h"
#include "ProgramFolder.h"
#include "SafeFileReplace.h"
#include "SyncFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {
// No file this program writes comes near it: a record holds one entry, a file at most a few thousand.
constexpr qint64 kLargestFile = qint64(1) << 30;

// This program's own temporary files, and those sync tools write while a file is being carried in (Syncthing's
// `.syncthing.<name>.tmp` and `~syncthing~<name>.tmp`): none of them is a file set aside.
bool isTemporary(const QString& name) {
    return name.contains(QStringLiteral(".tvs.tmp-")) ||
           ((name.startsWith(QStringLiteral(".syncthing.")) || name.startsWith(QStringLiteral("~syncthing~"))) &&
            name.endsWith(QStringLiteral(".tmp")));
}

void writeAll(int fd, const QByteArray& bytes, const QString& path) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            throw systemFailure(errno, QStringLiteral("Eşitleme dosyası yazılamadı"), path);
        done += wrote;
    }
}
} // namespace

namespace SyncFolderFiles {
std::vector<QByteArray> installations(const QString& syncFolder) {
    std::vector<QByteArray> ids;
    const QStringList names = QDir(syncFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names)
        if (std::optional<QByteArray> id = SyncFormat::parseFolderName(name))
            ids.push_back(*id);
    return ids;
}

QString installationFolder(const QString& syncFolder, const QByteArray& installation) {
    return QDir(syncFolder).filePath(SyncFormat::folderName(installation));
}

SyncFolderListing list(const QString& installationFolder) {
    SyncFolderListing listing;
    const QDir folder(installationFolder);
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (const auto numbers = SyncFormat::parseFileName(name))
            listing.files.push_back({numbers->first, numbers->second, folder.filePath(name)});
        else if (!isTemporary(name))
            listing.strangers.push_back(name);
    }
    std::sort(listing.files.begin(), listing.files.end(), [](const SyncFileName& a, const SyncFileName& b) {
        return std::pair(a.sequence, a.revision) < std::pair(b.sequence, b.revision);
    });
    return listing;
}

void writeOnce(const QString& folder, const QString& name, const QByteArray& bytes) {
    const bool made = !QFileInfo::exists(folder);
    if (!QDir().mkpath(folder))
        throw Failure(ENOENT, QStringLiteral("Eşitleme klasörü oluşturulamadı (%1)").arg(folder));
    // A folder made here is flushed into its parent too: else a power cut could take it away with every file that
    // the diary records as written into it.
    if (made)
        FileDescriptor::syncFolder(QFileInfo(folder).absolutePath());
    SafeFileReplace replace(QDir(folder).filePath(name));
    replace.writeWith([&](const QString& temporaryPath) {
        QFile file(temporaryPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Failure(EIO, QStringLiteral("Eşitleme dosyası yazılamadı (%1)").arg(temporaryPath));
        writeAll(file.handle(), bytes, temporaryPath);
    });
    replace.commit([](const QString&) {});
}

std::optional<QByteArray> read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::optional<SyncFileHead> readHead(const QString& path) {
    // A head is under 200 bytes with its password record; 4 KiB leaves room for a later, larger record.
    constexpr qint64 kHeadBytes = 4096;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return SyncFormat::readHead(file.read(kHeadBytes));
}

std::vector<SyncFoundHead> heads(const QString& syncFolder) {
    std::vector<SyncFoundHead> found;
    for (const QByteArray& installation : installations(syncFolder))
        for (SyncFileName& name : list(installationFolder(syncFolder, installation)).files)
            if (std::optional<SyncFileHead> head = readHead(name.path))
                found.push_back({installation, std::move(name), std::move(*head)});
    return found;
}

void remove(const QString& path) {
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throw systemFailure(errno, QStringLiteral("Eşitleme dosyası silinemedi"), path);
    FileDescriptor::syncFolder(QFileInfo(path).absolutePath());
}

void removeLeftovers(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (isTemporary(name))
            QFile::remove(dir.filePath(name));
}
} // namespace SyncFolderFiles
