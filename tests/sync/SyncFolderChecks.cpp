// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncFolderChecks.h"

#include "SyncFolderFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {
// Every file under `folder` that names a sync file, read for `diary`, with its name as `<installation>/<file>`.
template <typename Visit>
void forEachSyncFile(const QString& folder, const QByteArray& diary, const SyncFormat::KeyLookup& keys, Visit visit) {
    for (const QByteArray& installation : SyncFolderFiles::installations(folder)) {
        const QString name = SyncFormat::folderName(installation);
        for (const SyncFileName& file :
             SyncFolderFiles::list(SyncFolderFiles::installationFolder(folder, installation)).files) {
            const std::optional<QByteArray> bytes = SyncFolderFiles::read(file.path);
            const SyncFormat::ReadFile read =
                bytes ? SyncFormat::read(*bytes, {diary, installation, file.sequence, file.revision}, keys)
                      : SyncFormat::ReadFile{SyncFormat::Problem::Damaged, {}, {}};
            visit(name + QLatin1Char('/') + QFileInfo(file.path).fileName(), read);
        }
    }
}
} // namespace

namespace SyncFolderChecks {
QString readableText(const QString& folder, const QStringList& texts) {
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // What others planted (links, huge sparse files) holds nothing the diary wrote.
        const QFileInfo info = files.fileInfo();
        if (info.isSymLink() || !info.isFile() || info.size() > (qint64(64) << 20))
            continue;
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        for (const QString& text : texts)
            if (bytes.contains(text.toUtf8()))
                return text;
    }
    return {};
}

QString deletedTextLeft(const QString& folder, const QByteArray& diary, const SyncFormat::KeyLookup& keys,
                        const QSet<QString>& deleted) {
    QString found;
    forEachSyncFile(folder, diary, keys, [&](const QString& name, const SyncFormat::ReadFile& file) {
        for (const SyncRecord& record : file.records)
            if (found.isEmpty() &&
                (record.type == SyncRecord::Type::EntryAdded || record.type == SyncRecord::Type::EntryEdited) &&
                deleted.contains(QString::fromUtf8(record.text)))
                found = QString::fromUtf8(record.text) + QStringLiteral(" in ") + name;
    });
    return found;
}

QStringList unreadableFiles(const QString& folder, const QByteArray& diary, const SyncFormat::KeyLookup& keys) {
    QStringList unreadable;
    for (const QByteArray& installation : SyncFolderFiles::installations(folder))
        for (const QString& stranger :
             SyncFolderFiles::list(SyncFolderFiles::installationFolder(folder, installation)).strangers)
            unreadable << SyncFormat::folderName(installation) + QLatin1Char('/') + stranger;
    forEachSyncFile(folder, diary, keys, [&](const QString& name, const SyncFormat::ReadFile& file) {
        if (file.problem != SyncFormat::Problem::None)
            unreadable << name;
    });
    return unreadable;
}

bool announces(const QString& folder, const QByteArray& keyId, const QByteArray& passwordRecord) {
    const std::vector<SyncFoundHead> heads = SyncFolderFiles::heads(folder);
    return std::any_of(heads.begin(), heads.end(), [&](const SyncFoundHead& found) {
        return found.head.type == SyncFileHead::Type::Keys && found.head.keyId == keyId &&
               found.head.passwordRecord == passwordRecord;
    });
}
} // namespace SyncFolderChecks
