// SPDX-License-Identifier: GPL-3.0-or-later
// The tables the program adds to the three of a diary, created in one place by version, and the list of every
// table that holds sealed texts.
#pragma once

#include "Vault.h"

#include <array>

class SqliteConnection;

// The place the draft's text is sealed for: its kind alone, as the diary holds one draft.
inline const EntryPlace kDraftPlace{0, QString(), QString(), SealedKind::Draft};
// The place the personal spelling dictionary is sealed for: its kind alone, as the diary holds one.
inline const EntryPlace kPersonalWordsPlace{0, QString(), QString(), SealedKind::PersonalWords};
// The place of the personal words a sync folder has carried, as the diary holds one such list.
inline const EntryPlace kSyncedWordsPlace{0, QString(), QString(), SealedKind::SyncedWords};

// The place a setting's value is sealed for: its kind and its name, so that no value opens under another name.
inline EntryPlace settingPlace(const QString& name) {
    return {0, name, QString(), SealedKind::Setting};
}

// A table whose column VERI holds texts sealed under the diary key, as the password change seals them again.
struct SealedTable {
    const char* name;
    // The three columns of a row (or constants) that give the number, date and time of the place its text is sealed
    // for, as in EntryPlace.
    const char* placeColumns;
    SealedKind kind;
    // A text that does not open with the diary key is damaged already: an entry stays as it is, for the user to see;
    // a draft or the personal words go, so that they do not stand in the way of the next one.
    bool keepsUnopened;
};

namespace DiarySchema {
// The version of the newest layout this program knows, as PRAGMA user_version records it in the file:
//   0  the three tables of the first diaries: Admin, HAYAT, YEDEK (store/schema.sql)
//   1  TASLAK (the draft), SOZLUK (the personal words), AYAR (settings, in plain text)
//   2  AYAR's values sealed under the diary key; the plain ones of version 1 are dropped, as nothing vouches for them
//   3  the tables of sync: ESITLEME, KIMLIK, SILINEN, ESIT_KONUM, ESIT_AD, ESIT_ANAHTAR, ESIT_SOZLUK
//   4  KIMLIK's index by file kept only for the entries not yet published
//   5  ESITLEME.KLASOR: the sync folder the installation's place was taken for
//   6  KURTARMA: the recovery key's public key and the diary key sealed to it
//   7  the history of edited entries: GECMIS (earlier versions, sealed) and SURUM (the current version's id)
//   8  the sync of edits: ESIT_SURUM, ESIT_BEKLEYEN, ESIT_GORULEN, ESIT_YENIDEN and the triggers that fill them
constexpr int kCurrentVersion = 8;

// Every table that holds sealed texts; the password change walks them all. A table that a later version adds and
// that holds sealed texts belongs here (a test fails otherwise). KURTARMA is the one other: its public key is bytes,
// not a text, and the diary key is sealed to it rather than under the diary key, so the password change seals it
// again by DiaryRecovery::sealNewDiaryKey.
inline const std::array kSealedTables{
    SealedTable{"HAYAT", "SAY, TARIH, SAAT", SealedKind::Entry, true},
    SealedTable{"TASLAK", "0, '', ''", SealedKind::Draft, false},
    SealedTable{"SOZLUK", "0, '', ''", SealedKind::PersonalWords, false},
    SealedTable{"AYAR", "0, AD, ''", SealedKind::Setting, false},
    SealedTable{"ESIT_ANAHTAR", "0, KIMLIK, ''", SealedKind::OlderKey, false},
    SealedTable{"ESIT_AD", "0, KURULUM, ''", SealedKind::InstallationName, false},
    SealedTable{"ESIT_SOZLUK", "0, '', ''", SealedKind::SyncedWords, false},
    // A version is sealed for its entry and its id (EntryHistory), so that it opens neither in another entry's
    // history nor in another row of the same one. One that does not open stays, to be shown as damaged.
    SealedTable{"GECMIS", "SAY, hex(KIMLIK), ''", SealedKind::History, true},
    // An edit waiting for its entry, sealed for its version, entry, writer, parents, counter, date and time.
    SealedTable{"ESIT_BEKLEYEN",
                "0, lower(hex(KIMLIK || GIRDI || YAZAN || ONCEKI)) || ':' || SAYAC, "
                "TARIH || ' ' || SAAT",
                SealedKind::SyncWaitingEdit, false},
};

int version(const SqliteConnection& connection);
bool hasTable(const SqliteConnection& connection, const char* name);
// Whether `table` has `column`: a diary only read since an older version of the program may lack it.
bool hasColumn(const SqliteConnection& connection, const char* table, const char* column);
// Throws a Failure when the file is of a newer layout than this program knows: it is never written to.
void refuseNewer(const SqliteConnection& connection);
// Adds what the file lacks of the tables this program knows and records the version, or throws as refuseNewer.
// Called inside the write's transaction, so a failure leaves the file as it was.
void bringUpToDate(const SqliteConnection& connection);
// The number the next entry gets, never one an entry had before. It is chosen before the row is written because the
// sealed text is bound to it; AUTOINCREMENT would pick the same one.
qint64 nextEntryNumber(const SqliteConnection& connection);
} // namespace DiarySchema
