// SPDX-License-Identifier: GPL-3.0-or-later
// Which parts of a text are checked: words with their apostrophe suffixes; never numbers, dates, times, single
// letters or addresses.
#include "SpellingWords.h"

#include <QtTest>

namespace {
// Turns the spans back into text through their start and length, so a row can compare plain word
// lists. The order is the order in which find returns the spans, and a wrong start or length shows
// up as a wrong word.
QStringList wordsOf(const QString& text) {
    QStringList words;
    for (const SpellingWords::Span& span : SpellingWords::find(text))
        words << text.mid(span.start, span.length);
    return words;
}
} // namespace

// Both test functions run once per row of their _data function. The find rows cover how a whole
// text is parted, the at rows which word a single position belongs to.
class TestSpellingWords final : public QObject {
    Q_OBJECT
private slots:
    void find_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("Turkish letters") << QStringLiteral("Çığ düştü, ılık öğle.")
                                         << QStringList{QStringLiteral("Çığ"), QStringLiteral("düştü"),
                                                        QStringLiteral("ılık"), QStringLiteral("öğle")};
        QTest::newRow("apostrophe suffixes, both apostrophes")
            << QStringLiteral("İstanbul'da Ahmet’in evi")
            << QStringList{QStringLiteral("İstanbul'da"), QStringLiteral("Ahmet’in"), QStringLiteral("evi")};
        // An apostrophe counts as part of a word only with letters on both sides: the one closing
        // sonra' is followed by a blank and is left out of the span.
        QTest::newRow("quotes around words are no apostrophes")
            << QStringLiteral("'tırnak' içinde, sonra' ve ’öte’")
            << QStringList{QStringLiteral("tırnak"), QStringLiteral("içinde"), QStringLiteral("sonra"),
                           QStringLiteral("ve"), QStringLiteral("öte")};
        QTest::newRow("an entry's header: date, time, hyphens")
            << QStringLiteral("07.05.2006 - 14:05:09\n-----------------------------------\nMetin")
            << QStringList{QStringLiteral("Metin")};
        // A suffix hanging on a number goes with the number, so 3'te and 1990'larda give nothing.
        // In 2.sınıf the dot parts the two, which leaves sınıf as a word of its own.
        QTest::newRow("numbers with suffixes and in words")
            << QStringLiteral("3'te 1990'larda 2.sınıf 4x4 %50 12,5 kez")
            << QStringList{QStringLiteral("sınıf"), QStringLiteral("kez")};
        // The hyphen in e-posta leaves a lone e, which is dropped as a single letter, so only
        // posta remains.
        QTest::newRow("hyphens part words")
            << QStringLiteral("Türk-İslam e-posta çıt-pıt")
            << QStringList{QStringLiteral("Türk"), QStringLiteral("İslam"), QStringLiteral("posta"),
                           QStringLiteral("çıt"), QStringLiteral("pıt")};
        QTest::newRow("single letters of a list")
            << QStringLiteral("a) elma b) armut") << QStringList{QStringLiteral("elma"), QStringLiteral("armut")};
        QTest::newRow("addresses") << QStringLiteral("www.ornek.com.tr yaz@ornek.com https://ornek.org/sayfa?a=b bak")
                                   << QStringList{QStringLiteral("bak")};
        // The combining dot U+0307 is a mark and not a letter. If it parted words, the i would be
        // dropped as a single letter and only yi would be found.
        QTest::newRow("a decomposed dotted i stays in its word")
            << QStringLiteral("i\u0307yi gün") << QStringList{QStringLiteral("i\u0307yi"), QStringLiteral("gün")};
        // The emoji takes two UTF-16 units, and neither of them may end up in the word before or
        // after it.
        QTest::newRow("emoji and tabs part words")
            << QStringLiteral("güneş😀deniz\tkum")
            << QStringList{QStringLiteral("güneş"), QStringLiteral("deniz"), QStringLiteral("kum")};
        QTest::newRow("nothing to check") << QStringLiteral("  \n ... 123 ") << QStringList{};
    }

    void find() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(wordsOf(text), words);
    }

    void at_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("word");
        // "Ahmet'in 2006 kitabı"
        QTest::newRow("start of the first word") << 0 << QStringLiteral("Ahmet'in");
        // Ahmet'in fills positions 0 to 7, with the apostrophe at 5. Position 8 is the blank
        // behind it and still belongs to the word, as a cursor placed there touches its end.
        QTest::newRow("on the apostrophe") << 5 << QStringLiteral("Ahmet'in");
        QTest::newRow("right after the word") << 8 << QStringLiteral("Ahmet'in");
        QTest::newRow("on a number") << 10 << QString();
        QTest::newRow("inside the last word") << 16 << QStringLiteral("kitabı");
        // The text is 20 units long and kitabı fills 14 to 19, so 20 is the end of the text and
        // touches the last word. Position 40 lies outside the text and must give nothing instead
        // of failing.
        QTest::newRow("after the end") << 20 << QStringLiteral("kitabı");
        QTest::newRow("past the end") << 40 << QString();
    }

    void at() {
        QFETCH(int, position);
        QFETCH(QString, word);
        const QString text = QStringLiteral("Ahmet'in 2006 kitabı");
        const std::optional<SpellingWords::Span> found = SpellingWords::at(text, position);
        // No span is turned into an empty string, which is what the rows without a word expect.
        QCOMPARE(found ? text.mid(found->start, found->length) : QString(), word);
    }
};

QTEST_GUILESS_MAIN(TestSpellingWords)
#include "tst_SpellingWords.moc"
