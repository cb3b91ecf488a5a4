// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpellChecker.h"

#include <QList>
#include <algorithm>
#include <array>
#include <bit>

namespace {
// More verdicts than any diary entry needs; past it they are forgotten and judged again when met.
constexpr qsizetype kMostVerdicts = 200000;
constexpr qsizetype kRoomForVerdicts = 8192;

// Hunspell takes letter case by tables that do not know Turkish in every case ("İSTANBUL" is not found), so the
// checker tries the Turkish forms itself: I is the capital of ı, İ the capital of i.
QString turkishLower(QString text) {
    text.replace(QLatin1Char('I'), QChar(0x0131)).replace(QChar(0x0130), QLatin1Char('i'));
    return text.toLower();
}

QString turkishUpper(QString text) {
    text.replace(QLatin1Char('i'), QChar(0x0130)).replace(QChar(0x0131), QLatin1Char('I'));
    return text.toUpper();
}

QString turkishTitle(const QString& word) {
    return turkishUpper(word.left(1)) + turkishLower(word.mid(1));
}

// The Turkish letter that a keyboard without Turkish letters types as `typed`, if any: ç as c, ğ as g, ı as i and
// so on, with their capitals.
QChar markedLetter(QChar typed) {
    static const QString plain = QStringLiteral("cgiosuCGIOSU");
    static const QString marked = QStringLiteral("çğıöşüÇĞİÖŞÜ");
    const qsizetype at = plain.indexOf(typed);
    return at < 0 ? QChar() : marked.at(at);
}

// More places than this in one word would mean too many spellings to try.
constexpr int kMostMarkablePlaces = 10;

// The spellings of `word` with Turkish marks on some of its plain letters that the dictionary knows, those with
// fewer marks first: "gunes" gives "güneş", which Hunspell's own suggestions miss.
QStringList withTurkishMarks(SpellDictionary::Access& access, const QString& word) {
    QList<qsizetype> places;
    for (qsizetype at = 0; at < word.size(); ++at)
        if (!markedLetter(word.at(at)).isNull())
            places << at;
    if (places.isEmpty() || places.size() > kMostMarkablePlaces)
        return {};
    QList<std::pair<int, QString>> known;
    for (quint32 marks = 1; marks < (1u << places.size()); ++marks) {
        QString candidate = word;
        for (qsizetype place = 0; place < places.size(); ++place)
            if (marks & (1u << place))
                candidate[places[place]] = markedLetter(word.at(places[place]));
        if (access.spell(candidate))
            known.append({std::popcount(marks), candidate});
    }
    std::stable_sort(known.begin(), known.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList spellings;
    for (const auto& [count, spelling] : known)
        spellings << spelling;
    return spellings;
}

bool isAllCapitals(const QString& word) {
    int letters = 0;
    for (const QChar c : word) {
        if (c.isLower())
            return false;
        letters += c.isUpper() ? 1 : 0;
    }
    return letters > 1;
}

// The circumflex marks a long or soft vowel ("rüzgâr", "hâlâ", "kâğıt"); the dictionary mostly writes the words
// without it, as many do.
QString withoutCircumflex(QString word) {
    static const std::array<std::pair<QChar, QChar>, 6> plain = {{{QChar(0x00E2), QLatin1Char('a')},
                                                                  {QChar(0x00EE), QLatin1Char('i')},
                                                                  {QChar(0x00FB), QLatin1Char('u')},
                                                                  {QChar(0x00C2), QLatin1Char('A')},
                                                                  {QChar(0x00CE), QChar(0x0130)},
                                                                  {QChar(0x00DB), QLatin1Char('U')}}};
    for (const auto& [marked, bare] : plain)
        word.replace(marked, bare);
    return word;
}

// A suffix after a proper name follows the name's last vowel (front or back, rounded or not) and its last sound (a
// vowel takes a buffer letter: "Ankara'ya"; a voiceless consonant hardens d to t: "Ahmet'te"), exactly as after a
// common word of the same shape. The dictionary spells common words with their suffixes far more fully than
// names, so a suffix is checked after common words of the name's shape: "İstanbul'a" as "okula".
enum class Ending { Vowel, Voiceless, Voiced };

struct Shape {
    int vowelGroup = -1; // 0: a ı, 1: o u, 2: e i, 3: ö ü; -1: the stem has no vowel
    Ending ending = Ending::Voiced;
};

// Three words per shape, since even the common words miss a form here and there.
using Probes = std::array<const char16_t*, 3>;
const std::array<std::array<Probes, 3>, 4> kProbes = {{
    {{{u"masa", u"oda", u"araba"}, {u"baş", u"kat", u"at"}, {u"adam", u"yazar", u"dağ"}}},
    {{{u"ordu", u"boru", u"kutu"}, {u"top", u"kuş", u"koç"}, {u"okul", u"yol", u"kol"}}},
    {{{u"kedi", u"gece", u"bahçe"}, {u"iş", u"et", u"ses"}, {u"ev", u"el", u"deniz"}}},
    {{{u"köprü", u"örtü", u"ütü"}, {u"süt", u"göç", u"üç"}, {u"gül", u"göl", u"söz"}}},
}};

int vowelGroup(QChar c) {
    switch (c.unicode()) {
    case u'a':
    case u'ı':
    case u'â':
        return 0;
    case u'o':
    case u'u':
    case u'û':
        return 1;
    case u'e':
    case u'i':
    case u'î':
        return 2;
    case u'ö':
    case u'ü':
        return 3;
    default:
        return -1;
    }
}

Shape shapeOf(const QString& stem) {
    const QString lower = turkishLower(stem);
    Shape shape;
    for (qsizetype i = lower.size() - 1; i >= 0 && shape.vowelGroup < 0; --i)
        shape.vowelGroup = vowelGroup(lower[i]);
    const QChar last = lower.isEmpty() ? QChar() : lower.back();
    if (vowelGroup(last) >= 0)
        shape.ending = Ending::Vowel;
    else if (QStringView(u"çfhkpsşt").contains(last))
        shape.ending = Ending::Voiceless;
    return shape;
}

bool fitsProbes(SpellDictionary::Access& access, const Probes& probes, const QString& suffix) {
    for (const char16_t* probe : probes)
        if (access.spell(QString::fromUtf16(probe) + suffix))
            return true;
    return false;
}

bool fitsAnyShape(SpellDictionary::Access& access, const QString& suffix) {
    for (const auto& group : kProbes)
        for (const Probes& probes : group)
            if (fitsProbes(access, probes, suffix))
                return true;
    return false;
}
} // namespace

SpellChecker::SpellChecker(std::shared_ptr<SpellDictionary> dictionary)
    : dictionary_(std::move(dictionary)) {
    forgetVerdicts();
}

void SpellChecker::forgetVerdicts() {
    verdicts_.clear();
    // Room for the distinct words of a long entry, so that the table does not grow word by word.
    verdicts_.reserve(kRoomForVerdicts);
}

SpellChecker::Verdict SpellChecker::verdict(QStringView word, SpellDictionary::Access* access) {
    // Looked up without a copy of the word: most words of a text were met before.
    const QString key = QString::fromRawData(word.data(), word.size());
    const auto known = verdicts_.constFind(key);
    if (known != verdicts_.constEnd())
        return known.value() ? Verdict::Correct : Verdict::Wrong;
    if (!access)
        return Verdict::NotYet;
    const bool correct = judge(*access, key);
    ++judgements_;
    if (verdicts_.size() >= kMostVerdicts)
        forgetVerdicts();
    verdicts_.insert(word.toString(), correct);
    return correct ? Verdict::Correct : Verdict::Wrong;
}

bool SpellChecker::isCorrect(QStringView word) {
    SpellDictionary::Access access = dictionary_->access();
    return verdict(word, &access) == Verdict::Correct;
}

QStringList SpellChecker::suggestions(SpellDictionary& dictionary, const QString& word, int most) {
    SpellDictionary::Access access = dictionary.access();
    QStringList found = withTurkishMarks(access, word) + access.suggest(word);
    found.removeAll(word);
    found.removeDuplicates();
    return found.mid(0, most);
}

QString SpellChecker::normalized(QString word) {
    return word.replace(QChar(0x2019), QLatin1Char('\''));
}

void SpellChecker::setPersonalWords(const QStringList& words) {
    personal_ = QSet<QString>(words.begin(), words.end());
    // Words may have gone as well as come.
    verdicts_.clear();
}

void SpellChecker::addPersonalWord(const QString& word) {
    personal_.insert(word);
    forgetWrongVerdicts();
}

void SpellChecker::ignore(const QString& word) {
    ignored_.insert(word);
    forgetWrongVerdicts();
}

void SpellChecker::forgetWrongVerdicts() {
    verdicts_.removeIf([](const QHash<QString, bool>::iterator verdict) { return !verdict.value(); });
}

bool SpellChecker::judge(SpellDictionary::Access& access, const QString& written) const {
    if (!ignored_.isEmpty() && ignored_.contains(written))
        return true;
    const QString word = normalized(written);
    if (knownInAnyCase(access, word) || isNameWithSuffix(access, word))
        return true;
    const QString plain = withoutCircumflex(word);
    return plain != word && (knownInAnyCase(access, plain) || isNameWithSuffix(access, plain));
}

bool SpellChecker::knownAsWritten(SpellDictionary::Access& access, const QString& word) const {
    return (!personal_.isEmpty() && personal_.contains(word)) || access.spell(word);
}

bool SpellChecker::knownInAnyCase(SpellDictionary::Access& access, const QString& word) const {
    if (knownAsWritten(access, word))
        return true;
    if (isAllCapitals(word))
        return knownAsWritten(access, turkishTitle(word)) || knownAsWritten(access, turkishLower(word));
    // A capital at the start of a sentence: the word as written in the middle of one.
    if (!word.isEmpty() && word.front().isUpper())
        return knownAsWritten(access, turkishLower(word.left(1)) + word.mid(1));
    return false;
}

bool SpellChecker::isNameWithSuffix(SpellDictionary::Access& access, const QString& word) const {
    const qsizetype apostrophe = word.indexOf(QLatin1Char('\''));
    if (apostrophe <= 0 || word.indexOf(QLatin1Char('\''), apostrophe + 1) >= 0)
        return false;
    const QString stem = word.left(apostrophe);
    const bool shouted = isAllCapitals(word);
    const QString suffix = shouted ? turkishLower(word.mid(apostrophe + 1)) : word.mid(apostrophe + 1);
    // Only a proper name takes its suffixes after an apostrophe, and a proper name starts with a capital.
    if (!stem.front().isUpper() || suffix.isEmpty())
        return false;
    for (const QChar c : suffix)
        if (!c.isLower())
            return false;
    // An abbreviation ("ABD'ye", "TBMM'de") is read by its letters' names, which its letters do not show; any suffix
    // that fits some shape will do. So for a stem without a vowel.
    const bool abbreviation = isAllCapitals(stem) && !knownInAnyCase(access, stem);
    const Shape shape = shapeOf(stem);
    if (abbreviation || shape.vowelGroup < 0)
        return fitsAnyShape(access, suffix);
    const int ending = int(shape.ending);
    if (fitsProbes(access, kProbes[std::size_t(shape.vowelGroup)][std::size_t(ending)], suffix))
        return true;
    // Names from Arabic ending in a soft "al" take front suffixes: "Kemal'e", "Celal'in", "Hilal'i".
    const QString lower = turkishLower(stem);
    const bool softL = lower.endsWith(QLatin1String("al")) || lower.endsWith(QStringLiteral("âl"));
    return softL && fitsProbes(access, kProbes[2][std::size_t(ending)], suffix);
}
