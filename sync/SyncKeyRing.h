// SPDX-License-Identifier: GPL-3.0-or-later
// The keys sync files can be opened with: the diary key and the keys it had before, its own and those learnt from
// other installations' key announcements.
#pragma once

#include "SyncFormat.h"

#include <vector>

class SyncKeyRing final {
public:
    SyncKeyRing(DiaryKeyPtr current, const std::vector<DiaryKeyPtr>& older);

    const DiaryKey& current() const { return *current_; }
    const QByteArray& currentId() const { return currentId_; }
    const DiaryKey* find(const QByteArray& keyId) const;
    // Adds a key given by its bytes; returns it when it was not on the ring yet.
    DiaryKeyPtr learn(const QByteArray& keyBytes);
    SyncFormat::KeyLookup lookup() const;
    // The keys on the ring now, to look up on another thread while this ring learns more.
    SyncFormat::KeyLookup snapshot() const;
    // Every key on the ring but the diary key.
    std::vector<DiaryKeyPtr> older() const;

private:
    void add(DiaryKeyPtr key);

    DiaryKeyPtr current_;
    QByteArray currentId_;
    std::vector<std::pair<QByteArray, DiaryKeyPtr>> keys_;
};
