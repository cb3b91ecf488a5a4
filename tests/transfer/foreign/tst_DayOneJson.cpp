// SPDX-License-Identifier: GPL-3.0-or-later
// Day One's JSON export: entries dated as their own time zone saw them, its Markdown escapes undone, attachments
// counted by kind, and each kind of broken file refused with its place.
#include "DayOneJson.h"
#include "ForeignJson.h"
#include "ForeignReading.h"

#include <QtTest>

using namespace ForeignReading;

namespace {
const QString kFile = QStringLiteral("Journal.json");

ForeignSummary readDayOne(const QByteArray& bytes, std::vector<NewEntry>& entries) {
    return DayOneJson::read(ForeignJson::parse(bytes, kFile), kFile, into(entries));
}

QByteArray withEntry(const QByteArray& entry) {
    return R"({"metadata": {"version": "1.0"}, "entries": [{"creationDate": "2024-01-02T10:00:00Z", "timeZone": "UTC"}, )" +
           entry + "]}";
}
} // namespace

class DayOneJsonTest final : public QObject {
    Q_OBJECT

private slots:
    void export_givesEachEntry_inItsOwnTimeZone() {
        std::vector<NewEntry> entries;
        const ForeignSummary summary = readDayOne(fixture(QStringLiteral("dayone/Journal.json")), entries);
        QCOMPARE(shown(entries),
                 QStringList({// 21:30 UTC is half past midnight of the next day in Istanbul, east of UTC.
                              "15.03.2024|00:30:00|İstanbul'da gece. Saat 00:30 oldu!\n\nSonra (biraz) uyudum.\n"
                              "#İstanbul #gece_hayatı #yıldızlı",
                              // 03:15 UTC is the evening before in Los Angeles, west of UTC, in summer time.
                              "14.03.2024|20:15:00|Kaliforniya'da akşam: 3.5 saat yol-yolculuk.",
                              // No text: a dated entry with an empty text, its attachments counted.
                              "16.03.2024|12:00:00|", "17.03.2024|19:00:00|Önce sonra.\n#etiket_2024_planı"}));
        // Listed attachments, and those only the text refers to (the last entry lists none).
        QCOMPARE(shown(summary.leftOut), QStringList({"fotoğraf: 4", "ses kaydı: 1", "video: 2", "PDF: 1"}));
        QVERIFY(summary.source.startsWith(QStringLiteral("Day One")));
    }

    void markdown_escapesAndReferences_areUndone_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QStringList>("references");
        QTest::newRow("escapes") << R"(1\. madde \- \! \( \) \# \* \_ \[ \] \\ \` \> \+)"
                                 << R"(1. madde - ! ( ) # * _ [ ] \ ` > +)" << QStringList{};
        QTest::newRow("backslash before a letter stays") << R"(C:\yol\n)"
                                                         << R"(C:\yol\n)" << QStringList{};
        QTest::newRow("photo on its own line") << "Üst\n\n![](dayone-moment://ABC)\n\nAlt"
                                               << "Üst\n\nAlt" << QStringList{"fotoğraf: 1"};
        QTest::newRow("kinds of references")
            << "![](dayone-moment:/audio/A)\n![](dayone-moment:/video/V)\n![](dayone-moment:/pdfAttachment/P)\nMetin"
            << "Metin" << QStringList{"ses kaydı: 1", "video: 1", "PDF: 1"};
        QTest::newRow("reference at the end") << "Metin\n\n![](dayone-moment://ABC)"
                                              << "Metin" << QStringList{"fotoğraf: 1"};
        QTest::newRow("other images stay") << "![kedi](https://ornek.tr/k.png)"
                                           << "![kedi](https://ornek.tr/k.png)" << QStringList{};
        QTest::newRow("kind not known") << "![](dayone-moment:/sketch/S)"
                                        << "" << QStringList{"ek dosya: 1"};
        QTest::newRow("escaped reference text stays") << R"(\!\[\]\(dayone-moment://X\))"
                                                      << "![](dayone-moment://X)" << QStringList{};
    }
    void markdown_escapesAndReferences_areUndone() {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QFETCH(QStringList, references);
        std::vector<LeftOut> counted;
        QCOMPARE(DayOneJson::plainMarkdown(text, counted), plain);
        QCOMPARE(shown(counted), references);
    }

    void emptyExport_givesNoEntries() {
        std::vector<NewEntry> entries;
        readDayOne(R"({"metadata": {"version": "1.0"}, "entries": []})", entries);
        QVERIFY(entries.empty());
    }

    void brokenFile_isRefused_namingTheFileAndEntry_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<QString>("part");
        QTest::newRow("invalid JSON") << QByteArray("{\"metadata\": {},\n\"entries\": [,]}") << qint64(2)
                                      << "Journal.json okunamadı";
        QTest::newRow("very deep nesting")
            << QByteArray("{\"entries\": [{\"creationDate\": \"2024-01-02T10:00:00Z\", \"x\": " +
                          QByteArray(100000, '[') + QByteArray(100000, ']') + "}]}")
            << qint64(1) << "çok derin";
        QTest::newRow("not Day One") << QByteArray(R"({"tags": {}, "entries": []})") << qint64(0) << "Day One'ın";
        QTest::newRow("missing date") << withEntry(R"({"timeZone": "UTC", "text": "x"})") << qint64(0)
                                      << "Journal.json, entries[1]: \"creationDate\" alanı yok";
        QTest::newRow("date not a moment") << withEntry(R"({"creationDate": "dün", "timeZone": "UTC"})") << qint64(0)
                                           << "\"dün\" bir UTC zamanı değil";
        QTest::newRow("date without a zone")
            << withEntry(R"({"creationDate": "2024-01-02T10:00:00", "timeZone": "UTC"})") << qint64(0)
            << "bir UTC zamanı değil";
        QTest::newRow("zone unknown") << withEntry(
                                             R"({"creationDate": "2024-01-02T10:00:00Z", "timeZone": "Mars/Olympus"})")
                                      << qint64(0) << "\"Mars/Olympus\" saat dilimi bu sistemde tanınmıyor";
        QTest::newRow("zone missing") << withEntry(R"({"creationDate": "2024-01-02T10:00:00Z"})") << qint64(0)
                                      << "entries[1]: kaydın saat dilimi yok";
        QTest::newRow("past year 9999 in its zone")
            << withEntry(R"({"creationDate": "9999-12-31T20:00:00Z", "timeZone": "Asia/Tokyo"})") << qint64(0)
            << "1-9999";
        QTest::newRow("before year 1 in its zone")
            << withEntry(R"({"creationDate": "0001-01-01T01:00:00Z", "timeZone": "America/Los_Angeles"})") << qint64(0)
            << "1-9999";
        QTest::newRow("text a number")
            << withEntry(R"({"creationDate": "2024-01-02T10:00:00Z", "timeZone": "UTC", "text": 12})") << qint64(0)
            << "\"text\" alanı metin olmalı";
        QTest::newRow("photos not a list")
            << withEntry(R"({"creationDate": "2024-01-02T10:00:00Z", "timeZone": "UTC", "photos": {}})") << qint64(0)
            << "\"photos\" alanı bir dizi olmalı";
        QTest::newRow("starred a number")
            << withEntry(R"({"creationDate": "2024-01-02T10:00:00Z", "timeZone": "UTC", "starred": 1})") << qint64(0)
            << "\"starred\" alanı doğru ya da yanlış";
    }
    void brokenFile_isRefused_namingTheFileAndEntry() {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, line);
        QFETCH(QString, part);
        std::vector<NewEntry> entries;
        VERIFY_REFUSED([&] { readDayOne(bytes, entries); }, line, part);
    }
};

QTEST_GUILESS_MAIN(DayOneJsonTest)
#include "tst_DayOneJson.moc"
