// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a child, makes the folders under TURVUK_NO_FOLDER_FLUSH_UNDER lie on a file system whose folders
// cannot be flushed, as on SMB/CIFS, sshfs and many FUSE mounts: fsync and fdatasync of such a folder fail with
// EINVAL. Files, and folders elsewhere (the program folder on its local disk), are flushed as always.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using Flush = int (*)(int);

bool isUnflushableFolder(int fd) {
    struct stat status {};
    const char* under = std::getenv("TURVUK_NO_FOLDER_FLUSH_UNDER");
    if (!under || ::fstat(fd, &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    char link[64];
    char path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length < 0)
        return false;
    path[length] = '\0';
    return std::strncmp(path, under, std::strlen(under)) == 0;
}

int flush(Flush real, int fd) {
    if (isUnflushableFolder(fd)) {
        errno = EINVAL;
        return -1;
    }
    return real(fd);
}
} // namespace

extern "C" {
int fsync(int fd) {
    static const auto real = reinterpret_cast<Flush>(::dlsym(RTLD_NEXT, "fsync"));
    return flush(real, fd);
}

int fdatasync(int fd) {
    static const auto real = reinterpret_cast<Flush>(::dlsym(RTLD_NEXT, "fdatasync"));
    return flush(real, fd);
}
}
