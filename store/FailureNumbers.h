// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers that failures carry, as their messages show them. A store failure carries SQLite's extended result
// code and a file operation the system's error number; these are the program's own numbers and the SQLite codes
// that the program and its tests name.
#pragma once

#include <array>
#include <cstddef>

namespace FailureNumber {
// SQLite's codes, under the names sqlite3.h gives them (the store checks that they match).
constexpr int kSqliteReadOnly = 8;          // SQLITE_READONLY
constexpr int kSqliteCorrupt = 11;          // SQLITE_CORRUPT
constexpr int kSqliteCantOpen = 14;         // SQLITE_CANTOPEN
constexpr int kSqliteNotADatabase = 26;     // SQLITE_NOTADB
constexpr int kSqliteWriteFailed = 778;     // SQLITE_IOERR_WRITE
constexpr int kSqliteReadOnlyFolder = 1544; // SQLITE_READONLY_DIRECTORY

// The numbers the old data layer and printer gave these faults, so the messages stay familiar.
constexpr int kTypeMismatch = 13;   // a list item that holds no entry number
constexpr int kNullValue = 94;      // a column without a value
constexpr int kPrintFailure = 482;  // the printer refused the page or could not print
constexpr int kNoPrinter = 484;     // a printer was asked for while the system has none
constexpr int kNoCurrentRow = 3021; // a table without the row asked for

// An export's own.
constexpr int kProgramFile = 9201; // an export in place of one of the diary's own files

// The store's own.
constexpr int kNewerDiary = 9001;  // a diary of a newer layout than the program knows, which it never writes to
constexpr int kCopyStopped = 9002; // a copy of the diary stopped half-way because the session ended

// The vault's own.
constexpr int kDamagedRecord = 9101;    // a password record that is damaged or foreign
constexpr int kDamagedText = 9102;      // a sealed entry text that is damaged, moved or foreign
constexpr int kOutOfMemory = 9103;      // no locked memory for a key
constexpr int kNoEntryNumber = 9104;    // an entry text to be sealed for a number no entry can have (below 1)
constexpr int kKeyRevoked = 9105;       // a key wiped by a lock while work on another thread still held it
constexpr int kNoRecoveryKey = 9106;    // a diary for which no recovery key was made
constexpr int kWrongRecoveryKey = 9107; // a recovery key that is not the diary's, or a kept key pair swapped in

// The spelling check's own.
constexpr int kDictionaryUnreadable = 9211; // a spelling dictionary that cannot be read
constexpr int kNotAWord = 9212;             // a text for the personal dictionary that is no single word

// Every number above, once: a message's number must tell which failure it was. A test checks that no number of
// this header is missing here.
constexpr std::array kAll{
    kSqliteReadOnly, kSqliteCorrupt, kSqliteCantOpen, kSqliteNotADatabase, kSqliteWriteFailed, kSqliteReadOnlyFolder,
    kTypeMismatch,   kNullValue,     kPrintFailure,   kNoPrinter,          kNoCurrentRow,      kProgramFile,
    kNewerDiary,     kDamagedRecord, kDamagedText,    kOutOfMemory,        kNoEntryNumber,     kDictionaryUnreadable,
    kNotAWord,       kCopyStopped,   kKeyRevoked,     kNoRecoveryKey,      kWrongRecoveryKey};

constexpr bool allDistinct(const auto& numbers) {
    for (std::size_t i = 0; i < numbers.size(); ++i)
        for (std::size_t j = i + 1; j < numbers.size(); ++j)
            if (numbers[i] == numbers[j])
                return false;
    return true;
}
static_assert(allDistinct(kAll), "two failures share a number");
} // namespace FailureNumber
