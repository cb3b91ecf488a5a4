// SPDX-License-Identifier: GPL-3.0-or-later
#include "TurkishFolding.h"

#include "Failure.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr char16_t kDotlessI = u'\u0131';

void check(UErrorCode status) {
    if (U_FAILURE(status))
        throw Failure(
            int(status),
            QStringLiteral("Unicode tabloları kullanılamadı (%1).").arg(QString::fromLatin1(u_errorName(status))));
}

// The bytes a text is folded by at once (see foldBlock); the block reads one byte on either side of them as well.
constexpr qsizetype kBlock = 16;

#if defined(__SSE2__)
__m128i load(const uint8_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// 0xFF for each byte that starts a two-byte character of UTF-8 (C2 to DF), 0 for the others.
__m128i twoByteLeads(__m128i bytes) {
    const __m128i fromFirst = _mm_sub_epi8(bytes, _mm_set1_epi8(char(0xC2)));
    const __m128i last = _mm_set1_epi8(0xDF - 0xC2);
    return _mm_cmpeq_epi8(_mm_max_epu8(fromFirst, last), last);
}

// ASCII as the tables fold it when they agree with this rule: A to Z as a to z, every other byte as itself.
void lowerAscii(__m128i bytes, char16_t* out) {
    const __m128i capital =
        _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('A' - 1)), _mm_cmplt_epi8(bytes, _mm_set1_epi8('Z' + 1)));
    const __m128i lower = _mm_add_epi8(bytes, _mm_and_si128(capital, _mm_set1_epi8(0x20)));
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(lower, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(lower, zero));
}

// The characters of eight bytes, as 16-bit lanes: a lead byte with the byte after it makes its two-byte character, a
// continuation byte (whose character its lead made) gives kContinuation, an ASCII byte itself.
constexpr short kContinuation = 0x800;
__m128i charactersOf(__m128i bytes, __m128i next, __m128i leads, __m128i continuations) {
    const __m128i twoBytes = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(bytes, _mm_set1_epi16(0x1F)), 6),
                                          _mm_and_si128(next, _mm_set1_epi16(0x3F)));
    const __m128i characters = _mm_or_si128(_mm_and_si128(leads, twoBytes), _mm_andnot_si128(leads, bytes));
    return _mm_or_si128(_mm_andnot_si128(continuations, characters),
                        _mm_and_si128(continuations, _mm_set1_epi16(kContinuation)));
}
#endif

const icu::Normalizer2& normalizer(bool composing) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* instance =
        composing ? icu::Normalizer2::getNFCInstance(status) : icu::Normalizer2::getNFDInstance(status);
    check(status);
    return *instance;
}

// A read-only ICU view of a Qt text, without a copy.
icu::UnicodeString view(QStringView text) {
    return icu::UnicodeString(false, text.utf16(), int32_t(text.size()));
}
} // namespace

TurkishFolding::TurkishFolding() = default;

QString TurkishFolding::composed(const QString& text) {
    const icu::Normalizer2& nfc = normalizer(true);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString source = view(text);
    if (nfc.isNormalized(source, status) && U_SUCCESS(status))
        return text;
    check(status);
    const icu::UnicodeString result = nfc.normalize(source, status);
    check(status);
    return QString(reinterpret_cast<const QChar*>(result.getBuffer()), result.length());
}

bool TurkishFolding::isComposed(QByteArrayView utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const bool composed =
        normalizer(true).isNormalizedUTF8(icu::StringPiece(utf8.data(), int32_t(utf8.size())), status);
    check(status);
    return composed;
}

std::u16string TurkishFolding::foldWithIcu(char32_t c, Form form) {
    char16_t source[2];
    int32_t sourceLength = 0;
    U16_APPEND_UNSAFE(source, sourceLength, UChar32(c));
    // Full case folding gives at most three characters for one.
    char16_t folded[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t foldedLength = u_strFoldCase(folded, 8, source, sourceLength, U_FOLD_CASE_EXCLUDE_SPECIAL_I, &status);
    check(status);
    if (form == Form::Case)
        return std::u16string(folded, std::size_t(foldedLength));

    const icu::UnicodeString decomposed =
        normalizer(false).normalize(icu::UnicodeString(false, folded, foldedLength), status);
    check(status);
    std::u16string bare;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 part = decomposed.char32At(i);
        i += U16_LENGTH(part);
        if (u_charType(part) == U_NON_SPACING_MARK)
            continue;
        if (part == kDotlessI) {
            bare.push_back(u'i');
            continue;
        }
        char16_t units[2];
        int32_t length = 0;
        U16_APPEND_UNSAFE(units, length, part);
        bare.append(units, std::size_t(length));
    }
    return bare;
}

quint32 TurkishFolding::remember(Table& table, const std::u16string& folded) {
    const auto length = quint32(folded.size());
    if (length == 1)
        return (1u << 24) | folded.front();
    const auto offset = quint32(table.expansions.size());
    table.expansions += folded;
    return (length << 24) | offset;
}

quint32 TurkishFolding::entryFor(char32_t c, Form form) {
    Table& table = tables_[int(form)];
    if (c < 0x10000) {
        quint32& entry = table.bmp[c];
        if (entry == kPairLead)
            return remember(table, foldWithIcu(c, form));
        if (entry == kUnknown)
            entry = remember(table, foldWithIcu(c, form));
        return entry;
    }
    const auto found = table.astral.find(c);
    if (found != table.astral.end())
        return found->second;
    const quint32 entry = remember(table, foldWithIcu(c, form));
    table.astral.emplace(c, entry);
    return entry;
}

bool TurkishFolding::asciiFoldsAsBlocks(Form form) {
    // The blocks fold by a fixed rule; the tables hold what ICU says. They must agree for every byte the blocks fold.
    for (char16_t c = 0; c < 0x80; ++c) {
        if (form == Form::Case && c == u'I')
            continue;
        const char16_t expected = c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
        if (entryFor(c, form) != ((1u << 24) | expected))
            return false;
    }
    return true;
}

TurkishFolding::Table& TurkishFolding::tableFor(Form form) {
    Table& table = tables_[int(form)];
    if (table.bmp.empty()) {
        table.bmp.assign(0x10000, kUnknown);
        // A character outside the basic plane is a pair of units that must be folded together.
        std::fill(table.bmp.begin() + 0xD800, table.bmp.begin() + 0xDC00, kPairLead);
    }
    return table;
}

void TurkishFolding::fold(QStringView text, Form form, std::u16string& out, std::vector<qsizetype>* origins) {
    Table& table = tableFor(form);
    if (origins) {
        origins->clear();
        foldLoop<true>(table, text, form, out, origins);
    } else {
        foldLoop<false>(table, text, form, out, nullptr);
    }
}

char16_t* TurkishFolding::foldSlowly(Table& table, char32_t c, Form form, std::u16string& out, char16_t* written,
                                     qsizetype left) {
    const quint32 entry = entryFor(c, form);
    const quint32 length = entry >> 24;
    const std::size_t used = std::size_t(written - out.data());
    const std::size_t needed = used + length + std::size_t(left + kRoom);
    if (needed > out.size()) {
        out.resize(std::max(needed, out.size() * 2));
        written = out.data() + used;
    }
    if (length == 1) {
        *written++ = char16_t(entry & 0xFFFF);
        return written;
    }
    const char16_t* expansion = table.expansions.data() + (entry & 0xFFFFFF);
    return std::copy(expansion, expansion + length, written);
}

template <bool kWithOrigins>
void TurkishFolding::foldLoop(Table& table, QStringView text, Form form, std::u16string& out,
                              std::vector<qsizetype>* origins) {
    const char16_t* in = text.utf16();
    const qsizetype size = text.size();
    // The output always has room for the rest of the text folded one for one, and kRoom more; only the rare
    // character that folds to several makes more room.
    out.resize(std::size_t(size + kRoom));
    char16_t* written = out.data();
    for (qsizetype i = 0; i < size;) {
        const quint32 known = table.bmp[in[i]];
        // Nearly every character folds to one known character: no other test on this way.
        if ((known >> 24) == 1) {
            *written++ = char16_t(known);
            if constexpr (kWithOrigins)
                origins->push_back(i);
            ++i;
            continue;
        }
        char32_t c = in[i];
        qsizetype step = 1;
        if (U16_IS_LEAD(c) && i + 1 < size && U16_IS_TRAIL(in[i + 1])) {
            c = U16_GET_SUPPLEMENTARY(c, in[i + 1]);
            step = 2;
        }
        const std::ptrdiff_t before = written - out.data();
        written = foldSlowly(table, c, form, out, written, size - i);
        if constexpr (kWithOrigins)
            origins->insert(origins->end(), std::size_t(written - out.data() - before), i);
        i += step;
    }
    out.resize(std::size_t(written - out.data()));
}

quint32 TurkishFolding::shortEntry(Table& table, Form form, char16_t c) {
    quint32& entry = table.shortEntries[c];
    if (Q_UNLIKELY(entry == kShortUnknown)) {
        const quint32 folded = entryFor(c, form);
        entry = (folded >> 24) == 1 ? kShortStep | (folded & 0xFFFF) : kShortNotOne;
    }
    return entry;
}

qsizetype TurkishFolding::foldBlock(Table& table, Form form, const uint8_t* in, qsizetype at, char16_t*& written) {
#if defined(__SSE2__)
    const uint8_t* block = in + at;
    const __m128i bytes = load(block);
    const int ascii = ~_mm_movemask_epi8(bytes) & 0xFFFF;
    if (ascii == 0xFFFF && table.asciiBlocks &&
        (form != Form::Case || _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('I'))) == 0)) {
        lowerAscii(bytes, written);
        written += kBlock;
        return kBlock;
    }
    // Only ASCII and whole two-byte characters: each continuation byte right after a lead byte, the last lead's
    // continuation perhaps just after the block.
    const __m128i leadBytes = twoByteLeads(bytes);
    const __m128i continuationBytes =
        _mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(char(0xC0))), _mm_set1_epi8(char(0x80)));
    const int leads = _mm_movemask_epi8(leadBytes);
    const int continuations = _mm_movemask_epi8(continuationBytes);
    const __m128i before = at > 0 ? load(block - 1) : _mm_slli_si128(bytes, 1);
    if ((ascii | leads | continuations) != 0xFFFF || continuations != _mm_movemask_epi8(twoByteLeads(before)))
        return 0;
    const bool endsInsideACharacter = (leads & 0x8000) != 0;
    if (endsInsideACharacter && (block[kBlock] & 0xC0) != 0x80)
        return 0;

    const __m128i next = load(block + 1);
    const __m128i zero = _mm_setzero_si128();
    alignas(16) char16_t characters[kBlock];
    _mm_store_si128(reinterpret_cast<__m128i*>(characters),
                    charactersOf(_mm_unpacklo_epi8(bytes, zero), _mm_unpacklo_epi8(next, zero),
                                 _mm_unpacklo_epi8(leadBytes, leadBytes),
                                 _mm_unpacklo_epi8(continuationBytes, continuationBytes)));
    _mm_store_si128(reinterpret_cast<__m128i*>(characters + 8),
                    charactersOf(_mm_unpackhi_epi8(bytes, zero), _mm_unpackhi_epi8(next, zero),
                                 _mm_unpackhi_epi8(leadBytes, leadBytes),
                                 _mm_unpackhi_epi8(continuationBytes, continuationBytes)));
    // Every place writes its unit; only a character's own place moves on, so what the continuation bytes write is
    // written over. No branch on the bytes: which places are characters is as random as the text. A character not
    // folded one for one, or not asked about yet, sends the block the long way, which learns it.
    const quint32* entries = table.shortEntries.data();
    char16_t* end = written;
    quint32 flags = 0;
    for (int place = 0; place < kBlock; ++place) {
        const quint32 entry = entries[characters[place]];
        flags |= entry;
        *end = char16_t(entry);
        end += (entry >> 16) & 1;
    }
    if ((flags & (kShortUnknown | kShortNotOne)) != 0)
        return 0;
    written = end;
    return endsInsideACharacter ? kBlock + 1 : kBlock;
#else
    Q_UNUSED(table);
    Q_UNUSED(form);
    Q_UNUSED(in);
    Q_UNUSED(at);
    Q_UNUSED(written);
    return 0;
#endif
}

qsizetype TurkishFolding::foldCharacter(Table& table, Form form, QByteArrayView utf8, qsizetype at, std::u16string& out,
                                        char16_t*& written) {
    const auto* in = reinterpret_cast<const uint8_t*>(utf8.data());
    const qsizetype size = utf8.size();
    const uint8_t first = in[at];
    char16_t shortCharacter = first;
    qsizetype next = at + 1;
    if (first >= 0x80) {
        if (first < 0xC2 || first >= 0xE0 || next == size || (in[next] & 0xC0) != 0x80) {
            UChar32 decoded;
            next = at;
            U8_NEXT(in, next, size, decoded);
            if (decoded < 0) {
                // As Qt decodes such bytes: one U+FFFD for each of them.
                decoded = 0xFFFD;
                next = at + 1;
            }
            written = foldSlowly(table, char32_t(decoded), form, out, written, size - next);
            return next;
        }
        shortCharacter = char16_t(((first & 0x1F) << 6) | (in[next++] & 0x3F));
    }
    const quint32 entry = shortEntry(table, form, shortCharacter);
    if (entry == kShortNotOne)
        written = foldSlowly(table, shortCharacter, form, out, written, size - next);
    else
        *written++ = char16_t(entry);
    return next;
}

void TurkishFolding::fold(QByteArrayView utf8, Form form, std::u16string& out) {
    Table& table = tableFor(form);
    if (table.shortEntries.empty()) {
        table.shortEntries.assign(kContinuation + 1, kShortUnknown);
        // What a block looks up for its continuation bytes: a unit that is written over.
        table.shortEntries[kContinuation] = 0;
        table.asciiBlocks = asciiFoldsAsBlocks(form);
    }
    const auto* in = reinterpret_cast<const uint8_t*>(utf8.data());
    const qsizetype size = utf8.size();
    // A character never takes more UTF-16 units than UTF-8 bytes, so the same room rule holds; a block writes no
    // further than the bytes it reads.
    out.resize(std::size_t(size + kRoom));
    char16_t* written = out.data();
    qsizetype at = 0;
    while (at < size) {
        // Nearly all of a text goes by blocks; what a block leaves (longer characters, bytes that are not UTF-8, the
        // end of the text) goes a character at a time up to where the next block may start.
        if (size - at > kBlock) {
            if (const qsizetype folded = foldBlock(table, form, in, at, written)) {
                at += folded;
                continue;
            }
        }
        const qsizetype stop = std::min(size, at + kBlock);
        while (at < stop)
            at = foldCharacter(table, form, utf8, at, out, written);
    }
    out.resize(std::size_t(written - out.data()));
}

std::u16string TurkishFolding::foldedCharacter(char32_t c, Form form) {
    Table& table = tableFor(form);
    const quint32 entry = entryFor(c, form);
    const quint32 length = entry >> 24;
    if (length == 1)
        return std::u16string(1, char16_t(entry & 0xFFFF));
    return table.expansions.substr(entry & 0xFFFFFF, length);
}

std::u16string TurkishFolding::fold(QStringView text, Form form) {
    std::u16string out;
    fold(text, form, out);
    return out;
}
