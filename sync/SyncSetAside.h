// SPDX-License-Identifier: GPL-3.0-or-later
// Files of the sync folder that were read whole and did not open, known again by what the system says of them, so
// that one left as it was is not read again by every pass. One for the passes of a program run, used from the
// threads that read files.
#pragma once

#include "SyncFolderFiles.h"

#include <QHash>
#include <mutex>

class SyncSetAside final {
public:
    // Whether the file at `path`, as `identity` shows it, did not open when it was last read, under keys that
    // `keys` still has: a file found damaged under a key the diary no longer holds is read again.
    bool holds(const QString& path, const SyncFileIdentity& identity, const SyncFormat::KeyLookup& keys) const;
    // `keyId` is the key the file's head named, or empty when it had no head.
    void remember(const QString& path, const SyncFileIdentity& identity, const QByteArray& keyId);

private:
    struct Known {
        SyncFileIdentity identity;
        QByteArray keyId;
    };
    // A folder planted with files of ever new names would grow the memory without end: it starts again instead.
    static constexpr qsizetype kMostKnown = 100000;

    mutable std::mutex mutex_;
    QHash<QString, Known> known_;
};
