// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulatedRecovery.h"

#include "Failure.h"
#include "SqliteConnection.h"
#include "SyncFolderFiles.h"
#include "SyncState.h"
#include "SyncRecovery.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>

namespace {
// Makes recovery keys in a simulated diary, resets passwords with them, plants a false one and
// checks what every installation ends up holding. makeKey stores each secret under its public key;
// recover and check read the public key an installation holds now and look up the secret by it.
// plantUnderRetiredKey chooses an old diary key, and plant writes a record under it into the cloud
// and remembers the false public key for check. The installations must have been synced before
// check runs, since it reports any difference between them.
std::optional<RecoveryPublicKey> publicKeyOf(const SyncTestBed& bed, int index) {
    return DiaryRecovery::readPublicKey(SqliteConnection(bed.diaryPath(index), SqliteConnection::Mode::ReadOnly),
                                        *bed.keyOf(index));
}
// The highest generation `key` was announced at in the sync folders of `bed`; nothing when it never was.
std::optional<quint64> announcedGeneration(const SyncTestBed& bed, const DiaryKey& key) {
    const QByteArray keyId = Vault::keyId(key);
    // Knows this one key only, so a file under another key cannot be opened and does not count.
    const SyncFormat::KeyLookup lookup = [&](const QByteArray& id) { return id == keyId ? &key : nullptr; };
    std::optional<quint64> generation;
    for (int index = 0; index < bed.count(); ++index)
        for (const SyncFoundHead& found : SyncFolderFiles::heads(bed.syncFolder(index))) {
            // The head is compared first, which spares reading files that cannot matter.
            if (found.head.type != SyncFileHead::Type::Keys || found.head.keyId != keyId)
                continue;
            const std::optional<QByteArray> bytes = SyncFolderFiles::read(found.name.path);
            const SyncFormat::ReadFile file = SyncFormat::read(
                bytes.value_or(QByteArray()),
                {found.head.diary, found.installation, found.name.sequence, found.name.revision}, lookup);
            // What the head says counts only after the whole file was read with the key without a
            // problem.
            if (file.problem == SyncFormat::Problem::None)
                generation = std::max(generation.value_or(0), file.head.generation);
        }
    return generation;
}
QByteArray diaryOf(const SyncTestBed& bed) {
    // Needs a sync state in installation 0; plantUnderRetiredKey has made sure of one in every
    // diary before it asks.
    return SyncStateTable::load(SqliteConnection(bed.diaryPath(0), SqliteConnection::Mode::ReadOnly))->diary;
}
} // namespace

void SimulatedRecovery::makeKey(const SyncTestBed& bed, int index) {
    RecoverySecret secret = DiaryRecovery(bed.diaryPath(index)).makeKey(*bed.keyOf(index));
    // Read back after the making, since the diary holds the public key and generation that belong
    // to the secret.
    const std::optional<RecoveryPublicKey> made = publicKeyOf(bed, index);
    if (made)
        made_.emplace(made->key, Made{std::move(secret), made->generation});
}

DiaryKeyPtr SimulatedRecovery::recover(const SyncTestBed& bed, int index, const QString& password) const {
    // The key held here may have been made at another installation and have come by sync; made_
    // covers them all.
    const std::optional<RecoveryPublicKey> held = publicKeyOf(bed, index);
    if (!held)
        return nullptr;
    const auto found = made_.find(held->key);
    if (found == made_.end())
        return nullptr; // the check says so
    return DiaryRecovery(bed.diaryPath(index)).resetPassword(found->second.secret, password);
}

void SimulatedRecovery::plantUnderRetiredKey(ModelSyncEngine& engine, const SyncTestBed& bed,
                                             const std::vector<DiaryKeyPtr>& keys, const QByteArray& backup) {
    QTemporaryDir backupFolder;
    QStringList diaries;
    for (int index = 0; index < bed.count(); ++index)
        diaries << bed.diaryPath(index);
    if (!backup.isEmpty()) {
        QFile file(backupFolder.filePath(QStringLiteral("DATA.MDB")));
        if (!file.open(QIODevice::WriteOnly) || file.write(backup) != backup.size())
            return;
        // The file object ends with this block, which writes out its buffer before the copy is
        // opened as a diary below.
        diaries << file.fileName();
    }
    // An installation takes up only a key announced after its own, by generation and then by id.
    std::optional<qint64> lowest;
    QSet<QByteArray> held;
    for (const QString& diary : diaries) {
        const std::optional<SyncState> state =
            SyncStateTable::load(SqliteConnection(diary, SqliteConnection::Mode::ReadOnly));
        if (!state)
            return;
        // The backup counts as well: restoring it would take an installation back to its older
        // generation.
        lowest = std::min(lowest.value_or(state->generation), state->generation);
        held << state->keyId;
    }
    for (int index = 0; index < bed.count(); ++index)
        held << Vault::keyId(*bed.keyOf(index));
    for (const DiaryKeyPtr& key : keys) {
        const std::optional<quint64> generation = announcedGeneration(bed, *key);
        // The key must be in use nowhere and announced strictly below every diary. With diaries at
        // 5 and 3 and a backup at 2, a key announced at 1 will do, while one at 2 will not,
        // because equal generations are decided by id. The first key that fits is used, and if
        // none does, nothing is planted.
        if (!held.contains(Vault::keyId(*key)) && generation && qint64(*generation) < *lowest) {
            plant(engine, diaryOf(bed), *key);
            return;
        }
    }
}

void SimulatedRecovery::plant(ModelSyncEngine& engine, const QByteArray& diary, const DiaryKey& oldKey) {
    // The two ids together must be kSize bytes long, as the number below is written at that
    // offset.
    const QByteArray publicKey = SyncFormat::randomId() + SyncFormat::randomId();
    planted_ << publicKey;
    QByteArray text = publicKey;
    // Makes room first, because the write into data() does not lengthen the array.
    text.append(8, '\0');
    qToLittleEndian(qint64(1) << 40, text.data() + RecoveryPublicKey::kSize);
    std::vector<SyncRecord> records;
    records.emplace_back(SyncRecord::Type::RecoveryKey, QByteArray(), QString(), QString(), text);
    SyncFileHead head;
    head.type = SyncFileHead::Type::Records;
    head.diary = diary;
    head.installation = SyncFormat::randomId();
    head.sequence = 1;
    // The head gets a modest generation from 1 to 3; only the number inside the record is huge.
    head.generation = 1 + random_.below(3);
    engine.addToCloud(SyncFormat::folderName(head.installation) + QLatin1Char('/') + SyncFormat::fileName(1, 0),
                      SyncFormat::write(head, oldKey, records));
}

QString SimulatedRecovery::check(const SyncTestBed& bed, bool exact) const {
    std::vector<std::optional<RecoveryPublicKey>> held;
    for (int index = 0; index < bed.count(); ++index)
        held.push_back(publicKeyOf(bed, index));
    // With no key anywhere there is nothing to compare. That is a failure only when an exact
    // result is asked for and a key was made.
    if (std::none_of(held.begin(), held.end(), [](const auto& key) { return key.has_value(); }))
        return made_.empty() || !exact ? QString() : QStringLiteral("no installation holds a recovery key");
    for (int index = 0; index < bed.count(); ++index) {
        if (!held[index])
            return QStringLiteral("installation %1 holds no recovery key, another does").arg(index);
        if (held[index]->key != held[0].value_or(RecoveryPublicKey{}).key)
            return QStringLiteral("installations 0 and %1 hold different recovery keys").arg(index);
        // Comes before the search in made_, which would report a planted key merely as one nobody
        // made.
        if (planted_.contains(held[index]->key))
            return QStringLiteral("installation %1 took up a planted recovery key").arg(index);
        const auto found = made_.find(held[index]->key);
        if (found == made_.end())
            return QStringLiteral("installation %1 holds a recovery key nobody made").arg(index);
        // A secret that does not open the diary throws; the catch turns that into a message naming
        // the installation.
        try {
            const DiaryKeyPtr opened = DiaryRecovery(bed.diaryPath(index)).openDiaryKey(found->second.secret);
            // Opening is not enough: the key that comes out must be the one the installation uses
            // now, also after its diary key was changed.
            if (Vault::keyId(*opened) != Vault::keyId(*bed.keyOf(index)))
                return QStringLiteral("the recovery key of %1 opens a key it no longer has").arg(index);
        } catch (const Failure& failure) {
            return QStringLiteral("the recovery key of %1 does not open it: %2").arg(index).arg(failure.description());
        }
    }
    if (!exact)
        return {};
    // Newest means the highest generation, and among equals the greater public key: of two keys
    // made apart at generation 2, the one whose bytes sort later must be held. made_ is not empty
    // here, as every held key was found in it.
    const auto newest = std::max_element(made_.begin(), made_.end(), [](const auto& a, const auto& b) {
        return std::pair(a.second.generation, a.first) < std::pair(b.second.generation, b.first);
    });
    return held[0]->key == newest->first ? QString() : QStringLiteral("the recovery key held is not the newest made");
}
