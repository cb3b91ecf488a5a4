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

// Folds the ASCII bytes that begin the kAsciiBlock bytes at `in`, A to Z as a to z and every other one as itself,
// and returns how many they are; `capitalIStops` leaves I to the tables (the Case form folds it to ı). Writes
// kAsciiBlock units to `out` whatever it returns: those past the count are overwritten next.
constexpr qsizetype kAsciiBlock = 16;
qsizetype foldAsciiBlock(const uint8_t* in, char16_t* out, bool capitalIStops) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    // Bytes from 0x80 up are negative to the signed comparisons below and stop the run anyway.
    int stops = _mm_movemask_epi8(bytes);
    if (capitalIStops)
        stops |= _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('I')));
    if (stops & 1)
        return 0;
    const __m128i capital =
        _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('A' - 1)), _mm_cmplt_epi8(bytes, _mm_set1_epi8('Z' + 1)));
    const __m128i folded = _mm_add_epi8(bytes, _mm_and_si128(capital, _mm_set1_epi8(0x20)));
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(folded, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(folded, zero));
    return stops == 0 ? kAsciiBlock : __builtin_ctz(unsigned(stops));
#else
    Q_UNUSED(in);
    Q_UNUSED(out);
    Q_UNUSED(capitalIStops);
    return 0;
#endif
}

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
        table.asciiBlocks = asciiFoldsAsBlocks(form);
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

quint32 TurkishFolding::learnPair(Table& table, Form form, uint32_t first, uint32_t second) {
    quint32& pair = table.pairs[(first << 8) | second];
    const bool twoBytes = first >= 0xC2 && first < 0xE0 && (second & 0xC0) == 0x80;
    if (first < 0x80 || twoBytes) {
        const char32_t c = first < 0x80 ? first : ((first & 0x1F) << 6) | (second & 0x3F);
        const quint32 entry = entryFor(c, form);
        if ((entry >> 24) == 1)
            pair = (twoBytes ? kTwoBytes : 0) | (entry & 0xFFFF);
    }
    return pair;
}

void TurkishFolding::fold(QByteArrayView utf8, Form form, std::u16string& out) {
    Table& table = tableFor(form);
    if (table.pairs.empty())
        table.pairs.assign(0x10000, kLongWay);
    const bool capitalIStops = form == Form::Case;
    const auto* in = reinterpret_cast<const uint8_t*>(utf8.data());
    const qsizetype size = utf8.size();
    // A character never takes more UTF-16 units than UTF-8 bytes, so the same room rule holds, and a block of ASCII
    // writes no further than the bytes it reads.
    out.resize(std::size_t(size + kRoom));
    char16_t* written = out.data();
    for (qsizetype i = 0; i < size;) {
        if (table.asciiBlocks && size - i >= kAsciiBlock) {
            const qsizetype ascii = foldAsciiBlock(in + i, written, capitalIStops);
            written += ascii;
            i += ascii;
            if (ascii == kAsciiBlock)
                continue;
        }
        const uint32_t first = in[i];
        const uint32_t second = i + 1 < size ? in[i + 1] : 0;
        quint32 pair = table.pairs[(first << 8) | second];
        if (Q_UNLIKELY(pair == kLongWay))
            pair = learnPair(table, form, first, second);
        if (Q_LIKELY(pair != kLongWay)) {
            *written++ = char16_t(pair);
            i += (pair & kTwoBytes) ? 2 : 1;
            continue;
        }
        qsizetype at = i;
        UChar32 decoded;
        U8_NEXT(in, at, size, decoded);
        if (decoded < 0) {
            // As Qt decodes such bytes: one U+FFFD for each of them.
            decoded = 0xFFFD;
            at = i + 1;
        }
        written = foldSlowly(table, char32_t(decoded), form, out, written, size - at);
        i = at;
    }
    out.resize(std::size_t(written - out.data()));
}

std::u16string TurkishFolding::fold(QStringView text, Form form) {
    std::u16string out;
    fold(text, form, out);
    return out;
}
