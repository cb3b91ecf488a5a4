// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncSetAside.h"

bool SyncSetAside::holds(const QString& path, const SyncFileIdentity& identity,
                         const SyncFormat::KeyLookup& keys) const {
    Known found;
    {
        const std::lock_guard lock(mutex_);
        const auto it = known_.constFind(path);
        if (it == known_.constEnd() || it->identity != identity)
            return false;
        found = *it;
    }
    return found.keyId.isEmpty() || keys(found.keyId) != nullptr;
}

void SyncSetAside::remember(const QString& path, const SyncFileIdentity& identity, const QByteArray& keyId) {
    const std::lock_guard lock(mutex_);
    if (known_.size() >= kMostKnown)
        known_.clear();
    known_.insert(path, {identity, keyId});
}
