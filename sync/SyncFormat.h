// SPDX-License-Identifier: GPL-3.0-or-later
// The files of a sync folder: each written once by one installation, named by its sequence number and revision,
// holding records each sealed under the diary key for its place in the file.
#pragma once

#include "Vault.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// What one record of a sync file says.
struct SyncRecord {
    enum class Type : quint8 {
        EntryAdded = 1,   // id, date, time, text
        EntryDeleted = 2, // id
        WordAdded = 3,    // text: one word of the personal dictionary
        OlderKey = 4,     // text: the 32 bytes of a key the diary had before
        Name = 5,         // text: the name the writing installation goes by
        Place = 6,        // text: where the writing installation is (SyncPassInput::place)
    };
    Type type = Type::EntryAdded;
    QByteArray id;
    QString date;
    QString time;
    // UTF-8 text of an entry or a word or a name, or a key's bytes. Wiped by ~SyncRecord.
    QByteArray text;

    ~SyncRecord();
    SyncRecord() = default;
    SyncRecord(Type type, QByteArray id, QString date, QString time, QByteArray text);
    SyncRecord(const SyncRecord&) = default;
    SyncRecord(SyncRecord&&) = default;
    SyncRecord& operator=(const SyncRecord&) = default;
    SyncRecord& operator=(SyncRecord&&) = default;

    // Wipes the text and leaves it empty; a text a copy shares is left to the last copy to wipe.
    void dropText();
};

// The plain head of a file. All of it is authenticated with every record, so no field can be changed unnoticed.
struct SyncFileHead {
    enum class Type : quint8 {
        Records = 1,
        // A key announced: the password record that seals it under the password (Argon2id, as the diary's own), and
        // its records the keys it replaced, sealed under it.
        Keys = 2,
    };
    quint16 version = 0;
    Type type = Type::Records;
    // The diary the file belongs to (16 bytes): the id of the key it had when sync was first turned on, so that
    // copies of one diary share it and no other diary has it.
    QByteArray diary;
    QByteArray installation; // 16 bytes
    quint64 sequence = 0;
    quint32 revision = 0;
    QByteArray keyId; // Vault::keyId of the key that sealed the records
    // Of a Keys file: how many password changes the key stands after; the newest key wins when two were made apart.
    quint64 generation = 0;
    QByteArray passwordRecord; // Keys files only
};

namespace SyncFormat {
// The format this program writes and reads; a file of a later one is left alone.
constexpr quint16 kVersion = 1;
constexpr int kIdSize = 16;

// `000000000042-0.tvs`: the sequence number and the revision (a file rewritten without the texts of deleted entries
// gets the next revision of the same number).
QString fileName(quint64 sequence, quint32 revision);
// The sequence number and revision a file's name gives; nothing for a name this program never writes (a temporary
// file, or a sync tool's conflict copy such as `…sync-conflict-…` or `… (conflicted copy) …`).
std::optional<std::pair<quint64, quint32>> parseFileName(const QString& name);
// An installation's folder: its id in hex.
QString folderName(const QByteArray& installation);
std::optional<QByteArray> parseFolderName(const QString& name);

QByteArray randomId();

// The bytes of a file with `head` (its version, count and sealed parts filled in here) and `records`.
QByteArray write(SyncFileHead head, const DiaryKey& key, const std::vector<SyncRecord>& records);

enum class Problem {
    None,
    Damaged,      // cut short, changed, or not where it was written for
    OtherDiary,   // of another diary that shares the folder
    NewerVersion, // of a format this program does not know
    UnknownKey,   // sealed under a key this diary does not have (yet)
};

struct ReadFile {
    Problem problem = Problem::None;
    SyncFileHead head;
    std::vector<SyncRecord> records;
};

// The key of a key id, or null when the diary does not have it.
using KeyLookup = std::function<const DiaryKey*(const QByteArray& keyId)>;

// Reads the head alone, without opening anything; nothing when the bytes are no sync file.
std::optional<SyncFileHead> readHead(const QByteArray& bytes);
// The key `keyId` that a key announcement names, opened from its password record with `password`. Null when the
// password does not open the record, when the record was damaged on the way (a diary that lacks the key cannot check
// the head), or when it opens another key than the one named.
DiaryKeyPtr openAnnouncedKey(const QByteArray& passwordRecord, const QByteArray& keyId, const QString& password);
// Where a file was found: the diary it is read for, the folder of its installation, and its name.
struct Address {
    QByteArray diary;
    QByteArray installation;
    quint64 sequence = 0;
    quint32 revision = 0;
};

// Reads and opens a whole file found at `address`: a file whose head says otherwise, or with a record that does not
// open, gives no record at all.
ReadFile read(const QByteArray& bytes, const Address& address, const KeyLookup& keys);
} // namespace SyncFormat
