// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextMatcher.h"

#include "ComposedText.h"
#include "Vault.h"

#include <QStringView>
#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
using Form = TurkishFolding::Form;

bool isQuote(QChar c) {
    return c == u'"' || c == u'\u201C' || c == u'\u201D';
}

// Where marks count, a letter followed by a mark of its own (one with no precomposed form) is another letter: "kus"
// is not found in "kus̈".
bool endsALetter(const std::u16string& haystack, std::size_t end, Form form) {
    return form == Form::CaseAndMarks || end == haystack.size() ||
           QChar::category(char32_t(haystack[end])) != QChar::Mark_NonSpacing;
}
// A blank, a line break, a tab or another control character: shown as one blank in an excerpt.
bool isGap(QChar c) {
    return c.isSpace() || c.category() == QChar::Other_Control;
}
} // namespace

TextMatcher::Term::Term(std::u16string text, Form form)
    : folded(std::move(text))
    , form(form) {}

bool TextMatcher::Term::standsAt(const std::u16string& haystack, std::size_t at) const {
    return std::equal(folded.begin(), folded.end(), haystack.data() + at) &&
           endsALetter(haystack, at + folded.size(), form);
}

qsizetype TextMatcher::Term::findIn(const std::u16string& haystack, std::size_t from) const {
    const std::size_t size = folded.size();
    const std::size_t length = haystack.size();
    if (length < size)
        return -1;
    std::size_t at = from;
#if defined(__SSE2__)
    // Eight places at a time: a place is compared whole only where the term's first and last units both stand.
    const char16_t* text = haystack.data();
    const __m128i first = _mm_set1_epi16(short(folded.front()));
    const __m128i last = _mm_set1_epi16(short(folded.back()));
    for (; at + size + 7 <= length; at += 8) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + size - 1));
        // Two bits for each place where both match.
        auto candidates =
            unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(starts, first), _mm_cmpeq_epi16(ends, last))));
        while (candidates != 0) {
            const unsigned bit = unsigned(__builtin_ctz(candidates));
            if (standsAt(haystack, at + bit / 2))
                return qsizetype(at + bit / 2);
            candidates &= ~(3u << bit);
        }
    }
#endif
    for (; at + size <= length; ++at)
        if (haystack[at] == folded.front() && standsAt(haystack, at))
            return qsizetype(at);
    return -1;
}

TextMatcher::TextMatcher(const QString& typed, MarkRule marks) {
    tagKey_ = tags_.searchedTag(typed);
    if (tagKey_)
        return;
    const Form wordForm = marks == MarkRule::Ignore ? Form::CaseAndMarks : Form::Case;
    for (qsizetype i = 0; i < typed.size();) {
        if (isQuote(typed[i])) {
            qsizetype close = i + 1;
            while (close < typed.size() && !isQuote(typed[close]))
                ++close;
            addTerm(typed.mid(i + 1, close - i - 1), Form::Case);
            i = close + 1;
        } else if (typed[i].isSpace()) {
            ++i;
        } else {
            qsizetype end = i;
            while (end < typed.size() && !typed[end].isSpace() && !isQuote(typed[end]))
                ++end;
            addTerm(typed.mid(i, end - i), wordForm);
            i = end;
        }
    }
    for (const Term& term : terms_) {
        std::optional<PairFilter> filter = PairFilter::forTerm(folding_, term.form, term.folded);
        if (filter && (!filter_ || filter->cost() < filter_->cost()))
            filter_ = std::move(filter);
    }
}

void TextMatcher::addTerm(const QString& typed, Form form) {
    const QString source = form == Form::Case ? TurkishFolding::composed(typed) : typed;
    std::u16string folded = folding_.fold(source, form);
    // A word of marks alone folds to nothing; it would match every text.
    if (folded.empty())
        return;
    usesCaseForm_ = usesCaseForm_ || form == Form::Case;
    terms_.emplace_back(std::move(folded), form);
}

std::optional<TextMatcher::Span> TextMatcher::tagIn(QStringView text, qsizetype from) {
    for (qsizetype hash = text.indexOf(u'#', from); hash >= 0; hash = text.indexOf(u'#', hash + 1)) {
        const qsizetype length = DiaryTags::tagLengthAt(text, hash);
        if (length > 0 && tags_.keyOf(text.mid(hash + 1, length)) == *tagKey_)
            return Span{hash, hash + 1 + length};
        hash += length;
    }
    return std::nullopt;
}

QString TextMatcher::composed(const QString& text) const {
    // Tags compare composed, as their keys are.
    return usesCaseForm_ || tagKey_ ? TurkishFolding::composed(text) : text;
}

TextMatcher::~TextMatcher() {
    for (std::u16string& buffer : buffers_) {
        // Also what shorter texts left beyond the end of the last one.
        buffer.resize(buffer.capacity());
        Vault::wipe(buffer.data(), buffer.size() * sizeof(char16_t));
    }
}

template <class Fold> bool TextMatcher::allTermsIn(Fold fold) {
    if (terms_.empty())
        return false;
    bool ready[2] = {false, false};
    for (const Term& term : terms_) {
        const int slot = int(term.form);
        if (!ready[slot]) {
            fold(term.form, buffers_[slot]);
            ready[slot] = true;
        }
        if (term.findIn(buffers_[slot]) < 0)
            return false;
    }
    return true;
}

bool TextMatcher::matches(const QString& text) {
    if (tagKey_)
        return tagIn(composed(text)).has_value();
    const QString source = composed(text);
    return allTermsIn([&](Form form, std::u16string& out) { folding_.fold(source, form, out); });
}

bool TextMatcher::matches(QByteArrayView utf8) {
    if (tagKey_) {
        if (!utf8.contains('#'))
            return false;
        QString text = QString::fromUtf8(utf8);
        const bool found = matches(text);
        Vault::wipe(text.data(), std::size_t(text.size()) * sizeof(QChar));
        return found;
    }
    // Where marks count the text must be composed first; the rare one that is not takes the way through QString.
    if (usesCaseForm_ && !TurkishFolding::isComposed(utf8))
        return matches(QString::fromUtf8(utf8));
    if (filter_ && !filter_->mayHold(utf8))
        return false;
    return allTermsIn([&](Form form, std::u16string& out) { folding_.fold(utf8, form, out); });
}

std::optional<TextMatcher::Span> TextMatcher::firstMatch(const QString& text) {
    if (tagKey_)
        return tagIn(composed(text));
    if (terms_.empty())
        return std::nullopt;
    const QString source = composed(text);
    std::vector<qsizetype> origins[2];
    bool ready[2] = {false, false};
    std::optional<Span> first;
    for (const Term& term : terms_) {
        const int slot = int(term.form);
        if (!ready[slot]) {
            folding_.fold(source, term.form, buffers_[slot], &origins[slot]);
            ready[slot] = true;
        }
        const qsizetype at = term.findIn(buffers_[slot]);
        if (at < 0)
            return std::nullopt;
        const Span span = spanOf(source, origins[slot], at, term.folded.size());
        if (!first || span.start < first->start || (span.start == first->start && span.end > first->end))
            first = span;
    }
    return first;
}

TextMatcher::Span TextMatcher::spanOf(const QString& source, const std::vector<qsizetype>& origins, qsizetype at,
                                      std::size_t length) {
    const qsizetype last = origins[std::size_t(at) + length - 1];
    Span span{origins[std::size_t(at)], last + (source[last].isHighSurrogate() ? 2 : 1)};
    // The marks of the last letter belong to the match, also where the folding dropped them.
    while (span.end < source.size() && source[span.end].category() == QChar::Mark_NonSpacing)
        ++span.end;
    return span;
}

std::vector<TextMatcher::Span> TextMatcher::spansIn(const QString& source) {
    std::vector<Span> spans;
    if (tagKey_) {
        for (std::optional<Span> tag = tagIn(source); tag; tag = tagIn(source, tag->end))
            spans.push_back(*tag);
        return spans;
    }
    std::vector<qsizetype> origins[2];
    bool ready[2] = {false, false};
    for (const Term& term : terms_) {
        const int slot = int(term.form);
        if (!ready[slot]) {
            folding_.fold(source, term.form, buffers_[slot], &origins[slot]);
            ready[slot] = true;
        }
        for (qsizetype at = term.findIn(buffers_[slot]); at >= 0;
             at = term.findIn(buffers_[slot], std::size_t(at) + term.folded.size()))
            spans.push_back(spanOf(source, origins[slot], at, term.folded.size()));
    }
    return spans;
}

std::vector<TextMatcher::Span> TextMatcher::everyMatch(const QString& text) {
    std::vector<Span> spans;
    const QString source = composed(text);
    if (source.size() == text.size() && source == text) {
        spans = spansIn(source);
    } else {
        const ComposedText placed = ComposedText::of(text);
        for (const Span& span : spansIn(placed.text))
            spans.push_back({placed.starts[std::size_t(span.start)], placed.ends[std::size_t(span.end - 1)]});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    std::vector<Span> joined;
    for (const Span& span : spans) {
        if (!joined.empty() && span.start <= joined.back().end)
            joined.back().end = std::max(joined.back().end, span.end);
        else
            joined.push_back(span);
    }
    return joined;
}

QString TextMatcher::excerpt(const QString& text) {
    const std::optional<Span> span = firstMatch(text);
    return span ? excerptAround(composed(text), *span) : QString();
}

QString excerptAround(const QString& text, TextMatcher::Span span) {
    qsizetype from = std::max<qsizetype>(0, span.start - kExcerptBefore);
    qsizetype to = std::min(text.size(), span.end + kExcerptAfter);
    // Whole words where the cut falls inside the text.
    if (from > 0 && !isGap(text[from - 1])) {
        qsizetype gap = from;
        while (gap < span.start && !isGap(text[gap]))
            ++gap;
        if (gap < span.start)
            from = gap + 1;
    }
    if (to < text.size()) {
        qsizetype gap = to;
        while (gap > span.end && !isGap(text[gap]))
            --gap;
        if (gap > span.end)
            to = gap;
    }
    // Never half of a character outside the basic plane.
    if (from > 0 && text[from].isLowSurrogate())
        --from;
    if (to < text.size() && text[to].isLowSurrogate())
        ++to;

    QString line;
    line.reserve(to - from + 2);
    if (from > 0)
        line += QChar(u'…');
    bool gapPending = false;
    for (qsizetype i = from; i < to; ++i) {
        if (isGap(text[i])) {
            gapPending = true;
            continue;
        }
        if (gapPending && !line.isEmpty() && line != QStringLiteral("…"))
            line += QLatin1Char(' ');
        gapPending = false;
        line += text[i];
    }
    if (to < text.size())
        line += QChar(u'…');
    return line;
}
