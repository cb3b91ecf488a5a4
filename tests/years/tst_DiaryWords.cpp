// SPDX-License-Identifier: GPL-3.0-or-later
// Counting the words of an entry text: runs of letters and digits of any script, an apostrophe inside a word.
#include "DiaryWords.h"

#include <QtTest>

class TestDiaryWords final : public QObject {
    Q_OBJECT
private slots:
    void count_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("words");
        QTest::newRow("empty") << "" << qsizetype(0);
        QTest::newRow("only punctuation") << "-- # ... '" << qsizetype(0);
        QTest::newRow("sentence") << "Bugün 2 kez, İzmir'de!" << qsizetype(4);
        QTest::newRow("suffix after a number") << "3'te" << qsizetype(1);
        QTest::newRow("right quote as apostrophe") << "İzmir’de" << qsizetype(1);
        QTest::newRow("apostrophe at the ends") << "'kitap' 'defter" << qsizetype(2);
        QTest::newRow("apostrophe between blanks") << "a ' b" << qsizetype(2);
        QTest::newRow("line breaks and tabs") << "satır\nsatır\tsatır\r\n" << qsizetype(3);
        QTest::newRow("decomposed mark") << "e\u0301te ve" << qsizetype(2);
        QTest::newRow("other scripts") << "東京 Москва" << qsizetype(2);
        QTest::newRow("letters beyond 16 bits") << "\U0001D400\U0001D401 c" << qsizetype(2);
        QTest::newRow("underscore and hyphen separate") << "yaz_tatili e-posta" << qsizetype(4);
        QTest::newRow("tag") << "#tatil bitti" << qsizetype(2);
    }

    void count() {
        QFETCH(QString, text);
        QFETCH(qsizetype, words);
        QCOMPARE(DiaryWords::count(text), words);
    }

    void countUtf8_sameAsOnTheText_data() { count_data(); }

    void countUtf8_sameAsOnTheText() {
        QFETCH(QString, text);
        QFETCH(qsizetype, words);
        QCOMPARE(DiaryWords::countUtf8(text.toUtf8()), words);
    }

    // Bytes that are no well-formed UTF-8 separate words, as the U+FFFD they decode to does.
    void countUtf8_malformedBytesSeparate_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<qsizetype>("words");
        QTest::newRow("byte above F4") << QByteArray("k\xC3\xB6t\xC3\xBC\xFFs\xC3\xB6z") << qsizetype(2);
        QTest::newRow("stray continuation") << QByteArray("a\x80"
                                                          "b")
                                            << qsizetype(2);
        QTest::newRow("overlong letter") << QByteArray("a\xC1\x81"
                                                       "b")
                                         << qsizetype(2);
        QTest::newRow("overlong letter of three bytes") << QByteArray("a\xE0\x81\x81"
                                                                      "b")
                                                        << qsizetype(2);
        QTest::newRow("overlong apostrophe") << QByteArray("mir\xC0\xA7"
                                                           "de")
                                             << qsizetype(2);
        QTest::newRow("sequence cut by a letter") << QByteArray("ab\xE2\x80"
                                                                "cd")
                                                  << qsizetype(2);
        QTest::newRow("sequence cut by the end") << QByteArray("k\xC4\xB1\xC5") << qsizetype(1);
        QTest::newRow("apostrophe before a malformed byte") << QByteArray("mir'\xFF"
                                                                          "de")
                                                            << qsizetype(2);
    }

    void countUtf8_malformedBytesSeparate() {
        QFETCH(QByteArray, utf8);
        QFETCH(qsizetype, words);
        QCOMPARE(DiaryWords::countUtf8(utf8), words);
        QCOMPARE(DiaryWords::count(QString::fromUtf8(utf8)), words);
    }
};

QTEST_GUILESS_MAIN(TestDiaryWords)
#include "tst_DiaryWords.moc"
