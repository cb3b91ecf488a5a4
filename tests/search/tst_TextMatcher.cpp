// SPDX-License-Identifier: GPL-3.0-or-later
// The matching rules of the search: Turkish case, Turkish marks, several words, quoted phrases, tags, and the
// excerpt.
#include "TextMatcher.h"

#include <QtTest>
#include <random>

Q_DECLARE_METATYPE(MarkRule)

class TestTextMatcher final : public QObject {
    Q_OBJECT
private slots:
    void matches_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ignoringMarks");
        QTest::addColumn<bool>("respectingMarks");

        // Turkish case pairs: İ with i, I with ı, both ways, in either rule.
        QTest::newRow("i finds İ") << "istanbul"
                                   << "İSTANBUL'A GİDİYORUM" << true << true;
        QTest::newRow("İ finds i") << "İstanbul"
                                   << "istanbul'a gidiyorum" << true << true;
        QTest::newRow("ı finds I") << "ırmak"
                                   << "IRMAK KENARI" << true << true;
        QTest::newRow("I finds ı") << "IRMAK"
                                   << "ırmak kenarı" << true << true;
        // Where marks count, I is the capital of ı, not of i.
        QTest::newRow("i and I differ by Turkish case") << "irmak"
                                                        << "IRMAK" << true << false;
        QTest::newRow("I and i differ by Turkish case") << "ISTANBUL"
                                                        << "istanbul" << true << false;
        QTest::newRow("marked capitals") << "çğöşü"
                                         << "ÇĞÖŞÜ" << true << true;
        QTest::newRow("circumflex capitals") << "âîû"
                                             << "ÂÎÛ" << true << true;
        QTest::newRow("full case folding") << "strasse"
                                           << "Straße" << true << true;

        // Each mark pair: the plain letter finds the marked one and back, unless marks count.
        const char* pairs[][2] = {{"ç", "c"}, {"ğ", "g"}, {"ı", "i"}, {"ö", "o"}, {"ş", "s"},
                                  {"ü", "u"}, {"â", "a"}, {"î", "i"}, {"û", "u"}};
        for (const auto& pair : pairs) {
            const QString marked = QString::fromUtf8(pair[0]);
            const QString plain = QString::fromUtf8(pair[1]);
            const QString word = QStringLiteral("k%1r");
            QTest::addRow("%s finds %s", pair[1], pair[0]) << word.arg(plain) << word.arg(marked) << true << false;
            QTest::addRow("%s finds %s", pair[0], pair[1]) << word.arg(marked) << word.arg(plain) << true << false;
            QTest::addRow("%s finds itself", pair[0]) << word.arg(marked) << word.arg(marked) << true << true;
        }
        QTest::newRow("gunes finds Güneş") << "gunes"
                                           << "Bugün Güneş doğdu" << true << false;
        QTest::newRow("GUNES finds güneş") << "GUNES"
                                           << "güneş" << true << false;
        QTest::newRow("sik finds şık") << "sik"
                                       << "çok şık" << true << false;
        // Letters typed as a base letter and a combining mark are the precomposed letters.
        QTest::newRow("decomposed ü and ş") << "güneş"
                                            << "Gu\u0308nes\u0327" << true << true;
        QTest::newRow("decomposed İ") << "istanbul"
                                      << "I\u0307STANBUL" << true << true;
        QTest::newRow("a letter with a mark of its own is another letter") << "kus"
                                                                           << "kus\u0308" << true << false;

        // Words: anywhere, also inside longer words, in any order; all of them must appear.
        QTest::newRow("inside a word") << "istanbul"
                                       << "İstanbul'dayız" << true << true;
        QTest::newRow("several words, any order") << "deniz güneş"
                                                  << "Güneşli bir gün, deniz" << true << true;
        QTest::newRow("several words, one missing") << "deniz güneş kar"
                                                    << "Güneşli bir gün, deniz" << false << false;
        QTest::newRow("blanks between words") << "  deniz \t  gün  "
                                              << "deniz ve gün" << true << true;
        QTest::newRow("no match") << "elma"
                                  << "armut ve ayva" << false << false;
        QTest::newRow("empty text") << "elma"
                                    << "" << false << false;

        // A phrase: as written, its blanks and its marks counting, only case folded.
        QTest::newRow("phrase as written") << "\"deniz kenarı\""
                                           << "Deniz kenarında oturduk" << true << true;
        QTest::newRow("phrase case folded") << "\"DENİZ KENARI\""
                                            << "deniz kenarı" << true << true;
        QTest::newRow("phrase words reversed") << "\"deniz kenarı\""
                                               << "kenarı deniz" << false << false;
        QTest::newRow("phrase words apart") << "\"deniz kenarı\""
                                            << "deniz ve kenarı" << false << false;
        QTest::newRow("phrase blanks count") << "\"deniz kenarı\""
                                             << "deniz  kenarı" << false << false;
        QTest::newRow("phrase marks count") << "\"sık sık\""
                                            << "şık şık giyindi" << false << false;
        QTest::newRow("phrase with its marks") << "\"şık şık\""
                                               << "ŞIK ŞIK giyindi" << true << true;
        QTest::newRow("phrase and word") << "yağmur \"deniz kenarı\""
                                         << "Deniz kenarında yagmur" << true << false;
        QTest::newRow("phrase and missing word") << "kar \"deniz kenarı\""
                                                 << "deniz kenarı" << false << false;
        QTest::newRow("typographic quotes") << "“deniz kenarı”"
                                            << "deniz kenarı" << true << true;
        QTest::newRow("quote still open") << "\"deniz ke"
                                          << "deniz kenarı" << true << true;
        QTest::newRow("quote still open, no match") << "\"deniz ka"
                                                    << "deniz kenarı" << false << false;

        QTest::newRow("emoji") << "☕ kahve"
                               << "sabah ☕ ve kahve" << true << true;
        QTest::newRow("case outside the basic plane") << "\U00010428"
                                                      << "x\U00010400y" << true << true;
    }

    void matches() {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(bool, ignoringMarks);
        QFETCH(bool, respectingMarks);
        TextMatcher ignoring(typed, MarkRule::Ignore);
        TextMatcher respecting(typed, MarkRule::Respect);
        QCOMPARE(ignoring.matches(text), ignoringMarks);
        QCOMPARE(respecting.matches(text), respectingMarks);
        // The same answers straight from the UTF-8 bytes, as a search reads an entry.
        const QByteArray utf8 = text.toUtf8();
        QCOMPARE(ignoring.matches(QByteArrayView(utf8)), ignoringMarks);
        QCOMPARE(respecting.matches(QByteArrayView(utf8)), respectingMarks);
        // The first match is there exactly when the text matches.
        QCOMPARE(ignoring.firstMatch(text).has_value(), ignoringMarks);
        QCOMPARE(respecting.firstMatch(text).has_value(), respectingMarks);
    }

    void oneMatcher_manyTexts_answersEachOnItsOwn() {
        TextMatcher matcher(QStringLiteral("güneş \"deniz kenarı\""));
        const QList<std::pair<QString, bool>> texts = {
            {QStringLiteral("Güneş ve deniz kenarı"), true}, {QStringLiteral("yalnız güneş"), false},
            {QStringLiteral("deniz kenarı, gunes"), true},   {QString(), false},
            {QStringLiteral("DENİZ KENARI GÜNEŞ"), true},
        };
        for (const auto& [text, expected] : texts)
            QVERIFY2(matcher.matches(text) == expected, qPrintable(text));
    }

    // The search in the folded text against a plain search, on many texts of few letters, where near misses,
    // overlaps and repeats are common: the same answer and the same first place, for terms of every length and at
    // every place of texts longer than the blocks the search looks at together.
    void search_findsWhatAPlainSearchFinds() {
        const QString letters = QStringLiteral("abşsIı ");
        std::mt19937 random(10);
        TurkishFolding folding;
        for (int round = 0; round < 3000; ++round) {
            QString text;
            const int textSize = int(random() % 100);
            for (int i = 0; i < textSize; ++i)
                text += letters[qsizetype(random() % letters.size())];
            const int wordSize = round % 50 == 0 ? 300 : 1 + int(random() % 12);
            QString word;
            for (int i = 0; i < wordSize; ++i)
                word += letters[qsizetype(random() % (letters.size() - 1))];
            if (round % 50 == 0)
                text += word;
            const std::size_t place = folding.fold(text, TurkishFolding::Form::CaseAndMarks)
                                          .find(folding.fold(word, TurkishFolding::Form::CaseAndMarks));
            TextMatcher matcher(word);
            const QString what = word + QStringLiteral(" in ") + text;
            QVERIFY2(matcher.matches(text) == (place != std::u16string::npos), qPrintable(what));
            const std::optional<TextMatcher::Span> first = matcher.firstMatch(text);
            QVERIFY2(first ? qsizetype(place) == first->start : place == std::u16string::npos, qPrintable(what));
        }
    }

    void nothingToLookFor_matchesNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "  \t ";
        QTest::newRow("empty quotes") << "\"\"";
        QTest::newRow("a lone quote") << "\"";
        QTest::newRow("a lone combining mark") << "\u0308";
    }

    void nothingToLookFor_matchesNothing() {
        QFETCH(QString, typed);
        TextMatcher matcher(typed);
        QVERIFY(matcher.isEmpty());
        QVERIFY(!matcher.matches(QStringLiteral("her metin")));
        QVERIFY(matcher.excerpt(QStringLiteral("her metin")).isEmpty());
    }

    void firstMatch_isTheEarliestWord_asWrittenInTheText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("matched");
        QTest::newRow("marked letters") << "gunes"
                                        << "Bir GÜNEŞ gördüm"
                                        << "GÜNEŞ";
        QTest::newRow("earliest of two words") << "kedi deniz"
                                               << "deniz kenarında bir kedi"
                                               << "deniz";
        QTest::newRow("dotted capital") << "istanbul"
                                        << "Dün İstanbul'a vardık"
                                        << "İstanbul";
        QTest::newRow("decomposed letters keep their marks") << "gunes"
                                                             << "bir gu\u0308nes\u0327 var"
                                                             << "gu\u0308nes\u0327";
        QTest::newRow("after an emoji") << "çay"
                                        << "🍵🍵 Çay saati"
                                        << "Çay";
        QTest::newRow("expanded letter") << "strasse"
                                         << "die Straße"
                                         << "Straße";
    }

    void firstMatch_isTheEarliestWord_asWrittenInTheText() {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, matched);
        TextMatcher matcher(typed);
        const std::optional<TextMatcher::Span> span = matcher.firstMatch(text);
        QVERIFY(span);
        QCOMPARE(text.mid(span->start, span->end - span->start), matched);
    }

    // Every place is marked, as written in the text: Turkish case and marks as the search folds them, phrases as
    // written, the tag by its key; places that touch make one mark.
    void everyMatch_marksEachPlace_asWrittenInTheText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<MarkRule>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("i finds İ, and I where marks are ignored")
            << "istanbul" << MarkRule::Ignore << "İstanbul'da ve istanbul'a ISTANBUL"
            << QStringList{"İstanbul@0", "istanbul@15", "ISTANBUL@26"};
        QTest::newRow("i finds İ, not I where marks count")
            << "istanbul" << MarkRule::Respect << "İstanbul'da ve istanbul'a ISTANBUL"
            << QStringList{"İstanbul@0", "istanbul@15"};
        QTest::newRow("ı finds I, not i where marks count") << "ırmak" << MarkRule::Respect << "Irmak IRMAK ırmak irmak"
                                                            << QStringList{"Irmak@0", "IRMAK@6", "ırmak@12"};
        QTest::newRow("s finds ş where marks are ignored")
            << "gunes" << MarkRule::Ignore << "Güneş ve GÜNES, gunes" << QStringList{"Güneş@0", "GÜNES@9", "gunes@16"};
        QTest::newRow("ş finds only ş where marks count")
            << "güneş" << MarkRule::Respect << "Güneş ve GÜNES, gunes" << QStringList{"Güneş@0"};
        QTest::newRow("two words, each place") << "kedi deniz" << MarkRule::Ignore << "kedi denize, deniz kedisi"
                                               << QStringList{"kedi@0", "deniz@5", "deniz@13", "kedi@19"};
        QTest::newRow("places that touch are one mark")
            << "kar arı" << MarkRule::Ignore << "kararı bir kar" << QStringList{"kararı@0", "kar@11"};
        QTest::newRow("a phrase as written") << "\"deniz kenarı\"" << MarkRule::Ignore
                                             << "Deniz kenarı ve deniz  kenarı" << QStringList{"Deniz kenarı@0"};
        QTest::newRow("the tag by its key")
            << "#İzmir" << MarkRule::Ignore << "#izmir'de güzel, İzmir ve #İZMİR #İzmirli a#İzmir"
            << QStringList{"#izmir@0", "#İZMİR@26"};
        QTest::newRow("decomposed letters, marks counting")
            << "güneş" << MarkRule::Respect << "bir gu\u0308nes\u0327 ve gu\u0308nes"
            << QStringList{"gu\u0308nes\u0327@4"};
        QTest::newRow("decomposed tag") << "#gül" << MarkRule::Ignore << "#gu\u0308l ve #GÜL"
                                        << QStringList{"#gu\u0308l@0", "#GÜL@9"};
        QTest::newRow("after an emoji") << "çay" << MarkRule::Ignore << "🍵 Çay ve çay"
                                        << QStringList{"Çay@3", "çay@10"};
        QTest::newRow("no place") << "elma" << MarkRule::Ignore << "armut" << QStringList{};
    }

    void everyMatch_marksEachPlace_asWrittenInTheText() {
        QFETCH(QString, typed);
        QFETCH(MarkRule, rule);
        QFETCH(QString, text);
        QFETCH(QStringList, marked);
        TextMatcher matcher(typed, rule);
        QStringList found;
        for (const TextMatcher::Span& span : matcher.everyMatch(text))
            found << text.mid(span.start, span.end - span.start) + QLatin1Char('@') + QString::number(span.start);
        QCOMPARE(found, marked);
    }

    void excerpt_isOneLine_aroundTheFirstMatch() {
        TextMatcher matcher(QStringLiteral("güneş"));
        QCOMPARE(matcher.excerpt(QStringLiteral("Bugün\r\n\tGüneş  doğdu\n")), QStringLiteral("Bugün Güneş doğdu"));

        QString longText;
        for (int i = 0; i < 40; ++i)
            longText += QStringLiteral("kelime%1 ").arg(i);
        const qsizetype at = longText.size();
        longText += QStringLiteral("GÜNEŞLİ\nbir gün ");
        for (int i = 40; i < 80; ++i)
            longText += QStringLiteral("kelime%1 ").arg(i);

        const QString line = matcher.excerpt(longText);
        QVERIFY2(line.startsWith(QChar(u'…')) && line.endsWith(QChar(u'…')), qPrintable(line));
        QVERIFY(line.contains(QStringLiteral("GÜNEŞLİ bir gün")));
        QVERIFY(!line.contains(QLatin1Char('\n')));
        QVERIFY(line.size() <= kExcerptBefore + kExcerptAfter + 7 + 2);
        // Cut at whole words: every word of the excerpt is a word of the text.
        const QStringList words = line.mid(1, line.size() - 2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList textWords =
            QString(longText).replace(QLatin1Char('\n'), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& word : words)
            QVERIFY2(textWords.contains(word), qPrintable(word));
        QVERIFY(longText.mid(at - kExcerptBefore, kExcerptBefore).contains(words.first()));
    }

    // A search text that is one tag finds the tag, in the text's spelling, and nothing else; other texts with '#' are
    // plain words.
    void tagSearch_findsTheTagOnly_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        // The match as written in the text; empty when the text does not match.
        QTest::addColumn<QString>("matched");
        QTest::newRow("same spelling") << "#tatil"
                                       << "Bugün #tatil başladı"
                                       << "#tatil";
        QTest::newRow("İ finds i") << "#İzmir"
                                   << "#izmir güzel"
                                   << "#izmir";
        QTest::newRow("i finds İ") << "#izmir"
                                   << "yine #İZMİR"
                                   << "#İZMİR";
        QTest::newRow("ı finds I") << "#ırmak"
                                   << "#IRMAK"
                                   << "#IRMAK";
        QTest::newRow("I is not the capital of i") << "#Istanbul"
                                                   << "#istanbul"
                                                   << "";
        QTest::newRow("marks count") << "#kus"
                                     << "#kuş"
                                     << "";
        QTest::newRow("punctuation after the tag") << "#tatil"
                                                   << "Sonunda #Tatil! Ve #tatil."
                                                   << "#Tatil";
        QTest::newRow("apostrophe ends the tag") << "#İzmir"
                                                 << "#İzmir'de bir gün"
                                                 << "#İzmir";
        QTest::newRow("blanks around the typed tag") << "  #tatil "
                                                     << "#tatil"
                                                     << "#tatil";
        QTest::newRow("the word without '#' is not the tag") << "#tatil"
                                                             << "tatil güzeldi"
                                                             << "";
        QTest::newRow("a longer tag is another tag") << "#tatil"
                                                     << "#tatiller bitti"
                                                     << "";
        QTest::newRow("'#' inside a word starts no tag") << "#tatil"
                                                         << "yaz#tatil"
                                                         << "";
        QTest::newRow("the second of two tags") << "#deniz"
                                                << "#tatil #Deniz"
                                                << "#Deniz";
        QTest::newRow("decomposed letters") << "#güneş"
                                            << "#gu\u0308nes\u0327 doğdu"
                                            << "#güneş";
        // No tag: a letter must follow the '#'; the search looks for the text as a word.
        QTest::newRow("#1 is a word") << "#1"
                                      << "oda #12"
                                      << "#1";
        QTest::newRow("#1 is not a tag search") << "#1"
                                                << "1 kişi"
                                                << "";
        QTest::newRow("a tag and a word are two words") << "#tatil deniz"
                                                        << "tatil ve deniz"
                                                        << "";
    }

    void tagSearch_findsTheTagOnly() {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, matched);
        for (const MarkRule marks : {MarkRule::Ignore, MarkRule::Respect}) {
            TextMatcher matcher(typed, marks);
            QVERIFY(!matcher.isEmpty());
            QCOMPARE(matcher.matches(text), !matched.isEmpty());
            const QByteArray utf8 = text.toUtf8();
            QCOMPARE(matcher.matches(QByteArrayView(utf8)), !matched.isEmpty());
            const std::optional<TextMatcher::Span> span = matcher.firstMatch(text);
            const QString composed = matcher.composed(text);
            QCOMPARE(span ? composed.mid(span->start, span->end - span->start) : QString(), matched);
        }
    }

    void excerpt_ofATagSearch_isAroundTheTag() {
        TextMatcher matcher(QStringLiteral("#Tatil"));
        QCOMPARE(matcher.excerpt(QStringLiteral("tatil mi?\nEvet: #tatil!")),
                 QStringLiteral("tatil mi? Evet: #tatil!"));
    }

    void excerpt_ofATextThatDoesNotMatch_isEmpty() {
        TextMatcher matcher(QStringLiteral("kar"));
        QVERIFY(matcher.excerpt(QStringLiteral("yağmur yağdı")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTextMatcher)
#include "tst_TextMatcher.moc"
