// SPDX-License-Identifier: GPL-3.0-or-later
// The whole content of a file in memory of its own, wiped when it goes.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstddef>

// An import reads the whole file before it adds anything, and a diary's export is tens of megabytes. The memory is
// asked of the kernel in huge pages where it gives them: taking a large buffer in 4 KiB pages costs one page fault
// each, which on a virtual machine takes longer than the reading itself.
class FileBytes final {
public:
    FileBytes() = default;
    // Reads the regular file at `path`; anything else (a folder, a device, a pipe), and a failed read, throws Failure.
    explicit FileBytes(const QString& path);
    ~FileBytes();
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    QByteArrayView view() const { return QByteArrayView(data_, qsizetype(size_)); }

private:
    void release();

    char* data_ = nullptr;
    std::size_t size_ = 0;
    void* mapping_ = nullptr;
    std::size_t mappingSize_ = 0;
};
