// SPDX-License-Identifier: GPL-3.0-or-later
// The one mapping every reader's entries go through: dates and times in the diary's shapes, the title, text and tags
// laid out as one text, tags under the search's rules, and dates the diary cannot hold refused.
#include "DiaryDates.h"
#include "DiaryTags.h"
#include "DiaryText.h"
#include "EntryShapes.h"
#include "ForeignReading.h"

#include <QtTest>

namespace {
ForeignEntry entryOn(QDate date, QTime time = QTime(9, 5, 7)) {
    ForeignEntry entry;
    entry.date = date;
    entry.time = time;
    entry.place = QStringLiteral("deneme.json, entries[3]");
    return entry;
}
} // namespace

class ForeignMappingTest final : public QObject {
    Q_OBJECT

private slots:
    void entry_isLaidOutAsTitleTextAndTags_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<bool>("starred");
        QTest::addColumn<QString>("made");
        QTest::newRow("all parts") << "Başlık"
                                   << "Metin\nikinci satır" << QStringList{"gezi"} << true
                                   << "Başlık\nMetin\nikinci satır\n#gezi #yıldızlı";
        QTest::newRow("text only") << ""
                                   << "Yalnız metin." << QStringList{} << false << "Yalnız metin.";
        QTest::newRow("title only") << "Yalnız başlık"
                                    << "" << QStringList{} << false << "Yalnız başlık";
        QTest::newRow("tags only") << ""
                                   << "" << QStringList{"a", "b"} << false << "#a #b";
        QTest::newRow("nothing") << ""
                                 << "" << QStringList{} << false << "";
        QTest::newRow("text ending in a line break") << ""
                                                     << "Metin\n"
                                                     << QStringList{"x"} << false << "Metin\n#x";
        QTest::newRow("starred only") << ""
                                      << "" << QStringList{} << true << "#yıldızlı";
        QTest::newRow("tags the text holds already")
            << "#Gezi günü"
            << "Sahil #İzmir'de. #yıldızlı" << QStringList{"izmir", "deniz", "gezi"} << true
            << "#Gezi günü\nSahil #İzmir'de. #yıldızlı\n#deniz";
        QTest::newRow("emoji and Turkish") << "Ğ 🌙"
                                           << "ıİşŞ 😀" << QStringList{} << false << "Ğ 🌙\nıİşŞ 😀";
    }
    void entry_isLaidOutAsTitleTextAndTags() {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QStringList, tags);
        QFETCH(bool, starred);
        QFETCH(QString, made);
        ForeignEntry entry = entryOn(QDate(2024, 3, 14));
        entry.title = title;
        entry.text = text;
        entry.tags = tags;
        entry.starred = starred;
        const NewEntry result = ForeignMapping::toEntry(entry);
        QCOMPARE(result.date, QStringLiteral("14.03.2024"));
        QCOMPARE(result.time, QStringLiteral("09:05:07"));
        QCOMPARE(QString::fromUtf8(result.text), made);
    }

    void tags_followTheSearchsRules_data() {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<bool>("starred");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("one key, first spelling")
            << QStringList{"İzmir", "izmir", "İZMİR"} << false << QStringList{"İzmir"};
        QTest::newRow("dotless i is its own letter")
            << QStringList{"Istanbul", "ıstanbul", "istanbul"} << false << QStringList{"Istanbul", "istanbul"};
        QTest::newRow("marks count") << QStringList{"kus", "kuş"} << false << QStringList{"kus", "kuş"};
        QTest::newRow("signs dropped") << QStringList{"@iş", "#ev", " okul "} << false
                                       << QStringList{"iş", "ev", "okul"};
        QTest::newRow("blanks become underscores")
            << QStringList{"gece hayatı", "New  York"} << false << QStringList{"gece_hayatı", "New_York"};
        QTest::newRow("other characters become hyphens")
            << QStringList{"iş/ev", "a.b", "C++", "(not)"} << false << QStringList{"iş-ev", "a-b", "C", "not"};
        QTest::newRow("no letter first is prefixed")
            << QStringList{"2024", "3 gün", "_gizli"} << false << QStringList{"etiket_2024", "etiket_3_gün", "gizli"};
        QTest::newRow("nothing left is dropped") << QStringList{"", "@", "!!!", "🌙"} << false << QStringList{};
        QTest::newRow("starred once") << QStringList{"YILDIZLI"} << true << QStringList{"YILDIZLI"};
        QTest::newRow("starred last") << QStringList{"a"} << true << QStringList{"a", "yıldızlı"};
    }
    void tags_followTheSearchsRules() {
        QFETCH(QStringList, tags);
        QFETCH(bool, starred);
        QFETCH(QStringList, written);
        const QStringList made = ForeignMapping::tagsOf(tags, starred);
        QCOMPARE(made, written);
        // Each is a whole tag to the search, so that searching for it finds the entry.
        DiaryTags search;
        for (const QString& tag : made)
            QCOMPARE(DiaryTags::tagLengthAt(u'#' + tag, 0), tag.size());
        const QString line = u'#' + made.join(QStringLiteral(" #"));
        QCOMPARE(qsizetype(search.tagsIn(line).size()), made.size());
    }

    void dateOrTimeTheDiaryCannotHold_isRefused_neverMoved_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("part");
        QTest::newRow("no date") << QDate() << QTime(1, 2) << "tarihi yok";
        QTest::newRow("year 10000") << QDate(10000, 1, 1) << QTime(1, 2) << "1-9999";
        QTest::newRow("before year 1") << QDate(-1, 12, 31) << QTime(1, 2) << "1-9999";
        QTest::newRow("no time") << QDate(2024, 1, 1) << QTime() << "saati yok";
        QTest::newRow("year 10000 named") << QDate(10000, 1, 1) << QTime(1, 2) << "tarihi (10000-01-01) günlüğün";
        QTest::newRow("year before 1 named") << QDate(-1, 12, 31) << QTime(1, 2) << "tarihi (-0001-12-31) günlüğün";
    }
    void dateOrTimeTheDiaryCannotHold_isRefused_neverMoved() {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QString, part);
        const ForeignEntry entry = entryOn(date, time);
        VERIFY_REFUSED([&] { ForeignMapping::toEntry(entry); }, 0, part);
        VERIFY_REFUSED([&] { ForeignMapping::toEntry(entry); }, 0, QStringLiteral("deneme.json, entries[3]"));
    }

    void halfOfAPair_isRefused_notReplaced() {
        ForeignEntry entry = entryOn(QDate(2024, 3, 14));
        entry.text = QStringLiteral("gülen yüz: ") + QChar(0xD83D);
        VERIFY_REFUSED([&] { ForeignMapping::toEntry(entry); }, 0, "deneme.json, entries[3]: metinde yarım kalmış");
        entry.text += QChar(0xDE00);
        QCOMPARE(ForeignMapping::toEntry(entry).text, QByteArray("gülen yüz: 😀"));
    }

    // The texts are written digit by digit; they must be what the diary writes and reads back as the same moment.
    void dateAndTimeTexts_areTheDiarysOwn_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::newRow("first day, midnight") << QDate(1, 1, 1) << QTime(0, 0);
        QTest::newRow("last day, last second") << QDate(9999, 12, 31) << QTime(23, 59, 59, 999);
        QTest::newRow("leap day") << QDate(2024, 2, 29) << QTime(7, 5, 9);
        QTest::newRow("two-digit fields") << QDate(1987, 11, 28) << QTime(12, 34, 56);
        QTest::newRow("year of three digits") << QDate(476, 9, 4) << QTime(10, 0, 1);
    }
    void dateAndTimeTexts_areTheDiarysOwn() {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        const NewEntry made = ForeignMapping::toEntry(entryOn(date, time));
        QCOMPARE(made.date, date.toString(DiaryText::kDateFormat));
        QCOMPARE(made.time, time.toString(DiaryText::kTimeFormat));
        QVERIFY(EntryShapes::isDateShape(made.date));
        QVERIFY(EntryShapes::isTimeShape(made.time));
        QCOMPARE(DiaryDates::date(made.date), std::optional<QDate>(date));
        QCOMPARE(DiaryDates::time(made.time), std::optional<QTime>(QTime(time.hour(), time.minute(), time.second())));
    }

    // An import holds every entry it made until it adds them: each text takes its own size, not room to grow.
    void entryText_takesNoRoomBeyondItsBytes() {
        ForeignEntry entry = entryOn(QDate(2024, 3, 14));
        entry.text = QStringLiteral("Çay, ılık; ĞÜŞİÖÇ. ").repeated(200);
        const NewEntry made = ForeignMapping::toEntry(entry);
        QCOMPARE(made.text, entry.text.toUtf8());
        QCOMPARE(made.text.capacity(), made.text.size());
    }

    void edgesOfTheDiarysYears_areKept() {
        const NewEntry first = ForeignMapping::toEntry(entryOn(QDate(1, 1, 1), QTime(0, 0)));
        const NewEntry last = ForeignMapping::toEntry(entryOn(QDate(9999, 12, 31), QTime(23, 59, 59, 999)));
        QCOMPARE(first.date + u' ' + first.time, QStringLiteral("01.01.0001 00:00:00"));
        QCOMPARE(last.date + u' ' + last.time, QStringLiteral("31.12.9999 23:59:59"));
    }
};

QTEST_GUILESS_MAIN(ForeignMappingTest)
#include "tst_ForeignMapping.moc"
