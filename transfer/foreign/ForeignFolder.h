// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a folder another diary program keeps its files in: its entries without following links, and regular
// files of a bounded size.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace ForeignFolder {
enum class Kind { File, Folder, Link, Other };

struct Item {
    QString name;
    Kind kind = Kind::Other;
};

// The entries of `folder` sorted by name, each as lstat sees it (a link is a link, never what it points to). A
// folder that cannot be opened throws RefusedFile naming `shownName`. `folder` itself may be reached through a link
// when `followFolderLink` is set (the folder the user chose); a subfolder never is.
std::vector<Item> items(const QString& folder, const QString& shownName, bool followFolderLink);

// The bytes of the regular file at `path`, opened without following a link or waiting on a pipe. Anything else, a
// file larger than `mostBytes` and a failed read throw RefusedFile naming `shownName`.
QByteArray fileBytes(const QString& path, const QString& shownName, qint64 mostBytes);
} // namespace ForeignFolder
