// SPDX-License-Identifier: GPL-3.0-or-later
// Checking the words of a 100 KiB Turkish text with our checker as the marks do it (the words found in each
// paragraph, the Turkish rules, the turn into the dictionary's encoding, the verdicts kept for the words met again)
// against Hunspell's spell() on the same words, found and in UTF-8 beforehand; the line also gives the ratio with
// the finding of the words added to the limit. Each iteration starts with no verdict kept. A second pair, only
// reported, gives every word once, so that no kept verdict is met again; a single run gives the check of a 1 MiB
// entry in one go, which the marks split into turns of 15 ms.
#include "Benchmarks.h"

#include "RatioReporter.h"
#include "Services.h"
#include "SpellChecker.h"
#include "SpellDictionary.h"
#include "SpellingWords.h"

#include <QFile>
#include <QSet>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr int kTextBytes = 100 * 1024;
constexpr int kEntryBytes = 1024 * 1024;
// Words the text is made of, drawn from the dictionary's own list.
constexpr int kVocabulary = 4000;

SpellDictionary& dictionary() {
    static const std::unique_ptr<SpellDictionary> loaded = [] {
        const std::optional<DictionaryFiles> files = SpellDictionary::find({kSystemDictionaryFolder});
        if (!files)
            throw std::runtime_error("the Turkish dictionary is not installed (hunspell-tr)");
        return std::make_unique<SpellDictionary>(*files);
    }();
    return *loaded;
}

// Words of the dictionary's list without their affix flags, some of them misspelled as people do (a Turkish letter
// typed without its mark, a letter doubled).
std::vector<QString> vocabulary(std::mt19937& random) {
    QFile file(kSystemDictionaryFolder + QStringLiteral("/tr_TR.dic"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the Turkish dictionary's word list cannot be read");
    const QList<QByteArray> lines = file.readAll().split('\n');
    std::uniform_int_distribution<qsizetype> line(1, lines.size() - 1);
    std::vector<QString> words;
    while (words.size() < std::size_t(kVocabulary)) {
        QString word = QString::fromUtf8(lines[line(random)].split('/').first()).trimmed();
        if (word.size() < 2 || word.contains(QLatin1Char(' ')))
            continue;
        if (random() % 20 == 0)
            word.replace(QChar(u'ş'), QLatin1Char('s')).replace(QChar(u'ğ'), QLatin1Char('g'));
        else if (random() % 30 == 0)
            word.insert(word.size() / 2, word[word.size() / 2]);
        words.push_back(word);
    }
    return words;
}

// Diary prose of `utf8Bytes` bytes: words by a Zipf-like law (a few very often, most rarely), names with suffixes,
// dates and times, sentences and paragraphs.
QString turkishText(int utf8Bytes, unsigned seed) {
    std::mt19937 random(seed);
    const std::vector<QString> words = vocabulary(random);
    const QStringList names = {QStringLiteral("İstanbul'da"), QStringLiteral("Ahmet'in"), QStringLiteral("Ankara'ya"),
                               QStringLiteral("Ayşe'yle"), QStringLiteral("İzmir'den")};
    std::vector<double> weights;
    for (std::size_t rank = 1; rank <= words.size(); ++rank)
        weights.push_back(1.0 / double(rank));
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    QString text;
    int bytes = 0;
    int inSentence = 0;
    while (bytes < utf8Bytes) {
        QString word = random() % 40 == 0    ? names[qsizetype(random() % names.size())]
                       : random() % 200 == 0 ? QStringLiteral("07.05.2006 14:05:09")
                                             : words[pick(random)];
        const bool ends = ++inSentence > 6 && random() % 8 == 0;
        text +=
            word + (ends ? (random() % 5 == 0 ? QStringLiteral(".\n") : QStringLiteral(". ")) : QStringLiteral(" "));
        bytes += int(word.toUtf8().size()) + (ends ? 2 : 1);
        inSentence = ends ? 0 : inSentence;
    }
    return text;
}

std::vector<QString> paragraphsOf(const QString& text) {
    std::vector<QString> paragraphs;
    for (const QString& paragraph : text.split(QLatin1Char('\n')))
        paragraphs.push_back(paragraph);
    return paragraphs;
}

// The words our checker looks at, each once when `once`.
std::vector<QString> wordsOf(const QString& text, bool once) {
    std::vector<QString> words;
    QSet<QString> seen;
    for (const SpellingWords::Span& span : SpellingWords::find(text)) {
        const QString word = text.mid(span.start, span.length);
        if (once && seen.contains(word))
            continue;
        seen.insert(word);
        words.push_back(word);
    }
    return words;
}

struct Texts {
    QString text = turkishText(kTextBytes, 2006);
    std::vector<QString> paragraphs = paragraphsOf(text);
    std::vector<QString> words = wordsOf(text, false);
    std::vector<QString> unique = wordsOf(text, true);
    QString uniqueText = QStringList(unique.begin(), unique.end()).join(QLatin1Char(' '));
};

const Texts& texts() {
    static const Texts made;
    return made;
}

// Ours: the paragraphs as the marks check them, from the words found in them to their verdicts.
qsizetype checkParagraphs(SpellChecker& checker, const std::vector<QString>& paragraphs) {
    qsizetype wrong = 0;
    SpellDictionary::Access access = dictionary().access();
    for (const QString& paragraph : paragraphs)
        for (const SpellingWords::Span& span : SpellingWords::find(paragraph))
            wrong += checker.verdict(QStringView(paragraph).sliced(span.start, span.length), &access) ==
                     SpellChecker::Verdict::Wrong;
    return wrong;
}

void checkOurs(benchmark::State& state, const std::vector<QString>& paragraphs) {
    SpellChecker checker(std::shared_ptr<SpellDictionary>(&dictionary(), [](SpellDictionary*) {}));
    qsizetype wrong = 0;
    for (auto _ : state) {
        checker.forgetVerdicts();
        wrong = checkParagraphs(checker, paragraphs);
    }
    state.counters["wrong"] = double(wrong);
}

// What the marks do that a list of words leaves out: finding the words in the paragraphs.
void findWords(benchmark::State& state, const std::vector<QString>& paragraphs) {
    std::size_t words = 0;
    for (auto _ : state) {
        words = 0;
        for (const QString& paragraph : paragraphs)
            words += SpellingWords::find(paragraph).size();
    }
    state.counters["words"] = double(words);
}

// The limit: Hunspell's own check of the same words, found and turned into UTF-8 beforehand.
void checkLimit(benchmark::State& state, const std::vector<QString>& words) {
    std::vector<std::string> encoded;
    for (const QString& word : words)
        encoded.push_back(word.toStdString());
    std::size_t wrong = 0;
    for (auto _ : state) {
        wrong = 0;
        SpellDictionary::Access access = dictionary().access();
        for (const std::string& word : encoded)
            wrong += access.spellEncoded(word) ? 0 : 1;
    }
    state.counters["words"] = double(encoded.size());
    state.counters["wrong"] = double(wrong);
}
} // namespace

void registerSpellBenchmarks(RatioReporter& ratios) {
    ratios.registerPair(
        "spelling/100KiB", 1.3, Compare::CpuTime, benchmark::kMillisecond,
        [](benchmark::State& state) { checkOurs(state, texts().paragraphs); },
        [](benchmark::State& state) { checkLimit(state, texts().words); });
    ratios.registerUnavoidable("spelling/100KiB", "finding_words",
                               [](benchmark::State& state) { findWords(state, texts().paragraphs); });
    // The worst case for the kept verdicts: each costs its keeping and none is met again.
    ratios.registerPair(
        "spelling/100KiB_each_word_once", std::nullopt, Compare::CpuTime, benchmark::kMillisecond,
        [](benchmark::State& state) { checkOurs(state, {texts().uniqueText}); },
        [](benchmark::State& state) { checkLimit(state, texts().unique); });
    ratios.registerUnavoidable("spelling/100KiB_each_word_once", "finding_words",
                               [](benchmark::State& state) { findWords(state, {texts().uniqueText}); });
    ratios.registerSingle("spelling/1MiB_entry_in_one_go", Compare::CpuTime, benchmark::kMillisecond,
                          [](benchmark::State& state) {
                              static const std::vector<QString> entry = paragraphsOf(turkishText(kEntryBytes, 7));
                              checkOurs(state, entry);
                          });
}
