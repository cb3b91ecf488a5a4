// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncAnnouncements.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <set>

namespace {
void sortNewestFirst(std::vector<SyncAnnouncement>& announcements) {
    std::stable_sort(
        announcements.begin(), announcements.end(), [](const SyncAnnouncement& a, const SyncAnnouncement& b) {
            return std::pair(a.generation, a.found.head.keyId) > std::pair(b.generation, b.found.head.keyId);
        });
}

// The generation a proof of `head` gives, opened with a key `held` has; nothing when none opens.
std::optional<quint64> provenGeneration(const SyncFileHead& head, const SyncFormat::KeyLookup& held) {
    for (const SyncProof& proof : head.proofs)
        if (const DiaryKey* key = held(proof.keyId))
            if (const std::optional<quint64> generation = SyncFormat::openProof(head, proof, *key))
                return generation;
    return std::nullopt;
}

// Whether a proof of `head` names a key `held` has: one that did not open then, so the announcement is no member's.
bool namesAHeldKey(const SyncFileHead& head, const SyncFormat::KeyLookup& held) {
    return std::any_of(head.proofs.begin(), head.proofs.end(),
                       [&](const SyncProof& proof) { return held(proof.keyId) != nullptr; });
}

DiaryKeyPtr keyOfBytes(const QByteArray& bytes) {
    if (bytes.size() != DiaryKey::kSize)
        return nullptr;
    auto key = std::make_shared<DiaryKey>();
    std::memcpy(key->data(), bytes.constData(), DiaryKey::kSize);
    return key;
}

// The keys a diary holds, with those an opened announcement gave, and the ids of those that count as the diary's:
// held, the diary's first key, or announced by an announcement proven with one that counts.
class Chain final {
public:
    Chain(const SyncFormat::KeyLookup& held, QByteArray diary)
        : held_(held)
        , diary_(std::move(diary)) {}

    void add(DiaryKeyPtr key) { given_.push_back(std::move(key)); }

    const DiaryKey* find(const QByteArray& keyId) const {
        if (const DiaryKey* key = held_(keyId))
            return key;
        for (const DiaryKeyPtr& key : given_)
            if (Vault::keyId(*key) == keyId)
                return key.get();
        return nullptr;
    }

    bool counts(const QByteArray& keyId) const {
        return held_(keyId) || (keyId == diary_ && find(keyId)) || proven_.contains(keyId);
    }

    // Follows the proofs among `announcements` until no further key counts.
    void follow(const std::vector<SyncFoundHead>& announcements) {
        for (bool grew = true; grew;) {
            grew = false;
            for (const SyncFoundHead& found : announcements)
                if (!counts(found.head.keyId) && isProven(found.head)) {
                    proven_.insert(found.head.keyId);
                    grew = true;
                }
        }
    }

private:
    bool isProven(const SyncFileHead& head) const {
        return std::any_of(head.proofs.begin(), head.proofs.end(), [&](const SyncProof& proof) {
            const DiaryKey* key = counts(proof.keyId) ? find(proof.keyId) : nullptr;
            return key && SyncFormat::openProof(head, proof, *key);
        });
    }

    const SyncFormat::KeyLookup& held_;
    QByteArray diary_;
    std::vector<DiaryKeyPtr> given_;
    std::set<QByteArray> proven_;
};

// The key `key` that `found` announces, when its file opens with it and its chain of proofs leads back.
std::optional<SyncAdoptedKey> followBack(const SyncFoundHead& found, const DiaryKeyPtr& key,
                                         const std::vector<SyncFoundHead>& announcements,
                                         const SyncFormat::KeyLookup& held) {
    const SyncFileHead& head = found.head;
    const std::optional<QByteArray> bytes = SyncFolderFiles::read(found.name.path);
    if (!bytes)
        return std::nullopt;
    const SyncFormat::ReadFile file =
        SyncFormat::read(*bytes, {head.diary, found.installation, found.name.sequence, found.name.revision},
                         [&](const QByteArray& keyId) { return keyId == head.keyId ? key.get() : nullptr; });
    if (file.problem != SyncFormat::Problem::None || file.head.type != SyncFileHead::Type::Keys)
        return std::nullopt;
    Chain chain(held, head.diary);
    chain.add(key);
    for (const SyncRecord& record : file.records)
        if (record.type == SyncRecord::Type::OlderKey)
            if (DiaryKeyPtr older = keyOfBytes(record.text))
                chain.add(std::move(older));
    chain.follow(announcements);
    if (!chain.counts(head.keyId))
        return std::nullopt;
    return SyncAdoptedKey{key, head.keyId, head.passwordRecord, file.head.generation};
}
} // namespace

namespace SyncAnnouncements {
std::vector<SyncFoundHead> of(const std::vector<SyncFoundHead>& heads, const QByteArray& diary) {
    std::vector<SyncFoundHead> announcements;
    for (const SyncFoundHead& found : heads) {
        const SyncFileHead& head = found.head;
        if (head.version == SyncFormat::kVersion && head.type == SyncFileHead::Type::Keys && head.diary == diary &&
            head.installation == found.installation && head.sequence == found.name.sequence &&
            head.revision == found.name.revision)
            announcements.push_back(found);
    }
    return announcements;
}

std::vector<SyncAnnouncement> ofMembers(const std::vector<SyncFoundHead>& announcements,
                                        const SyncFormat::KeyLookup& held) {
    std::vector<SyncAnnouncement> proven;
    std::vector<SyncAnnouncement> plausible;
    std::map<QByteArray, quint64> generations;
    std::vector<bool> placed(announcements.size(), false);
    const auto note = [&](std::size_t at, quint64 generation, bool byProof) {
        (byProof ? proven : plausible).push_back({announcements[at], generation, byProof});
        quint64& newest = generations[announcements[at].head.keyId];
        newest = std::max(newest, generation);
        placed[at] = true;
    };
    for (std::size_t at = 0; at < announcements.size(); ++at)
        if (const std::optional<quint64> generation = provenGeneration(announcements[at].head, held))
            note(at, *generation, true);
    // Announcements of keys a proven one announced, and so on: a chain of changes made while this diary was away.
    // Followed key by key, so that a long chain of made-up announcements costs once each.
    std::multimap<QByteArray, std::size_t> naming;
    for (std::size_t at = 0; at < announcements.size(); ++at)
        if (!placed[at] && !namesAHeldKey(announcements[at].head, held))
            for (const SyncProof& proof : announcements[at].head.proofs)
                naming.emplace(proof.keyId, at);
    std::deque<QByteArray> reached;
    for (const auto& [keyId, generation] : generations)
        reached.push_back(keyId);
    for (; !reached.empty(); reached.pop_front()) {
        const auto [first, last] = naming.equal_range(reached.front());
        for (auto it = first; it != last; ++it)
            if (!placed[it->second]) {
                note(it->second, generations[reached.front()] + 1, false);
                reached.push_back(announcements[it->second].head.keyId);
            }
    }
    sortNewestFirst(proven);
    sortNewestFirst(plausible);
    proven.insert(proven.end(), plausible.begin(), plausible.end());
    return proven;
}

std::vector<SyncAnnouncement> unproven(const std::vector<SyncFoundHead>& announcements) {
    std::set<QByteArray> replaced;
    for (const SyncFoundHead& found : announcements)
        for (const SyncProof& proof : found.head.proofs)
            if (proof.keyId != found.head.keyId)
                replaced.insert(proof.keyId);
    std::vector<SyncAnnouncement> all;
    for (const SyncFoundHead& found : announcements)
        all.push_back({found, 0, false});
    std::stable_partition(all.begin(), all.end(), [&](const SyncAnnouncement& announcement) {
        return !replaced.contains(announcement.found.head.keyId);
    });
    return all;
}

std::optional<SyncAdoptedKey> open(const std::vector<SyncAnnouncement>& candidates,
                                   const std::vector<SyncFoundHead>& announcements, const SyncFormat::KeyLookup& held,
                                   const QString& password) {
    // A record is opened once: copies of one announcement, and another computer's announcement of the same key,
    // share it. Each announcement that gives a key is followed back on its own, as a planted one may carry a real
    // record.
    std::map<QByteArray, DiaryKeyPtr> opened;
    for (const SyncAnnouncement& candidate : candidates) {
        const SyncFileHead& head = candidate.found.head;
        if (!Vault::isPasswordRecord(head.passwordRecord))
            continue;
        auto found = opened.find(head.passwordRecord);
        if (found == opened.end()) {
            if (int(opened.size()) == kMostPasswordTries)
                continue;
            found = opened.emplace(head.passwordRecord, Vault::openPasswordRecord(head.passwordRecord, password)).first;
        }
        if (!found->second || Vault::keyId(*found->second) != head.keyId)
            continue;
        if (std::optional<SyncAdoptedKey> adopted = followBack(candidate.found, found->second, announcements, held))
            return adopted;
    }
    return std::nullopt;
}
} // namespace SyncAnnouncements
