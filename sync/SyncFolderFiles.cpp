// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncFolderFiles.h"

#include "Failure.h"
#include "FileDescriptor.h"
#include "SafeFileReplace.h"
#include "SyncFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A head is under 200 bytes with its password record; the head room leaves space for a later, larger record.
constexpr qint64 kHeadBytes = SyncFolderFiles::kHeadRoom;

// This program's own temporary files, and those Syncthing writes while a file is being carried in
// (`.syncthing.<name>.tmp`, `~syncthing~<name>.tmp`): an interrupted write leaves them behind.
bool isLeftover(const QString& name) {
    return name.contains(QStringLiteral(".tvs.tmp-")) ||
           ((name.startsWith(QStringLiteral(".syncthing.")) || name.startsWith(QStringLiteral("~syncthing~"))) &&
            name.endsWith(QStringLiteral(".tmp")));
}

// Files other tools keep beside the ones they carry: partial downloads and their own state. None of them is a file
// set aside; a tool that finishes renames its partial file to the real name.
bool isAnotherToolsFile(const QString& name) {
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> made;
        for (const char* pattern : {
                 R"(.+\.part)",             // browsers, KIO, lftp: a download under way
                 R"(\.~.*)",                // hidden partial and lock files (`.~lock.<name>#`)
                 R"(\..+\.[A-Za-z0-9]{6})", // rsync: `.<name>.XXXXXX` until the file is whole
                 R"(\..+\.~[0-9a-f]{1,8})", // Nextcloud and ownCloud: `.<name>.~<hex>` while downloading
                 R"(\._?sync_.*\.db.*|\.csync_journal\.db.*|\.owncloudsync\.log.*)", // their journal and log
                 R"(\.dropbox(\.cache)?)", // Dropbox: a shared folder's mark and its staging folder
             })
            made.emplace_back(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
        return made;
    }();
    return isLeftover(name) || std::any_of(patterns.begin(), patterns.end(), [&](const QRegularExpression& pattern) {
               return pattern.match(name).hasMatch();
           });
}

qint64 nanoseconds(const timespec& time) {
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

SyncFileIdentity identityOf(const struct stat& status) {
    return {qint64(status.st_size), nanoseconds(status.st_ctim), nanoseconds(status.st_mtim), quint64(status.st_ino),
            quint64(status.st_dev)};
}

// Why what `status` describes is not read as a sync file, or empty when it may be.
QString refusal(const struct stat& status) {
    if (!S_ISREG(status.st_mode))
        return SyncFolderFiles::kNotRegular;
    if (status.st_size > SyncFolderFiles::kLargestFile)
        return SyncFolderFiles::kTooLarge;
    return {};
}

QString withReason(const QString& name, const QString& reason) {
    return QStringLiteral("%1 (%2)").arg(name, reason);
}

// The entries of a folder, each with what lstat says of it. The sync folder the user chose may be reached through a
// link; a folder in it that is a link is not entered.
class FolderEntries final {
public:
    enum class Link { Follow, Refuse };

    explicit FolderEntries(const QString& folder, Link link = Link::Refuse) {
        const int noFollow = link == Link::Refuse ? O_NOFOLLOW : 0;
        const int fd =
            ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | noFollow | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 && !(folder_ = ::fdopendir(fd)))
            ::close(fd);
    }
    ~FolderEntries() {
        if (folder_)
            ::closedir(folder_);
    }
    FolderEntries(const FolderEntries&) = delete;
    FolderEntries& operator=(const FolderEntries&) = delete;

    // Calls `visit(name, status)` for every entry but `.` and `..`.
    template <typename Visit> void each(Visit visit) {
        if (!folder_)
            return;
        while (const dirent* entry = ::readdir(folder_)) {
            const QByteArray name(entry->d_name);
            struct stat status {};
            if (name == "." || name == ".." ||
                ::fstatat(::dirfd(folder_), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            visit(QFile::decodeName(name), status);
        }
    }

private:
    DIR* folder_ = nullptr;
};

// Opens a regular file for reading, never through a link and never waiting for a writer (a named pipe); nothing
// for anything else, or for a file larger than any this program writes.
std::optional<FileDescriptor> openRegular(const QString& path, struct stat& status) {
    FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !refusal(status).isEmpty())
        return std::nullopt;
    return file;
}

// Reads up to `most` bytes; one byte more than expected shows a file that grows.
std::optional<QByteArray> readUpTo(const FileDescriptor& file, qint64 most) {
    QByteArray bytes(qsizetype(most), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t read = ::read(file.get(), bytes.data() + got, std::size_t(bytes.size() - got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        got += read;
    }
    bytes.truncate(got);
    return bytes;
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

bool isLink(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}
} // namespace

namespace SyncFolderFiles {
std::vector<QByteArray> installations(const QString& syncFolder) {
    std::vector<QByteArray> ids;
    FolderEntries(syncFolder, FolderEntries::Link::Follow).each([&](const QString& name, const struct stat& status) {
        if (S_ISDIR(status.st_mode))
            if (std::optional<QByteArray> id = SyncFormat::parseFolderName(name))
                ids.push_back(*id);
    });
    std::sort(ids.begin(), ids.end());
    return ids;
}

QStringList setAsideFolders(const QString& syncFolder) {
    QStringList found;
    FolderEntries(syncFolder, FolderEntries::Link::Follow).each([&](const QString& name, const struct stat& status) {
        if (!S_ISDIR(status.st_mode) && SyncFormat::parseFolderName(name))
            found << withReason(name, kNotFolder);
    });
    found.sort();
    return found;
}

QString installationFolder(const QString& syncFolder, const QByteArray& installation) {
    return QDir(syncFolder).filePath(SyncFormat::folderName(installation));
}

SyncFolderListing list(const QString& installationFolder) {
    SyncFolderListing listing;
    const QDir folder(installationFolder);
    FolderEntries(installationFolder).each([&](const QString& name, const struct stat& status) {
        const auto numbers = SyncFormat::parseFileName(name);
        if (!numbers) {
            if (!isAnotherToolsFile(name))
                listing.strangers << name;
        } else if (const QString why = refusal(status); !why.isEmpty()) {
            listing.strangers << withReason(name, why);
        } else {
            listing.files.push_back({numbers->first, numbers->second, folder.filePath(name), identityOf(status)});
        }
    });
    std::sort(listing.files.begin(), listing.files.end(), [](const SyncFileName& a, const SyncFileName& b) {
        return std::pair(a.sequence, a.revision) < std::pair(b.sequence, b.revision);
    });
    listing.strangers.sort();
    return listing;
}

void writeOnce(const QString& folder, const QString& name, const QByteArray& bytes) {
    if (bytes.size() > kLargestFile)
        throw Failure(EFBIG, QStringLiteral("Eşitleme dosyası okunabilecek en büyük boyutu aşıyor (%1)")
                                 .arg(QDir(folder).filePath(name)));
    if (isLink(folder))
        throw Failure(ELOOP, QStringLiteral("Eşitleme klasöründeki kurulum klasörü bir bağlantı (%1)").arg(folder));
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

std::optional<SyncFileContent> readWithIdentity(const QString& path) {
    struct stat status {};
    const std::optional<FileDescriptor> file = openRegular(path, status);
    if (!file)
        return std::nullopt;
    std::optional<QByteArray> bytes = readUpTo(*file, qint64(status.st_size) + 1);
    if (!bytes || bytes->size() != status.st_size)
        return std::nullopt;
    return SyncFileContent{std::move(*bytes), identityOf(status)};
}

std::optional<QByteArray> read(const QString& path) {
    std::optional<SyncFileContent> content = readWithIdentity(path);
    if (!content)
        return std::nullopt;
    return std::move(content->bytes);
}

std::optional<SyncFileHead> readHead(const QString& path) {
    struct stat status {};
    const std::optional<FileDescriptor> file = openRegular(path, status);
    if (!file)
        return std::nullopt;
    const std::optional<QByteArray> bytes = readUpTo(*file, kHeadBytes);
    return bytes ? SyncFormat::readHead(*bytes) : std::nullopt;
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
    FolderEntries(folder).each([&](const QString& name, const struct stat& status) {
        if (S_ISREG(status.st_mode) && isLeftover(name))
            QFile::remove(dir.filePath(name));
    });
}
} // namespace SyncFolderFiles
