// SPDX-License-Identifier: GPL-3.0-or-later
// Texts sealed in the older form, before sealed texts named their kind, as diaries in use hold them: an entry, a
// draft and the personal words, each sealed under one fixed key by the program of that time.
#pragma once

#include "DiarySchema.h"
#include "Vault.h"

#include <QByteArray>
#include <QString>

namespace OlderSeals {
// The key they were sealed under: byte i is 7 i + 3.
inline DiaryKeyPtr key() {
    auto key = std::make_shared<DiaryKey>();
    for (int i = 0; i < DiaryKey::kSize; ++i)
        key->data()[i] = static_cast<unsigned char>(i * 7 + 3);
    return key;
}

inline const EntryPlace kEntryPlace{5, QStringLiteral("07.05.2006"), QStringLiteral("14:05:09")};
inline const QString kEntryText = QStringLiteral("Eski biçimde yazılmış bir kayıt");
inline const QByteArray kEntry = QByteArray::fromHex(
    "024045b3b4fcbdd6473d025e397bbea884d5b8747729d86195706c48ef7c52fa9600249c032287d13c012e100a3f1d4e"
    "fcb0951a08c732ca91a6103beae2d0499644027cf014284fb2407e3142");

inline const QString kDraftText = QStringLiteral("Eski biçimde bir taslak");
inline const QByteArray kDraft = QByteArray::fromHex(
    "02c8e7eb02786c37feb2ff1c93e3810f224ddec45a04222a1ea97b0a437bd09ea0c223f54d682f41d967e211dc24e3b2"
    "7a289a8b37ca52d0460ad5353204a7fbd0");

inline const QString kPersonalWordsText = QStringLiteral("Korvanis\nZırtapoz");
inline const QByteArray kPersonalWords = QByteArray::fromHex(
    "02b259aee216c1f94ddbbf360be98e6d160dc56f0cf7b86e2bee9a901d865970e21a840134e0ba7be3aa146784fa8a4d"
    "4941239587d8293c1ece55");
} // namespace OlderSeals
