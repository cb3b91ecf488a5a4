// SPDX-License-Identifier: GPL-3.0-or-later
// An open POSIX file descriptor that closes itself, and the failure of a file operation as the user sees it.
#pragma once

#include <QString>

class Failure;

// A failed system call on `path`: errno as the number, what failed and the system's reason as the description.
Failure systemFailure(int error, const QString& what, const QString& path);

class FileDescriptor final {
public:
    explicit FileDescriptor(int fd = -1)
        : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    static FileDescriptor openForReading(const QString& path);
    // Flushes a folder's entries (a rename or an unlink in it) to disk. A file system that cannot flush a folder
    // (EINVAL or ENOTSUP) counts as done: the rename was the last step possible there.
    static void syncFolder(const QString& folder);

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // Closes now and reports an error the close brings (a late write error on some file systems).
    void close(const QString& path);

private:
    int fd_;
};
