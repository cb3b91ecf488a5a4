// SPDX-License-Identifier: GPL-3.0-or-later
// The #tags of a text: where a tag starts and ends, what is no tag, Turkish case folding with the marks counting,
// and whether a search text asks for a tag.
#include "DiaryTags.h"

#include <QtTest>

class TestDiaryTags final : public QObject {
    Q_OBJECT

    static QStringList spellingsInUtf8(const QByteArray& utf8) {
        DiaryTags tags;
        QStringList found;
        for (const FoundTag& tag : tags.tagsInUtf8(utf8)) {
            found << tag.spelling;
            if (tag.key != tags.keyOf(tag.spelling))
                found << QStringLiteral("(key %1)").arg(tag.key);
        }
        return found;
    }

private slots:
    void tagsIn_findsEachTagOnceWithItsFirstSpelling_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("spellings");
        const QStringList none;
        QTest::newRow("at the very start") << "#tatil başladı" << QStringList{"tatil"};
        QTest::newRow("at the very end") << "Bugün #tatil" << QStringList{"tatil"};
        QTest::newRow("comma after") << "#tatil, deniz" << QStringList{"tatil"};
        QTest::newRow("full stop after") << "Bitti #tatil." << QStringList{"tatil"};
        QTest::newRow("apostrophe ends it") << "#İzmir'de" << QStringList{"İzmir"};
        QTest::newRow("right quote ends it") << "#İzmir’de" << QStringList{"İzmir"};
        QTest::newRow("in parentheses") << "(#yaz)" << QStringList{"yaz"};
        QTest::newRow("line break ends it") << "#yaz\nkış" << QStringList{"yaz"};
        QTest::newRow("digits inside") << "#yaz2024" << QStringList{"yaz2024"};
        QTest::newRow("underscore and hyphen inside") << "#yaz_tatili-2024" << QStringList{"yaz_tatili-2024"};
        QTest::newRow("hyphen at the end") << "#yaz- kış" << QStringList{"yaz"};
        QTest::newRow("digit first") << "#1 ve #2024 ve #3a" << none;
        QTest::newRow("hash alone") << "# boş #" << none;
        QTest::newRow("after a letter") << "a#b" << none;
        QTest::newRow("after a digit") << "3#b" << none;
        QTest::newRow("in an address") << "http://x.tr/#bolum" << none;
        QTest::newRow("in a query") << "x.tr/?a=#b" << none;
        QTest::newRow("character reference") << "&#39; &#x27;" << none;
        QTest::newRow("double hash") << "##yaz" << none;
        QTest::newRow("same tag twice") << "#Tatil ve yine #tatil" << QStringList{"Tatil"};
        QTest::newRow("Turkish capital dotted I") << "#İzmir #izmir #İZMİR" << QStringList{"İzmir"};
        QTest::newRow("Turkish capital dotless I")
            << "#Istanbul #ıstanbul #istanbul" << QStringList{"Istanbul", "istanbul"};
        QTest::newRow("marks count") << "#kus #kuş #KUŞ" << QStringList{"kus", "kuş"};
        QTest::newRow("other scripts") << "#Москва #東京" << QStringList{"Москва", "東京"};
        QTest::newRow("letter beyond 16 bits") << "#\U0001D400b" << QStringList{"\U0001D400b"};
        QTest::newRow("decomposed dotted I") << "#I\u0307zmir #izmir" << QStringList{"I\u0307zmir"};
    }

    void tagsIn_findsEachTagOnceWithItsFirstSpelling() {
        QFETCH(QString, text);
        QFETCH(QStringList, spellings);
        DiaryTags tags;
        QStringList found;
        for (const FoundTag& tag : tags.tagsIn(text)) {
            found << tag.spelling;
            QCOMPARE(tag.key, tags.keyOf(tag.spelling));
        }
        QCOMPARE(found, spellings);
    }

    void tagsInUtf8_sameAsOnTheText_data() { tagsIn_findsEachTagOnceWithItsFirstSpelling_data(); }

    void tagsInUtf8_sameAsOnTheText() {
        QFETCH(QString, text);
        QFETCH(QStringList, spellings);
        QCOMPARE(spellingsInUtf8(text.toUtf8()), spellings);
    }

    // A byte that is no well-formed UTF-8 reads as the U+FFFD it decodes to: no letter, so a '#' after it starts a
    // tag and a tag ends at it.
    void tagsInUtf8_malformedBytesAreNoLetters_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QStringList>("spellings");
        const QStringList yaz{"yaz"};
        QTest::newRow("byte above F4 before") << QByteArray("\xFF#yaz") << yaz;
        QTest::newRow("stray continuation after a letter") << QByteArray("a\x80#yaz") << yaz;
        QTest::newRow("continuation too many after a letter") << QByteArray("\xC5\x9F\xA7#yaz") << yaz;
        QTest::newRow("cut sequence before") << QByteArray("\xC3#yaz") << yaz;
        QTest::newRow("Turkish letter before") << QByteArray("\xC5\x9F#yaz") << QStringList{};
        QTest::newRow("ends the tag") << QByteArray("#yaz\xFFk\xC4\xB1\xC5\x9F") << yaz;
        QTest::newRow("cut sequence ends the tag") << QByteArray("#yaz\xE2\x80") << yaz;
        QTest::newRow("overlong letter of three bytes first") << QByteArray("#\xE0\x81\x81yaz") << QStringList{};
        QTest::newRow("overlong letter first") << QByteArray("#\xC1\x81yaz") << QStringList{};
    }

    void tagsInUtf8_malformedBytesAreNoLetters() {
        QFETCH(QByteArray, utf8);
        QFETCH(QStringList, spellings);
        QCOMPARE(spellingsInUtf8(utf8), spellings);
        DiaryTags tags;
        QStringList decoded;
        for (const FoundTag& tag : tags.tagsIn(QString::fromUtf8(utf8)))
            decoded << tag.spelling;
        QCOMPARE(decoded, spellings);
    }

    void keyOf_foldsTurkishCase_marksCount_data() {
        QTest::addColumn<QString>("spelling");
        QTest::addColumn<QString>("key");
        QTest::newRow("dotted capital") << "İZMİR"
                                        << "izmir";
        QTest::newRow("dotless capital") << "IZMIR"
                                         << "ızmır";
        QTest::newRow("mixed") << "Istanbul"
                               << "ıstanbul";
        QTest::newRow("decomposed dotted capital") << "I\u0307zmir"
                                                   << "izmir";
        QTest::newRow("marks kept") << "KUŞ"
                                    << "kuş";
    }

    void keyOf_foldsTurkishCase_marksCount() {
        QFETCH(QString, spelling);
        QFETCH(QString, key);
        DiaryTags tags;
        QCOMPARE(tags.keyOf(spelling), key);
    }

    void searchedTag_isTheKeyOfOneTypedTag_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::newRow("tag") << "#tatil"
                             << "tatil";
        QTest::newRow("blanks around") << "  #Tatil "
                                       << "tatil";
        QTest::newRow("Turkish case") << "#İZMİR"
                                      << "izmir";
        QTest::newRow("plain word") << "tatil" << QString();
        QTest::newRow("hash alone") << "#" << QString();
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("two words") << "#tatil yaz" << QString();
        QTest::newRow("digit first") << "#2024" << QString();
        QTest::newRow("double hash") << "##tatil" << QString();
        QTest::newRow("punctuation after") << "#tatil," << QString();
    }

    void searchedTag_isTheKeyOfOneTypedTag() {
        QFETCH(QString, typed);
        QFETCH(QString, key);
        DiaryTags tags;
        const std::optional<QString> searched = tags.searchedTag(typed);
        QCOMPARE(searched.has_value(), !key.isNull());
        if (searched)
            QCOMPARE(*searched, key);
    }
};

QTEST_GUILESS_MAIN(TestDiaryTags)
#include "tst_DiaryTags.moc"
