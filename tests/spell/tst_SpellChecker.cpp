// SPDX-License-Identifier: GPL-3.0-or-later
// The Turkish rules of the checker on Debian's Turkish dictionary: suffixes, apostrophes after proper names, Turkish
// letter case, the circumflex, the user's own words; suggestions; and a dictionary in another encoding than UTF-8.
#include "ExpectFailure.h"
#include "Failure.h"
#include "Services.h"
#include "SpellChecker.h"
#include "SpellTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}
} // namespace

class TestSpellChecker final : public QObject {
    Q_OBJECT
private slots:
    void verdict_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("correct");
        const auto right = [](const char16_t* word) {
            QTest::newRow(QString::fromUtf16(word).toUtf8()) << QString::fromUtf16(word) << true;
        };
        const auto wrong = [](const char16_t* word) {
            QTest::newRow(QString::fromUtf16(word).toUtf8()) << QString::fromUtf16(word) << false;
        };
        // Suffixes, as the dictionary knows them.
        for (const char16_t* word :
             {u"güneş", u"evlerimizden", u"kitaplarımızdan", u"geleceğim", u"çalışıyorum", u"arkadaşlarımla", u"Bugün"})
            right(word);
        // Proper names with their suffixes after an apostrophe, also names the dictionary does not know.
        for (const char16_t* word :
             {u"İstanbul'da", u"İstanbul'a", u"İstanbul'un", u"Ankara'ya", u"Ankara'dan", u"Ahmet'in",  u"Ahmet'e",
              u"Ahmet'te",    u"Ahmet'ten",  u"Ahmet’in",    u"Ayşe'nin",  u"Atatürk'ün", u"Celal'in",  u"Ürgüp'te",
              u"Kemal'e",     u"Zeynep'le",  u"Murat'ın",    u"ABD'ye",    u"TBMM'de",    u"ANKARA'YA", u"İSTANBUL'DA"})
            right(word);
        // Letter case by the Turkish rules: İ is the capital of i, I that of ı.
        for (const char16_t* word : {u"İstanbul", u"İSTANBUL", u"ISPARTA", u"Isparta", u"ılık", u"Ilık", u"ILIK",
                                     u"İyi", u"İYİ", u"IŞIK", u"İÇİN"})
            right(word);
        // The circumflex of long and soft vowels.
        for (const char16_t* word : {u"rüzgâr", u"hâlâ", u"kâğıt", u"Rüzgâr"})
            right(word);

        for (const char16_t* word :
             {u"günes", u"gelcem", u"İstanbulda", u"istanbul", u"Istanbul", u"ıstanbul", u"IYI", u"kitaplarımızdann"})
            wrong(word);
        // Apostrophes: a name's suffix must fit the name's vowels and last sound; common words take none.
        for (const char16_t* word : {u"Ahmet'ın", u"Ahmet'de", u"İstanbul'de", u"Ankara'a", u"Ankara'xyz",
                                     u"istanbul'da", u"kitap'ta", u"İstanbul'DA", u"Ahmet''in", u"İstanbul'da'ki"})
            wrong(word);
    }

    void verdict() {
        QFETCH(QString, word);
        QFETCH(bool, correct);
        SpellChecker checker(turkishDictionary());
        QCOMPARE(checker.isCorrect(word), correct);
        // Judged once, the verdict needs the dictionary no more.
        QVERIFY(checker.isJudged(word));
        QCOMPARE(checker.verdict(word, nullptr),
                 correct ? SpellChecker::Verdict::Correct : SpellChecker::Verdict::Wrong);
    }

    // Words go to the dictionary in UTF-8; what UTF-8 cannot carry (half a surrogate pair) is no word it knows.
    void dictionaryEncoding_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("known");
        QTest::newRow("two-byte letters") << QStringLiteral("çiğdemşüyöı") << false;
        QTest::newRow("Turkish word") << QStringLiteral("güneşli") << true;
        QTest::newRow("lone high surrogate") << QStringLiteral("ev") + QChar(0xD800) << false;
        QTest::newRow("lone low surrogate") << QChar(0xDC00) + QStringLiteral("ev") << false;
        QTest::newRow("letter beyond the BMP") << QStringLiteral("ev\U0001D41E") << false;
    }

    void dictionaryEncoding() {
        QFETCH(QString, word);
        QFETCH(bool, known);
        SpellDictionary::Access access = turkishDictionary()->access();
        QCOMPARE(access.spell(word), known);
        // The same word again after any other: nothing of the one before is left in the conversion.
        QVERIFY(access.spell(u"ev"));
        QCOMPARE(access.spell(word), known);
        QCOMPARE(access.spellEncoded(word.toStdString()), known);
    }

    void unjudgedWord_withoutTheDictionary_isNotYetJudged() {
        SpellChecker checker(turkishDictionary());
        QCOMPARE(checker.verdict(u"günes", nullptr), SpellChecker::Verdict::NotYet);
        QVERIFY(!checker.isJudged(u"günes"));
    }

    // The user's own words count in the letter cases a dictionary word does, with a name's suffixes too; an ignored
    // word counts exactly as written.
    void ownWords_data() {
        QTest::addColumn<bool>("personal");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("accepted");
        QTest::addColumn<QStringList>("refused");
        QTest::newRow("personal name") << true << QStringLiteral("Korvanis")
                                       << QStringList{QStringLiteral("Korvanis"), QStringLiteral("KORVANİS")}
                                       << QStringList{QStringLiteral("korvanis"), QStringLiteral("KORVANIS"),
                                                      QStringLiteral("Korvaniss")};
        QTest::newRow("personal word with I")
            << true << QStringLiteral("ıhtırı")
            << QStringList{QStringLiteral("ıhtırı"), QStringLiteral("Ihtırı"), QStringLiteral("IHTIRI")}
            << QStringList{QStringLiteral("ihtiri"), QStringLiteral("İHTİRİ")};
        QTest::newRow("ignored word") << false << QStringLiteral("gelcem") << QStringList{QStringLiteral("gelcem")}
                                      << QStringList{QStringLiteral("Gelcem"), QStringLiteral("gelcemm")};
    }

    void ownWords() {
        QFETCH(bool, personal);
        QFETCH(QString, added);
        QFETCH(QStringList, accepted);
        QFETCH(QStringList, refused);
        SpellChecker checker(turkishDictionary());
        // Judged wrong before: adding the word takes that verdict back.
        for (const QString& word : accepted + refused)
            QVERIFY2(!checker.isCorrect(word), qPrintable(word));
        if (personal)
            checker.addPersonalWord(added);
        else
            checker.ignore(added);
        for (const QString& word : accepted)
            QVERIFY2(checker.isCorrect(word), qPrintable(word));
        for (const QString& word : refused)
            QVERIFY2(!checker.isCorrect(word), qPrintable(word));
        // A new list of personal words replaces the old one.
        checker.setPersonalWords({});
        if (personal)
            QVERIFY(!checker.isCorrect(added));
    }

    void suggestions_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing Turkish letter") << QStringLiteral("günes") << QStringLiteral("güneş");
        QTest::newRow("missing apostrophe") << QStringLiteral("İstanbulda") << QStringLiteral("İstanbul'da");
        QTest::newRow("one letter too many") << QStringLiteral("kitaplarımızdann") << QStringLiteral("kitaplarımızdan");
        // Typed on a keyboard without Turkish letters.
        QTest::newRow("no Turkish letters") << QStringLiteral("gunes") << QStringLiteral("güneş");
        QTest::newRow("no Turkish letters, capital") << QStringLiteral("Cocuklar") << QStringLiteral("Çocuklar");
        QTest::newRow("dotless i") << QStringLiteral("kisin") << QStringLiteral("kışın");
    }

    void suggestions() {
        QFETCH(QString, word);
        QFETCH(QString, expected);
        const QStringList found = SpellChecker::suggestions(*turkishDictionary(), word, 5);
        QVERIFY2(found.contains(expected), qPrintable(found.join(u", ")));
        QVERIFY(found.size() <= 5);
        QCOMPARE(found.count(expected), 1);
        QVERIFY(!found.contains(word));
        QCOMPARE(SpellChecker::suggestions(*turkishDictionary(), word, 1), found.mid(0, 1));
    }

    // A dictionary in ISO 8859-9 (Latin-5, the Turkish one): words go into its encoding and suggestions come back.
    void dictionaryInItsOwnEncoding_checksAndSuggests() {
        QTemporaryDir folder;
        // şeker, İzmir, ılgın: ISO 8859-9 holds ş, İ and ı at 0xFE, 0xDD and 0xFD.
        const QByteArray latin5 = QByteArrayLiteral("3\n\xFE"
                                                    "eker\n\xDD"
                                                    "zmir\n\xFD"
                                                    "lg\xFD"
                                                    "n\n");
        writeFile(folder.filePath(QStringLiteral("tr_TR.aff")), QByteArrayLiteral("SET ISO8859-9\nTRY \xFEs\n"));
        writeFile(folder.filePath(QStringLiteral("tr_TR.dic")), latin5);
        const std::optional<DictionaryFiles> files = SpellDictionary::find({folder.path()});
        QVERIFY(files);
        SpellDictionary dictionary(*files);
        QCOMPARE(dictionary.encoding(), QStringLiteral("ISO8859-9"));
        SpellDictionary::Access access = dictionary.access();
        QVERIFY(access.spell(u"şeker"));
        QVERIFY(access.spell(u"İzmir"));
        QVERIFY(access.spell(u"ılgın"));
        QVERIFY(!access.spell(u"seker"));
        // A letter Latin-5 cannot hold makes the word unknown, never another word.
        QVERIFY(!access.spell(u"şekerж"));
        QVERIFY(access.suggest(u"seker").contains(QStringLiteral("şeker")));
    }

    void dictionaryFiles_missingOrUnreadable_data() {
        QTest::addColumn<bool>("withAffixes");
        QTest::addColumn<bool>("withWords");
        QTest::newRow("no files") << false << false;
        QTest::newRow("affixes only") << true << false;
        QTest::newRow("words only") << false << true;
    }

    void dictionaryFiles_missingOrUnreadable() {
        QFETCH(bool, withAffixes);
        QFETCH(bool, withWords);
        QTemporaryDir empty;
        QTemporaryDir folder;
        if (withAffixes)
            writeFile(folder.filePath(QStringLiteral("tr_TR.aff")), "SET UTF-8\n");
        if (withWords)
            writeFile(folder.filePath(QStringLiteral("tr_TR.dic")), "1\nev\n");
        QCOMPARE(SpellDictionary::find({empty.path(), folder.path()}), std::nullopt);
        // The later folder holds the dictionary when the earlier ones do not.
        QCOMPARE(SpellDictionary::find({folder.path(), kSystemDictionaryFolder})->words,
                 kSystemDictionaryFolder + QStringLiteral("/tr_TR.dic"));
        const DictionaryFiles named{folder.filePath(QStringLiteral("tr_TR.aff")),
                                    folder.filePath(QStringLiteral("tr_TR.dic"))};
        EXPECT_FAILURE(FailureNumber::kDictionaryUnreadable, SpellDictionary{named});
    }
};

QTEST_GUILESS_MAIN(TestSpellChecker)
#include "tst_SpellChecker.moc"
