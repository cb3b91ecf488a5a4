// SPDX-License-Identifier: GPL-3.0-or-later
// Where RedNotebook's month files come from: its journal folder, or the backup zip it writes of that folder.
#include "RedNotebook.h"

#include "ExportFormat.h"
#include "ForeignFolder.h"
#include "ZipArchive.h"

#include <QDir>

#include <algorithm>

namespace {
// A month of writing is a few hundred kilobytes; a month file past this is no journal's.
constexpr qint64 kMaxMonthFileSize = qint64(64) << 20;

const QString kFolderSource = QStringLiteral("RedNotebook 2 günlük klasörü (YAML ay dosyaları)");
const QString kZipSource = QStringLiteral("RedNotebook 2 yedeği (zip içinde YAML ay dosyaları)");

// The month files of a folder, by name, and what carries a month file's name without being a regular file.
struct MonthFiles {
    QStringList regular;
    qint64 links = 0;
    qint64 special = 0;
};

MonthFiles monthFiles(const QString& folder) {
    MonthFiles found;
    for (const ForeignFolder::Item& item : ForeignFolder::items(folder, folder, true)) {
        if (!RedNotebook::isMonthFileName(item.name))
            continue;
        if (item.kind == ForeignFolder::Kind::File)
            found.regular << item.name;
        else if (item.kind == ForeignFolder::Kind::Link)
            ++found.links;
        else
            ++found.special;
    }
    return found;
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
    try {
        return !monthFiles(folder).regular.isEmpty();
    } catch (const RefusedFile&) {
        return false;
    }
}

ForeignSummary readFolder(const QString& folder, const ForeignSink& sink) {
    const MonthFiles files = monthFiles(folder);
    if (files.regular.isEmpty())
        throw RefusedFile(0, QStringLiteral("%1: klasörde RedNotebook ay dosyası (YYYY-AA.txt) yok.").arg(folder));
    const QDir opened(folder);
    for (const QString& name : files.regular)
        readMonth(ForeignFolder::fileBytes(opened.filePath(name), name, kMaxMonthFileSize), name, sink);
    ForeignSummary summary{kFolderSource, {}};
    addLeftOut(summary, QStringLiteral("sembolik bağlantı olan ay dosyası"), files.links);
    addLeftOut(summary, QStringLiteral("düzenli dosya olmayan ay dosyası"), files.special);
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
        readMonth(archive.read(*member), archive.fileName() + u'/' + member->name, sink);
    return {kZipSource, {}};
}
} // namespace RedNotebook
