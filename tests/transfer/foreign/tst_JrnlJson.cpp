// SPDX-License-Identifier: GPL-3.0-or-later
// jrnl's JSON export: each entry as the diary keeps it, and each kind of broken file refused with its place.
#include "DayOneJson.h"
#include "ForeignJson.h"
#include "ForeignReading.h"
#include "JrnlJson.h"
#include "MiniDiaryJson.h"

#include <QtTest>

using namespace ForeignReading;

namespace {
const QString kFile = QStringLiteral("journal.json");

ForeignSummary readJrnl(const QByteArray& bytes, std::vector<NewEntry>& entries) {
    return JrnlJson::read(ForeignJson::parse(bytes, kFile), kFile, into(entries));
}

QByteArray withEntry(const QByteArray& entry) {
    return R"({"tags": {}, "entries": [{"date": "2024-01-02", "time": "10:00", "title": "İyi", "body": ""}, )" + entry +
           "]}";
}
} // namespace

class JrnlJsonTest final : public QObject {
    Q_OBJECT

private slots:
    void export_givesEachEntry_titleBodyTagsAndStar() {
        std::vector<NewEntry> entries;
        const ForeignSummary summary = readJrnl(fixture(QStringLiteral("jrnl/journal.json")), entries);
        QCOMPARE(shown(entries),
                 QStringList({"14.03.2024|07:05:00|Sabah yürüyüşü.\nSahilde yürüdüm.\nHava güzeldi.\n#İzmir #yıldızlı",
                              "14.03.2024|21:40:00|Aynı gün, akşam",
                              "31.12.2023|23:59:00|Şükran\nÇay, ılık; ĞÜŞİÖÇ.\n#iş"}));
        QVERIFY(summary.source.startsWith(QStringLiteral("jrnl")));
        QVERIFY(summary.leftOut.empty());
    }

    void recognises_jrnlOnly() {
        QVERIFY(JrnlJson::recognises(ForeignJson::parse(fixture(QStringLiteral("jrnl/journal.json")), kFile)));
        QVERIFY(JrnlJson::recognises(ForeignJson::parse(R"({"tags": {}, "entries": []})", kFile)));
        QVERIFY(!JrnlJson::recognises(ForeignJson::parse(fixture(QStringLiteral("dayone/Journal.json")), kFile)));
        QVERIFY(!JrnlJson::recognises(
            ForeignJson::parse(fixture(QStringLiteral("minidiary/mini-diary-export.json")), kFile)));
        QVERIFY(!JrnlJson::recognises(ForeignJson::parse("[1, 2]", kFile)));
        QVERIFY(!DayOneJson::recognises(ForeignJson::parse(fixture(QStringLiteral("jrnl/journal.json")), kFile)));
        QVERIFY(!MiniDiaryJson::recognises(ForeignJson::parse(fixture(QStringLiteral("jrnl/journal.json")), kFile)));
    }

    // The edges of what jrnl's date and time can say, and seconds that a file edited by hand may give.
    void datesAndTimesAtTheirEdges_areKept() {
        std::vector<NewEntry> entries;
        readJrnl(R"({"tags": {}, "entries": [{"date": "0001-01-01", "time": "00:00"},
                    {"date": "9999-12-31", "time": "23:59:59"}, {"date": "2024-02-29", "time": "07:05:09"}]})",
                 entries);
        QCOMPARE(shown(entries), QStringList({"01.01.0001|00:00:00|", "31.12.9999|23:59:59|", "29.02.2024|07:05:09|"}));
    }

    void emptyExport_givesNoEntries() {
        std::vector<NewEntry> entries;
        readJrnl(R"({"tags": {}, "entries": []})", entries);
        QVERIFY(entries.empty());
    }

    void byteOrderMark_isNoPartOfTheFile() {
        std::vector<NewEntry> entries;
        readJrnl("\xEF\xBB\xBF" + fixture(QStringLiteral("jrnl/journal.json")), entries);
        QCOMPARE(entries.size(), std::size_t(3));
    }

    void brokenFile_isRefused_namingTheFileAndEntry_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<QString>("part");
        QTest::newRow("invalid JSON") << QByteArray("{\"tags\": {},\n\"entries\": [\n{\"date\": }]}") << qint64(3)
                                      << "journal.json okunamadı";
        QTest::newRow("not UTF-8") << QByteArray("{\"tags\": {},\n\"entries\": [\"\xff\"]}") << qint64(2)
                                   << "UTF-8 olmayan";
        QTest::newRow("very deep nesting")
            << QByteArray("{\"tags\": {}, \"entries\": [" + QByteArray(100000, '[') + QByteArray(100000, ']') + "]}")
            << qint64(1) << "çok derin";
        QTest::newRow("empty file") << QByteArray() << qint64(1) << "journal.json okunamadı";
        QTest::newRow("not jrnl") << QByteArray(R"({"entries": {}})") << qint64(0) << "jrnl'ın JSON";
        QTest::newRow("entry not an object")
            << withEntry("7") << qint64(0) << "journal.json, entries[1]: kayıt bir nesne";
        QTest::newRow("missing date") << withEntry(R"({"time": "10:00"})") << qint64(0)
                                      << "entries[1]: \"date\" alanı yok";
        QTest::newRow("date of another shape")
            << withEntry(R"({"date": "14.03.2024", "time": "10:00"})") << qint64(0) << "\"14.03.2024\" bir tarih değil";
        QTest::newRow("day not in the calendar")
            << withEntry(R"({"date": "2023-02-29", "time": "10:00"})") << qint64(0) << "\"2023-02-29\" bir tarih değil";
        QTest::newRow("year 0") << withEntry(R"({"date": "0000-01-01", "time": "10:00"})") << qint64(0)
                                << "bir tarih değil";
        QTest::newRow("hour 24") << withEntry(R"({"date": "2024-01-02", "time": "24:00"})") << qint64(0)
                                 << "\"24:00\" bir saat değil";
        QTest::newRow("day past the month's end")
            << withEntry(R"({"date": "2024-02-30", "time": "10:00"})") << qint64(0) << "\"2024-02-30\" bir tarih değil";
        QTest::newRow("one-digit month and day")
            << withEntry(R"({"date": "2024-2-3", "time": "10:00"})") << qint64(0) << "\"2024-2-3\" bir tarih değil";
        QTest::newRow("signed year") << withEntry(R"({"date": "+2024-01-02", "time": "10:00"})") << qint64(0)
                                     << "\"+2024-01-02\" bir tarih değil";
        QTest::newRow("blank before the date") << withEntry(R"({"date": " 2024-01-02", "time": "10:00"})") << qint64(0)
                                               << "\" 2024-01-02\" bir tarih değil";
        QTest::newRow("Arabic-Indic digits")
            << withEntry(R"({"date": "٢٠٢٤-01-02", "time": "10:00"})") << qint64(0) << "bir tarih değil";
        QTest::newRow("year before 1") << withEntry(R"({"date": "-0001-01-02", "time": "10:00"})") << qint64(0)
                                       << "entries[1]: kaydın tarihi (-0001-01-02) günlüğün tutabileceği yılların";
        QTest::newRow("one-digit hour") << withEntry(R"({"date": "2024-01-02", "time": "7:05"})") << qint64(0)
                                        << "\"7:05\" bir saat değil";
        QTest::newRow("blank after the time")
            << withEntry(R"({"date": "2024-01-02", "time": "10:00 "})") << qint64(0) << "\"10:00 \" bir saat değil";
        QTest::newRow("minute 60") << withEntry(R"({"date": "2024-01-02", "time": "10:60"})") << qint64(0)
                                   << "\"10:60\" bir saat değil";
        QTest::newRow("second 60") << withEntry(R"({"date": "2024-01-02", "time": "10:00:60"})") << qint64(0)
                                   << "\"10:00:60\" bir saat değil";
        QTest::newRow("time with a dot") << withEntry(R"({"date": "2024-01-02", "time": "10.00"})") << qint64(0)
                                         << "\"10.00\" bir saat değil";
        QTest::newRow("date a number") << withEntry(R"({"date": 20240102, "time": "10:00"})") << qint64(0)
                                       << "\"date\" alanı metin olmalı";
        QTest::newRow("title a number") << withEntry(R"({"date": "2024-01-02", "time": "10:00", "title": 5})")
                                        << qint64(0) << "entries[1]: \"title\" alanı metin olmalı";
        QTest::newRow("tags not a list") << withEntry(R"({"date": "2024-01-02", "time": "10:00", "tags": "@a"})")
                                         << qint64(0) << "\"tags\" alanı bir dizi olmalı";
        QTest::newRow("a tag not text") << withEntry(R"({"date": "2024-01-02", "time": "10:00", "tags": ["@a", 3]})")
                                        << qint64(0) << "\"tags[1]\" alanı metin olmalı";
        QTest::newRow("half of a pair") << withEntry(
                                               R"({"date": "2024-01-02", "time": "10:00", "title": "\ud83d yarım"})")
                                        << qint64(0) << "entries[1]: metinde yarım kalmış";
        QTest::newRow("starred text") << withEntry(R"({"date": "2024-01-02", "time": "10:00", "starred": "yes"})")
                                      << qint64(0) << "\"starred\" alanı doğru ya da yanlış";
    }
    void brokenFile_isRefused_namingTheFileAndEntry() {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, line);
        QFETCH(QString, part);
        std::vector<NewEntry> entries;
        VERIFY_REFUSED([&] { readJrnl(bytes, entries); }, line, part);
    }
};

QTEST_GUILESS_MAIN(JrnlJsonTest)
#include "tst_JrnlJson.moc"
