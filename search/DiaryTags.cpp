// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryTags.h"

#include <algorithm>

namespace {
// The character at `i` and, in `length`, how many UTF-16 units it takes; a lone surrogate stands for itself.
char32_t characterAt(QStringView text, qsizetype i, qsizetype& length) {
    const QChar first = text[i];
    if (first.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(first, text[i + 1]);
    }
    length = 1;
    return first.unicode();
}

// The character that ends just before `i`; 0 at the start of the text.
char32_t characterBefore(QStringView text, qsizetype i) {
    if (i == 0)
        return 0;
    const QChar last = text[i - 1];
    if (last.isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[i - 2], last);
    return last.unicode();
}

bool isWordCharacter(char32_t c) {
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

bool continuesTag(char32_t c) {
    return isWordCharacter(c) || c == U'_' || c == U'-';
}

// Characters after which a '#' is part of something else: a word, an address, an HTML character reference.
bool keepsHashFromTag(char32_t before) {
    return isWordCharacter(before) || before == U'/' || before == U'&' || before == U'=' || before == U'#';
}
} // namespace

qsizetype DiaryTags::tagLengthAt(QStringView text, qsizetype hash) {
    qsizetype step = 0;
    const qsizetype start = hash + 1;
    if (start >= text.size() || keepsHashFromTag(characterBefore(text, hash)) ||
        !QChar::isLetter(characterAt(text, start, step)))
        return 0;
    qsizetype end = start + step;
    while (end < text.size() && continuesTag(characterAt(text, end, step)))
        end += step;
    // '_' and '-' join parts of a tag; at its end they are punctuation ("#yaz-" ends a clause).
    while (text[end - 1] == u'_' || text[end - 1] == u'-')
        --end;
    return end - start;
}

QString DiaryTags::keyOf(QStringView spelling) {
    folding_.fold(TurkishFolding::composed(spelling.toString()), TurkishFolding::Form::Case, folded_);
    return QString::fromUtf16(folded_.data(), qsizetype(folded_.size()));
}

std::vector<FoundTag> DiaryTags::tagsIn(QStringView text) {
    std::vector<FoundTag> tags;
    for (qsizetype hash = text.indexOf(u'#'); hash >= 0; hash = text.indexOf(u'#', hash + 1)) {
        const qsizetype length = tagLengthAt(text, hash);
        if (length == 0)
            continue;
        const QStringView spelling = text.mid(hash + 1, length);
        QString key = keyOf(spelling);
        if (std::none_of(tags.begin(), tags.end(), [&key](const FoundTag& tag) { return tag.key == key; }))
            tags.push_back({std::move(key), spelling.toString()});
        hash += length;
    }
    return tags;
}

std::optional<QString> DiaryTags::searchedTag(const QString& typed) {
    const QString trimmed = typed.trimmed();
    if (trimmed.size() < 2 || trimmed[0] != u'#' || tagLengthAt(trimmed, 0) != trimmed.size() - 1)
        return std::nullopt;
    return keyOf(QStringView(trimmed).mid(1));
}
