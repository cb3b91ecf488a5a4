// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as a sealed entry text and as a password record.
// Either opens cleanly or is refused with a Failure; nothing else may happen.
#include "Failure.h"
#include "Vault.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const DiaryKeyPtr key = DiaryKey::random();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        Vault::coz(*key, bytes, {12, QStringLiteral("07.05.2006"), QStringLiteral("14:05:09")});
    } catch (const Failure&) {
    }
    try {
        // The cost check is what guards the key derivation; a record passing it would cost a real derivation.
        Vault::passwordRecordCost(bytes);
    } catch (const Failure&) {
    }
    return 0;
}
