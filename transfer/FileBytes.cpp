// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileBytes.h"

#include "Failure.h"
#include "FileDescriptor.h"
#include "Vault.h"

#include <QFile>

#include <cerrno>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
} // namespace

FileBytes::FileBytes(const QString& path) {
    // A pipe would not even open without a writer, so the kind of file is asked before it is opened.
    struct stat status {};
    const QByteArray encoded = QFile::encodeName(path);
    if (::stat(encoded.constData(), &status) != 0)
        throw systemFailure(errno, QStringLiteral("Dosya okunamadı"), path);
    if (!S_ISREG(status.st_mode))
        throw systemFailure(S_ISDIR(status.st_mode) ? EISDIR : EINVAL, QStringLiteral("Bu bir dosya değil"), path);
    const FileDescriptor file = FileDescriptor::openForReading(path);
    if (::fstat(file.get(), &status) != 0)
        throw systemFailure(errno, QStringLiteral("Dosya okunamadı"), path);
    const std::size_t size = std::size_t(status.st_size);
    if (size == 0)
        return;

    // A huge page must start on its own boundary; the mapping is taken one page larger to find one.
    mappingSize_ = (size + kHugePage - 1) / kHugePage * kHugePage + kHugePage;
    mapping_ = ::mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED) {
        mapping_ = nullptr;
        throw systemFailure(errno, QStringLiteral("Dosya için bellek ayrılamadı"), path);
    }
    const auto start = (reinterpret_cast<std::uintptr_t>(mapping_) + kHugePage - 1) / kHugePage * kHugePage;
    data_ = reinterpret_cast<char*>(start);
    // Only advice: without huge pages the memory comes in small ones.
    ::madvise(data_, mappingSize_ - kHugePage, MADV_HUGEPAGE);

    while (size_ < size) {
        const ssize_t got = ::pread(file.get(), data_ + size_, size - size_, off_t(size_));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const Failure failure = systemFailure(errno, QStringLiteral("Dosya okunamadı"), path);
            release();
            throw failure;
        }
        // A file that shrank while it was read ends where its content ends.
        if (got == 0)
            break;
        size_ += std::size_t(got);
    }
}

FileBytes::~FileBytes() {
    release();
}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr))
    , size_(std::exchange(other.size_, 0))
    , mapping_(std::exchange(other.mapping_, nullptr))
    , mappingSize_(std::exchange(other.mappingSize_, 0)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapping_ = std::exchange(other.mapping_, nullptr);
        mappingSize_ = std::exchange(other.mappingSize_, 0);
    }
    return *this;
}

void FileBytes::release() {
    if (!mapping_)
        return;
    Vault::wipe(data_, size_);
    ::munmap(mapping_, mappingSize_);
    mapping_ = nullptr;
    data_ = nullptr;
    size_ = 0;
    mappingSize_ = 0;
}
