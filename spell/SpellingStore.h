// SPDX-License-Identifier: GPL-3.0-or-later
// What the spelling check keeps inside DATA.MDB: the personal dictionary, sealed with the diary key like the
// entries (the words a user adds say as much about them as their entries do), and whether the check is on.
#pragma once

#include "DiaryDatabase.h"
#include "FailureNumbers.h"
#include "Vault.h"

#include <QStringList>

namespace SpellingStore {
// The failure number of a text that is no single word.
using FailureNumber::kNotAWord;

// The personal words, sorted; none in a diary that keeps none. A dictionary that does not open with `key` throws;
// one sealed in the older form is sealed again in the current one.
QStringList personalWords(const DiaryDatabase& database, const DiaryKey& key);
// Adds `word` to the personal words kept in the diary and returns them all. An empty text or one with a line break
// is refused with a Failure.
QStringList addPersonalWord(const DiaryDatabase& database, const DiaryKey& key, const QString& word);

// Whether the spelling check is on; it is unless switched off, and also when the diary cannot be read now (the
// screens report that failure by their own steps). A kept switch that does not open with `key` throws a Failure
// numbered Vault::kDamagedText: the check is on then, and the caller says why.
bool isOn(const DiaryDatabase& database, const DiaryKey& key);
void storeOn(const DiaryDatabase& database, const DiaryKey& key, bool on);
} // namespace SpellingStore
