// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncJoin.h"

#include "SyncRecovery.h"
#include "DiaryDatabase.h"
#include "DiarySchema.h"
#include "SqliteConnection.h"
#include "SyncAnnouncements.h"
#include "SyncFolderFiles.h"
#include "SyncFormat.h"
#include "SyncLedger.h"
#include "SyncKeyRing.h"
#include "SyncSettings.h"
#include "SyncState.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <map>
#include <set>
#include <tuple>

namespace {
using EntryDigest = QByteArray;

// Each part with its length, so that no two entries run together into the same bytes.
EntryDigest digestOf(const QString& date, const QString& time, const QByteArray& text) {
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    for (const QByteArray& part : {date.toUtf8(), time.toUtf8(), text}) {
        const quint64 size = qToLittleEndian(quint64(part.size()));
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
        hash.addData(part);
    }
    return hash.result();
}

// What orders the versions of an entry: the one shown is the greatest.
using EditOrder = std::tuple<quint64, QByteArray, QByteArray>;

// Keeps the edit of `record` for its entry when it is the greatest seen yet.
void keepGreatest(std::map<QByteArray, std::pair<EditOrder, EntryDigest>>& edited, const SyncRecord& record) {
    const EditOrder order{record.counter, record.writer, record.version};
    const auto found = edited.find(record.id);
    if (found == edited.end() || found->second.first < order)
        edited[record.id] = {order, digestOf(record.date, record.time, record.text)};
}

// The records of a file of the folder's diary; none when it does not read or open.
std::vector<SyncRecord> recordsOf(const SyncFoundHead& found, const SyncFolderDiary& folderDiary,
                                  const SyncFormat::KeyLookup& keys) {
    const std::optional<QByteArray> bytes = SyncFolderFiles::read(found.name.path);
    if (!bytes)
        return {};
    const SyncFormat::Address address{folderDiary.diary, found.installation, found.name.sequence, found.name.revision};
    return SyncFormat::read(*bytes, address, keys).records;
}

// The keys the folder's files are sealed under: its diary's key, and the older keys its announcements hand on,
// which may open further announcements.
SyncKeyRing folderKeys(const std::vector<SyncFoundHead>& heads, const SyncFolderDiary& folderDiary,
                       const DiaryKeyPtr& key) {
    SyncKeyRing ring(key, {});
    for (bool learnt = true; learnt;) {
        learnt = false;
        for (const SyncFoundHead& found : heads) {
            if (found.head.type != SyncFileHead::Type::Keys || !ring.find(found.head.keyId))
                continue;
            for (const SyncRecord& record : recordsOf(found, folderDiary, ring.lookup()))
                if (record.type == SyncRecord::Type::OlderKey)
                    learnt = ring.learn(record.text) != nullptr || learnt;
        }
    }
    return ring;
}

// The ids of the entries the folder's diary holds, by the date, time and text of their current versions: those its
// files add and none deletes, each as its greatest edit leaves it. One date, time and text written twice there has
// two ids.
std::map<EntryDigest, std::vector<QByteArray>> folderEntries(const SyncFolderDiary& folderDiary,
                                                             const DiaryKeyPtr& key) {
    const std::vector<SyncFoundHead> heads = SyncFolderFiles::heads(folderDiary.folder);
    const SyncKeyRing ring = folderKeys(heads, folderDiary, key);
    std::map<QByteArray, EntryDigest> added;
    std::map<QByteArray, std::pair<EditOrder, EntryDigest>> edited;
    std::set<QByteArray> deleted;
    for (const SyncFoundHead& found : heads) {
        if (found.head.type != SyncFileHead::Type::Records)
            continue;
        for (const SyncRecord& record : recordsOf(found, folderDiary, ring.lookup())) {
            if (record.type == SyncRecord::Type::EntryAdded)
                added.emplace(record.id, digestOf(record.date, record.time, record.text));
            else if (record.type == SyncRecord::Type::EntryEdited)
                keepGreatest(edited, record);
            else if (record.type == SyncRecord::Type::EntryDeleted || record.type == SyncRecord::Type::EntryDeletedAt)
                deleted.insert(record.id);
        }
    }
    std::map<EntryDigest, std::vector<QByteArray>> ids;
    for (const auto& [id, digest] : added) {
        if (deleted.contains(id))
            continue;
        const auto edit = edited.find(id);
        ids[edit == edited.end() ? digest : edit->second.second].push_back(id);
    }
    return ids;
}

// Gives each entry here that equals one of the folder's diary that entry's id, as one another installation
// published: the folder's file brings nothing new when it is applied, and this one is not published again.
void becomeFolderEntries(const SqliteConnection& connection, const SyncFolderDiary& folderDiary,
                         const DiaryKeyPtr& key) {
    std::map<EntryDigest, std::vector<QByteArray>> ids = folderEntries(folderDiary, key);
    if (ids.empty())
        return;
    std::vector<std::pair<qint64, QByteArray>> matched;
    {
        SqliteStatement entries(connection, "SELECT SAY, TARIH, SAAT, VERI FROM HAYAT ORDER BY SAY");
        QByteArray text;
        while (entries.step()) {
            const Entry entry{entries.integer(0), entries.text(1), entries.text(2), entries.blob(3)};
            try {
                Vault::cozUtf8(*key, entry.sealedText, entry.place(), text);
            } catch (const Failure&) {
                continue; // damaged here: no text to compare
            }
            const auto found = ids.find(digestOf(entry.date, entry.time, text));
            Vault::wipe(text.data(), std::size_t(text.size()));
            if (found == ids.end() || found->second.empty())
                continue;
            matched.emplace_back(entry.number, found->second.back());
            found->second.pop_back();
        }
    }
    SqliteStatement claim(connection, "INSERT OR REPLACE INTO KIMLIK (SAY, KIMLIK, DOSYA) VALUES (?, ?, -1)");
    for (const auto& [number, id] : matched) {
        claim.reset();
        claim.bind(1, number);
        claim.bind(2, id);
        claim.run();
    }
}

// Makes the diary a new installation of the folder's diary, at `place`, that publishes every entry at its next pass;
// the installation it was is let go of.
void becomeInstallation(const SqliteConnection& connection, const SyncFolderDiary& folderDiary,
                        const SyncAdoptedKey& opened, const QByteArray& place) {
    DiarySchema::bringUpToDate(connection);
    SyncState state;
    if (std::optional<SyncState> loaded = SyncStateTable::load(connection)) {
        SyncLedger::leaveInstallation(connection, loaded->installation, 0, true);
        state.lastNumber = loaded->lastNumber;
    }
    state.diary = folderDiary.diary;
    state.installation = SyncFormat::randomId();
    state.place = place;
    state.keyId = opened.keyId;
    state.generation = qint64(opened.generation);
    SyncStateTable::save(connection, state);
}

// The id this diary has, or would take when sync is turned on.
QByteArray diaryIdOf(const QString& diaryPath, const DiaryKey& key) {
    const SqliteConnection connection(diaryPath, SqliteConnection::Mode::ReadOnly);
    const std::optional<SyncState> state = SyncStateTable::load(connection);
    return state ? state->diary : Vault::keyId(key);
}
} // namespace

namespace SyncJoin {
std::optional<SyncFolderDiary> otherDiaryIn(const QString& folder, const QString& diaryPath, const DiaryKey& key) {
    const QByteArray ours = diaryIdOf(diaryPath, key);
    const std::vector<SyncFoundHead> heads = SyncFolderFiles::heads(folder);
    std::optional<QByteArray> other;
    // A file damaged or still being carried has no head to read, and tells nothing.
    for (const SyncFoundHead& found : heads) {
        const SyncFileHead& head = found.head;
        if (head.diary == ours)
            return std::nullopt; // the folder holds this diary
        if (head.type == SyncFileHead::Type::Keys && head.installation == found.installation && !other)
            other = head.diary;
    }
    if (!other)
        return std::nullopt;
    return SyncFolderDiary{*other, SyncAnnouncements::of(heads, *other), folder};
}

DiaryKeyPtr join(const SyncFolderDiary& folderDiary, const QString& diaryPath, const DiaryKey& key,
                 const QString& password, const QByteArray& place) {
    const SyncFormat::KeyLookup none = [](const QByteArray&) -> const DiaryKey* { return nullptr; };
    const std::optional<SyncAdoptedKey> opened = SyncAnnouncements::open(
        SyncAnnouncements::unproven(folderDiary.announcements), folderDiary.announcements, none, password);
    if (!opened)
        return nullptr;
    SyncSettings settings = SyncSettings::read(DiaryDatabase(diaryPath), key);
    settings.folder = folderDiary.folder;
    // One transaction: cut short, the diary is the one it was with the folder it synced through, or an installation
    // of the folder's diary that syncs through its folder, never the new key with the old diary's id or folder.
    DiaryDatabase(diaryPath).replaceDiaryKey(key, *opened->key, opened->passwordRecord,
                                             [&](const SqliteConnection& connection) {
                                                 becomeInstallation(connection, folderDiary, *opened, place);
                                                 becomeFolderEntries(connection, folderDiary, opened->key);
                                                 settings.write(connection, *opened->key);
                                                 SyncRecovery::yieldAtJoin(connection, *opened->key);
                                             });
    return opened->key;
}
} // namespace SyncJoin
