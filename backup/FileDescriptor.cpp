// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileDescriptor.h"

#include "Failure.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

Failure systemFailure(int error, const QString& what, const QString& path) {
    return Failure(error, QStringLiteral("%1: %2 (%3)").arg(what, QString::fromLocal8Bit(std::strerror(error)), path));
}

namespace {
// SMB/CIFS, sshfs and many FUSE file systems cannot flush a folder and say so: what was renamed or removed in it is
// then as safe as that file system makes it, and nothing more can be done, as SQLite takes it too.
bool cannotFlushFolders(int error) {
    return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP;
}
} // namespace

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0)
        ::close(fd_);
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileDescriptor FileDescriptor::openForReading(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw systemFailure(errno, QStringLiteral("Dosya okunmak için açılamadı"), path);
    return FileDescriptor(fd);
}

void FileDescriptor::syncFolder(const QString& folder) {
    FileDescriptor directory(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.isOpen() || (::fsync(directory.get()) != 0 && !cannotFlushFolders(errno)))
        throw systemFailure(errno, QStringLiteral("Klasör diske yazılamadı"), folder);
    directory.close(folder);
}

void FileDescriptor::close(const QString& path) {
    const int fd = std::exchange(fd_, -1);
    if (fd >= 0 && ::close(fd) != 0)
        throw systemFailure(errno, QStringLiteral("Dosya kapatılamadı"), path);
}
