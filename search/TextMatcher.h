// SPDX-License-Identifier: GPL-3.0-or-later
// What a search looks for, and whether an entry text has it: every word and every quoted phrase must appear, with
// letter case folded by the Turkish rules and, unless asked otherwise, the marks on letters ignored. A search text
// that is one #tag finds the entries that carry that tag.
#pragma once

#include "DiaryTags.h"
#include "PairFilter.h"
#include "TurkishFolding.h"

#include <QByteArrayView>
#include <QString>
#include <optional>
#include <string>
#include <vector>

enum class MarkRule {
    // "gunes" finds "Güneş" and "şık" finds "sık": a keyboard without Turkish letters finds everything.
    Ignore,
    // "kuş" and "kus" are different words; only the case is folded.
    Respect,
};

class TextMatcher final {
public:
    // A span of the entry text, in UTF-16 units.
    struct Span {
        qsizetype start = 0;
        qsizetype end = 0;
    };

    // Words are separated by blanks. A part in double quotes ("…" or “…”) is one phrase that matches as written, its
    // blanks and marks counting, with only the case folded; a quote left open runs to the end, so a phrase being
    // typed searches already. A word may appear anywhere, also inside a longer word ("istanbul" finds
    // "İstanbul'da"). A text that is one tag and nothing else ("#tatil") looks for that tag only, as DiaryTags
    // compares tags: "#İzmir" finds "#izmir'de" but neither "İzmir" without '#' nor "#İzmirli"; marks always count.
    explicit TextMatcher(const QString& typed, MarkRule marks = MarkRule::Ignore);
    // Wipes the folded copies of the last text it looked at.
    ~TextMatcher();
    TextMatcher(const TextMatcher&) = delete;
    TextMatcher& operator=(const TextMatcher&) = delete;

    // True when the typed text holds nothing to look for; such a matcher matches no text.
    bool isEmpty() const { return terms_.empty() && !tagKey_; }

    // Whether every word and phrase appears in `text`.
    bool matches(const QString& text);
    // The same answer for the UTF-8 bytes of a text, without making it a QString first: a search looks at every entry
    // and turns only the ones that match into text.
    bool matches(QByteArrayView utf8);
    // Where the first word or phrase appears in `text` (the earliest of them), when all of them appear. The span is
    // in composed(text), which is `text` itself for every text typed on a keyboard.
    std::optional<Span> firstMatch(const QString& text);
    // Every place of every word and phrase in `text`, or of the searched tag, in the order of the text, places that
    // overlap or touch joined; also where not every word appears. The spans are in `text` itself, composed or not, so
    // that they mark what the reader sees.
    std::vector<Span> everyMatch(const QString& text);
    // One line of `text` around its first match, its line breaks and tabs shown as blanks, with "…" where it is cut;
    // empty when the text does not match.
    QString excerpt(const QString& text);

    // The text the spans of firstMatch refer to.
    QString composed(const QString& text) const;

private:
    struct Term {
        Term(std::u16string text, TurkishFolding::Form form);
        // The first place of the term in a folded text from `from` on, or -1.
        qsizetype findIn(const std::u16string& haystack, std::size_t from = 0) const;
        // Whether the term stands at `at` of a folded text, its last letter ending there.
        bool standsAt(const std::u16string& haystack, std::size_t at) const;

        std::u16string folded;
        TurkishFolding::Form form;
    };

    void addTerm(const QString& typed, TurkishFolding::Form form);
    // Where the searched tag first stands in `text` from `from` on, from its '#' to its end.
    std::optional<Span> tagIn(QStringView text, qsizetype from = 0);
    // Every place of the searched tag or of the terms in the composed text `source`, unsorted.
    std::vector<Span> spansIn(const QString& source);
    // The span of `source` that the `length` folded units at `at` came from, as `origins` tells.
    static Span spanOf(const QString& source, const std::vector<qsizetype>& origins, qsizetype at, std::size_t length);
    // Whether every term appears in the text that `fold(form, out)` folds, each form folded at most once.
    template <class Fold> bool allTermsIn(Fold fold);

    TurkishFolding folding_;
    std::vector<Term> terms_;
    bool usesCaseForm_ = false;
    DiaryTags tags_;
    // The key of the searched tag, when the typed text is one tag; then there are no terms.
    std::optional<QString> tagKey_;
    // Rules out most texts without folding them, when a term has two units to look for.
    std::optional<PairFilter> filter_;
    std::u16string buffers_[2];
};

// One line of `text` around [span.start, span.end): up to kExcerptBefore characters before and kExcerptAfter after,
// cut at blanks where it can be, line breaks and runs of blanks shown as one blank, "…" where text was left out.
QString excerptAround(const QString& text, TextMatcher::Span span);
inline constexpr qsizetype kExcerptBefore = 40;
inline constexpr qsizetype kExcerptAfter = 80;
