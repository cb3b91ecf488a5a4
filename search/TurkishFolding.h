// SPDX-License-Identifier: GPL-3.0-or-later
// Turkish-aware folding of text for search: letter case by the Turkish rules (İ and i, I and ı), and optionally the
// marks on letters too (ç, ğ, ı, ö, ş, ü, â, î, û as c, g, i, o, s, u, a, i, u), so that two texts that differ only
// there fold to the same form.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <string>
#include <unordered_map>
#include <vector>

class TurkishFolding final {
public:
    enum class Form {
        // Case folded with the Turkish rules; marks count ("kus" and "kuş" differ).
        Case,
        // Case folded, then every mark removed and ı taken as i ("gunes" and "GÜNEŞ" agree).
        CaseAndMarks,
    };

    TurkishFolding();

    // The text in the form the Case folding starts from (Unicode NFC), so that a letter typed as a base letter and a
    // combining mark folds as the precomposed one; the same text when it is NFC already, as nearly every text is.
    static QString composed(const QString& text);
    static bool isComposed(QByteArrayView utf8);

    // Replaces `out` with the folded form of `text`. With `origins`, also gives for each unit of `out` the index in
    // `text` of the character it came from. The Case form expects a composed() text.
    void fold(QStringView text, Form form, std::u16string& out, std::vector<qsizetype>* origins = nullptr);
    std::u16string fold(QStringView text, Form form);
    // The same fold of a UTF-8 text, straight from its bytes; each byte that is not UTF-8 folds as U+FFFD, as Qt
    // decodes it.
    void fold(QByteArrayView utf8, Form form, std::u16string& out);
    // What the one character `c` folds to: one unit for nearly every character, none for a mark in the
    // CaseAndMarks form, several for a few (ß as ss).
    std::u16string foldedCharacter(char32_t c, Form form);

private:
    // What one character folds to, as ICU says, kept once asked: the folded form of a character does not depend on
    // its neighbours, and asking ICU for every character of every entry would make a search of a large diary several
    // times slower than opening its entries. Each value is kUnknown, or a length (top 8 bits) with either the one
    // UTF-16 unit (length 1) or an offset into `expansions` (lower 24 bits).
    struct Table {
        std::vector<quint32> bmp;
        // For the characters UTF-8 writes in one or two bytes (below U+0800): kShortStep with the one unit each
        // folds to, kShortUnknown until asked, or kShortNotOne; one more entry, 0, for continuation bytes.
        std::vector<quint32> shortEntries;
        // Whether runs of ASCII may be folded many bytes at a time (see asciiFoldsAsBlocks).
        bool asciiBlocks = false;
        std::unordered_map<char32_t, quint32> astral;
        std::u16string expansions;
    };
    static constexpr quint32 kUnknown = 0xFFFFFFFFu;
    // The entry of a lead surrogate: never one unit, so the pair it starts takes the long way.
    static constexpr quint32 kPairLead = 0xFE000000u;
    static constexpr quint32 kShortStep = 1u << 16;
    static constexpr quint32 kShortUnknown = 1u << 17;
    static constexpr quint32 kShortNotOne = 1u << 18;
    // Free room kept in the output while folding.
    static constexpr qsizetype kRoom = 16;

    Table& tableFor(Form form);
    // Whether ICU folds every ASCII character as the blocks do: A to Z as a to z, I as ı in the Case form, the rest
    // as itself.
    bool asciiFoldsAsBlocks(Form form);
    // The entry of `c` (below U+0800) in shortEntries, asked of ICU if need be: never kShortUnknown.
    quint32 shortEntry(Table& table, Form form, char16_t c);
    // Folds the kBlock bytes of UTF-8 at `in + at` when they are ASCII and whole two-byte characters (the last may
    // end in the byte after them), each folding to one unit; moves `written` on and returns how many bytes it
    // folded, or 0 when the block takes the long way. Reads the bytes just before and after the block.
    qsizetype foldBlock(Table& table, Form form, const uint8_t* in, qsizetype at, char16_t*& written);
    // Folds the one character at `at` of `utf8` and returns where the next one starts.
    qsizetype foldCharacter(Table& table, Form form, QByteArrayView utf8, qsizetype at, std::u16string& out,
                            char16_t*& written);
    // Folds the character that is not folded one for one in `table`; keeps `out` roomy enough for the `left` units
    // or bytes of the text that follow.
    char16_t* foldSlowly(Table& table, char32_t c, Form form, std::u16string& out, char16_t* written, qsizetype left);
    template <bool kWithOrigins>
    void foldLoop(Table& table, QStringView text, Form form, std::u16string& out, std::vector<qsizetype>* origins);
    quint32 entryFor(char32_t c, Form form);
    quint32 remember(Table& table, const std::u16string& folded);
    static std::u16string foldWithIcu(char32_t c, Form form);

    Table tables_[2];
};
