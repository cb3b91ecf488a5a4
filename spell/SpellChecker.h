// SPDX-License-Identifier: GPL-3.0-or-later
// Turkish spelling of single words on top of the Hunspell dictionary: letter case by the Turkish rules (İ and i,
// I and ı), the circumflex of "rüzgâr" and "hâlâ", proper names with their suffixes after an apostrophe
// ("İstanbul'a", "Ahmet'in"), and the user's own words, those kept in the personal dictionary and those ignored for
// the session. Verdicts are kept, so a word is looked up in the dictionary once.
#pragma once

#include "SpellDictionary.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class SpellChecker final {
public:
    enum class Verdict { Correct, Wrong, NotYet };

    explicit SpellChecker(std::shared_ptr<SpellDictionary> dictionary);

    SpellDictionary& dictionary() const { return *dictionary_; }
    const std::shared_ptr<SpellDictionary>& sharedDictionary() const { return dictionary_; }
    // The word as the checker and the personal dictionary keep it: the typographic apostrophe as the plain one.
    static QString normalized(QString word);

    // The verdict on one word as SpellingWords finds them. A word not judged before is judged with `access`; without
    // one (the dictionary is busy, or the time for checking has run out) it is NotYet.
    Verdict verdict(QStringView word, SpellDictionary::Access* access);
    // The verdict, waiting for the dictionary when it is busy.
    bool isCorrect(QStringView word);
    // Whether `word` was judged before, so that its verdict costs no look-up.
    bool isJudged(QStringView word) const { return verdicts_.contains(QString::fromRawData(word.data(), word.size())); }

    // Up to `most` suggestions for `word` from the dictionary, without the word itself. Waits for the dictionary and
    // can take a second, so it is meant for a thread of its own.
    static QStringList suggestions(SpellDictionary& dictionary, const QString& word, int most = 5);

    // The user's own words count as spelled right, in the letter cases a word of the dictionary is accepted in.
    void setPersonalWords(const QStringList& words);
    void addPersonalWord(const QString& word);
    // The word counts as spelled right for the rest of the session, exactly as written.
    void ignore(const QString& word);

    // How many words were looked up in the dictionary so far.
    qint64 judgements() const { return judgements_; }

    // Forgets every verdict (for measuring the first check of a text).
    void forgetVerdicts();

private:
    bool judge(SpellDictionary::Access& access, const QString& word) const;
    bool knownAsWritten(SpellDictionary::Access& access, const QString& word) const;
    bool knownInAnyCase(SpellDictionary::Access& access, const QString& word) const;
    bool isNameWithSuffix(SpellDictionary::Access& access, const QString& word) const;
    // Words added or ignored turn some wrong verdicts right; the right ones stay right.
    void forgetWrongVerdicts();

    std::shared_ptr<SpellDictionary> dictionary_;
    QSet<QString> personal_;
    QSet<QString> ignored_;
    QHash<QString, bool> verdicts_;
    qint64 judgements_ = 0;
};
