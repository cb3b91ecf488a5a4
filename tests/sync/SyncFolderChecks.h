// SPDX-License-Identifier: GPL-3.0-or-later
// What must never be found in a sync folder, looked for in every file under it: a text or date readable from the
// bytes, the text of a deleted entry in a record, a file that no pass can read.
#pragma once

#include "SyncFormat.h"

#include <QSet>
#include <QStringList>

namespace SyncFolderChecks {
// The first of `texts` that some file under `folder` holds as it is (UTF-8); empty when none does.
QString readableText(const QString& folder, const QStringList& texts);
// The first text of `deleted` that an entry or edit record of a sync file under `folder` still carries, with the file's
// name; the files are read as `diary`'s with `keys`. Empty when none does.
QString deletedTextLeft(const QString& folder, const QByteArray& diary, const SyncFormat::KeyLookup& keys,
                        const QSet<QString>& deleted);
// Whether a key announcement under `folder` names the key `keyId` with `passwordRecord`, as its writer wrote it.
bool announces(const QString& folder, const QByteArray& keyId, const QByteArray& passwordRecord);
// The files under `folder` that are no sync file of `diary` opening with `keys`, temporary files aside.
QStringList unreadableFiles(const QString& folder, const QByteArray& diary, const SyncFormat::KeyLookup& keys);
} // namespace SyncFolderChecks
