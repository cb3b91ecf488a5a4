// SPDX-License-Identifier: GPL-3.0-or-later
// How easily a password is guessed, by zxcvbn's estimate, and why: the reasons the question before a weak password
// names.
#pragma once

#include <QString>
#include <QStringList>

namespace PasswordStrength {
// The entropy zxcvbn must give a password for it to pass unquestioned: log2(10^8) guesses, where zxcvbn's score 3
// begins ("moderate protection from an offline slow-hash attack"). A copy of DATA.MDB is attacked exactly so, offline
// against Argon2id; below this bound one graphics card tries every guess in about a day. The bound of online guessing
// (10^6) would let a name and a year through, which such a card tries in minutes.
constexpr double kFairEntropyBits = 26.575;
// Fewer characters than this are questioned whatever the estimate: zxcvbn counts every byte of a letter outside ASCII
// (ş, ğ, ü) as a random character, and so overrates short Turkish passwords.
constexpr int kFairLength = 8;

// Empty for a fair password; otherwise why it is easy to guess, in Turkish, in the order the password shows it
// ("yalnızca 4 karakter", "sık kullanılan bir şifre"). The UTF-8 copy handed to zxcvbn is wiped before this returns.
QStringList weaknesses(const QString& password);
} // namespace PasswordStrength
