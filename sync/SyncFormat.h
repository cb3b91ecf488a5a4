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
        // id, version, writer, counter, replaces, date, time, text: a new version of an entry that replaces others
        EntryEdited = 7,
        // id, version: a deletion of an entry whose current version, where it was deleted, was `version`
        EntryDeletedAt = 8,
        // text: the diary's recovery public key (32 bytes) and its generation (i64, little-endian), as the writing
        // installation holds it (SyncRecovery)
        RecoveryKey = 9,
    };
    Type type = Type::EntryAdded;
    QByteArray id;
    QString date;
    QString time;
    // UTF-8 text of an entry or a word or a name, or a key's bytes. Wiped by ~SyncRecord.
    QByteArray text;
    // Of an edit: the version's id, the installation that made it, its counter (one more than the greatest of those
    // it replaces) and the ids of the versions it replaces, 16 bytes each. Of a deletion at a version: that version.
    QByteArray version;
    QByteArray writer;
    quint64 counter = 0;
    QByteArray replaces;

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

// A proof that a key announcement was made by an installation that held a key the diary had before: the
// announcement's generation sealed under a key derived from that older key (never the older key itself), with the
// announcement's plain head and password record as associated data. It opens only for whoever holds the older key,
// and it tells nothing of the key announced.
struct SyncProof {
    QByteArray keyId; // Vault::keyId of the older key
    QByteArray sealed;
};

// The head of a file. All of it is authenticated with the records, so no field can be changed unnoticed. Of a file of
// version 2 the type, the generation and the record count are sealed with the records under the file's key: before
// that key is known, a file tells an announcement only by its password record and proofs, which must be read before.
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
    // Known once the file is opened, or from a proof (version 1: plain).
    quint64 generation = 0;
    QByteArray passwordRecord;     // Keys files only
    std::vector<SyncProof> proofs; // Keys files of version 2 only
};

namespace SyncFormat {
// The format this program writes; it reads this one and version 1, and leaves a file of a later one alone.
constexpr quint16 kVersion = 2;
// A file's records are sealed together, padded with zeros to this many bytes at least, and above that to their PADMÉ
// size (a length whose binary form ends in as many zeros as its top bit's place takes bits to write): no file tells
// how many records it holds nor an entry's exact length, and padding costs at most 12 %.
constexpr qsizetype kSmallestBody = 64;
qsizetype paddedSize(qsizetype plainSize);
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

// The bytes of a file with `head` (its version, count and sealed parts filled in here) and `records`. A Keys file is
// proven with each of `provers`, keys the diary had before; without them it keeps the proofs `head` has.
QByteArray write(SyncFileHead head, const DiaryKey& key, const std::vector<SyncRecord>& records,
                 const std::vector<const DiaryKey*>& provers = {});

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

// Reads the plain head alone, without opening anything; nothing when the bytes are no sync file.
std::optional<SyncFileHead> readHead(const QByteArray& bytes);
// The generation that `proof` of the announcement `head` gives, opened with `prover` (the key the proof names):
// nothing when it does not open, so when whoever made the announcement did not hold that key.
std::optional<quint64> openProof(const SyncFileHead& head, const SyncProof& proof, const DiaryKey& prover);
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
