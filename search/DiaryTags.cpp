// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryTags.h"

#include "TextCharacters.h"

#include <algorithm>

namespace {
// A combining mark counts as part of the word, so a letter written as a base and a mark, such as
// 's' and U+0327, does not break a tag in two.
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

// tagLengthAt in UTF-16 units or UTF-8 bytes.
template <class Text> qsizetype tagLength(Text text, qsizetype hash) {
    qsizetype step = 0;
    const qsizetype start = hash + 1;
    // The size test comes first because a '#' may be the last character, with nothing after it to
    // read.
    if (start >= text.size() || keepsHashFromTag(TextCharacters::before(text, hash)) ||
        !QChar::isLetter(TextCharacters::at(text, start, step)))
        return 0;
    // The first character is a letter, so the trimming below stops there at the latest and the
    // result is at least one unit.
    qsizetype end = start + step;
    while (end < text.size() && continuesTag(TextCharacters::at(text, end, step)))
        end += step;
    // '_' and '-' join parts of a tag; at its end they are punctuation ("#yaz-" ends a clause).
    while (text[end - 1] == u'_' || text[end - 1] == u'-')
        --end;
    // For "#yaz-" with `hash` 0, start is 1, end runs to 5 and is trimmed to 4, which gives 3.
    return end - start;
}

qsizetype hashFrom(QStringView text, qsizetype from) {
    return text.indexOf(u'#', from);
}

qsizetype hashFrom(QByteArrayView utf8, qsizetype from) {
    return utf8.indexOf('#', from);
}

QString spellingOf(QStringView text) {
    return text.toString();
}

QString spellingOf(QByteArrayView utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

qsizetype DiaryTags::tagLengthAt(QStringView text, qsizetype hash) {
    return tagLength(text, hash);
}

QString DiaryTags::keyOf(QStringView spelling) {
    // `folded_` is a buffer shared by all calls on this object; the key is copied out of it, so a
    // later call leaves earlier keys alone.
    folding_.fold(TurkishFolding::composed(spelling.toString()), TurkishFolding::Form::Case, folded_);
    return QString::fromUtf16(folded_.data(), qsizetype(folded_.size()));
}

template <class Text> std::vector<FoundTag> DiaryTags::tagsOf(Text text) {
    std::vector<FoundTag> tags;
    for (qsizetype hash = hashFrom(text, 0); hash >= 0; hash = hashFrom(text, hash + 1)) {
        const qsizetype length = tagLength(text, hash);
        if (length == 0)
            continue;
        QString spelling = spellingOf(text.sliced(hash + 1, length));
        QString key = keyOf(spelling);
        if (std::none_of(tags.begin(), tags.end(), [&key](const FoundTag& tag) { return tag.key == key; }))
            tags.push_back({std::move(key), std::move(spelling)});
        // With the loop's own + 1 the next look starts just past the tag: in "#ab #c" hash goes
        // from 0 to 2 and the look resumes at 3.
        hash += length;
    }
    return tags;
}

std::vector<FoundTag> DiaryTags::tagsIn(QStringView text) {
    return tagsOf(text);
}

std::vector<FoundTag> DiaryTags::tagsInUtf8(QByteArrayView utf8) {
    return tagsOf(utf8);
}

std::optional<QString> DiaryTags::searchedTag(const QString& typed) {
    const QString trimmed = typed.trimmed();
    // The tag must fill the whole text after '#': "#yaz-" has a tag of 3 but 4 characters after
    // the '#', so it is searched as ordinary text.
    if (trimmed.size() < 2 || trimmed[0] != u'#' || tagLengthAt(trimmed, 0) != trimmed.size() - 1)
        return std::nullopt;
    return keyOf(QStringView(trimmed).mid(1));
}
