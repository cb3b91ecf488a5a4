// SPDX-License-Identifier: GPL-3.0-or-later
#include "ForeignSources.h"

#include "DayFiles.h"
#include "DayOneJson.h"
#include "Diaro.h"
#include "ExportFormat.h"
#include "FileBytes.h"
#include "FileDescriptor.h"
#include "ForeignJson.h"
#include "ForeignLeftOut.h"
#include "JourneyJson.h"
#include "JrnlJson.h"
#include "MiniDiaryJson.h"
#include "RedNotebook.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Enough of a file's start to tell a zip or a JSON document from the diary's own export and plain text.
constexpr qsizetype kHeadSize = 64 * 1024;

enum class FileKind { Zip, Json, Other };

// What the first bytes of `head` say the file is. JSON starts with an object or an array after blanks (and the byte
// order mark some editors write); the diary's export starts with its signature, plain text with anything else.
FileKind kindOf(QByteArrayView head) {
    if (ZipArchive::looksLikeZip(head))
        return FileKind::Zip;
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);
    for (const char c : head) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        return c == '{' || c == '[' ? FileKind::Json : FileKind::Other;
    }
    return FileKind::Other;
}

struct Head {
    FileKind kind = FileKind::Other;
    qint64 size = 0;
};

// The kind and size of a regular file, from its first bytes. Anything else (missing, a folder, a pipe, a device) is
// left to the reader of the diary's own files, which says why it cannot be read.
Head headOf(const QString& path) {
    const FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    QByteArray head(kHeadSize, Qt::Uninitialized);
    ssize_t got = 0;
    do
        got = ::pread(file.get(), head.data(), std::size_t(head.size()), 0);
    while (got < 0 && errno == EINTR);
    if (got <= 0)
        return {};
    return {kindOf(QByteArrayView(head).first(got)), qint64(status.st_size)};
}

QString nameOf(const QString& path) {
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

void refuseLarge(const QString& path, qint64 size) {
    constexpr qint64 kMebibyte = qint64(1) << 20;
    if (size > ForeignSources::kLargestFile)
        throw RefusedFile(0, QStringLiteral("%1 dosyası %2 MiB; içe aktarılabilecek en büyük dosya %3 MiB.")
                                 .arg(nameOf(path))
                                 .arg((size + kMebibyte - 1) / kMebibyte)
                                 .arg(ForeignSources::kLargestFile / kMebibyte));
}

bool isJsonMember(const ZipMember& member) {
    return member.name.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
}

QJsonDocument parseMember(const ZipArchive& archive, const ZipMember& member) {
    return ForeignJson::parse(archive.read(member), member.name);
}

// Day One's export holds one JSON file per journal beside its media folders; each is read.
ForeignSummary readDayOneArchive(const ZipArchive& archive, const ForeignSink& sink) {
    ForeignSummary summary;
    for (const ZipMember& member : archive.members()) {
        if (!isJsonMember(member))
            continue;
        const QJsonDocument document = parseMember(archive, member);
        if (!DayOneJson::recognises(document))
            throw RefusedFile(0, QStringLiteral("%1: Day One günlüğü değil; bu arşivdeki öbür JSON dosyaları Day One "
                                                "günlükleri.")
                                     .arg(member.name));
        ForeignSummary journal = DayOneJson::read(document, member.name, sink);
        summary.source = journal.source;
        ForeignLeftOut::add(summary.leftOut, journal.leftOut);
    }
    return summary;
}

// Journey's export holds one JSON file per entry beside the entries' photos.
ForeignSummary readJourneyArchive(const ZipArchive& archive, const ForeignSink& sink) {
    std::vector<LeftOut> leftOut;
    for (const ZipMember& member : archive.members()) {
        if (isJsonMember(member))
            JourneyJson::readEntry(parseMember(archive, member), member.name, sink, leftOut);
    }
    return JourneyJson::summary(std::move(leftOut));
}

ForeignSummary readArchive(const ZipArchive& archive, const ForeignSink& sink) {
    if (Diaro::recognises(archive))
        return Diaro::read(archive, sink);
    if (RedNotebook::recognises(archive))
        return RedNotebook::readZip(archive, sink);
    for (const ZipMember& member : archive.members()) {
        if (!isJsonMember(member))
            continue;
        // The first JSON member tells which of the two programs wrote the archive.
        const QJsonDocument first = parseMember(archive, member);
        if (DayOneJson::recognises(first))
            return readDayOneArchive(archive, sink);
        if (JourneyJson::recognises(first))
            return readJourneyArchive(archive, sink);
        break;
    }
    throw RefusedFile(0, QStringLiteral("%1 tanınan bir günlük programının arşivi değil. Day One, Journey, "
                                        "RedNotebook ve Diaro'nun zip dosyaları okunabilir.")
                             .arg(archive.fileName()));
}

ForeignSummary readJson(const QJsonDocument& document, const QString& fileName, const ForeignSink& sink) {
    if (JrnlJson::recognises(document))
        return JrnlJson::read(document, fileName, sink);
    if (DayOneJson::recognises(document))
        return DayOneJson::read(document, fileName, sink);
    if (MiniDiaryJson::recognises(document))
        return MiniDiaryJson::read(document, fileName, sink);
    throw RefusedFile(0, QStringLiteral("%1 tanınan bir günlük programının JSON dosyası değil. jrnl, Day One ve "
                                        "Mini Diary'nin JSON dışa aktarımları okunabilir.")
                             .arg(fileName));
}

ForeignSummary readJsonFile(const QString& path, const ForeignSink& sink) {
    QJsonDocument document;
    {
        const FileBytes bytes(path);
        refuseLarge(path, bytes.view().size());
        document = ForeignJson::parse(bytes.view(), nameOf(path));
    }
    // The file's bytes are gone before the entries are made: the document holds all they need.
    return readJson(document, nameOf(path), sink);
}

ForeignSummary readZipFile(const QString& path, const ForeignSink& sink) {
    const FileBytes bytes(path);
    refuseLarge(path, bytes.view().size());
    return readArchive(ZipArchive::open(bytes.view(), nameOf(path)), sink);
}
} // namespace

std::optional<ForeignSummary> ForeignSources::readFile(const QString& path, const ForeignSink& sink) {
    const Head head = headOf(path);
    if (head.kind == FileKind::Other)
        return std::nullopt;
    refuseLarge(path, head.size);
    return head.kind == FileKind::Zip ? readZipFile(path, sink) : readJsonFile(path, sink);
}

ForeignSummary ForeignSources::readFolder(const QString& folder, const ForeignSink& sink) {
    if (RedNotebook::recognises(folder))
        return RedNotebook::readFolder(folder, sink);
    if (DayFiles::recognises(folder))
        return DayFiles::read(folder, sink);
    throw RefusedFile(0, QStringLiteral("%1 klasöründe tanınan bir günlük yok. RedNotebook'un ay dosyaları "
                                        "(2024-03.txt) ya da gün dosyaları (2024-03-14.md, 2024-03-14.txt) aranır.")
                             .arg(nameOf(folder)));
}
