// SPDX-License-Identifier: GPL-3.0-or-later
#include "PermissionBits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
constexpr quint32 kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// The raw system calls act on the calling thread only, which is what the tests want.
bool capabilities(__user_cap_data_struct* data, bool set) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}
} // namespace

PermissionBitsEnforced::PermissionBitsEnforced() {
    if (!capabilities(saved_, false))
        return;
    __user_cap_data_struct reduced[_LINUX_CAPABILITY_U32S_3] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~kOverrides;
    dropped_ = capabilities(reduced, true);
}

PermissionBitsEnforced::~PermissionBitsEnforced() {
    if (dropped_)
        capabilities(saved_, true);
}

WriteProtected::WriteProtected(QString path)
    : path_(std::move(path)) {
    struct stat info {};
    if (::stat(encoded(path_).constData(), &info) != 0)
        qFatal("cannot stat %s", qPrintable(path_));
    mode_ = info.st_mode & 07777;
    ::chmod(encoded(path_).constData(), mode_ & ~0222u);
}

WriteProtected::~WriteProtected() {
    ::chmod(encoded(path_).constData(), mode_);
}

bool canWrite(const QString& path) {
    if (!QFileInfo(path).isDir()) {
        const int fd = ::open(encoded(path).constData(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0;
    }
    QByteArray probe = encoded(QDir(path).filePath(QStringLiteral("probe-XXXXXX")));
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}
