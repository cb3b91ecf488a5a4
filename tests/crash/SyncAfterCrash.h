// SPDX-License-Identifier: GPL-3.0-or-later
// What the program does next from a crash state of an operation that changes which key a synced diary has (a join,
// taking up a changed password, a restore), and what that must come to. The state lies in a folder laid out as
// CrashLayout says; another installation of the diary syncs through the same sync folder from a diary kept apart.
// From the state: the login opens the diary with the one password that opens it and lets go of a diary a restore
// replaced; a diary that does not sync through the sync folder yet makes the login's pass through the folder its
// settings name, if any, which must write nothing there, and is then given the sync folder as its screen gives it
// (joining the folder's diary with its password when the folder holds another); then the two installations pass in
// turn, each taking up the folder's password when told it changed, until a pass writes and learns nothing. Both must
// then hold the same entries, all of them, with nothing set aside, and the folder's password must open the diary.
#pragma once

#include "Vault.h"

#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <utility>

// A diary that must lie whole beside the one in place, kept by a restore.
struct KeptDiary {
    QString password;
    QStringList entries;
};

struct SyncGoal {
    // Every password the diary of the state may open with.
    QStringList passwords;
    // The password of the sync folder's newest key: typed to join and to take up a change.
    QString folderPassword;
    // Every entry both must end with, as shown (date, time, text), sorted.
    QStringList entries;
    // For a restore: the diary it replaces, which must wait whole beside the diary until the login once the diary
    // no longer opens with the replaced one's password.
    std::optional<KeptDiary> replaced = {};
};

class SyncAfterCrash final {
public:
    static constexpr int kPasses = 12;

    // `otherDiary` is the other installation's diary file as it was when the operation ran, `otherKey` its key.
    SyncAfterCrash(QByteArray otherDiary, DiaryKeyPtr otherKey, SyncGoal goal);

    // Throws std::runtime_error saying what does not come right.
    void operator()(const QString& root);

private:
    // The key of the one password that opens the diary, and that password.
    std::pair<DiaryKeyPtr, QString> login(const QString& diaryPath) const;
    void requireReplacedKept(const QString& program, const QString& password) const;
    DiaryKeyPtr turnSyncOn(const QString& root, DiaryKeyPtr key) const;
    // A diary whose settings still name the folder it synced through before the operation makes the login's pass
    // there, which finds nothing new and writes nothing.
    void passLeavingUnchanged(const QString& diaryPath, const QString& folder, const DiaryKeyPtr& key) const;
    QString layOtherDiary() const;

    QByteArray otherDiary_;
    DiaryKeyPtr otherKey_;
    SyncGoal goal_;
    QTemporaryDir otherFolder_;
    // Key derivation is slow on purpose; a record and a password give the same key every time.
    mutable std::map<std::pair<QByteArray, QString>, DiaryKeyPtr> keys_;
};
