// SPDX-License-Identifier: GPL-3.0-or-later
// Where the sync fuzz target reads its input from, shared with the seeds written for it: the key, diary and
// installation of a sync file, so that a seed made by the program's own writer opens in the target.
#pragma once

#include "OlderSeals.h"
#include "SyncFormat.h"

namespace SyncFuzzPlace {
inline const QByteArray kInstallation = QByteArray::fromHex("00112233445566778899aabbccddeeff");
constexpr quint64 kSequence = 7;

inline SyncFormat::Address address(const DiaryKey& key) {
    return {Vault::keyId(key), kInstallation, kSequence, 0};
}

inline SyncFileHead head(const DiaryKey& key, SyncFileHead::Type type = SyncFileHead::Type::Records) {
    SyncFileHead head;
    head.type = type;
    head.diary = Vault::keyId(key);
    head.installation = kInstallation;
    head.sequence = kSequence;
    return head;
}
} // namespace SyncFuzzPlace
