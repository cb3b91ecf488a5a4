// SPDX-License-Identifier: GPL-3.0-or-later
// Where a diary syncs from: a digest of this machine and the sync folder. A diary copied to another computer, or
// pointed at another folder, finds another place there and goes on as an installation of its own.
#pragma once

#include <QByteArray>
#include <QString>

namespace SyncPlace {
// BLAKE2b of the machine's unique id, its host name and the folder's canonical path (its absolute path while it is
// missing), each part preceded by its length so that no two lists of parts run together into the same bytes.
QByteArray of(const QString& folder);
// The same from given parts, for tests.
QByteArray of(const QByteArray& machineId, const QString& hostName, const QString& folderPath);
} // namespace SyncPlace
