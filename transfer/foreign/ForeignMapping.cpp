// SPDX-License-Identifier: GPL-3.0-or-later
#include "ForeignMapping.h"

#include "DiaryTags.h"
#include "ExportFormat.h"
#include "ForeignDates.h"
#include "TextCharacters.h"

#include <utility>

namespace {
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;
const QString kNoLetterPrefix = QStringLiteral("etiket_");

bool continuesTag(char32_t c) {
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'_' || c == U'-';
}

// The characters of `tag` a tag can hold, the others made '_' (blanks) or '-', a run of them made one.
QString cleanedTag(QStringView tag) {
    QString cleaned;
    qsizetype length = 0;
    for (qsizetype at = 0; at < tag.size(); at += length) {
        const char32_t c = TextCharacters::at(tag, at, length);
        if (continuesTag(c)) {
            cleaned += tag.sliced(at, length);
            continue;
        }
        const QChar joint = QChar::isSpace(c) ? u'_' : u'-';
        if (!cleaned.isEmpty() && cleaned.back() != u'_' && cleaned.back() != u'-')
            cleaned += joint;
    }
    // '_' and '-' neither start nor end a tag for the search.
    while (!cleaned.isEmpty() && (cleaned.front() == u'_' || cleaned.front() == u'-'))
        cleaned.remove(0, 1);
    while (!cleaned.isEmpty() && (cleaned.back() == u'_' || cleaned.back() == u'-'))
        cleaned.chop(1);
    if (cleaned.isEmpty())
        return cleaned;
    qsizetype firstLength = 0;
    if (!QChar::isLetter(TextCharacters::at(cleaned, 0, firstLength)))
        cleaned.prepend(kNoLetterPrefix);
    return cleaned;
}

QString withoutSign(const QString& tag) {
    const QString trimmed = tag.trimmed();
    return trimmed.startsWith(u'#') || trimmed.startsWith(u'@') ? trimmed.mid(1) : trimmed;
}

[[noreturn]] void refuse(const ForeignEntry& entry, const QString& reason) {
    throw RefusedFile(0, QStringLiteral("%1: %2").arg(entry.place, reason));
}

QString dateText(const ForeignEntry& entry) {
    if (!entry.date.isValid())
        refuse(entry, QStringLiteral("kaydın tarihi yok ya da geçersiz."));
    // Written with a format, as Qt::ISODate writes nothing at all for the years this refuses.
    if (entry.date.year() < kFirstYear || entry.date.year() > kLastYear)
        refuse(entry, QStringLiteral("kaydın tarihi (%1) günlüğün tutabileceği yılların (1-9999) dışında.")
                          .arg(entry.date.toString(QStringLiteral("yyyy-MM-dd"))));
    return ForeignDates::diaryDate(entry.date);
}

QString timeText(const ForeignEntry& entry) {
    if (!entry.time.isValid())
        refuse(entry, QStringLiteral("kaydın saati yok ya da geçersiz."));
    return ForeignDates::diaryTime(entry.time);
}

// The parts of the entry's text, each on lines of its own.
QString entryText(const ForeignEntry& entry) {
    QStringList parts;
    if (!entry.title.isEmpty())
        parts << entry.title;
    if (!entry.text.isEmpty())
        parts << entry.text;
    QString text = parts.join(u'\n');
    const QStringList tags = ForeignMapping::tagsOf(entry.tags, entry.starred, text);
    if (tags.isEmpty())
        return text;
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += u'\n';
    return text + u'#' + tags.join(QStringLiteral(" #"));
}
} // namespace

QStringList ForeignMapping::tagsOf(const QStringList& tags, bool starred, QStringView written) {
    // Kept per thread: the folding remembers what each character folds to, and an import maps entry after entry.
    thread_local DiaryTags keys;
    QStringList kept;
    QStringList keptKeys;
    if (!tags.isEmpty() || starred)
        for (const FoundTag& tag : keys.tagsIn(written))
            keptKeys << tag.key;
    QStringList all = tags;
    if (starred)
        all << kStarredTag;
    for (const QString& tag : std::as_const(all)) {
        const QString cleaned = cleanedTag(withoutSign(tag));
        if (cleaned.isEmpty())
            continue;
        const QString key = keys.keyOf(cleaned);
        if (keptKeys.contains(key))
            continue;
        keptKeys << key;
        kept << cleaned;
    }
    return kept;
}

NewEntry ForeignMapping::toEntry(const ForeignEntry& entry) {
    const QString text = entryText(entry);
    // JSON may spell half of a pair ("\ud83d" alone), which UTF-8 cannot hold: it would come back as another
    // character.
    if (!text.isValidUtf16())
        refuse(entry, QStringLiteral("metinde yarım kalmış bir karakter (eşi olmayan bir UTF-16 yarısı) var."));
    // toUtf8 leaves room for three bytes a character, and an import holds every entry until it adds them.
    QByteArray utf8 = text.toUtf8();
    utf8.squeeze();
    // dateText and timeText write digit by digit from the day and time they checked, so the texts have the shapes a
    // save requires and read back as that day and time (the mapping's tests read them with DiaryDates).
    return NewEntry{dateText(entry), timeText(entry), std::move(utf8)};
}
