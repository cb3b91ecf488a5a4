// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserDiaryFolder.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr mode_t kOwnerOnly = 0700;

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString systemError(int number) {
    return QStringLiteral("hata %1: %2").arg(number).arg(QString::fromLocal8Bit(std::strerror(number)));
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// Makes `folder` and its missing parents, each owner-only; the umask may take bits from mkdir's mode, never add.
std::optional<int> makeFolder(const QString& folder) {
    const QString parent = QFileInfo(folder).path();
    struct stat status {};
    if (parent != folder && ::stat(encoded(parent).constData(), &status) != 0)
        if (const std::optional<int> failed = makeFolder(parent))
            return failed;
    if (::mkdir(encoded(folder).constData(), kOwnerOnly) != 0 && errno != EEXIST)
        return errno;
    return std::nullopt;
}

std::optional<QString> refusalOf(const QString& folder, const struct stat& status, uid_t owner) {
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("Günlüğün klasörü %1 bir bağlantı, gerçek bir klasör değil: Türvük bir bağlantının "
                              "gösterdiği yere günlük yazmaz. Bağlantıyı kaldırıp programı yeniden başlatın. "
                              "Hiçbir şey yazılmadı.")
            .arg(shown(folder));
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("Günlüğün klasörü %1 bir klasör değil, bir dosya. O dosyayı başka bir yere taşıyıp "
                              "programı yeniden başlatın. Hiçbir şey yazılmadı.")
            .arg(shown(folder));
    if (status.st_uid != owner)
        return QStringLiteral("Günlüğün klasörü %1 başka bir kullanıcıya ait. Her kullanıcının günlüğü kendi "
                              "klasöründedir; Türvük başkasının klasörüne yazmaz. Hiçbir şey yazılmadı.")
            .arg(shown(folder));
    // The owner's bits count, not what access() says: the superuser may write anywhere, but a folder made read-only
    // was made so on purpose. access() still tells a folder on a file system mounted read-only.
    if ((status.st_mode & S_IRWXU) != S_IRWXU || ::access(encoded(folder).constData(), W_OK) != 0)
        return QStringLiteral("Günlüğün klasörüne (%1) yazılamıyor. Klasörün izinlerini düzeltip (chmod 700) "
                              "programı yeniden başlatın. Hiçbir şey yazılmadı.")
            .arg(shown(folder));
    return std::nullopt;
}

// Writes the whole of `bytes` to `descriptor` and flushes it to disk.
bool writeAll(int descriptor, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(descriptor, bytes.constData() + written, size_t(bytes.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return false;
        written += step;
    }
    return ::fsync(descriptor) == 0;
}

// Copies the empty diary in beside a temporary name, then links it to DATA.MDB, which never replaces a diary that
// another start laid meanwhile; the file is the owner's alone from its creation.
std::optional<QString> layEmptyDiary(const QString& folder, const QString& emptyDiary) {
    QFile source(emptyDiary);
    const QByteArray bytes = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    // A diary cut short would open as a damaged one; nothing is laid from a template that was not read whole.
    if (bytes.isEmpty() || bytes.size() != source.size())
        return QStringLiteral("Paketin boş günlüğü %1 okunamadı: %2. Paketi yeniden kurun; hiçbir şey yazılmadı.")
            .arg(shown(emptyDiary), source.errorString());
    const ProgramFolder place(folder);
    QByteArray temporary = encoded(ProgramFolder::temporaryPrefixOf(place.diaryFile())) +
                           QByteArray(ProgramFolder::kTemporaryRandomLength, 'X');
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        return QStringLiteral("Boş günlük %1 klasörüne konamadı (%2).").arg(shown(folder), systemError(errno));
    const bool written = writeAll(descriptor, bytes);
    const int writeError = errno;
    ::close(descriptor);
    const bool linked =
        written && (::link(temporary.constData(), encoded(place.diaryFile()).constData()) == 0 || errno == EEXIST);
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (!linked)
        return QStringLiteral("Boş günlük %1 klasörüne konamadı (%2).")
            .arg(shown(folder), systemError(written ? linkError : writeError));
    const int folderDescriptor = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return std::nullopt;
}
} // namespace

namespace UserDiaryFolder {
std::optional<QString> prepare(const QString& folder, const QString& emptyDiary, uid_t owner) {
    const QByteArray path = encoded(folder);
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0) {
        if (errno != ENOENT)
            return QStringLiteral("Günlüğün klasörüne (%1) bakılamadı (%2). Hiçbir şey yazılmadı.")
                .arg(shown(folder), systemError(errno));
        if (const std::optional<int> failed = makeFolder(folder))
            return QStringLiteral("Günlüğün klasörü %1 oluşturulamadı (%2).").arg(shown(folder), systemError(*failed));
        if (::lstat(path.constData(), &status) != 0)
            return QStringLiteral("Günlüğün klasörü %1 oluşturulamadı (%2).").arg(shown(folder), systemError(errno));
    }
    if (const std::optional<QString> refusal = refusalOf(folder, status, owner))
        return refusal;
    if ((status.st_mode & 0777) != kOwnerOnly && ::chmod(path.constData(), kOwnerOnly) != 0)
        return QStringLiteral("Günlüğün klasörü %1 yalnızca size açık yapılamadı (%2). Hiçbir şey yazılmadı.")
            .arg(shown(folder), systemError(errno));
    // A diary already there, even one that cannot be looked at, is the store's to open or to report.
    struct stat diary {};
    if (::lstat(encoded(ProgramFolder(folder).diaryFile()).constData(), &diary) == 0 || errno != ENOENT)
        return std::nullopt;
    return layEmptyDiary(folder, emptyDiary);
}
} // namespace UserDiaryFolder
