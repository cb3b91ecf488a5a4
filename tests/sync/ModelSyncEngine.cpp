// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelSyncEngine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {
// Written beside and renamed into place, as sync tools do: whatever lay under the name before (a pipe, a link) is
// replaced, never opened.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString temporary = path + QStringLiteral(".modeltool-tmp");
    QFile file(temporary);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()) {
        file.close();
        ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData());
    }
}

// A regular file, not a link, of a size a sync tool carries: what else others plant stays where it is.
bool isCarried(const QFileInfo& info) {
    return !info.isSymLink() && info.isFile() && info.size() < (qint64(64) << 20);
}

QString conflictName(const QString& relativePath, int variant) {
    QString name = relativePath;
    name.chop(4);
    return variant == 0 ? name + QStringLiteral(".sync-conflict-20261214-101010-ABCDEFG.tvs")
                        : name + QStringLiteral(" (conflicted copy 2026-12-14).tvs");
}
} // namespace

void ModelSyncEngine::addFolder(const QString& folder) {
    QDir().mkpath(folder);
    folders_.push_back({folder, true, {}});
}

bool ModelSyncEngine::isClaimed(const Folder& folder, const QString& relativePath) const {
    return folder.claimed.contains(relativePath.section(QLatin1Char('/'), 0, 0));
}

QMap<QString, QByteArray> ModelSyncEngine::filesOf(const Folder& folder) const {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder.path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (isCarried(it.fileInfo()) && !path.endsWith(QLatin1String(".modeltool-tmp")) &&
            file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder.path).relativeFilePath(path), file.readAll());
    }
    return files;
}

bool ModelSyncEngine::upload(int index) {
    const Folder& folder = folders_[index];
    if (!folder.online)
        return false;
    const QMap<QString, QByteArray> before = cloud_;
    const QMap<QString, QByteArray> files = filesOf(folder);
    for (auto it = cloud_.begin(); it != cloud_.end();)
        it = isClaimed(folder, it.key()) && !files.contains(it.key()) ? cloud_.erase(it) : std::next(it);
    for (auto it = files.begin(); it != files.end(); ++it)
        if (isClaimed(folder, it.key()) && !it.key().contains(QLatin1String(".tmp-")))
            cloud_[it.key()] = it.value();
    return cloud_ != before;
}

void ModelSyncEngine::deliver(Folder& folder, const QString& relativePath, bool exactly) {
    const QString target = QDir(folder.path).filePath(relativePath);
    const QByteArray& bytes = cloud_[relativePath];
    const qint64 roll = exactly ? 0 : random_.below(100);
    if (roll < 55 || bytes.isEmpty())
        writeFile(target, bytes);
    else if (roll < 65)
        writeFile(target, bytes.left(random_.below(bytes.size()))); // cut short, completed by a later delivery
    else if (roll < 72) {
        QByteArray damaged = bytes;
        damaged[random_.below(damaged.size())] ^= char(1 + random_.below(255));
        writeFile(target, damaged);
    } else if (roll < 77)
        writeFile(QDir(folder.path).filePath(conflictName(relativePath, int(random_.below(2)))), bytes);
    // Otherwise it comes later.
}

void ModelSyncEngine::downloadSome(int index) {
    Folder& folder = folders_[index];
    if (!folder.online)
        return;
    const QMap<QString, QByteArray> files = filesOf(folder);
    for (auto it = cloud_.cbegin(); it != cloud_.cend(); ++it)
        if (!isClaimed(folder, it.key()) && files.value(it.key()) != it.value() && random_.below(3) == 0)
            deliver(folder, it.key(), false);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        if (!isClaimed(folder, it.key()) && !cloud_.contains(it.key()) && random_.below(2) == 0 &&
            !it.key().contains(QLatin1String("conflict")))
            QFile::remove(QDir(folder.path).filePath(it.key()));
}

bool ModelSyncEngine::deliverAll(int index) {
    Folder& folder = folders_[index];
    const QMap<QString, QByteArray> files = filesOf(folder);
    for (auto it = cloud_.cbegin(); it != cloud_.cend(); ++it)
        if (!isClaimed(folder, it.key()) && files.value(it.key()) != it.value())
            deliver(folder, it.key(), true);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        if (!isClaimed(folder, it.key()) && !cloud_.contains(it.key()) && !it.key().contains(QLatin1String("conflict")))
            QFile::remove(QDir(folder.path).filePath(it.key()));
    return filesOf(folder) != files;
}
