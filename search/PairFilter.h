// SPDX-License-Identifier: GPL-3.0-or-later
// A quick look at the UTF-8 bytes of a text that rules out most texts whose folded form cannot hold a term, without
// folding them. A search over a large diary looks at every entry and finds the term in few of them; folding every
// text to look for it costs several times what this look costs.
//
// The look is for two units the folded term holds one after the other, say "nb" of "istanbul". A folded text holds
// them only where one of these stands in the text:
//  - two ASCII bytes side by side that fold to them ("nb", "NB", "nB", "Nb");
//  - a character beyond ASCII that folds to either unit, to several units or to none (ñ, ŉ, a combining mark),
//    since such a character may make or join the pair.
// Bytes that are not UTF-8 fold to U+FFFD, which a pair of the filter never holds. Where the look finds one of these,
// the text may hold the term and is folded in full; where it finds none, the text cannot hold it.
#pragma once

#include "TurkishFolding.h"

#include <QByteArrayView>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

class PairFilter final {
public:
    // The filter for the pair of `folded` (a term folded in `form`) that Turkish text holds the fewest places to look
    // at for; none when the term has fewer than two units.
    static std::optional<PairFilter> forTerm(TurkishFolding& folding, TurkishFolding::Form form,
                                             std::u16string_view folded);

    // False only when the text of `utf8`, folded in the filter's form, cannot hold the pair.
    bool mayHold(QByteArrayView utf8);

    // The two units looked for.
    char16_t first() const { return first_; }
    char16_t second() const { return second_; }
    // About how many places in each character of Turkish text the look has to stop at.
    double cost() const { return cost_; }

private:
    PairFilter(TurkishFolding& folding, TurkishFolding::Form form, char16_t first, char16_t second,
               const std::array<char16_t, 0x80>& asciiFolds, double cost);

    // Whether the character beyond ASCII whose lead byte stands at `at` may make or join the pair.
    bool mattersAt(QByteArrayView utf8, qsizetype at);
    bool matters(char32_t c);
    bool holdsAsciiPair(uint8_t byte, uint8_t next) const;

    TurkishFolding* folding_;
    TurkishFolding::Form form_;
    char16_t first_;
    char16_t second_;
    double cost_ = 0;
    // The ASCII bytes that fold to the first and to the second unit: none, one, or a letter in both cases. Unused
    // places hold NUL, which at worst makes a NUL byte one more place to look at.
    std::array<uint8_t, 2> firstBytes_{};
    std::array<uint8_t, 2> secondBytes_{};
    // The second bytes of the lowercase Turkish letters and İ, for those that do not matter for this pair: they are
    // passed over many at a time. The place of a letter that matters holds NUL, which never follows a lead byte in
    // UTF-8; so that letter is looked at one at a time.
    std::array<uint8_t, 7> plainLetterSeconds_{};
    // Whether each character of the basic plane matters: 0 until asked, then 1 (no) or 2 (yes).
    std::vector<uint8_t> basicPlane_;
    std::unordered_map<char32_t, bool> astral_;
};
