// SPDX-License-Identifier: GPL-3.0-or-later
// The keys a synced diary had before its password changed, each sealed under the diary key in ESIT_ANAHTAR, so that
// the sync files sealed under them, this installation's and the others', still open.
#pragma once

#include "Vault.h"

#include <vector>

class SqliteConnection;

namespace OlderKeys {
// Whether the diary keeps older keys: only once sync has been turned on (the table ESITLEME holds a row).
bool areKept(const SqliteConnection& connection);
// Seals `older` under `current` and keeps it; a key kept already is kept once.
void add(const SqliteConnection& connection, const DiaryKey& current, const DiaryKey& older);
// Every older key that opens with `current`; one that does not open is passed over.
std::vector<DiaryKeyPtr> read(const SqliteConnection& connection, const DiaryKey& current);
} // namespace OlderKeys
