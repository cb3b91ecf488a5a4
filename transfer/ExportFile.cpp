// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportFile.h"

#include "Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Collects the written pieces in memory and passes them in large blocks to a temporary file, which
// takes the target's place only in commit(). The constructor checks the target and opens the
// descriptor, write() may then be called repeatedly, and commit() comes last. named_ tells whether
// the temporary file has a name that must be unlinked, and committed_ tells the destructor to
// leave everything alone.
constexpr qsizetype kBufferSize = 1 << 20;
// Shared by the cleanup pattern and both ways of making a temporary name; if they differed,
// leftovers would no longer be found.
const QString kTemporaryInfix = QStringLiteral(".tmp-");
constexpr int kNameAttempts = 100;

// The six question marks match exactly the six characters that mkostemp and temporaryName() put
// after the infix.
void removeLeftovers(const QDir& folder, const QString& targetName) {
    const QStringList leftovers = folder.entryList({targetName + kTemporaryInfix + QStringLiteral("??????")},
                                                   QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString& name : leftovers)
        QFile::remove(folder.filePath(name));
}

// Errors of open(O_TMPFILE) that mean the file system (or the kernel) has no unnamed files.
bool noUnnamedFiles(int error) {
    // O_TMPFILE contains the O_DIRECTORY flag, so a kernel that does not know it sees a folder
    // opened for writing and answers EISDIR.
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}
} // namespace

ExportFile::ExportFile(QString target)
    : target_(std::move(target)) {
    const QFileInfo info(target_);
    const QDir folder = info.absoluteDir();
    folder_ = folder.path();
    const QByteArray encodedTarget = QFile::encodeName(target_);

    struct stat targetStat {};
    // A rename asks for write permission on the folder, not on the file it replaces, so a
    // write-protected target has to be refused here.
    if (::stat(encodedTarget.constData(), &targetStat) == 0) {
        if (S_ISDIR(targetStat.st_mode))
            throw systemFailure(EISDIR, QStringLiteral("Bu bir klasör, dosya değil"), target_);
        // By the effective rights, which are the ones the rename would use.
        if (::faccessat(AT_FDCWD, encodedTarget.constData(), W_OK, AT_EACCESS) != 0)
            throw systemFailure(errno, QStringLiteral("Dosya yazmaya karşı korumalı"), target_);
    }
    removeLeftovers(folder, info.fileName());

    // Putting an unnamed file in place goes through /proc; without it the file gets a name from the start.
    if (::access("/proc/self/fd", X_OK) == 0) {
        const QByteArray encodedFolder = QFile::encodeName(folder_);
        file_ = FileDescriptor(::open(encodedFolder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR));
        if (!file_.isOpen() && !noUnnamedFiles(errno))
            throw systemFailure(errno, QStringLiteral("Dosya oluşturulamadı"), target_);
    }
    if (!file_.isOpen()) {
        // mkostemp writes the chosen characters over the X's, so the real name is read back from
        // the pattern afterwards.
        QByteArray pattern = QFile::encodeName(folder.filePath(info.fileName() + kTemporaryInfix + "XXXXXX"));
        file_ = FileDescriptor(::mkostemp(pattern.data(), O_CLOEXEC));
        if (!file_.isOpen())
            throw systemFailure(errno, QStringLiteral("Dosya oluşturulamadı"), target_);
        named_ = QFile::decodeName(pattern);
    }
    // Whatever the umask gave, the export is its owner's alone.
    if (::fchmod(file_.get(), S_IRUSR | S_IWUSR) != 0) {
        // The failure is built before unlink can change errno. The destructor does not run for a
        // constructor that throws, so the named file is removed here.
        const Failure failure = systemFailure(errno, QStringLiteral("Dosyanın izinleri ayarlanamadı"), target_);
        if (!named_.isEmpty())
            ::unlink(QFile::encodeName(named_).constData());
        throw failure;
    }
    buffer_.reserve(kBufferSize);
}

ExportFile::~ExportFile() {
    if (committed_)
        return;
    file_ = FileDescriptor();
    if (!named_.isEmpty())
        ::unlink(QFile::encodeName(named_).constData());
}

// Flushing before a piece that does not fit keeps the bytes in order. With 1,048,000 bytes
// waiting, a piece of 1,000 would pass 1,048,576, so the buffer is written first. Pieces of a full
// buffer or more skip the copy.
void ExportFile::write(QByteArrayView bytes) {
    if (buffer_.size() + bytes.size() > kBufferSize)
        flushBuffer();
    if (bytes.size() >= kBufferSize)
        writeAll(bytes.data(), bytes.size());
    else
        buffer_.append(bytes);
}

void ExportFile::commit() {
    flushBuffer();
    // The content must reach the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
    if (::fsync(file_.get()) != 0)
        throw systemFailure(errno, QStringLiteral("Dosya diske yazılamadı"), target_);
    if (named_.isEmpty()) {
        // The unnamed file gets a name beside the target first: a link cannot replace a file, a rename can.
        const QByteArray source = QByteArray("/proc/self/fd/") + QByteArray::number(file_.get());
        for (int attempt = 0; named_.isEmpty(); ++attempt) {
            const QString name = temporaryName();
            if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, QFile::encodeName(name).constData(),
                         AT_SYMLINK_FOLLOW) == 0)
                named_ = name;
            else if (errno != EEXIST || attempt == kNameAttempts)
                throw systemFailure(errno, QStringLiteral("Dosya yerine konamadı"), target_);
        }
    }
    file_.close(named_);
    if (::rename(QFile::encodeName(named_).constData(), QFile::encodeName(target_).constData()) != 0)
        throw systemFailure(errno, QStringLiteral("Dosya yerine konamadı"), target_);
    // The temporary name is gone after the rename, so the destructor must have nothing left to do
    // even if the folder flush fails.
    committed_ = true;
    FileDescriptor::syncFolder(folder_);
}

void ExportFile::flushBuffer() {
    writeAll(buffer_.constData(), buffer_.size());
    buffer_.clear();
}

// A write may take only part of the data: if 600 of 1,000 bytes go out, the loop continues with
// the other 400. An interrupted call is repeated.
void ExportFile::writeAll(const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(file_.get(), data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            throw systemFailure(errno, QStringLiteral("Dosya yazılamadı"), target_);
        data += written;
        size -= written;
    }
}

QString ExportFile::temporaryName() const {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    // sizeof counts the closing NUL, so one is subtracted to draw from the 62 letters and digits.
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
    return target_ + kTemporaryInfix + suffix;
}
