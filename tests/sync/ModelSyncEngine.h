// SPDX-License-Identifier: GPL-3.0-or-later
// A model of a sync tool between the sync folders of several installations: each uploads the files it writes to a
// shared cloud and downloads the others' late, out of order, cut short, damaged, twice, or under a conflict name, the
// way real sync tools and hand-carried sticks do, while an installation may be offline for a long time.
#pragma once

#include "TestRandom.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <vector>

class ModelSyncEngine final {
public:
    explicit ModelSyncEngine(TestRandom& random)
        : random_(random) {}

    // Adds the sync folder of the next installation; it starts online.
    void addFolder(const QString& folder);
    void setOnline(int index, bool online) { folders_[index].online = online; }
    bool isOnline(int index) const { return folders_[index].online; }
    // Installation `index` writes the files of the installation folder `name` (its id in hex).
    void claim(int index, const QString& name) { folders_[index].claimed.insert(name); }

    // Puts the files installation `index` writes into the cloud, and takes out those it removed; true when the
    // cloud changed.
    bool upload(int index);
    // Some of what the cloud holds reaches installation `index`, in some of the ways things go wrong.
    void downloadSome(int index);
    // Everything reaches installation `index` exactly as the cloud holds it; true when its folder changed.
    bool deliverAll(int index);
    // Puts a file straight into the cloud, as another diary sharing the folder would.
    void addToCloud(const QString& path, const QByteArray& bytes) { cloud_[path] = bytes; }

    int folderCount() const { return int(folders_.size()); }
    QString folderPath(int index) const { return folders_[index].path; }
    bool claims(int index, const QString& name) const { return folders_[index].claimed.contains(name); }

private:
    struct Folder {
        QString path;
        bool online = true;
        QSet<QString> claimed;
    };

    bool isClaimed(const Folder& folder, const QString& relativePath) const;
    void deliver(Folder& folder, const QString& relativePath, bool exactly);
    QMap<QString, QByteArray> filesOf(const Folder& folder) const;

    TestRandom& random_;
    std::vector<Folder> folders_;
    QMap<QString, QByteArray> cloud_;
};
