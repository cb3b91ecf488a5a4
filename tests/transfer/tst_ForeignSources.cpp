// SPDX-License-Identifier: GPL-3.0-or-later
// Which program a chosen file comes from is told by its content, whatever its name: each kind reaches its reader,
// the diary's own export and plain text are left to the import as before, and a zip or JSON file of no known program,
// or one larger than the import takes, is refused naming it before anything is read.
#include "ExportFormat.h"
#include "ForeignImport.h"
#include "ForeignSources.h"
#include "ZipMaker.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A zip archive of `parts` (name, content).
QByteArray zipOf(const std::vector<std::pair<QString, QByteArray>>& parts) {
    std::vector<ZipPart> members;
    for (const auto& [name, content] : parts)
        members.push_back({name, content});
    return ZipMaker::make(members);
}

const QByteArray kJrnl =
    R"({"tags": {}, "entries": [{"title": "Çay", "body": "", "date": "2024-03-14", "time": "09:30"}]})";
const QByteArray kDayOne = R"({"metadata": {"version": "1.0"}, "entries": [{"creationDate": "2024-03-14T06:30:00Z",)"
                           R"( "timeZone": "Europe/Istanbul", "text": "Çay", "photos": [{"md5": "a1"}]}]})";
const QByteArray kMiniDiary = R"({"metadata": {"application": "Mini Diary", "version": "3.3.0"},)"
                              R"( "entries": {"2024-03-14": {"title": "Çay", "text": ""}}})";
const QByteArray kJourney =
    R"({"date_journal": 1710397800000, "timezone": "Europe/Istanbul", "text": "<p>Çay</p>", "tags": []})";
const QByteArray kRedNotebook = "14: {text: Çay}\n";
const QByteArray kDiaro = R"(<data version="2"><table name="diaro_entries"><r><uid>e1</uid>)"
                          R"(<date>1710397800000</date><tz_offset>+03:00</tz_offset><title>Çay</title>)"
                          R"(<text></text></r></table></data>)";

class Folder final {
public:
    QString write(const QString& name, const QByteArray& bytes) const {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    QTemporaryDir dir;
};
} // namespace

class TestForeignSources final : public QObject {
    Q_OBJECT
private slots:
    void eachKind_reachesItsReader_whateverItsName_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("leftOut");
        QTest::newRow("jrnl") << kJrnl << "jrnl JSON dışa aktarımı (jrnl 2 ve 4)"
                              << "";
        QTest::newRow("jrnl after a byte order mark and blanks")
            << "\xEF\xBB\xBF \n" + kJrnl << "jrnl JSON dışa aktarımı (jrnl 2 ve 4)"
            << "";
        QTest::newRow("Day One's JSON") << kDayOne << "Day One JSON dışa aktarımı (sürüm 1.0)"
                                        << "fotoğraf 1";
        QTest::newRow("Mini Diary") << kMiniDiary << "Mini Diary JSON dışa aktarımı (Mini Diary 3)"
                                    << "";
        QTest::newRow("Day One's zip") << zipOf({{"Journal.json", kDayOne}, {"photos/a1.jpeg", "JFIF"}})
                                       << "Day One JSON dışa aktarımı (sürüm 1.0)"
                                       << "fotoğraf 1";
        QTest::newRow("Journey's zip") << zipOf({{"1710397800000-ab.json", kJourney}, {"ab.jpg", "JFIF"}})
                                       << "Journey dışa aktarımı (kayıt başına bir JSON)"
                                       << "";
        QTest::newRow("RedNotebook's backup")
            << zipOf({{"2024-03.txt", kRedNotebook}}) << "RedNotebook 2 yedeği (zip içinde YAML ay dosyaları)"
            << "";
        QTest::newRow("Diaro's backup") << zipOf({{"DiaroBackup.xml", kDiaro}})
                                        << "Diaro yedeği (DiaroBackup.xml, sürüm 2)"
                                        << "";
    }

    void eachKind_reachesItsReader_whateverItsName() {
        QFETCH(QByteArray, file);
        QFETCH(QString, source);
        QFETCH(QString, leftOut);
        const Folder folder;
        const std::optional<ForeignEntries> read =
            ForeignImport::readFile(folder.write(QStringLiteral("dosya.txt"), file));
        QVERIFY(read);
        QCOMPARE(read->summary.source, source);
        QStringList left;
        for (const LeftOut& item : read->summary.leftOut)
            left << QStringLiteral("%1 %2").arg(item.what).arg(item.count);
        QCOMPARE(left.join(u','), leftOut);
        QCOMPARE(read->entries().size(), std::size_t(1));
        QCOMPARE(read->entries().front().date, QStringLiteral("14.03.2024"));
        QVERIFY(read->entries().front().text.startsWith("Çay"));
        QCOMPARE(read->first(), QDate(2024, 3, 14));
        QCOMPARE(read->last(), QDate(2024, 3, 14));
    }

    void theDiarysOwnKinds_areLeftToTheImport_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("plain text") << QByteArray("Bugün {süslü} parantezler.\n");
        QTest::newRow("the diary's export") << ExportFormat::opening() + ExportFormat::closing(0);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("only blanks") << QByteArray(" \n\t\n");
    }

    void theDiarysOwnKinds_areLeftToTheImport() {
        QFETCH(QByteArray, file);
        const Folder folder;
        QVERIFY(!ForeignImport::readFile(folder.write(QStringLiteral("not.json"), file)));
    }

    void unknownOrTooLarge_isRefusedNamingTheFile_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("reason");
        QTest::newRow("JSON of no program")
            << QByteArray("[1, 2]") << qint64(0) << "gelen.dat tanınan bir günlük programının JSON dosyası değil.";
        QTest::newRow("a zip of no program")
            << zipOf({{"resim.jpg", "JFIF"}}) << qint64(0) << "gelen.dat tanınan bir günlük programının arşivi değil.";
        QTest::newRow("Day One's zip with another JSON") << zipOf({{"Journal.json", kDayOne}, {"başka.json", kJrnl}})
                                                         << qint64(0) << "başka.json: Day One günlüğü değil";
        // Sparse: the size is there without the bytes, which must never be read.
        QTest::newRow("larger than the import takes")
            << QByteArray("{") << ForeignSources::kLargestFile + 1
            << "gelen.dat dosyası 1025 MiB; içe aktarılabilecek en büyük dosya 1024 MiB.";
    }

    void unknownOrTooLarge_isRefusedNamingTheFile() {
        QFETCH(QByteArray, file);
        QFETCH(qint64, size);
        QFETCH(QString, reason);
        const Folder folder;
        const QString path = folder.write(QStringLiteral("gelen.dat"), file);
        if (size > 0)
            QVERIFY(QFile::resize(path, size));
        try {
            ForeignImport::readFile(path);
            QFAIL("not refused");
        } catch (const RefusedFile& refused) {
            QVERIFY2(refused.reason().startsWith(reason), qPrintable(refused.reason()));
        }
    }
};

QTEST_MAIN(TestForeignSources)
#include "tst_ForeignSources.moc"
