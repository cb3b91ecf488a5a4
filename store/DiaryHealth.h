// SPDX-License-Identifier: GPL-3.0-or-later
// Tells a damaged diary file from a sound one, so that the login never takes damage for a wrong password. The looks
// before a password is tried read only the schema and the Admin table, whatever the size of the diary; the look at
// every page is SQLite's quick check, which reads the whole file.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class Failure;

namespace DiaryHealth {
// Whether a failure of SQLite says that the file is damaged: corrupt, or not a database at all.
bool isDamage(const Failure& failure);

// What the login finds before it shows: whether a password record is there, or why the file is damaged (it is not
// a database, lacks one of the diary's three tables, or holds entries but no password record).
struct FirstLook {
    std::optional<QString> damage;
    bool hasPasswordRecord = false;
};
FirstLook firstLook(const QString& path);

// The first password record, before any password is tried on it: the record, or why there is none to try (the file
// damaged as for firstLook, the record missing, empty or not of a password record's shape).
struct RecordLook {
    std::optional<QString> damage;
    QByteArray record;
};
RecordLook passwordRecord(const QString& path);

// SQLite's quick check of every page: nothing for a sound file, what it found otherwise.
std::optional<QString> pageDamage(const QString& path);

// Each throws the Failure of a file that cannot be looked at for another reason than damage (it is missing, it may
// not be read, another program holds it).
} // namespace DiaryHealth
