// SPDX-License-Identifier: GPL-3.0-or-later
// Diaro's backup: entries at the time their own zone's clock showed (across midnight east and west of UTC), tags by
// name through the tag table that follows them, attachments and the like counted as left out; an encrypted backup
// and broken XML refused with the member, the entry and the line.
#include "Diaro.h"

#include "EntryText.h"
#include "ExportFormat.h"
#include "ZipArchive.h"
#include "ZipMaker.h"

#include <QFile>
#include <QtTest>

namespace {
QByteArray fixture() {
    QFile file(QStringLiteral(FOREIGN_DATA "/diaro/DiaroBackup.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A backup whose entries table holds a good row on line 3 and `row` on line 4.
QByteArray backupWith(const QByteArray& row) {
    return "<data version=\"2\">\n<table name=\"diaro_entries\">\n"
           "<r><uid>e1</uid><date>1710455415500</date><tz_offset>+03:00</tz_offset><text>İyi.</text></r>\n" +
           row + "\n</table>\n</data>\n";
}

QByteArray rowWith(const QByteArray& date, const QByteArray& zone) {
    return "<r><uid>e2</uid>" + date + zone + "<title>Başlık</title><text>Metin</text></r>";
}

QStringList read(const ZipArchive& archive, ForeignSummary* summary = nullptr) {
    return EntryText::gather([&](const ForeignSink& sink) {
        const ForeignSummary found = Diaro::read(archive, sink);
        if (summary)
            *summary = found;
    });
}
} // namespace

class DiaroTest final : public QObject {
    Q_OBJECT

private slots:
    void backup_givesEntriesAtTheirOwnZonesTime_tagsByName() {
        const QByteArray bytes = ZipMaker::make({{QStringLiteral("DiaroBackup.xml"), fixture()},
                                                 {QStringLiteral("media/photo/photo_1.jpg"), QByteArray(100, 'j')},
                                                 {QStringLiteral("media/photo/photo_2.jpg"), QByteArray(100, 'k')}});
        const ZipArchive archive = ZipArchive::open(bytes, QStringLiteral("yedek.zip"));
        QVERIFY(Diaro::recognises(archive));
        ForeignSummary summary;
        const QString place = QStringLiteral("yedek.zip/DiaroBackup.xml, %1. kayıt");
        QCOMPARE(read(archive, &summary),
                 QStringList({
                     // 22:30:15.5 UTC, three hours east: the next day.
                     QStringLiteral("15.03.2024 01:30:15 | Deniz kenarı | Şişli'den Üsküdar'a vapur.⏎İkinci satır. | "
                                    "İzmir,yaz tatili |  | ") +
                         place.arg(1),
                     // 02:15 UTC, five hours west: the day before.
                     QStringLiteral("14.03.2024 21:15:00 |  | Batıda bir akşam. |  |  | ") + place.arg(2),
                     // A tag the tag table does not name keeps its id.
                     QStringLiteral("07.05.2006 14:05:09 | Yalnız başlık |  | t9 |  | ") + place.arg(3),
                     QStringLiteral("01.01.2025 01:30:00 | Yeni yıl | a < b & c | yaz tatili |  | ") + place.arg(4),
                 }));
        QVERIFY(summary.source.startsWith(QStringLiteral("Diaro")));
        QStringList leftOut;
        for (const LeftOut& item : summary.leftOut)
            leftOut << QStringLiteral("%1 %2").arg(item.count).arg(item.what);
        QCOMPARE(leftOut, QStringList({"1 ek dosya", "2 fotoğraf", "1 hava durumu", "1 klasör bilgisi", "1 konum",
                                       "1 ruh hâli"}));
    }

    void backup_becomesTheDiarysEntries_titleFirstTagsLast() {
        const QByteArray bytes = ZipMaker::make({{QStringLiteral("DiaroBackup.xml"), fixture()}});
        const ZipArchive archive = ZipArchive::open(bytes, QStringLiteral("yedek.zip"));
        QCOMPARE(EntryText::gatherMapped([&](const ForeignSink& sink) { Diaro::read(archive, sink); }),
                 QStringList({
                     QStringLiteral("15.03.2024 01:30:15 | Deniz kenarı⏎Şişli'den Üsküdar'a vapur.⏎İkinci satır.⏎"
                                    "#İzmir #yaz_tatili"),
                     QStringLiteral("14.03.2024 21:15:00 | Batıda bir akşam."),
                     QStringLiteral("07.05.2006 14:05:09 | Yalnız başlık⏎#t9"),
                     QStringLiteral("01.01.2025 01:30:00 | Yeni yıl⏎a < b & c⏎#yaz_tatili"),
                 }));
    }

    void otherArchives_areNoDiaroBackup() {
        const QByteArray bytes =
            ZipMaker::make({{QStringLiteral("2024-03.txt"), QByteArrayLiteral("1:\n  text: a\n")}});
        const ZipArchive archive = ZipArchive::open(bytes, QStringLiteral("rednotebook.zip"));
        QVERIFY(!Diaro::recognises(archive));
        QVERIFY_THROWS_EXCEPTION(RefusedFile, Diaro::read(archive, [](ForeignEntry&&) {}));
    }

    void encryptedBackup_isRecognised_andRefusedSayingSo() {
        const QByteArray bytes = ZipMaker::make({{QStringLiteral("DiaroBackup.denc"), QByteArray(64, '\x9c')}});
        const ZipArchive archive = ZipArchive::open(bytes, QStringLiteral("yedek.zip"));
        QVERIFY(Diaro::recognises(archive));
        try {
            Diaro::read(archive, [](ForeignEntry&&) { QFAIL("An entry came out of an encrypted backup."); });
            QFAIL("The encrypted backup was read.");
        } catch (const RefusedFile& refused) {
            QVERIFY2(refused.reason().startsWith(QStringLiteral("yedek.zip: bu Diaro yedeği şifreli")),
                     qPrintable(refused.reason()));
        }
    }

    void brokenBackup_isRefused_namingEntryAndLine_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<QString>("reason");
        const QByteArray date = "<date>1710468900000</date>";
        const QByteArray zone = "<tz_offset>-05:00</tz_offset>";
        QTest::newRow("not XML") << backupWith("<r><date>1</date>") << qint64(5)
                                 << QStringLiteral("XML olarak okunamadı");
        QTest::newRow("no date") << backupWith(rowWith({}, zone)) << qint64(4) << QStringLiteral("2. kayıt: tarih yok");
        QTest::newRow("date a word") << backupWith(rowWith("<date>dün</date>", zone)) << qint64(4)
                                     << QStringLiteral("2. kayıt: tarih (\"dün\")");
        QTest::newRow("date of seconds and a fraction")
            << backupWith(rowWith("<date>1710468900.5</date>", zone)) << qint64(4) << QStringLiteral("milisaniye");
        QTest::newRow("no zone") << backupWith(rowWith(date, {})) << qint64(4)
                                 << QStringLiteral("saat dilimi (tz_offset) yok");
        QTest::newRow("empty zone") << backupWith(rowWith(date, "<tz_offset></tz_offset>")) << qint64(4)
                                    << QStringLiteral("saat dilimi (tz_offset) yok");
        QTest::newRow("zone without minutes") << backupWith(rowWith(date, "<tz_offset>+3</tz_offset>")) << qint64(4)
                                              << QStringLiteral("saat dilimi (\"+3\")");
        QTest::newRow("zone past 14 hours")
            << backupWith(rowWith(date, "<tz_offset>+15:00</tz_offset>")) << qint64(4) << QStringLiteral("\"+15:00\"");
        QTest::newRow("zone by name") << backupWith(rowWith(date, "<tz_offset>Europe/Istanbul</tz_offset>"))
                                      << qint64(4) << QStringLiteral("\"Europe/Istanbul\"");
        QTest::newRow("element inside a field")
            << backupWith("<r><text>a<b>kalın</b></text></r>") << qint64(4) << QStringLiteral("XML olarak okunamadı");
        QTest::newRow("row of another name")
            << backupWith("<row><text>a</text></row>") << qint64(4) << QStringLiteral("<r> yerine <row>");
        QTest::newRow("another root") << QByteArray("<diaro>\n</diaro>\n") << qint64(1)
                                      << QStringLiteral("<data> yerine <diaro>");
        QTest::newRow("another version") << QByteArray("<data version=\"3\">\n</data>\n") << qint64(1)
                                         << QStringLiteral("3. sürümü");
        QTest::newRow("entities") << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE data [<!ENTITY a \"aaaa\">]>\n"
                                                "<data version=\"2\">&a;</data>\n")
                                  << qint64(2) << QStringLiteral("DOCTYPE");
        QTest::newRow("not UTF-8") << backupWith(rowWith(date, zone).replace("Metin", "Met\xffin")) << qint64(4)
                                   << QStringLiteral("UTF-8 olmayan");
        QTest::newRow("empty") << QByteArray() << qint64(1) << QStringLiteral("XML değil");
        QTest::newRow("sealed content under the plain name")
            << QByteArray("\x9c\x01\xfe<data version=\"2\">") << qint64(1) << QStringLiteral("şifrelenmiş olabilir");
        QTest::newRow("byte order mark and blanks")
            << QByteArray("\xEF\xBB\xBF \n<data version=\"3\">\n</data>\n") << qint64(2) << QStringLiteral("3. sürümü");
    }
    void brokenBackup_isRefused_namingEntryAndLine() {
        QFETCH(QByteArray, xml);
        QFETCH(qint64, line);
        QFETCH(QString, reason);
        const QByteArray bytes = ZipMaker::make({{QStringLiteral("DiaroBackup.xml"), xml}});
        const ZipArchive archive = ZipArchive::open(bytes, QStringLiteral("yedek.zip"));
        try {
            read(archive);
            QFAIL("The backup was read.");
        } catch (const RefusedFile& refused) {
            QVERIFY2(refused.reason().startsWith(QStringLiteral("yedek.zip/DiaroBackup.xml")),
                     qPrintable(refused.reason()));
            QVERIFY2(refused.reason().contains(reason), qPrintable(refused.reason()));
            QCOMPARE(refused.line(), line);
        }
    }
};

QTEST_GUILESS_MAIN(DiaroTest)
#include "tst_Diaro.moc"
