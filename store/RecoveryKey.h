// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery key: 128 random bits the user keeps apart from the computer, written in an alphabet without look-alike
// letters, that opens the diary key when the password is forgotten (DiaryRecovery).
#pragma once

#include <QString>
#include <optional>

// The recovery key's 128 bits, kept in locked memory that is wiped when the secret goes away. It moves, so that a
// parse can hand it back, but is never copied.
class RecoverySecret final {
public:
    static constexpr int kSize = 16;

    // Sixteen zero bytes.
    RecoverySecret();
    ~RecoverySecret();
    RecoverySecret(RecoverySecret&& other) noexcept;
    RecoverySecret& operator=(RecoverySecret&& other) noexcept;
    RecoverySecret(const RecoverySecret&) = delete;
    RecoverySecret& operator=(const RecoverySecret&) = delete;

    static RecoverySecret random();

    unsigned char* data() { return bytes_; }
    const unsigned char* data() const { return bytes_; }

private:
    unsigned char* bytes_;
};

namespace RecoveryKey {
// Crockford's base32: no I, L, O or U, so that no two characters are mistaken for each other.
inline constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// 26 characters carry 130 bits: the 128 of the secret, then two spare bits that are always zero.
constexpr int kLength = 26;

// The key as it is shown and printed: five groups of four characters and a last group of six, joined by hyphens
// ("K7Q2-M9XD-…-ABCDEF").
QString format(const RecoverySecret& secret);
// The last group of six characters, which the user types to show that the key was written down.
QString lastGroup(const RecoverySecret& secret);
// The secret a typed key spells, forgiving case, blanks and hyphens and reading O as 0 and I and L as 1. A text of
// the wrong length, with a character outside the alphabet, or whose spare bits are not zero spells none: `reason`,
// when given, then says why in a sentence for the user.
std::optional<RecoverySecret> parse(const QString& text, QString* reason = nullptr);
// A typed part of a key as parse reads it, in the alphabet's own characters: separators left out, case and the
// look-alike letters forgiven. A character outside the alphabet stays as typed, so that it matches none.
QString readTyped(const QString& text);
} // namespace RecoveryKey
