// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncKeyRing.h"

#include <cstring>

SyncKeyRing::SyncKeyRing(DiaryKeyPtr current, const std::vector<DiaryKeyPtr>& older)
    : current_(std::move(current))
    , currentId_(Vault::keyId(*current_)) {
    add(current_);
    for (const DiaryKeyPtr& key : older)
        add(key);
}

namespace {
const DiaryKey* findIn(const std::vector<std::pair<QByteArray, DiaryKeyPtr>>& keys, const QByteArray& keyId) {
    for (const auto& [id, key] : keys)
        if (id == keyId)
            return key.get();
    return nullptr;
}
} // namespace

const DiaryKey* SyncKeyRing::find(const QByteArray& keyId) const {
    return findIn(keys_, keyId);
}

DiaryKeyPtr SyncKeyRing::learn(const QByteArray& keyBytes) {
    if (keyBytes.size() != DiaryKey::kSize)
        return nullptr;
    auto key = std::make_shared<DiaryKey>();
    std::memcpy(key->data(), keyBytes.constData(), DiaryKey::kSize);
    if (find(Vault::keyId(*key)))
        return nullptr;
    add(key);
    return key;
}

SyncFormat::KeyLookup SyncKeyRing::lookup() const {
    return [this](const QByteArray& keyId) { return find(keyId); };
}

SyncFormat::KeyLookup SyncKeyRing::snapshot() const {
    return [keys = keys_](const QByteArray& keyId) { return findIn(keys, keyId); };
}

void SyncKeyRing::add(DiaryKeyPtr key) {
    QByteArray id = Vault::keyId(*key);
    if (!find(id))
        keys_.emplace_back(std::move(id), std::move(key));
}

std::vector<DiaryKeyPtr> SyncKeyRing::older() const {
    std::vector<DiaryKeyPtr> keys;
    for (const auto& [id, key] : keys_)
        if (key != current_)
            keys.push_back(key);
    return keys;
}
