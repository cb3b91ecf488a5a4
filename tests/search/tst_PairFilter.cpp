// SPDX-License-Identifier: GPL-3.0-or-later
// The quick look at an entry's bytes before folding it: it rules out texts that cannot hold the term, and never one
// that does, whatever characters stand between or around the letters.
#include "PairFilter.h"
#include "TextMatcher.h"

#include <QtTest>
#include <random>

using namespace Qt::StringLiterals;

namespace {
using Form = TurkishFolding::Form;

// A line of Turkish text long enough to be looked at sixteen bytes at a time.
const QString kTurkish = QStringLiteral("Bugün sabah erkenden kalktım, çayımı içtim; İzmir'e gitmeyi düşündüm. ");
} // namespace

class TestPairFilter final : public QObject {
    Q_OBJECT

private slots:
    void mayHold_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<bool>("expected");

        const QByteArray turkish = kTurkish.toUtf8();
        QTest::newRow("Turkish text without the pair") << "istanbul" << turkish + turkish << false;
        QTest::newRow("the pair in capitals") << "istanbul" << turkish + "İSTANBUL" + turkish << true;
        QTest::newRow("the pair at the very end") << "istanbul" << turkish + "istanb" << true;
        QTest::newRow("signs beyond ASCII between") << "istanbul" << turkish + "n…b ☕ n\U0001F600b â" << false;
        QTest::newRow("a letter folding to n") << "istanbul" << turkish + "ñb" + turkish << true;
        QTest::newRow("a mark between, ignored") << "istanbul" << turkish + "n\u0301b" + turkish << true;
        QTest::newRow("bytes that are not UTF-8 between") << "istanbul"
                                                          << turkish + "n\xFF"
                                                                       "b\xC3"
                                                          << false;
        QTest::newRow("a Turkish letter the pair needs") << "şş" << turkish << true;
        QTest::newRow("a letter folding to two units") << "\"ss\"" << turkish + QStringLiteral("ß").toUtf8() << true;
    }

    void mayHold() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, utf8);
        QFETCH(bool, expected);
        const bool phrase = typed.startsWith(u'"');
        const Form form = phrase ? Form::Case : Form::CaseAndMarks;
        TurkishFolding folding;
        std::optional<PairFilter> filter = PairFilter::forTerm(folding, form, folding.fold(typed.remove(u'"'), form));
        QVERIFY(filter);
        QCOMPARE(filter->mayHold(QByteArrayView(utf8)), expected);
    }

    void pair_isTheOneTurkishTextHoldsLeast() {
        TurkishFolding folding;
        const std::optional<PairFilter> filter = PairFilter::forTerm(
            folding, Form::CaseAndMarks, folding.fold(QStringLiteral("İstanbul"), Form::CaseAndMarks));
        QVERIFY(filter);
        QCOMPARE(filter->first(), u'n');
        QCOMPARE(filter->second(), u'b');
        QVERIFY(!PairFilter::forTerm(folding, Form::CaseAndMarks, u"a"));
    }

    // Texts of the characters that fold in every way a pair can be made or hidden, with and without bytes that are
    // not UTF-8, and with the typed letters in them one after another, something or nothing between each two: the
    // answer from the bytes is the answer from the text, for words and for phrases.
    void bytes_matchAsTheirText() {
        const QStringList letters = {u"n"_s, u"b"_s, u"N"_s,      u" "_s, u"ş"_s, u"s"_s, u"I"_s, u"ı"_s,
                                     u"İ"_s, u"ñ"_s, u"\u0303"_s, u"ß"_s, u"ŉ"_s, u"ﬀ"_s, u"…"_s, u"\U0001F600"_s};
        const QByteArray broken[] = {"\xFF", "\xC3", "\x80", "\xE2\x98"};
        std::mt19937 random(2026);
        const auto pick = [&] { return letters[qsizetype(random() % letters.size())]; };
        const auto junk = [&](int most) {
            QByteArray bytes;
            for (int count = int(random() % (most + 1)); count > 0; --count)
                bytes += random() % 5 == 0 ? broken[random() % std::size(broken)] : pick().toUtf8();
            return bytes;
        };
        for (int round = 0; round < 6000; ++round) {
            QStringList parts;
            for (int count = 2 + int(random() % 3); count > 0; --count)
                parts += pick();
            QByteArray utf8 = junk(20);
            for (const QString& part : parts)
                utf8 += part.toUtf8() + junk(1);
            utf8 += junk(20);
            const QString typed = round % 2 == 0 ? parts.join(QString()) : u'"' + parts.join(QString()) + u'"';
            TextMatcher matcher(typed);
            const QString what = typed + QStringLiteral(" in ") + QString::fromUtf8(utf8);
            QVERIFY2(matcher.matches(QByteArrayView(utf8)) == matcher.matches(QString::fromUtf8(utf8)),
                     qPrintable(what));
        }
    }
};

QTEST_GUILESS_MAIN(TestPairFilter)
#include "tst_PairFilter.moc"
