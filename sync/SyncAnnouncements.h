// SPDX-License-Identifier: GPL-3.0-or-later
// The key announcements of a sync folder, and which of them members of the diary made. Anyone who can write into the
// folder can leave a file that looks like an announcement; one counts only when it proves that its writer held a key
// the diary already has, and a password opens a new key only from an announcement whose proofs lead back to one.
#pragma once

#include "SyncFolderFiles.h"

#include <optional>
#include <vector>

// An announcement in the folder, and what a diary can tell of who made it.
struct SyncAnnouncement {
    SyncFoundHead found;
    // Proven: opened from a proof with a key the diary holds. Otherwise the announcement is only plausible (its proofs
    // name a key that a proven or plausible announcement announced), and this is one more than that one's generation.
    quint64 generation = 0;
    bool proven = false;
};

// A key that a password opened from a member's announcement.
struct SyncAdoptedKey {
    DiaryKeyPtr key;
    QByteArray keyId;
    QByteArray passwordRecord;
    quint64 generation = 0;
};

namespace SyncAnnouncements {
// Each try of a password costs a key derivation (Argon2id, about half a second): a folder full of made-up
// announcements cannot keep the diary waiting longer than this many.
constexpr int kMostPasswordTries = 8;

// The announcements of `diary` among `heads` that lie where their heads say (of the format that proves them).
std::vector<SyncFoundHead> of(const std::vector<SyncFoundHead>& heads, const QByteArray& diary);
// Those of `announcements` that members made as far as the keys `held` gives can tell: the proven ones newest
// first, then the plausible ones newest first. An announcement that no member made is never among them.
std::vector<SyncAnnouncement> ofMembers(const std::vector<SyncFoundHead>& announcements,
                                        const SyncFormat::KeyLookup& held);
// Every one of `announcements`, for a diary that holds none of their keys (one joining the folder): first those whose
// keys no other announcement names as replaced, the newest key of each chain, then the others.
std::vector<SyncAnnouncement> unproven(const std::vector<SyncFoundHead>& announcements);
// Tries `password` on `candidates` in turn, each password record once and at most kMostPasswordTries of them. The
// first key that opens counts only when a chain of proofs among `announcements` leads from it back to a key `held`
// gives or to the diary's first key (whose id is the diary's): the keys on the way come from the announcement that
// opened, which lists the keys its writer had before.
std::optional<SyncAdoptedKey> open(const std::vector<SyncAnnouncement>& candidates,
                                   const std::vector<SyncFoundHead>& announcements, const SyncFormat::KeyLookup& held,
                                   const QString& password);
} // namespace SyncAnnouncements
