// SPDX-License-Identifier: GPL-3.0-or-later
// Someone who can write a sync folder but holds no password of the diary: another device, another program, or a
// person with access to the share. It plants what such a writer can: key announcements of a key of its own under
// the diary's id, named pipes, links to devices and to other folders, files far larger than any the program writes,
// bytes of no format under sync files' names, and other tools' partial files. None of it may ever be applied,
// adopted, asked for, or keep a pass from ending.
#pragma once

#include "ModelSyncEngine.h"
#include "TestRandom.h"
#include "Vault.h"

#include <QByteArray>
#include <QSet>
#include <QString>

class HostileWriter final {
public:
    HostileWriter(TestRandom& random, ModelSyncEngine& engine)
        : random_(random)
        , engine_(engine) {}

    // Plants one thing in the sync folder of installation `index` (on that computer only, as a local program would)
    // or in the cloud (as another device would), for the diary whose plain id is `diary`. Nothing goes into the
    // installation folders that `index` writes itself.
    void plant(int index, const QByteArray& diary);

    // The password of every key this writer announced: typing it must never change the diary.
    static QString password() { return QStringLiteral("yabancının parolası"); }
    bool announced(const QByteArray& keyId) const { return announcedKeys_.contains(keyId); }

private:
    void announceOwnKey(const QByteArray& diary);
    void plantUnreadable(const QString& installationFolder);
    void plantGarbage();
    // An installation folder in the sync folder of `index` that it does not write: one there, or a new one.
    QString someOtherFolder(int index);

    TestRandom& random_;
    ModelSyncEngine& engine_;
    QSet<QByteArray> announcedKeys_;
};
