// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as the personal dictionary's row of DATA.MDB, and as its text sealed with the key
// (as another copy of the program may have written it). The row opens or is refused with a Failure; the words read
// are sorted single words; a word added is kept, and a text that is no single word is refused.
#include "Failure.h"
#include "FuzzSupport.h"
#include "OlderSeals.h"
#include "DiarySchema.h"
#include "SpellingStore.h"

#include <QSet>
#include <algorithm>

namespace {
bool areSortedWords(const QStringList& words) {
    return std::is_sorted(words.begin(), words.end()) &&
           std::none_of(words.begin(), words.end(),
                        [](const QString& word) { return word.isEmpty() || word.contains(QLatin1Char('\n')); });
}

QSet<QString> asSet(const QStringList& words) {
    return {words.begin(), words.end()};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFolder folder;
    static const DiaryDatabase diary = folder.emptyDiary();
    // The key the older-form seeds were sealed under, so that the reading of that form is reached too.
    static const DiaryKeyPtr key = OlderSeals::key();
    const QByteArray bytes = bytesOf(data, size);

    diary.writeSealedPersonalWords(bytes);
    try {
        require(areSortedWords(SpellingStore::personalWords(diary, *key)), "a row read as something else than words");
    } catch (const Failure& failure) {
        require(failure.number() == Vault::kDamagedText, "a row refused for another reason than damage");
    }

    const QString text = QString::fromUtf8(bytes);
    diary.writeSealedPersonalWords(Vault::Kodla(*key, text, kPersonalWordsPlace));
    const QStringList read = SpellingStore::personalWords(diary, *key);
    require(areSortedWords(read), "a sealed text read as something else than words");

    const QString word = text.section(QLatin1Char('\n'), 0, 0);
    try {
        const QStringList words = SpellingStore::addPersonalWord(diary, *key, word);
        require(words.contains(word) && asSet(words) == asSet(read) + QSet<QString>{word}, "an added word not kept");
        require(asSet(SpellingStore::personalWords(diary, *key)) == asSet(words), "the words read back otherwise");
    } catch (const Failure& failure) {
        require(failure.number() == SpellingStore::kNotAWord, "a word refused for another reason");
        require(word.trimmed().isEmpty() || word.contains(QChar::ParagraphSeparator), "a single word refused");
    }
    return 0;
}
