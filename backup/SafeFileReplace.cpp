// SPDX-License-Identifier: GPL-3.0-or-later
#include "SafeFileReplace.h"

#include "Failure.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// One buffer of this size carries the whole copy in writeFrom, so memory use stays the same
// however long the source is.
constexpr qsizetype kChunkSize = 64 * 1024;
static_assert(ProgramFolder::kTemporaryRandomLength == 6, "mkostemp draws exactly six random characters");

// The name of a temporary file of `targetName`, its random characters written as `wildcard`.
QString temporaryName(const QString& targetName, char wildcard) {
    // With 'X' this is the template that mkostemp fills in; with '?' it is a wildcard pattern that
    // matches whatever six characters an earlier run drew.
    return ProgramFolder::temporaryPrefixOf(targetName) +
           QString(ProgramFolder::kTemporaryRandomLength, QLatin1Char(wildcard));
}

// Has to run before the new temporary file is created, as the pattern would match that one too.
void removeLeftovers(const QDir& folder, const QString& targetName) {
    // A temporary diary written into before its rename (a restore's hand-over) may have left its journal too.
    const QString leftover = temporaryName(targetName, '?');
    const QStringList leftovers = folder.entryList({leftover, ProgramFolder::journalOf(leftover)},
                                                   QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString& name : leftovers)
        QFile::remove(folder.filePath(name));
}
} // namespace

SafeFileReplace::SafeFileReplace(QString target, CopyObserver observer)
    : target_(std::move(target))
    , observer_(std::move(observer)) {
    const QFileInfo info(target_);
    const QDir folder = info.absoluteDir();
    folder_ = folder.path();
    const QByteArray encodedTarget = QFile::encodeName(target_);

    struct stat targetStat {};
    // A target that does not exist yet is accepted. For one that does, the write permission has to
    // be asked for, since a rename needs permission on the folder alone and would replace a
    // read-only file without complaint.
    const bool targetExists = ::stat(encodedTarget.constData(), &targetStat) == 0;
    // Asked as the write itself would be checked: with the effective IDs and capabilities, not the real ones.
    if (targetExists && ::faccessat(AT_FDCWD, encodedTarget.constData(), W_OK, AT_EACCESS) != 0)
        throw systemFailure(errno, QStringLiteral("Dosya yazmaya karşı korumalı"), target_);

    removeLeftovers(folder, info.fileName());
    // The temporary file lies in the target's own folder because a rename works only within one
    // file system. mkostemp writes the drawn characters into `pattern` itself, which from then on
    // holds the real name.
    QByteArray pattern = QFile::encodeName(folder.filePath(temporaryName(info.fileName(), 'X')));
    file_ = FileDescriptor(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!file_.isOpen())
        throw systemFailure(errno, QStringLiteral("Geçici dosya oluşturulamadı"), folder_);
    if (::fchmod(file_.get(), S_IRUSR | S_IWUSR) != 0) {
        // The destructor does not run for a constructor that throws, so the temporary file goes here.
        const Failure failure =
            systemFailure(errno, QStringLiteral("Geçici dosyanın izinleri ayarlanamadı"), QFile::decodeName(pattern));
        ::unlink(pattern.constData());
        throw failure;
    }
    temporary_ = QFile::decodeName(pattern);
}

SafeFileReplace::~SafeFileReplace() {
    if (!renamed_ && !temporary_.isEmpty()) {
        file_ = FileDescriptor();
        ::unlink(QFile::encodeName(temporary_).constData());
    }
}

void SafeFileReplace::writeFrom(const FileDescriptor& source, const QString& sourcePath) {
    std::vector<char> buffer(kChunkSize);
    // pread takes its own offset, so the source's file position neither matters nor moves. A
    // source of 150 000 bytes comes in chunks of 65 536, 65 536 and 18 928; the next read returns
    // 0 and ends the loop.
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(source.get(), buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw systemFailure(errno, QStringLiteral("Dosya okunamadı"), sourcePath);
        if (got == 0)
            break;
        writeAll(buffer.data(), got);
        offset += got;
    }
    report(CopyStep::TemporaryWritten);
    sync();
}

void SafeFileReplace::writeWith(const std::function<void(const QString& temporaryPath)>& write) {
    write(temporary_);
    report(CopyStep::TemporaryWritten);
    sync();
}

// Must come before the rename: otherwise a power cut could leave the target's name on content that
// never reached the disk. It also closes the descriptor, so one object serves one writeFrom or one
// writeWith.
void SafeFileReplace::sync() {
    // The file's descriptor syncs what any other descriptor of it wrote.
    if (::fsync(file_.get()) != 0)
        throw systemFailure(errno, QStringLiteral("Geçici dosya diske yazılamadı"), temporary_);
    file_.close(temporary_);
    report(CopyStep::TemporarySynced);
}

void SafeFileReplace::commit(const std::function<void(const QString& temporaryPath)>& check) {
    check(temporary_);
    report(CopyStep::Verified);
    if (::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()) != 0)
        throw systemFailure(errno, QStringLiteral("Dosya yerine konamadı"), target_);
    // Set before the observer is told, as an observer that throws must not send the destructor
    // after a name that is no longer this object's.
    renamed_ = true;
    report(CopyStep::Renamed);
    // The new name is an entry of the folder, so until the folder is synced too a power cut may
    // bring the old file back.
    FileDescriptor::syncFolder(folder_);
}

// write may take fewer bytes than it is given, so the loop goes on with the rest until nothing is
// left.
void SafeFileReplace::writeAll(const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(file_.get(), data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            throw systemFailure(errno, QStringLiteral("Dosya yazılamadı"), temporary_);
        data += written;
        size -= written;
    }
}

void SafeFileReplace::report(CopyStep step) const {
    if (observer_)
        observer_(step);
}
