// SPDX-License-Identifier: GPL-3.0-or-later
#include "PairFilter.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <iterator>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
using Form = TurkishFolding::Form;

constexpr char16_t kReplacement = u'\uFFFD';

// The lowercase Turkish letters beyond ASCII, and İ: one character in about twelve of Turkish text. Each is written
// as a lead byte (C3, C4 or C5) and a second byte.
struct PlainLetter {
    char16_t letter;
    uint8_t lead;
    uint8_t second;
};
constexpr std::array<PlainLetter, 7> kPlainLetters = {{
    {u'ç', 0xC3, 0xA7},
    {u'ö', 0xC3, 0xB6},
    {u'ü', 0xC3, 0xBC},
    {u'ğ', 0xC4, 0x9F},
    {u'İ', 0xC4, 0xB0},
    {u'ı', 0xC4, 0xB1},
    {u'ş', 0xC5, 0x9F},
}};
// The look passes them over by their lead bytes in this order: three of C3, three of C4, one of C5.
static_assert(kPlainLetters[0].lead == 0xC3 && kPlainLetters[2].lead == 0xC3 && kPlainLetters[3].lead == 0xC4 &&
              kPlainLetters[5].lead == 0xC4 && kPlainLetters[6].lead == 0xC5);

// About how often each letter stands in Turkish text, as a share of all its characters; a capital stands about a
// twentieth as often as its small letter.
double shareOf(char16_t c) {
    static const std::pair<char16_t, double> kLetters[] = {
        {u'a', .119}, {u'b', .028}, {u'c', .010}, {u'ç', .012}, {u'd', .047}, {u'e', .089}, {u'f', .005},
        {u'g', .013}, {u'ğ', .011}, {u'h', .012}, {u'ı', .051}, {u'i', .086}, {u'j', .001}, {u'k', .047},
        {u'l', .059}, {u'm', .038}, {u'n', .075}, {u'o', .025}, {u'ö', .008}, {u'p', .009}, {u'r', .067},
        {u's', .030}, {u'ş', .018}, {u't', .030}, {u'u', .032}, {u'ü', .019}, {u'v', .010}, {u'y', .034},
        {u'z', .015}, {u'â', .001}, {u'î', .001}, {u'û', .001}, {u' ', .150}};
    const QChar lower = QChar(c).toLower();
    const double capital = lower != QChar(c) ? 1.0 / 20 : 1.0;
    for (const auto& [letter, share] : kLetters)
        if (letter == lower.unicode())
            return share * capital;
    return c < 0x80 ? .002 : .0;
}

// The characters beyond ASCII that Turkish text holds often.
constexpr char16_t kTurkishLetters[] = {u'ç', u'ğ', u'ı', u'ö', u'ş', u'ü', u'Ç', u'Ğ', u'İ',
                                        u'Ö', u'Ş', u'Ü', u'â', u'î', u'û', u'Â', u'Î', u'Û'};

// Whether a character that folds to `folded` may make or join the pair: it folds to either unit, or to nothing.
bool mayMakePair(const std::u16string& folded, char16_t first, char16_t second) {
    return folded.empty() || folded.find(first) != std::u16string::npos || folded.find(second) != std::u16string::npos;
}

// What the ASCII characters and the common Turkish letters fold to, asked once for all the pairs of a term.
struct KnownFolds {
    std::array<char16_t, 0x80> ascii{};
    std::array<std::u16string, std::size(kTurkishLetters)> letters;
};

// None when an ASCII character does not fold to one unit: the way past the ASCII bytes holds only where each of them
// does, as ICU folds them today.
std::optional<KnownFolds> knownFolds(TurkishFolding& folding, Form form) {
    KnownFolds folds;
    for (char16_t c = 0; c < 0x80; ++c) {
        const std::u16string folded = folding.foldedCharacter(c, form);
        if (folded.size() != 1)
            return std::nullopt;
        folds.ascii[c] = folded.front();
    }
    for (std::size_t i = 0; i < folds.letters.size(); ++i)
        folds.letters[i] = folding.foldedCharacter(kTurkishLetters[i], form);
    return folds;
}

// About how many places in each character of Turkish text the look stops at for the pair: pairs of ASCII bytes that
// fold to it, and common letters that may make or join it.
double costOf(const KnownFolds& folds, char16_t first, char16_t second) {
    double asciiFirst = 0;
    double asciiSecond = 0;
    for (char16_t c = 0; c < 0x80; ++c) {
        asciiFirst += folds.ascii[c] == first ? shareOf(c) : 0;
        asciiSecond += folds.ascii[c] == second ? shareOf(c) : 0;
    }
    double cost = asciiFirst * asciiSecond;
    for (std::size_t i = 0; i < folds.letters.size(); ++i)
        cost += mayMakePair(folds.letters[i], first, second) ? shareOf(kTurkishLetters[i]) : 0;
    return cost;
}
} // namespace

PairFilter::PairFilter(TurkishFolding& folding, Form form, char16_t first, char16_t second,
                       const std::array<char16_t, 0x80>& asciiFolds, double cost)
    : folding_(&folding)
    , form_(form)
    , first_(first)
    , second_(second)
    , cost_(cost)
    , basicPlane_(0x10000, 0) {
    std::size_t firsts = 0;
    std::size_t seconds = 0;
    for (char16_t c = 0; c < 0x80; ++c) {
        if (asciiFolds[c] == first && firsts < firstBytes_.size())
            firstBytes_[firsts++] = uint8_t(c);
        if (asciiFolds[c] == second && seconds < secondBytes_.size())
            secondBytes_[seconds++] = uint8_t(c);
    }
    for (std::size_t i = 0; i < kPlainLetters.size(); ++i)
        plainLetterSeconds_[i] = matters(kPlainLetters[i].letter) ? 0 : kPlainLetters[i].second;
}

std::optional<PairFilter> PairFilter::forTerm(TurkishFolding& folding, Form form, std::u16string_view folded) {
    const std::optional<KnownFolds> folds = knownFolds(folding, form);
    if (!folds)
        return std::nullopt;
    std::optional<std::size_t> best;
    double bestCost = 0;
    for (std::size_t i = 0; i + 1 < folded.size(); ++i) {
        // The filter takes bytes that are not UTF-8 as U+FFFD that does not matter; a pair holding it would.
        if (folded[i] == kReplacement || folded[i + 1] == kReplacement)
            continue;
        const double cost = costOf(*folds, folded[i], folded[i + 1]);
        if (!best || cost < bestCost) {
            best = i;
            bestCost = cost;
        }
    }
    if (!best)
        return std::nullopt;
    return PairFilter(folding, form, folded[*best], folded[*best + 1], folds->ascii, bestCost);
}

bool PairFilter::matters(char32_t c) {
    if (c < 0x10000) {
        uint8_t& known = basicPlane_[c];
        if (known == 0)
            known = mayMakePair(folding_->foldedCharacter(c, form_), first_, second_) ? 2 : 1;
        return known == 2;
    }
    const auto found = astral_.find(c);
    if (found != astral_.end())
        return found->second;
    const bool result = mayMakePair(folding_->foldedCharacter(c, form_), first_, second_);
    astral_.emplace(c, result);
    return result;
}

bool PairFilter::mattersAt(QByteArrayView utf8, qsizetype at) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    UChar32 c;
    U8_NEXT(bytes, at, utf8.size(), c);
    // As Qt decodes bytes that are not UTF-8, and as the folding folds them.
    return matters(c < 0 ? kReplacement : char32_t(c));
}

bool PairFilter::holdsAsciiPair(uint8_t byte, uint8_t next) const {
    return (byte == firstBytes_[0] || byte == firstBytes_[1]) && (next == secondBytes_[0] || next == secondBytes_[1]);
}

bool PairFilter::mayHold(QByteArrayView utf8) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const qsizetype size = utf8.size();
    qsizetype at = 0;
#if defined(__SSE2__)
    const auto splat = [](uint8_t byte) { return _mm_set1_epi8(char(byte)); };
    const auto is = [](__m128i bytes, __m128i value) { return _mm_cmpeq_epi8(bytes, value); };
    const __m128i firsts[2] = {splat(firstBytes_[0]), splat(firstBytes_[1])};
    const __m128i seconds[2] = {splat(secondBytes_[0]), splat(secondBytes_[1])};
    __m128i letterSeconds[kPlainLetters.size()];
    for (std::size_t i = 0; i < kPlainLetters.size(); ++i)
        letterSeconds[i] = splat(plainLetterSeconds_[i]);
    const __m128i leadC3 = splat(0xC3);
    const __m128i leadC4 = splat(0xC4);
    const __m128i leadC5 = splat(0xC5);
    const __m128i firstLead = splat(0xC0);
    // Sixteen places at a time: each byte with the one after it.
    for (; at + 16 < size; at += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 1));
        const __m128i pairs = _mm_and_si128(_mm_or_si128(is(here, firsts[0]), is(here, firsts[1])),
                                            _mm_or_si128(is(next, seconds[0]), is(next, seconds[1])));
        if (_mm_movemask_epi8(pairs) != 0)
            return true;
        const __m128i leads = is(_mm_max_epu8(here, firstLead), here);
        const __m128i c3 = _mm_or_si128(_mm_or_si128(is(next, letterSeconds[0]), is(next, letterSeconds[1])),
                                        is(next, letterSeconds[2]));
        const __m128i c4 = _mm_or_si128(_mm_or_si128(is(next, letterSeconds[3]), is(next, letterSeconds[4])),
                                        is(next, letterSeconds[5]));
        const __m128i plain =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(is(here, leadC3), c3), _mm_and_si128(is(here, leadC4), c4)),
                         _mm_and_si128(is(here, leadC5), is(next, letterSeconds[6])));
        for (auto open = unsigned(_mm_movemask_epi8(_mm_andnot_si128(plain, leads))); open != 0; open &= open - 1)
            if (mattersAt(utf8, at + __builtin_ctz(open)))
                return true;
    }
#endif
    for (; at < size; ++at) {
        const uint8_t byte = bytes[at];
        if (byte < 0x80 && at + 1 < size && holdsAsciiPair(byte, bytes[at + 1]))
            return true;
        if (byte >= 0xC0 && mattersAt(utf8, at))
            return true;
    }
    return false;
}
