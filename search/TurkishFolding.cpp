// SPDX-License-Identifier: GPL-3.0-or-later
#include "TurkishFolding.h"

#include "Failure.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>

namespace {
constexpr char16_t kDotlessI = u'\u0131';

void check(UErrorCode status) {
    if (U_FAILURE(status))
        throw Failure(
            int(status),
            QStringLiteral("Unicode tabloları kullanılamadı (%1).").arg(QString::fromLatin1(u_errorName(status))));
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

void TurkishFolding::fold(QStringView text, Form form, std::u16string& out, std::vector<qsizetype>* origins) {
    Table& table = tables_[int(form)];
    if (table.bmp.empty())
        table.bmp.assign(0x10000, kUnknown);
    if (origins)
        origins->clear();
    const char16_t* in = text.utf16();
    const qsizetype size = text.size();
    out.resize(std::size_t(size) + 8);
    std::size_t written = 0;
    for (qsizetype i = 0; i < size;) {
        char32_t c = in[i];
        qsizetype step = 1;
        quint32 entry;
        if (U16_IS_LEAD(c) && i + 1 < size && U16_IS_TRAIL(in[i + 1])) {
            c = U16_GET_SUPPLEMENTARY(c, in[i + 1]);
            step = 2;
            entry = entryFor(c, form);
        } else {
            entry = table.bmp[c];
            if (entry == kUnknown)
                entry = entryFor(c, form);
        }
        const quint32 length = entry >> 24;
        if (written + length > out.size())
            out.resize(std::max(out.size() * 2, written + length));
        if (length == 1) {
            out[written++] = char16_t(entry & 0xFFFF);
        } else {
            const char16_t* expansion = table.expansions.data() + (entry & 0xFFFFFF);
            std::copy(expansion, expansion + length, out.begin() + std::ptrdiff_t(written));
            written += length;
        }
        if (origins)
            origins->insert(origins->end(), length, i);
        i += step;
    }
    out.resize(written);
}

std::u16string TurkishFolding::fold(QStringView text, Form form) {
    std::u16string out;
    fold(text, form, out);
    return out;
}
