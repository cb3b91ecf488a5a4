// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncState.h"

#include "DiarySchema.h"
#include "SqliteConnection.h"

namespace SyncStateTable {
std::optional<SyncState> load(const SqliteConnection& connection) {
    if (!DiarySchema::hasTable(connection, "ESITLEME"))
        return std::nullopt;
    SqliteStatement query(connection,
                          "SELECT KURULUM, YER, SIRA, SON_SAY, ANAHTAR, NESIL, ANAHTAR_YAYIN, AD_OZET, BEKLEYEN_SIRA, "
                          "BEKLEYEN_OZET, YENI_KAYIT, YENI_ANAHTAR, YENI_NESIL FROM ESITLEME");
    if (!query.step())
        return std::nullopt;
    SyncState state;
    state.installation = query.blob(0);
    state.place = query.blob(1);
    state.nextSequence = query.integer(2);
    state.lastNumber = query.integer(3);
    state.keyId = query.blob(4);
    state.generation = query.integer(5);
    state.keyAnnounced = query.blob(6);
    state.nameDigest = query.blob(7);
    if (!query.isNull(8))
        state.pendingSequence = query.integer(8);
    state.pendingDigest = query.blob(9);
    state.foreignRecord = query.blob(10);
    state.foreignKeyId = query.blob(11);
    state.foreignGeneration = query.integer(12);
    return state;
}

void save(const SqliteConnection& connection, const SyncState& state) {
    SqliteStatement write(connection, "INSERT OR REPLACE INTO ESITLEME (id, KURULUM, YER, SIRA, SON_SAY, ANAHTAR, "
                                      "NESIL, ANAHTAR_YAYIN, AD_OZET, BEKLEYEN_SIRA, BEKLEYEN_OZET, YENI_KAYIT, "
                                      "YENI_ANAHTAR, YENI_NESIL) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    write.bind(1, state.installation);
    write.bind(2, state.place);
    write.bind(3, state.nextSequence);
    write.bind(4, state.lastNumber);
    write.bind(5, state.keyId);
    write.bind(6, state.generation);
    write.bind(7, state.keyAnnounced);
    write.bind(8, state.nameDigest);
    if (state.pendingSequence)
        write.bind(9, *state.pendingSequence);
    write.bind(10, state.pendingDigest);
    write.bind(11, state.foreignRecord);
    write.bind(12, state.foreignKeyId);
    write.bind(13, state.foreignGeneration);
    write.run();
}
} // namespace SyncStateTable
