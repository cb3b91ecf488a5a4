// SPDX-License-Identifier: GPL-3.0-or-later
// The #tags of an entry text, and whether a typed search text asks for one tag.
#pragma once

#include "TurkishFolding.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>
#include <string>
#include <vector>

// One tag of a text: the key it compares by and its spelling there, without the '#'.
struct FoundTag {
    QString key;
    QString spelling;
};

// A tag is '#' and a word: a letter first (any Unicode letter), then letters, digits, marks, '_' or '-', which it
// does not end with. Any other character ends it, an apostrophe too, so "#İzmir'de" is the tag "İzmir". A '#' right
// after a letter, a digit, a mark, '/', '&', '=' or another '#' starts none ("a#b", "x.tr/#bolum", "&#39;", "##").
// Tags compare by their key: the spelling case folded by the Turkish rules, its marks counting, so "#İzmir", "#izmir"
// and "#İZMİR" are one tag, "#Istanbul" and "#ıstanbul" are one, and "#kus" and "#kuş" are two.
class DiaryTags final {
public:
    // The tags of `text`, each key once with the spelling it has first, in the order they first appear.
    std::vector<FoundTag> tagsIn(QStringView text);
    // tagsIn of the text that the UTF-8 bytes `utf8` spell; only the tags themselves are turned into QStrings.
    std::vector<FoundTag> tagsInUtf8(QByteArrayView utf8);
    // The key of a tag spelled `spelling` (without the '#').
    QString keyOf(QStringView spelling);
    // The key of the tag when `typed` is one tag and nothing else ("#tatil", blanks around allowed); nothing for any
    // other search text.
    std::optional<QString> searchedTag(const QString& typed);

    // The length of the tag whose '#' is at `hash` in `text`, without the '#'; 0 when no tag starts there.
    static qsizetype tagLengthAt(QStringView text, qsizetype hash);

private:
    template <class Text> std::vector<FoundTag> tagsOf(Text text);

    TurkishFolding folding_;
    std::u16string folded_;
};
