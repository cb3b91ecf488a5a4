// SPDX-License-Identifier: GPL-3.0-or-later
// One entry of Journey's export: dated in its own time zone, its HTML made plain text, photos counted, and broken
// entries refused naming their member.
#include "ForeignJson.h"
#include "ForeignReading.h"
#include "JourneyJson.h"

#include <QtTest>

using namespace ForeignReading;

namespace {
const QString kMember = QStringLiteral("1710455400000-3f2a9c1d5e7b4a60.json");

void readJourney(const QByteArray& bytes, std::vector<NewEntry>& entries, std::vector<LeftOut>& leftOut) {
    JourneyJson::readEntry(ForeignJson::parse(bytes, kMember), kMember, into(entries), leftOut);
}

QByteArray entry(const QByteArray& fields) {
    return R"({"date_journal": 1710455400000, "timezone": "Europe/Istanbul", "text": "<p>x</p>", "type": "html")" +
           fields + "}";
}
} // namespace

class JourneyJsonTest final : public QObject {
    Q_OBJECT

private slots:
    void entries_inTheirOwnTimeZone_htmlMadePlain_photosCounted() {
        std::vector<NewEntry> entries;
        std::vector<LeftOut> leftOut;
        readJourney(fixture(QStringLiteral("journey/1710455400000-3f2a9c1d5e7b4a60.json")), entries, leftOut);
        readJourney(fixture(QStringLiteral("journey/1704078000000-8b1e4d2c9a0f3e71.json")), entries, leftOut);
        QCOMPARE(shown(entries),
                 QStringList({// 22:30 UTC is half past one the next night in Istanbul, east of UTC.
                              "15.03.2024|01:30:00|Kadıköy'de vapur bekledim.\n\n- simit\n- çay\nSon & bitti.\n"
                              "#vapur #İstanbul #yıldızlı",
                              // 03:00 UTC on New Year's Day is the evening before in New York, west of UTC.
                              "31.12.2023|22:00:00|"}));
        // Two listed photos and one image in the text; nothing of /dev/zero was read.
        const ForeignSummary summary = JourneyJson::summary(std::move(leftOut));
        QCOMPARE(shown(summary.leftOut), QStringList({"fotoğraf: 3"}));
        QVERIFY(summary.source.startsWith(QStringLiteral("Journey")));
    }

    void textOfAnotherType_isKeptAsWritten() {
        std::vector<NewEntry> entries;
        std::vector<LeftOut> leftOut;
        readJourney(
            R"({"date_journal": 1710455400000, "timezone": "UTC", "type": "markdown", "text": "<b>a</b>\n*b*"})",
            entries, leftOut);
        QCOMPARE(shown(entries), QStringList({"14.03.2024|22:30:00|<b>a</b>\n*b*"}));
    }

    void recognises_journeyEntriesOnly() {
        QVERIFY(JourneyJson::recognises(ForeignJson::parse(entry(""), kMember)));
        QVERIFY(
            !JourneyJson::recognises(ForeignJson::parse(R"({"date_journal": "1710455400000", "text": ""})", kMember)));
        QVERIFY(!JourneyJson::recognises(ForeignJson::parse(R"({"entries": []})", kMember)));
    }

    void brokenEntry_isRefused_namingTheMember_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<QString>("part");
        QTest::newRow("invalid JSON") << QByteArray("{\"date_journal\": 1,\n\n\"text\": }") << qint64(3)
                                      << kMember + " okunamadı";
        QTest::newRow("very deep nesting")
            << entry(", \"x\": " + QByteArray(100000, '[') + QByteArray(100000, ']')) << qint64(1) << "çok derin";
        QTest::newRow("not Journey") << QByteArray(R"({"text": "x"})") << qint64(0) << "Journey'nin bir kaydı değil";
        QTest::newRow("date a fraction") << QByteArray(
                                                R"({"date_journal": 1710455400000.5, "timezone": "UTC", "text": ""})")
                                         << qint64(0) << "\"date_journal\" alanı bir tam sayı olmalı";
        QTest::newRow("date far past any year")
            << QByteArray(R"({"date_journal": 1e300, "timezone": "UTC", "text": ""})") << qint64(0)
            << "bir tam sayı olmalı";
        QTest::newRow("date past year 9999")
            << QByteArray(R"({"date_journal": 253402300800000, "timezone": "UTC", "text": ""})") << qint64(0)
            << "1-9999";
        QTest::newRow("zone unknown")
            << QByteArray(R"({"date_journal": 1710455400000, "timezone": "Europe/Atlantis", "text": ""})") << qint64(0)
            << "\"Europe/Atlantis\" saat dilimi bu sistemde tanınmıyor";
        QTest::newRow("zone missing") << QByteArray(R"({"date_journal": 1710455400000, "text": ""})") << qint64(0)
                                      << "saat dilimi yok";
        QTest::newRow("text a number") << QByteArray(R"({"date_journal": 1710455400000, "timezone": "UTC", "text": 5})")
                                       << qint64(0) << "\"text\" alanı metin olmalı";
        QTest::newRow("tags not a list") << entry(R"(, "tags": "a")") << qint64(0) << "\"tags\" alanı bir dizi olmalı";
        QTest::newRow("photos not a list")
            << entry(R"(, "photos": "a.jpg")") << qint64(0) << "\"photos\" alanı bir dizi olmalı";
        QTest::newRow("favourite text") << entry(R"(, "favourite": "evet")") << qint64(0)
                                        << "\"favourite\" alanı doğru ya da yanlış";
    }
    void brokenEntry_isRefused_namingTheMember() {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, line);
        QFETCH(QString, part);
        std::vector<NewEntry> entries;
        std::vector<LeftOut> leftOut;
        VERIFY_REFUSED([&] { readJourney(bytes, entries, leftOut); }, line, part);
        VERIFY_REFUSED([&] { readJourney(bytes, entries, leftOut); }, line, kMember);
    }
};

QTEST_GUILESS_MAIN(JourneyJsonTest)
#include "tst_JourneyJson.moc"
