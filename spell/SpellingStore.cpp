// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpellingStore.h"

#include "DiarySettings.h"
#include "Failure.h"

namespace {
const QString kSettingName = QStringLiteral("YAZIM_DENETIMI");

// The words as one sealed text, a word a line: no word holds a line break.
QStringList fromText(const QString& text) {
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString toText(QStringList words) {
    words.sort();
    words.removeDuplicates();
    return words.join(QLatin1Char('\n'));
}
} // namespace

QStringList SpellingStore::personalWords(const DiaryDatabase& database, const DiaryKey& key) {
    const std::optional<QByteArray> sealed = database.sealedPersonalWords();
    if (!sealed)
        return {};
    const QString text = Vault::coz(key, *sealed, kPersonalWordsPlace);
    // Words sealed in the older form, before texts named their kind, are sealed again in the current form. When the
    // diary cannot be written now they stay as they are: they still open.
    if (Vault::isOlderForm(*sealed)) {
        try {
            database.writeSealedPersonalWords(Vault::Kodla(key, text, kPersonalWordsPlace));
        } catch (const Failure&) {
        }
    }
    QStringList words = fromText(text);
    words.sort();
    return words;
}

QStringList SpellingStore::addPersonalWord(const DiaryDatabase& database, const DiaryKey& key, const QString& word) {
    if (word.trimmed().isEmpty() || word.contains(QLatin1Char('\n')) || word.contains(QChar::ParagraphSeparator))
        throw Failure(kNotAWord, QStringLiteral("Sözlüğe yalnızca tek bir sözcük eklenebilir."));
    QStringList words = personalWords(database, key);
    if (!words.contains(word)) {
        words << word;
        database.writeSealedPersonalWords(Vault::Kodla(key, toText(words), kPersonalWordsPlace));
    }
    words.sort();
    return words;
}

bool SpellingStore::isOn(const DiaryDatabase& database, const DiaryKey& key) {
    try {
        return DiarySettings::read(database, key, kSettingName) != QStringLiteral("0");
    } catch (const Failure& failure) {
        if (failure.number() == Vault::kDamagedText)
            throw;
        return true;
    }
}

void SpellingStore::storeOn(const DiaryDatabase& database, const DiaryKey& key, bool on) {
    DiarySettings::write(database, key, kSettingName, on ? QStringLiteral("1") : QStringLiteral("0"));
}
