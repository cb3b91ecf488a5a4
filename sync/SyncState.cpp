// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncState.h"

#include "DiarySchema.h"
#include "SqliteConnection.h"

namespace SyncStateTable {
std::optional<SyncState> load(const SqliteConnection& connection) {
    if (!DiarySchema::hasTable(connection, "ESITLEME"))
        return std::nullopt;
    // A diary only read since an older version lacks the column of the place's folder: the folder is unknown.
    const QByteArray folder = DiarySchema::hasColumn(connection, "ESITLEME", "KLASOR") ? "KLASOR" : "NULL";
    const QByteArray select = "SELECT GUNLUK, KURULUM, YER, SIRA, SON_SAY, ANAHTAR, NESIL, ANAHTAR_YAYIN, AD_OZET, "
                              "BEKLEYEN_SIRA, BEKLEYEN_OZET, YENI_KAYIT, YENI_ANAHTAR, YENI_NESIL, ESKI, " +
                              folder + " FROM ESITLEME";
    SqliteStatement query(connection, select.constData());
    if (!query.step())
        return std::nullopt;
    SyncState state;
    state.diary = query.blob(0);
    state.installation = query.blob(1);
    state.place = query.blob(2);
    state.nextSequence = query.integer(3);
    state.lastNumber = query.integer(4);
    state.keyId = query.blob(5);
    state.generation = query.integer(6);
    state.keyAnnounced = query.blob(7);
    state.nameDigest = query.blob(8);
    if (!query.isNull(9))
        state.pendingSequence = query.integer(9);
    state.pendingDigest = query.blob(10);
    state.foreignRecord = query.blob(11);
    state.foreignKeyId = query.blob(12);
    state.foreignGeneration = query.integer(13);
    state.retired = query.blob(14);
    state.folder = query.blob(15);
    return state;
}

void save(const SqliteConnection& connection, const SyncState& state) {
    SqliteStatement write(
        connection,
        "INSERT OR REPLACE INTO ESITLEME (id, GUNLUK, KURULUM, YER, SIRA, SON_SAY, ANAHTAR, "
        "NESIL, ANAHTAR_YAYIN, AD_OZET, BEKLEYEN_SIRA, BEKLEYEN_OZET, YENI_KAYIT, "
        "YENI_ANAHTAR, YENI_NESIL, ESKI, KLASOR) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    write.bind(1, state.diary);
    write.bind(2, state.installation);
    write.bind(3, state.place);
    write.bind(4, state.nextSequence);
    write.bind(5, state.lastNumber);
    write.bind(6, state.keyId);
    write.bind(7, state.generation);
    write.bind(8, state.keyAnnounced);
    write.bind(9, state.nameDigest);
    if (state.pendingSequence)
        write.bind(10, *state.pendingSequence);
    write.bind(11, state.pendingDigest);
    write.bind(12, state.foreignRecord);
    write.bind(13, state.foreignKeyId);
    write.bind(14, state.foreignGeneration);
    write.bind(15, state.retired);
    write.bind(16, state.folder);
    write.run();
}
} // namespace SyncStateTable
