// SPDX-License-Identifier: GPL-3.0-or-later
// Where a diary syncs from: a digest of this machine, the sync folder and the program folder. A diary copied to
// another computer or another program folder, or pointed at another sync folder, finds another place there and goes
// on as an installation of its own.
#pragma once

#include <QByteArray>
#include <QString>

namespace SyncPlace {
// BLAKE2b of the machine's unique id, its host name and the canonical paths (absolute while missing) of the sync
// folder and the program folder, each part preceded by its length so that no two lists of parts run together into
// the same bytes.
QByteArray of(const QString& folder, const QString& programFolder);
// A digest of the canonical path of the sync folder alone: which folder a place was for.
QByteArray ofFolder(const QString& folder);
// The same from given parts, for tests.
QByteArray of(const QByteArray& machineId, const QString& hostName, const QString& folderPath,
              const QString& programFolderPath);
} // namespace SyncPlace
