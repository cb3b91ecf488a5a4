// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics screen as its command opens it: the totals, the longest run, the busiest weekday and the entries
// without a readable date in text, the bars of both charts in their accessible descriptions, the months of a chosen
// year, "Hazırlanıyor…" until the index is built, and the screen gone with the session.
#include "DiaryYears.h"
#include "EntryHistory.h"
#include "Istatistik.h"
#include "ScreenFixture.h"
#include "StatisticsCommands.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>
#include <map>

namespace {
// The statistics command of a session whose index of the years is built as the program builds it.
class Desk final {
public:
    Desk() { addStatisticsCommand(fixture.host, years); }

    // Entries over two years: a run of three days across the end of June 2025, Mondays the busiest weekday, and one
    // entry whose date names no day.
    void addKnownEntries() const {
        const QString time = QStringLiteral("08:00:00");
        fixture.addEntry(QStringLiteral("10.03.2024"), time, QStringLiteral("bir iki"));          // Sunday
        fixture.addEntry(QStringLiteral("11.03.2024"), time, QStringLiteral("üç dört beş"));      // Monday
        fixture.addEntry(QStringLiteral("31.12.2024"), time, QStringLiteral("altı"));             // Tuesday
        fixture.addEntry(QStringLiteral("29.06.2025"), time, QStringLiteral("yedi sekiz"));       // Sunday
        fixture.addEntry(QStringLiteral("30.06.2025"), time, QStringLiteral("dokuz"));            // Monday
        fixture.addEntry(QStringLiteral("01.07.2025"), time, QStringLiteral("on on bir"));        // Tuesday
        fixture.addEntry(QStringLiteral("07.07.2025"), time, QStringLiteral("İzmir'de bir gün")); // Monday
        fixture.addEntry(QStringLiteral("bugün"), time, QStringLiteral("tarihsiz söz"));
    }

    // Runs "İstatistik..." as the menu does.
    Istatistik* open() {
        for (const CommandTable::Item& item : fixture.commands.items())
            if (item.command.name == QStringLiteral("IstatistikAction"))
                item.command.run(nullptr);
        return fixture.registry.find<Istatistik>();
    }
    // Begins the session and waits until its index is in place.
    bool beginSession() {
        QSignalSpy changed(&years, &DiaryYears::changed);
        fixture.session().begin(fixture.key);
        return changed.wait();
    }
    bool rebuild() {
        QSignalSpy changed(&years, &DiaryYears::changed);
        fixture.session().announceEntriesChanged();
        return changed.wait();
    }

    // A text line as shown, or a chart as a screen reader names and describes it.
    static QString said(const char* name) {
        QWidget* control = ScreenFixture::control(QStringLiteral("Istatistik"), name);
        if (const auto* line = qobject_cast<QLabel*>(control))
            return line->text();
        return control->accessibleName() + QStringLiteral(" | ") + control->accessibleDescription();
    }
    static QComboBox* yearChooser() {
        return ScreenFixture::control<QComboBox>(QStringLiteral("Istatistik"), "CmbYil");
    }

    ScreenFixture fixture;
    DiaryYears years{fixture.host};
};

QString months(const QString& unit, const std::map<int, int>& counts) {
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QStringList parts;
    for (int month = 1; month <= 12; ++month) {
        const auto count = counts.find(month);
        parts << QStringLiteral("%1: %2 %3")
                     .arg(turkish.standaloneMonthName(month))
                     .arg(count == counts.end() ? 0 : count->second)
                     .arg(unit);
    }
    return parts.join(QStringLiteral(", "));
}
} // namespace

class TestIstatistik final : public QObject {
    Q_OBJECT
private slots:
    void numbers_areInText_data() {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QString>("expected");
        QTest::newRow("entries") << QByteArray("LblToplamKayit") << "Toplam kayıt: 8";
        QTest::newRow("words") << QByteArray("LblToplamSozcuk") << "Toplam sözcük: 17";
        QTest::newRow("longest run across a month end")
            << QByteArray("LblSeri") << "En uzun seri: 3 gün (29.06.2025 - 01.07.2025)";
        QTest::newRow("busiest weekday") << QByteArray("LblHaftaGunu") << "En çok yazılan gün: Pazartesi (3 kayıt)";
        QTest::newRow("undated") << QByteArray("LblTarihsiz") << "Tarihi okunamayan kayıt: 1";
        QTest::newRow("entries per year")
            << QByteArray("ChrKayit") << "Yıllara göre kayıt sayısı | 2024: 3 kayıt, 2025: 4 kayıt";
        QTest::newRow("words per year") << QByteArray("ChrSozcuk")
                                        << "Yıllara göre sözcük sayısı | 2024: 6 sözcük, 2025: 9 sözcük";
    }

    void numbers_areInText() {
        QFETCH(QByteArray, control);
        QFETCH(QString, expected);
        Desk desk;
        desk.addKnownEntries();
        QVERIFY(desk.beginSession());
        QVERIFY(desk.open());
        QCOMPARE(Desk::said(control.constData()), expected);
    }

    void chosenYear_showsItsMonths_andStaysChosenWhenTheIndexChanges() {
        Desk desk;
        desk.addKnownEntries();
        QVERIFY(desk.beginSession());
        QVERIFY(desk.open());
        QComboBox* chooser = Desk::yearChooser();
        QCOMPARE(chooser->count(), 3);
        chooser->setCurrentIndex(chooser->findText(QStringLiteral("2025")));
        QCOMPARE(Desk::said("ChrKayit"), QStringLiteral("2025 yılında aylara göre kayıt sayısı | ") +
                                             months(QStringLiteral("kayıt"), {{6, 2}, {7, 2}}));
        QCOMPARE(Desk::said("ChrSozcuk"), QStringLiteral("2025 yılında aylara göre sözcük sayısı | ") +
                                              months(QStringLiteral("sözcük"), {{6, 3}, {7, 6}}));

        desk.fixture.addEntry(QStringLiteral("15.08.2025"), QStringLiteral("09:00:00"), QStringLiteral("yeni"));
        QVERIFY(desk.rebuild());
        QCOMPARE(chooser->currentText(), QStringLiteral("2025"));
        QCOMPARE(Desk::said("ChrKayit"), QStringLiteral("2025 yılında aylara göre kayıt sayısı | ") +
                                             months(QStringLiteral("kayıt"), {{6, 2}, {7, 2}, {8, 1}}));
        QCOMPARE(Desk::said("LblToplamKayit"), QStringLiteral("Toplam kayıt: 9"));

        chooser->setCurrentIndex(0);
        QCOMPARE(chooser->currentText(), QStringLiteral("Bütün yıllar"));
        QCOMPARE(Desk::said("ChrKayit"), QStringLiteral("Yıllara göre kayıt sayısı | 2024: 3 kayıt, 2025: 5 kayıt"));
    }

    // The index is kept by entry number: an edit leaves the number of entries as it was, yet its words, its date and
    // its year are the edited ones once the session hears that entries changed.
    void editedEntry_countsWithItsNewDateAndWords() {
        Desk desk;
        desk.addKnownEntries();
        QVERIFY(desk.beginSession());
        QVERIFY(desk.open());
        const qint64 undated = desk.fixture.diary.count(QStringLiteral("HAYAT"));
        EntryHistory(desk.fixture.diary.databasePath())
            .edit(*desk.fixture.key, undated, QStringLiteral("12.03.2024"), QString(),
                  QStringLiteral("bir iki üç dört"), QStringLiteral("dizüstü"));
        QVERIFY(desk.rebuild());
        QCOMPARE(Desk::said("LblToplamKayit"), QStringLiteral("Toplam kayıt: 8"));
        QCOMPARE(Desk::said("LblToplamSozcuk"), QStringLiteral("Toplam sözcük: 19"));
        QCOMPARE(Desk::said("LblTarihsiz"), QStringLiteral("Tarihi okunamayan kayıt: 0"));
        QCOMPARE(Desk::said("ChrKayit"), QStringLiteral("Yıllara göre kayıt sayısı | 2024: 4 kayıt, 2025: 4 kayıt"));
    }

    void undatedOnly_preparingFirst_andGoneWithTheSession() {
        Desk desk;
        desk.fixture.addEntry(QStringLiteral("bugün"), QStringLiteral("08:00:00"), QStringLiteral("bir"));
        desk.fixture.addEntry(QStringLiteral("31.04.2026"), QStringLiteral("08:00:00"), QStringLiteral("iki üç"));
        QVERIFY(desk.open());
        QCOMPARE(Desk::said("LblDurum"), QStringLiteral("Hazırlanıyor…"));
        QVERIFY(!ScreenFixture::control(QStringLiteral("Istatistik"), "Icerik")->isVisible());
        QVERIFY(Desk::said("LblToplamKayit").isEmpty());

        QVERIFY(desk.beginSession());
        QVERIFY(!ScreenFixture::control(QStringLiteral("Istatistik"), "LblDurum")->isVisible());
        QCOMPARE(Desk::said("LblToplamKayit"), QStringLiteral("Toplam kayıt: 2"));
        QCOMPARE(Desk::said("LblToplamSozcuk"), QStringLiteral("Toplam sözcük: 3"));
        QCOMPARE(Desk::said("LblSeri"), QStringLiteral("En uzun seri: yok"));
        QCOMPARE(Desk::said("LblHaftaGunu"), QStringLiteral("En çok yazılan gün: yok"));
        QCOMPARE(Desk::said("LblTarihsiz"), QStringLiteral("Tarihi okunamayan kayıt: 2"));
        QCOMPARE(Desk::said("ChrKayit"), QStringLiteral("Yıllara göre kayıt sayısı | Hiç kayıt yok"));

        desk.fixture.session().end(Session::End::Lock);
        QTRY_VERIFY(!ScreenFixture::isOpen(QStringLiteral("Istatistik")));
        QVERIFY(!desk.years.index());
    }
};

QTEST_MAIN(TestIstatistik)
#include "tst_Istatistik.moc"
