// SPDX-License-Identifier: GPL-3.0-or-later
// Mini Diary's JSON export: a day's entry each, in the order of the days, and broken files refused with their place.
#include "ForeignJson.h"
#include "ForeignReading.h"
#include "MiniDiaryJson.h"

#include <QtTest>

using namespace ForeignReading;

namespace {
const QString kFile = QStringLiteral("mini-diary.json");

ForeignSummary readMiniDiary(const QByteArray& bytes, std::vector<NewEntry>& entries) {
    return MiniDiaryJson::read(ForeignJson::parse(bytes, kFile), kFile, into(entries));
}

QByteArray withEntries(const QByteArray& entries) {
    return R"({"metadata": {"application": "Mini Diary", "version": "3.3.0"}, "entries": {)" + entries + "}}";
}
} // namespace

class MiniDiaryJsonTest final : public QObject {
    Q_OBJECT

private slots:
    void export_givesEachDay_atMidnight_markdownKept() {
        std::vector<NewEntry> entries;
        const ForeignSummary summary =
            readMiniDiary(fixture(QStringLiteral("minidiary/mini-diary-export.json")), entries);
        QCOMPARE(shown(entries),
                 QStringList({"31.12.2019|00:00:00|Yılın son günü: ğüşiöçı ĞÜŞİÖÇI",
                              "29.02.2020|00:00:00|Artık gün\n**Kalın** ve _eğik_ Markdown kalır.\n\n- madde"}));
        QVERIFY(summary.source.startsWith(QStringLiteral("Mini Diary")));
    }

    void emptyEntries_giveNoEntries() {
        std::vector<NewEntry> entries;
        readMiniDiary(withEntries(""), entries);
        QVERIFY(entries.empty());
    }

    void brokenFile_isRefused_namingTheFileAndDay_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<QString>("part");
        QTest::newRow("invalid JSON") << QByteArray("{\n\"metadata\": {}\n\"entries\": {}}") << qint64(3)
                                      << "mini-diary.json okunamadı";
        QTest::newRow("very deep nesting")
            << withEntries("\"2020-01-01\": " + QByteArray(100000, '[') + QByteArray(100000, ']')) << qint64(1)
            << "çok derin";
        QTest::newRow("not Mini Diary") << QByteArray(R"({"entries": []})") << qint64(0) << "Mini Diary'nin";
        QTest::newRow("day not in the calendar") << withEntries(R"("2019-02-29": {"title": "", "text": "x"})")
                                                 << qint64(0) << "\"2019-02-29\" bir gün değil";
        QTest::newRow("key no day") << withEntries(R"("dün": {"text": "x"})") << qint64(0)
                                    << "mini-diary.json, entries[\"dün\"]: \"dün\" bir gün değil";
        QTest::newRow("entry not an object")
            << withEntries(R"("2020-01-01": "x")") << qint64(0) << "kayıt bir nesne olmalı";
        QTest::newRow("title a number") << withEntries(R"("2020-01-01": {"title": 3, "text": "x"})") << qint64(0)
                                        << "\"title\" alanı metin olmalı";
        QTest::newRow("text a list") << withEntries(R"("2020-01-01": {"title": "", "text": ["x"]})") << qint64(0)
                                     << "\"text\" alanı metin olmalı";
    }
    void brokenFile_isRefused_namingTheFileAndDay() {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, line);
        QFETCH(QString, part);
        std::vector<NewEntry> entries;
        VERIFY_REFUSED([&] { readMiniDiary(bytes, entries); }, line, part);
    }
};

QTEST_GUILESS_MAIN(MiniDiaryJsonTest)
#include "tst_MiniDiaryJson.moc"
