// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextMatcher.h"

#include <QStringView>
#include <algorithm>

namespace {
using Form = TurkishFolding::Form;

bool isQuote(QChar c) {
    return c == u'"' || c == u'\u201C' || c == u'\u201D';
}

// The first place of `needle` in `haystack`. Where marks count, a letter followed by a mark of its own (one with no
// precomposed form) is another letter: "kus" is not found in "kus̈".
qsizetype find(const std::u16string& haystack, const std::u16string& needle, Form form) {
    const QStringView text(haystack.data(), qsizetype(haystack.size()));
    const QStringView wanted(needle.data(), qsizetype(needle.size()));
    for (qsizetype at = text.indexOf(wanted); at >= 0; at = text.indexOf(wanted, at + 1)) {
        const qsizetype end = at + wanted.size();
        if (form == Form::CaseAndMarks || end == text.size() ||
            QChar::category(char32_t(text[end].unicode())) != QChar::Mark_NonSpacing)
            return at;
    }
    return -1;
}

// A blank, a line break, a tab or another control character: shown as one blank in an excerpt.
bool isGap(QChar c) {
    return c.isSpace() || c.category() == QChar::Other_Control;
}
} // namespace

TextMatcher::TextMatcher(const QString& typed, MarkRule marks) {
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
}

void TextMatcher::addTerm(const QString& typed, Form form) {
    const QString source = form == Form::Case ? TurkishFolding::composed(typed) : typed;
    std::u16string folded = folding_.fold(source, form);
    // A word of marks alone folds to nothing; it would match every text.
    if (folded.empty())
        return;
    usesCaseForm_ = usesCaseForm_ || form == Form::Case;
    terms_.push_back({std::move(folded), form});
}

QString TextMatcher::composed(const QString& text) const {
    return usesCaseForm_ ? TurkishFolding::composed(text) : text;
}

const std::u16string& TextMatcher::folded(const QString& text, Form form, std::vector<qsizetype>* origins) {
    const int slot = int(form);
    if (!ready_[slot]) {
        folding_.fold(text, form, buffers_[slot], origins);
        ready_[slot] = true;
    }
    return buffers_[slot];
}

bool TextMatcher::matches(const QString& text) {
    if (terms_.empty())
        return false;
    ready_[0] = ready_[1] = false;
    const QString source = composed(text);
    for (const Term& term : terms_)
        if (find(folded(source, term.form, nullptr), term.folded, term.form) < 0)
            return false;
    return true;
}

std::optional<TextMatcher::Span> TextMatcher::firstMatch(const QString& text) {
    if (terms_.empty())
        return std::nullopt;
    ready_[0] = ready_[1] = false;
    const QString source = composed(text);
    std::vector<qsizetype> origins[2];
    std::optional<Span> first;
    for (const Term& term : terms_) {
        const std::vector<qsizetype>& from = origins[int(term.form)];
        const qsizetype at = find(folded(source, term.form, &origins[int(term.form)]), term.folded, term.form);
        if (at < 0)
            return std::nullopt;
        const qsizetype last = from[std::size_t(at) + term.folded.size() - 1];
        Span span{from[std::size_t(at)], last + (source[last].isHighSurrogate() ? 2 : 1)};
        // The marks of the last letter belong to the match, also where the folding dropped them.
        while (span.end < source.size() && source[span.end].category() == QChar::Mark_NonSpacing)
            ++span.end;
        if (!first || span.start < first->start || (span.start == first->start && span.end > first->end))
            first = span;
    }
    return first;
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
