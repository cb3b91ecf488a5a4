// SPDX-License-Identifier: GPL-3.0-or-later
// Odd texts typed into the date, time and text fields of the main screen: each either comes back exactly when the
// saved entry is viewed, or is refused by the date and time shape checks with nothing stored.
#include "EntryTextArea.h"
#include "MainScreen.h"
#include "Typing.h"

#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

using namespace MainScreen;

namespace {
const QString kDate = QStringLiteral("07.05.2006");
const QString kTime = QStringLiteral("14:05:09");
const QString kText = QStringLiteral("metin");
const QStringList kStored = {QStringLiteral("Kayıt Onayı")};
const QStringList kBadDate = {QStringLiteral("Tarih Hatası"), QStringLiteral("Uyarı!")};
const QStringList kBadTime = {QStringLiteral("Saat Hatası"), QStringLiteral("Uyarı!")};

// Ten megabytes of Turkish lines.
QString tenMegabytes() {
    const QString line = QStringLiteral("Bugün ığdır'da güneşli bir gündü; şöyle böyle ÇĞİÖŞÜ 0123456789\n");
    QString text;
    text.reserve(10 << 20);
    while (text.size() < (10 << 20))
        text += line;
    return text;
}

// Odd texts hold neither dots nor colons, so that they pass the checks in front of a separator.
struct Odd {
    const char* name;
    QString text;
    // Whether the text fits a one-line field, which holds at most 32767 characters.
    bool fitsAField = true;
};

QList<Odd> odds() {
    const QChar nul(0);
    return {
        {"quotes", QStringLiteral("O'Reilly \"alıntı\" `ters` ''")},
        {"SQL", QStringLiteral("'; DROP TABLE HAYAT; --")},
        {"percent", QStringLiteral("%")},
        {"underscore", QStringLiteral("_")},
        {"backslashes", QStringLiteral("\\yol\\ \\' \\\\ \\0 \\n")},
        {"NUL characters", nul + QStringLiteral("baş") + nul + nul + QStringLiteral("son") + nul},
        {"emoji", QStringLiteral("😀👍🏽🇹🇷👨‍👩‍👧")},
        {"right-to-left", QStringLiteral("שָׁלוֹם عليكم \u202Bgömülü\u202C \u200Fson")},
        {"combining marks", QStringLiteral("e\u0301 a\u0308\u0304 i\u0307\u0307 s\u0327\u0328")},
        {"Turkish letters", QStringLiteral("ığüşöç İĞÜŞÖÇ")},
        {"10 MB", tenMegabytes(), false},
    };
}
} // namespace

class TestEntryInput final : public QObject {
    Q_OBJECT
private slots:
    void oddInput_isStoredExactly_orRefusedByTheShapeChecks_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("boxes");
        for (const Odd& odd : odds()) {
            QTest::addRow("%s in the text", odd.name) << kDate << kTime << odd.text << kStored;
            // Only the part after the first separator is checked, so anything before it passes.
            QTest::addRow("%s in the date", odd.name) << QStringLiteral("07") + odd.text + kDate.mid(2) << kTime
                                                      << kText << (odd.fitsAField ? kStored : kBadDate);
            QTest::addRow("%s in the time", odd.name) << kDate << QStringLiteral("14") + odd.text + kTime.mid(2)
                                                      << kText << (odd.fitsAField ? kStored : kBadTime);
        }
        // The checks count characters, not UTF-16 units and not what the eye takes for one letter.
        QTest::newRow("an emoji for the last digit of the year")
            << QStringLiteral("07.05.200😀") << kTime << kText << kStored;
        QTest::newRow("NUL for the last digit of the seconds")
            << kDate << QStringLiteral("14:05:0") + QChar(0) << kText << kStored;
        QTest::newRow("% and _ for the minutes") << kDate << QStringLiteral("14:%_:09") << kText << kStored;
        QTest::newRow("a letter and its combining mark for the last digit")
            << QStringLiteral("07.05.200e\u0301") << kTime << kText << kBadDate;
        QTest::newRow("SQL after the year")
            << QStringLiteral("07.05.2006'; DROP TABLE HAYAT; --") << kTime << kText << kBadDate;
        QTest::newRow("a quote for the first colon") << kDate << QStringLiteral("14'05:09") << kText << kBadTime;
    }
    void oddInput_isStoredExactly_orRefusedByTheShapeChecks() {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, text);
        QFETCH(QStringList, boxes);
        const bool stored = boxes == kStored;
        ScreenFixture fixture;
        fixture.diary.addPlaceholderRows();
        const QString earlier = QStringLiteral("önceki kayıt");
        fixture.addEntry(kDate, kTime, earlier);
        QVERIFY(MainScreen::open(fixture));

        Typing::enter(field(fixture, "TxtTarih"), date);
        Typing::enter(field(fixture, "TxtSaat"), time);
        Typing::enter(area(fixture), text);
        if (stored) {
            // The fields hold what was typed, so what follows is the screen's doing.
            QCOMPARE(field(fixture, "TxtTarih")->text(), date);
            QCOMPARE(field(fixture, "TxtSaat")->text(), time);
        }
        QCOMPARE(area(fixture)->entryText(), text);
        save(fixture);

        QCOMPARE(fixture.services.messages.titles(), boxes);
        QCOMPARE(fixture.diary.tableCounts(), (QList<qint64>{1, stored ? 2 : 1, 1}));
        if (stored) {
            const Entry entry =
                fixture.diary.database().fetchEntry(fixture.diary.database().listEntries().back().number);
            QCOMPARE(entry.date, date);
            QCOMPARE(entry.time, time);
            QCOMPARE(list1(fixture)->item(1)->text(), date);
            clickItem(fixture, 1);
            QCOMPARE(area(fixture)->entryText(), shownEntry(date, time, text));
        } else {
            QCOMPARE(area(fixture)->entryText(), text);
        }
        clickItem(fixture, 0);
        QCOMPARE(area(fixture)->entryText(), shownEntry(kDate, kTime, earlier));
    }
};

QTEST_MAIN(TestEntryInput)
#include "tst_EntryInput.moc"
