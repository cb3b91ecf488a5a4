// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderNesting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <optional>
#include <sys/stat.h>

namespace {
// A path as the file system has it: its nearest existing folder, canonical, and the names below it not made yet.
struct Place {
    QString existing;
    QStringList toMake;
};

struct Identity {
    dev_t device;
    ino_t inode;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identityOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return Identity{status.st_dev, status.st_ino};
}

QString parentOf(const QString& path) {
    return QFileInfo(path).path();
}

Place placeOf(const QString& path) {
    // Not QDir::absolutePath: it takes `..` away by the letters of the path, before the links it may pass through.
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
    const QStringList names = absolute.split(u'/', Qt::SkipEmptyParts);
    qsizetype existing = names.size();
    while (existing > 0 && !QFileInfo::exists(u'/' + names.first(existing).join(u'/')))
        --existing;
    Place place{QFileInfo(u'/' + names.first(existing).join(u'/')).canonicalFilePath(), {}};
    for (const QString& name : names.sliced(existing)) {
        if (name == QLatin1String("."))
            continue;
        if (name != QLatin1String(".."))
            place.toMake << name;
        else if (!place.toMake.isEmpty())
            place.toMake.removeLast();
        else
            place.existing = parentOf(place.existing);
    }
    // A name taken back by `..` may have led past folders that exist after all (new/../old).
    while (!place.toMake.isEmpty() && QFileInfo::exists(place.existing + u'/' + place.toMake.first()))
        place.existing = QFileInfo(place.existing + u'/' + place.toMake.takeFirst()).canonicalFilePath();
    return place;
}

// True when the folder `identity` names is `folder` or one of the folders above it.
bool isAtOrAbove(const Identity& identity, QString folder) {
    for (;;) {
        if (identityOf(folder) == identity)
            return true;
        const QString parent = parentOf(folder);
        if (parent == folder)
            return false;
        folder = parent;
    }
}

bool isWithinPlace(const Place& path, const Place& folder) {
    const std::optional<Identity> folderIdentity = identityOf(folder.existing);
    if (!folderIdentity)
        return false;
    if (folder.toMake.isEmpty())
        return isAtOrAbove(*folderIdentity, path.existing);
    // Whatever lies inside a folder not made yet is not made either, and hangs from the same existing folder.
    return identityOf(path.existing) == folderIdentity && path.toMake.size() >= folder.toMake.size() &&
           path.toMake.first(folder.toMake.size()) == folder.toMake;
}
} // namespace

namespace FolderNesting {
Relation relation(const QString& first, const QString& second) {
    if (first.isEmpty() || second.isEmpty())
        return Relation::Apart;
    const Place one = placeOf(first);
    const Place other = placeOf(second);
    const bool firstWithin = isWithinPlace(one, other);
    const bool secondWithin = isWithinPlace(other, one);
    if (firstWithin && secondWithin)
        return Relation::Same;
    if (firstWithin)
        return Relation::FirstInsideSecond;
    return secondWithin ? Relation::SecondInsideFirst : Relation::Apart;
}

bool isWithin(const QString& path, const QString& folder) {
    const Relation found = relation(path, folder);
    return found == Relation::Same || found == Relation::FirstInsideSecond;
}
} // namespace FolderNesting
