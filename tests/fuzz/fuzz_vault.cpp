// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as a sealed text of every kind, in either form, and as a password record.
// Either opens cleanly or is refused with a Failure; nothing else may happen.
#include "Failure.h"
#include "Vault.h"

#include <array>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const DiaryKeyPtr key = DiaryKey::random();
    // Each kind's place, and an entry at a number no entry has.
    static const std::array places{
        EntryPlace{12, QStringLiteral("07.05.2006"), QStringLiteral("14:05:09")},
        EntryPlace{0, QString(), QString()},
        EntryPlace{0, QString(), QString(), SealedKind::Draft},
        EntryPlace{0, QString(), QString(), SealedKind::PersonalWords},
        EntryPlace{0, QStringLiteral("KILIT_DAKIKA"), QString(), SealedKind::Setting},
    };
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const EntryPlace& place : places) {
        try {
            Vault::coz(*key, bytes, place);
        } catch (const Failure&) {
        }
    }
    Vault::isOlderForm(bytes);
    try {
        // The cost check is what guards the key derivation; a record passing it would cost a real derivation.
        Vault::passwordRecordCost(bytes);
    } catch (const Failure&) {
    }
    return 0;
}
