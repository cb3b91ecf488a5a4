// SPDX-License-Identifier: GPL-3.0-or-later
#include "ForeignFolder.h"

#include "ExportFormat.h"
#include "FileDescriptor.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
ForeignFolder::Kind kindOf(const struct stat& status) {
    if (S_ISLNK(status.st_mode))
        return ForeignFolder::Kind::Link;
    if (S_ISDIR(status.st_mode))
        return ForeignFolder::Kind::Folder;
    if (S_ISREG(status.st_mode))
        return ForeignFolder::Kind::File;
    return ForeignFolder::Kind::Other;
}

[[noreturn]] void refuse(const QString& shownName, const QString& what, int error) {
    throw RefusedFile(
        0, QStringLiteral("%1: %2 (%3).").arg(shownName, what, QString::fromLocal8Bit(std::strerror(error))));
}

class OpenFolder final {
public:
    explicit OpenFolder(DIR* folder)
        : folder_(folder) {}
    ~OpenFolder() { ::closedir(folder_); }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    DIR* get() const { return folder_; }

private:
    DIR* folder_;
};
} // namespace

std::vector<ForeignFolder::Item> ForeignFolder::items(const QString& folder, const QString& shownName,
                                                      bool followFolderLink) {
    const int noFollow = followFolderLink ? 0 : O_NOFOLLOW;
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC | noFollow);
    if (fd < 0)
        refuse(shownName, QStringLiteral("klasör açılamadı"), errno);
    DIR* opened = ::fdopendir(fd);
    if (!opened) {
        const int error = errno;
        ::close(fd);
        refuse(shownName, QStringLiteral("klasör açılamadı"), error);
    }
    const OpenFolder open(opened);
    std::vector<Item> found;
    while (const dirent* entry = ::readdir(open.get())) {
        const QByteArray name(entry->d_name);
        struct stat status {};
        if (name == "." || name == ".." || ::fstatat(::dirfd(open.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW))
            continue;
        found.push_back({QFile::decodeName(name), kindOf(status)});
    }
    std::sort(found.begin(), found.end(), [](const Item& a, const Item& b) { return a.name < b.name; });
    return found;
}

QByteArray ForeignFolder::fileBytes(const QString& path, const QString& shownName, qint64 mostBytes) {
    FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen())
        refuse(shownName, QStringLiteral("dosya açılamadı"), errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        refuse(shownName, QStringLiteral("dosya okunamadı"), errno);
    if (!S_ISREG(status.st_mode))
        throw RefusedFile(0, QStringLiteral("%1: bu bir dosya değil.").arg(shownName));
    if (status.st_size > mostBytes)
        throw RefusedFile(0, QStringLiteral("%1: dosya çok büyük (%2 bayt; en çok %3 bayt okunur).")
                                 .arg(shownName)
                                 .arg(qint64(status.st_size))
                                 .arg(mostBytes));
    // One byte more than allowed shows a file that grew while it was read.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t read = ::read(file.get(), bytes.data() + got, std::size_t(bytes.size() - got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            refuse(shownName, QStringLiteral("dosya okunamadı"), errno);
        if (read == 0)
            break;
        got += read;
    }
    if (got > qsizetype(status.st_size))
        throw RefusedFile(0, QStringLiteral("%1: dosya okunurken büyüdü; yazan program kapandıktan sonra yeniden "
                                            "deneyin.")
                                 .arg(shownName));
    bytes.truncate(got);
    return bytes;
}
