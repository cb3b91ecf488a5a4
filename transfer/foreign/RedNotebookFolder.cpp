// SPDX-License-Identifier: GPL-3.0-or-later
// Where RedNotebook's month files come from: its journal folder, or the backup zip it writes of that folder.
#include "RedNotebook.h"

#include "ExportFormat.h"
#include "ZipArchive.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A month of writing is a few hundred kilobytes; a month file past this is no journal's.
constexpr qint64 kMaxMonthFileSize = qint64(64) << 20;

const QString kFolderSource = QStringLiteral("RedNotebook günlük klasörü (YAML ay dosyaları)");
const QString kZipSource = QStringLiteral("RedNotebook yedeği (zip içinde YAML ay dosyaları)");

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

class Folder final {
public:
    explicit Folder(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC)) {}
    ~Folder() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

private:
    int fd_;
};

// The month files of a folder, by name, with what lstat says of each.
struct MonthFileNames {
    QStringList regular;
    qint64 links = 0;
    qint64 special = 0;
};

MonthFileNames monthFileNames(const Folder& folder) {
    MonthFileNames found;
    DIR* listing = ::fdopendir(::dup(folder.fd()));
    if (!listing)
        return found;
    while (const dirent* entry = ::readdir(listing)) {
        const QString name = QFile::decodeName(entry->d_name);
        struct stat status {};
        if (!RedNotebook::isMonthFileName(name) ||
            ::fstatat(folder.fd(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISLNK(status.st_mode))
            ++found.links;
        else if (!S_ISREG(status.st_mode))
            ++found.special;
        else
            found.regular << name;
    }
    ::closedir(listing);
    found.regular.sort();
    return found;
}

// Reads a regular file of the folder, never through a link and never waiting for a writer.
QByteArray readMonthFile(const Folder& folder, const QString& name) {
    const int fd =
        ::openat(folder.fd(), QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw RefusedFile(0, QStringLiteral("%1: dosya açılamadı (%2).").arg(name, systemReason(errno)));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kMaxMonthFileSize) {
        ::close(fd);
        throw RefusedFile(0, QStringLiteral("%1: düzenli bir dosya değil ya da %2 MiB'tan büyük.")
                                 .arg(name)
                                 .arg(kMaxMonthFileSize >> 20));
    }
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t read = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            const int error = errno;
            ::close(fd);
            throw RefusedFile(0, QStringLiteral("%1: dosya okunamadı (%2).").arg(name, systemReason(error)));
        }
        if (read == 0)
            break;
        got += read;
    }
    ::close(fd);
    // A file that grows while it is read is read again by a later import, not half now.
    if (got > status.st_size)
        throw RefusedFile(
            0, QStringLiteral("%1: dosya okunurken büyüdü; RedNotebook kapalıyken yeniden deneyin.").arg(name));
    bytes.truncate(got);
    return bytes;
}

void addLeftOut(ForeignSummary& summary, const QString& what, qint64 count) {
    if (count > 0)
        summary.leftOut.push_back({what, count});
}

// The month files of an archive: those of the folder nearest its root that holds any, so that a zip of the journal
// folder itself reads as RedNotebook's own backup does.
std::vector<const ZipMember*> monthMembers(const ZipArchive& archive) {
    std::vector<const ZipMember*> found;
    qsizetype depth = -1;
    QString folder;
    for (const ZipMember& member : archive.members()) {
        const qsizetype slash = member.name.lastIndexOf(u'/');
        if (!RedNotebook::isMonthFileName(member.name.mid(slash + 1)))
            continue;
        const qsizetype memberDepth = member.name.count(u'/');
        const QString memberFolder = member.name.left(slash + 1);
        if (depth >= 0 && memberDepth > depth)
            continue;
        if (depth >= 0 && memberDepth == depth && memberFolder != folder)
            throw RefusedFile(0, QStringLiteral("%1: arşivde iki günlük klasörü var (\"%2\" ve \"%3\"); her biri ayrı "
                                                "içe aktarılmalı.")
                                     .arg(archive.fileName(), folder, memberFolder));
        if (memberDepth < depth || depth < 0) {
            found.clear();
            depth = memberDepth;
            folder = memberFolder;
        }
        found.push_back(&member);
    }
    std::sort(found.begin(), found.end(), [](const ZipMember* a, const ZipMember* b) { return a->name < b->name; });
    return found;
}
} // namespace

namespace RedNotebook {
bool recognises(const QString& folder) {
    const Folder opened(folder);
    return opened.isOpen() && !monthFileNames(opened).regular.isEmpty();
}

ForeignSummary readFolder(const QString& folder, const ForeignSink& sink) {
    const Folder opened(folder);
    if (!opened.isOpen())
        throw RefusedFile(0, QStringLiteral("%1: klasör açılamadı (%2).").arg(folder, systemReason(errno)));
    const MonthFileNames names = monthFileNames(opened);
    if (names.regular.isEmpty())
        throw RefusedFile(0, QStringLiteral("%1: klasörde RedNotebook ay dosyası (YYYY-AA.txt) yok.").arg(folder));
    for (const QString& name : names.regular)
        readMonth(readMonthFile(opened, name), name, sink);
    ForeignSummary summary{kFolderSource, {}};
    addLeftOut(summary, QStringLiteral("sembolik bağlantı olan ay dosyası"), names.links);
    addLeftOut(summary, QStringLiteral("düzenli dosya olmayan ay dosyası"), names.special);
    return summary;
}

bool recognises(const ZipArchive& archive) {
    try {
        return !monthMembers(archive).empty();
    } catch (const RefusedFile&) {
        return true;
    }
}

ForeignSummary readZip(const ZipArchive& archive, const ForeignSink& sink) {
    const std::vector<const ZipMember*> members = monthMembers(archive);
    if (members.empty())
        throw RefusedFile(
            0, QStringLiteral("%1: arşivde RedNotebook ay dosyası (YYYY-AA.txt) yok.").arg(archive.fileName()));
    for (const ZipMember* member : members)
        readMonth(archive.read(*member), member->name, sink);
    return {kZipSource, {}};
}
} // namespace RedNotebook
