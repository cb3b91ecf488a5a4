// SPDX-License-Identifier: GPL-3.0-or-later
// RedNotebook's journal read from its folder, from its backup zip and from files RedNotebook itself wrote: every day
// one entry at midnight, categories as tags and their entries listed after the text, the markup as written; broken
// month files refused with the file and the line.
#include "RedNotebook.h"

#include "EntryText.h"
#include "ExportFormat.h"
#include "ZipArchive.h"
#include "ZipMaker.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>

namespace {
const QString kJournal = QStringLiteral(FOREIGN_DATA "/rednotebook/journal");

const QStringList kJournalEntries{
    QStringLiteral("29.02.2024 00:00:00 |  | Artık yıl günü. |  |  | 2024-02.txt, 29. gün"),
    QStringLiteral("01.03.2024 00:00:00 |  | - Spor⏎  - Koşu 5 km⏎  - Yüzme | Spor |  | 2024-03.txt, 1. gün"),
    QStringLiteral("05.03.2024 00:00:00 |  | Eski sürümün etiketleri. | Çalışma,iş |  | 2024-03.txt, 5. gün"),
    QStringLiteral("14.03.2024 00:00:00 |  | Bugün **güzel** bir gündü.⏎İkinci satır: //eğik// ve [bağlantı "
                   "http://örnek.com]. | İzmir |  | 2024-03.txt, 14. gün"),
};

QByteArray fileContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList readMonth(const QByteArray& yaml, const QString& name) {
    return EntryText::gather([&](const ForeignSink& sink) { RedNotebook::readMonth(yaml, name, sink); });
}
} // namespace

class RedNotebookTest final : public QObject {
    Q_OBJECT

private slots:
    void monthFileName_isYearDashMonthDotTxt_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("month");
        QTest::newRow("March") << QStringLiteral("2024-03.txt") << true;
        QTest::newRow("December") << QStringLiteral("1999-12.txt") << true;
        QTest::newRow("one digit") << QStringLiteral("2024-3.txt") << false;
        QTest::newRow("month 13") << QStringLiteral("2024-13.txt") << false;
        QTest::newRow("month 0") << QStringLiteral("2024-00.txt") << false;
        QTest::newRow("year 0") << QStringLiteral("0000-01.txt") << false;
        QTest::newRow("RedNotebook's own temporary file") << QStringLiteral("2024-03.new.txt") << false;
        QTest::newRow("an editor's copy") << QStringLiteral("2024-03.txt~") << false;
        QTest::newRow("a day file") << QStringLiteral("2024-03-14.txt") << false;
        QTest::newRow("Markdown") << QStringLiteral("2024-03.md") << false;
    }
    void monthFileName_isYearDashMonthDotTxt() {
        QFETCH(QString, name);
        QFETCH(bool, month);
        QCOMPARE(RedNotebook::isMonthFileName(name), month);
    }

    void journalFolder_givesADayAnEntryAtMidnight_categoriesAsTags() {
        QVERIFY(RedNotebook::recognises(kJournal));
        ForeignSummary summary;
        const QStringList entries =
            EntryText::gather([&](const ForeignSink& sink) { summary = RedNotebook::readFolder(kJournal, sink); });
        QCOMPARE(entries, kJournalEntries);
        QVERIFY(summary.source.startsWith(QStringLiteral("RedNotebook")));
        QVERIFY(summary.leftOut.empty());
    }

    void journalFolder_becomesTheDiarysEntries_tagsOnTheLastLine() {
        QCOMPARE(EntryText::gatherMapped([](const ForeignSink& sink) { RedNotebook::readFolder(kJournal, sink); }),
                 QStringList({
                     QStringLiteral("29.02.2024 00:00:00 | Artık yıl günü."),
                     QStringLiteral("01.03.2024 00:00:00 | - Spor⏎  - Koşu 5 km⏎  - Yüzme⏎#Spor"),
                     QStringLiteral("05.03.2024 00:00:00 | Eski sürümün etiketleri.⏎#Çalışma #iş"),
                     QStringLiteral("14.03.2024 00:00:00 | Bugün **güzel** bir gündü.⏎İkinci satır: //eğik// ve "
                                    "[bağlantı http://örnek.com].⏎#İzmir"),
                 }));
    }

    void backupZip_readsAsTheFolder_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("RedNotebook's own backup") << QString();
        QTest::newRow("the journal folder zipped") << QStringLiteral("data/");
    }
    void backupZip_readsAsTheFolder() {
        QFETCH(QString, folder);
        std::vector<ZipPart> parts;
        for (const QString& name : QDir(kJournal).entryList(QDir::Files))
            parts.push_back({folder + name, fileContent(kJournal + u'/' + name)});
        // A folder below the journal's is not part of it.
        parts.push_back({folder + QStringLiteral("alt/2020-01.txt"), QByteArrayLiteral("1:\n  text: Alt klasör.\n")});
        const QByteArray bytes = ZipMaker::make(parts);
        const ZipArchive archive = ZipArchive::open(bytes, QStringLiteral("RedNotebook-Backup.zip"));
        QVERIFY(RedNotebook::recognises(archive));
        QStringList expected;
        for (const QString& entry : kJournalEntries)
            expected << entry.section(QStringLiteral(" | "), 0, -2) + QStringLiteral(" | RedNotebook-Backup.zip/") +
                            folder + entry.section(QStringLiteral(" | "), -1);
        QCOMPARE(EntryText::gather([&](const ForeignSink& sink) { RedNotebook::readZip(archive, sink); }), expected);
    }

    void zipOfTwoJournals_isRefused_zipOfNone_notRecognised() {
        const QByteArray month = QByteArrayLiteral("1:\n  text: Bir.\n");
        const QByteArray two =
            ZipMaker::make({{QStringLiteral("a/2024-01.txt"), month}, {QStringLiteral("b/2024-02.txt"), month}});
        const ZipArchive archive = ZipArchive::open(two, QStringLiteral("iki.zip"));
        QVERIFY(RedNotebook::recognises(archive));
        QVERIFY_THROWS_EXCEPTION(RefusedFile, RedNotebook::readZip(archive, [](ForeignEntry&&) {}));
        const QByteArray none = ZipMaker::make({{QStringLiteral("DiaroBackup.xml"), QByteArrayLiteral("<data/>")}});
        QVERIFY(!RedNotebook::recognises(ZipArchive::open(none, QStringLiteral("diaro.zip"))));
    }

    void linksAndSpecialFiles_areCountedAsLeftOut_neverRead() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QFile::link(kJournal + QStringLiteral("/2024-03.txt"), folder.filePath(QStringLiteral("2024-03.txt"))));
        QVERIFY(!RedNotebook::recognises(folder.path())); // a link alone makes no journal
        QVERIFY(QFile::copy(kJournal + QStringLiteral("/2024-02.txt"), folder.filePath(QStringLiteral("2024-02.txt"))));
        QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("2024-04.txt"))).constData(), 0600), 0);
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("2024-05.txt")));
        QVERIFY(RedNotebook::recognises(folder.path()));
        ForeignSummary summary;
        const QStringList entries =
            EntryText::gather([&](const ForeignSink& sink) { summary = RedNotebook::readFolder(folder.path(), sink); });
        QCOMPARE(entries, kJournalEntries.mid(0, 1));
        QCOMPARE(summary.leftOut.size(), std::size_t(2));
        QCOMPARE(summary.leftOut[0].count, 1);
        QVERIFY(summary.leftOut[0].what.contains(QStringLiteral("sembolik bağlantı")));
        QCOMPARE(summary.leftOut[1].count, 2);
    }

    void folderWithoutMonthFiles_isNotRecognised_andRefused() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile day(folder.filePath(QStringLiteral("2024-03-14.md")));
        QVERIFY(day.open(QIODevice::WriteOnly));
        day.write("# Bir gün\n");
        day.close();
        QVERIFY(!RedNotebook::recognises(folder.path()));
        QVERIFY(!RedNotebook::recognises(folder.filePath(QStringLiteral("yok"))));
        QVERIFY_THROWS_EXCEPTION(RefusedFile, RedNotebook::readFolder(folder.path(), [](ForeignEntry&&) {}));
    }

    void brokenMonthFile_isRefused_namingFileAndLine_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("yaml");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<QString>("reason");
        const QString march = QStringLiteral("2024-03.txt");
        QTest::newRow("not YAML") << march << QByteArray("1:\n  text: a\n2:\n  text: b: c\n") << qint64(4)
                                  << QStringLiteral("YAML olarak okunamadı");
        QTest::newRow("day 32") << march << QByteArray("1:\n  text: a\n32:\n  text: b\n") << qint64(3)
                                << QStringLiteral("\"32\" bu ayın bir günü (1-31) değil");
        QTest::newRow("30 February") << QStringLiteral("2023-02.txt") << QByteArray("30:\n  text: a\n") << qint64(1)
                                     << QStringLiteral("(1-28)");
        QTest::newRow("day 0") << march << QByteArray("0:\n  text: a\n") << qint64(1) << QStringLiteral("\"0\"");
        QTest::newRow("day a word") << march << QByteArray("ilk:\n  text: a\n") << qint64(1)
                                    << QStringLiteral("\"ilk\"");
        QTest::newRow("day twice") << march << QByteArray("3:\n  text: a\n3:\n  text: b\n") << qint64(3)
                                   << QStringLiteral("iki kez");
        QTest::newRow("month a list") << march << QByteArray("- 1\n- 2\n") << qint64(1)
                                      << QStringLiteral("bir eşleme değil");
        QTest::newRow("day a list") << march << QByteArray("3: [a]\n") << qint64(1) << QStringLiteral("gün bir eşleme");
        QTest::newRow("text a list") << march << QByteArray("3:\n  text: [a, b]\n") << qint64(2)
                                     << QStringLiteral("\"text\" bir metin değil");
        QTest::newRow("text twice") << march << QByteArray("3:\n  text: a\n  text: b\n") << qint64(3)
                                    << QStringLiteral("\"text\" iki kez");
        QTest::newRow("category a list") << march << QByteArray("3:\n  text: a\n  Spor: [koşu]\n") << qint64(3)
                                         << QStringLiteral("\"Spor\" kategorisi");
        QTest::newRow("category entry with a value")
            << march << QByteArray("3:\n  Spor: {koşu: 5}\n") << qint64(2) << QStringLiteral("\"Spor\" kategorisinin");
        QTest::newRow("alias") << march << QByteArray("1: &gün\n  text: a\n2: *gün\n") << qint64(3)
                               << QStringLiteral("takma ad");
        QTest::newRow("deep nesting") << march << QByteArray("1:\n  text: a\n  Spor: ") + QByteArray(100000, '[')
                                      << qint64(3) << QStringLiteral("iç içe");
        QTest::newRow("two documents") << march << QByteArray("1:\n  text: a\n---\n2:\n  text: b\n") << qint64(3)
                                       << QStringLiteral("birden çok YAML belgesi");
        QTest::newRow("not UTF-8") << march << QByteArray("1:\n  text: a\n2:\n  text: \"\xff\"\n") << qint64(4)
                                   << QStringLiteral("UTF-8");
        QTest::newRow("not a month's name") << QStringLiteral("notlar.txt") << QByteArray("1:\n  text: a\n")
                                            << qint64(0) << QStringLiteral("YYYY-AA.txt");
    }
    void brokenMonthFile_isRefused_namingFileAndLine() {
        QFETCH(QString, name);
        QFETCH(QByteArray, yaml);
        QFETCH(qint64, line);
        QFETCH(QString, reason);
        try {
            readMonth(yaml, name);
            QFAIL("The month file was read.");
        } catch (const RefusedFile& refused) {
            QVERIFY2(refused.reason().startsWith(name + u':') || refused.reason().startsWith(name + u','),
                     qPrintable(refused.reason()));
            QVERIFY2(refused.reason().contains(reason), qPrintable(refused.reason()));
            QCOMPARE(refused.line(), line);
        }
    }

    // The parser recurses once for every level; the nesting bound keeps a hostile file from using up a worker
    // thread's stack.
    void deepNesting_isRefused_onASmallStack() {
        const QByteArray yaml = "1:\n  Spor: " + QByteArray(1 << 20, '{');
        QString reason;
        QThread* worker = QThread::create([&] {
            try {
                readMonth(yaml, QStringLiteral("2024-03.txt"));
            } catch (const RefusedFile& refused) {
                reason = refused.reason();
            }
        });
        worker->setStackSize(256 * 1024);
        worker->start();
        QVERIFY(worker->wait(QDeadlineTimer(120000)));
        delete worker;
        QVERIFY2(reason.contains(QStringLiteral("iç içe")), qPrintable(reason));
    }

    void emptyMonthFile_givesNoEntry() {
        QCOMPARE(readMonth(QByteArray(), QStringLiteral("2024-03.txt")), QStringList());
        QCOMPARE(readMonth(QByteArray("1:\n  text: ''\n2:\n"), QStringLiteral("2024-03.txt")), QStringList());
    }

    void journalWrittenByRedNotebook_readsBackDayForDay() {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 is not installed.");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QProcess writer;
        writer.start(python, {QStringLiteral(REDNOTEBOOK_WRITER), folder.path()});
        QVERIFY(writer.waitForFinished(60000));
        if (writer.exitCode() == 77)
            QSKIP("RedNotebook is not installed.");
        QVERIFY2(writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0, writer.readAllStandardError());
        const QStringList entries =
            EntryText::gather([&](const ForeignSink& sink) { RedNotebook::readFolder(folder.path(), sink); });
        QCOMPARE(entries,
                 QStringList({
                     QStringLiteral("31.12.2023 00:00:00 |  | Yılın son günü: \"havai fişek\" ve 'kutlama'.⏎⏎== "
                                    "Başlık ==⏎- madde | Aile |  | 2023-12.txt, 31. gün"),
                     QStringLiteral("01.01.2024 00:00:00 |  | - Spor⏎  - Koşu 5 km⏎  - Yüzme | Spor,İzmir |  | "
                                    "2024-01.txt, 1. gün"),
                     QStringLiteral("15.01.2024 00:00:00 |  | Çarşamba: ığüşöç İĞÜŞÖÇ #etiket⏎  girintili satır |  "
                                    "|  | 2024-01.txt, 15. gün"),
                 }));
    }
};

QTEST_GUILESS_MAIN(RedNotebookTest)
#include "tst_RedNotebook.moc"
