// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery key in the sync simulation: keys made on one installation or another, recoveries with the key an
// installation holds (a password change for sync), and recovery keys planted in the folder under a key the diary
// had before, as someone who still knows an old password could. Once the folders settle, every installation holds
// the same recovery key, one made in the run, that opens its diary key.
#pragma once

#include "DiaryRecovery.h"
#include "ModelSyncEngine.h"
#include "SyncTestBed.h"
#include "TestRandom.h"

#include <QSet>
#include <map>

class SimulatedRecovery final {
public:
    explicit SimulatedRecovery(TestRandom& random)
        : random_(random) {}

    void makeKey(const SyncTestBed& bed, int index);
    // Sets `password` on installation `index` with the recovery key its diary holds: the new diary key, or null
    // when it holds none.
    DiaryKeyPtr recover(const SyncTestBed& bed, int index, const QString& password) const;
    // A file in the cloud that tells a recovery key of the highest generation, sealed under one of `keys` that no
    // installation can take up again: announced at a generation below that of every installation's key and of the
    // backup waiting to be restored (`backup`, its file's bytes, empty for none), and held by none of them. Nothing
    // when there is no such key. (One a lagging installation can still take up is a case the code cannot tell from a
    // member's, and the README says what it costs.)
    void plantUnderRetiredKey(ModelSyncEngine& engine, const SyncTestBed& bed, const std::vector<DiaryKeyPtr>& keys,
                              const QByteArray& backup);
    // An empty text when every installation holds what it must. `exact`: no key made was lost with a restore, so
    // the one held is the newest made.
    QString check(const SyncTestBed& bed, bool exact) const;

private:
    void plant(ModelSyncEngine& engine, const QByteArray& diary, const DiaryKey& oldKey);

    struct Made {
        RecoverySecret secret;
        qint64 generation = 0;
    };

    TestRandom& random_;
    // Every recovery key made in the run, by its public key.
    std::map<QByteArray, Made> made_;
    QSet<QByteArray> planted_;
};
