// SPDX-License-Identifier: GPL-3.0-or-later
// A folder of day files: the date from the name, the time the file says, the text as written; links, pipes and other
// files counted, never read; broken day files refused naming them.
#include "DayFiles.h"
#include "ForeignReading.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace ForeignReading;

namespace {
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A copy of the fixture folder, with what git does not keep: a link and a named pipe with day files' names.
void layFixture(const QString& folder) {
    const QString source = QStringLiteral(FOREIGN_DATA "/dayfiles");
    for (const QString& name :
         {QStringLiteral("2024-03-14.md"), QStringLiteral("2024-03-16.txt"), QStringLiteral("2024-03-17.md"),
          QStringLiteral("notlar.md"), QStringLiteral(".obsidian/app.json"),
          QStringLiteral("2024/03/2024-03-15 Ankara gezisi.md")})
        write(folder + u'/' + name, fixture(QStringLiteral("dayfiles/") + name));
    QVERIFY(QFile::link(source + QStringLiteral("/2024-03-16.txt"), folder + QStringLiteral("/2024-03-18.md")));
    QVERIFY(QFile::link(source + QStringLiteral("/2024"), folder + QStringLiteral("/2025")));
    QCOMPARE(::mkfifo(QFile::encodeName(folder + QStringLiteral("/2024-03-19.md")).constData(), 0600), 0);
}
} // namespace

class DayFilesTest final : public QObject {
    Q_OBJECT

private slots:
    void folder_givesEachDayFile_linksAndPipesCounted() {
        QTemporaryDir folder;
        layFixture(folder.path());
        std::vector<NewEntry> entries;
        const ForeignSummary summary = DayFiles::read(folder.path(), into(entries));
        QCOMPARE(shown(entries),
                 QStringList({// In a month folder; the rest of the name is the title, the first line the time.
                              "15.03.2024|09:30:00|Ankara gezisi\n09:30\nTrenle Ankara'ya.\n",
                              // The time from the front matter, which stays in the text.
                              "14.03.2024|14:05:00|---\ntime: 14:05\ntags: [gezi]\n---\n# Perşembe\nÇarşıya gittim.\n",
                              "16.03.2024|00:00:00|Saat yazmayan bir gün."}));
        QCOMPARE(shown(summary.leftOut),
                 QStringList({"boş gün dosyası: 1", "sembolik bağ: 2", "gün dosyası olmayan dosya: 2"}));
    }

    void recognises_aFolderWithADayFile() {
        QTemporaryDir folder;
        QVERIFY(!DayFiles::recognises(folder.path()));
        write(folder.filePath(QStringLiteral("2024-03.txt")), "RedNotebook'un ay dosyası gibi");
        write(folder.filePath(QStringLiteral(".trash/2024-03-01.md")), "silinmiş");
        QVERIFY(!DayFiles::recognises(folder.path()));
        write(folder.filePath(QStringLiteral("Günlük/2024/2024-03-01.MD")), "bir gün");
        QVERIFY(DayFiles::recognises(folder.path()));
    }

    void foldersDeeperThanAJournalKeeps_areCounted_notWalked() {
        QTemporaryDir folder;
        const QString deep = folder.path() + QStringLiteral("/a").repeated(17);
        write(deep + QStringLiteral("/2024-01-02.md"), "derinde");
        write(folder.filePath(QStringLiteral("a/2024-01-01.md")), "üstte");
        std::vector<NewEntry> entries;
        const ForeignSummary summary = DayFiles::read(folder.path(), into(entries));
        QCOMPARE(shown(entries), QStringList({"01.01.2024|00:00:00|üstte"}));
        QCOMPARE(shown(summary.leftOut), QStringList({"çok derindeki klasör: 1"}));
    }

    void timeTheFileSays_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("time");
        QTest::newRow("first line") << QByteArray("9:05\nmetin") << "09:05:00";
        QTest::newRow("heading with seconds") << QByteArray("## 23:59:58\r\nmetin") << "23:59:58";
        QTest::newRow("front matter quoted") << QByteArray("---\ntitle: x\ntime: \"07:30\"\n---\nmetin") << "07:30:00";
        QTest::newRow("front matter without time") << QByteArray("---\ntitle: x\n---\n10:00\nmetin") << "00:00:00";
        QTest::newRow("front matter never closed") << QByteArray("---\ntime: 07:30\nmetin") << "00:00:00";
        QTest::newRow("first time line of the front matter")
            << QByteArray("---\ntime: 07:30\ntime: 08:00\n...\nmetin") << "07:30:00";
        QTest::newRow("time inside a line") << QByteArray("Saat 10:00 oldu") << "00:00:00";
        QTest::newRow("time on a later line") << QByteArray("metin\n10:00") << "00:00:00";
    }
    void timeTheFileSays() {
        QFETCH(QByteArray, text);
        QFETCH(QString, time);
        QTemporaryDir folder;
        write(folder.filePath(QStringLiteral("2024-05-06.md")), text);
        std::vector<NewEntry> entries;
        DayFiles::read(folder.path(), into(entries));
        QCOMPARE(entries.size(), std::size_t(1));
        QCOMPARE(entries[0].time, time);
        QCOMPARE(entries[0].text, text);
    }

    void brokenDayFile_isRefused_namingIt_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<QString>("part");
        QTest::newRow("not UTF-8") << "2024-01-02.md" << QByteArray("bir\niki \xC4\n") << qint64(2)
                                   << "2024-01-02.md: UTF-8 olmayan";
        QTest::newRow("NUL") << "2024-01-02.txt" << QByteArray("bir\niki\nüç\0", 13) << qint64(3) << "NUL karakteri";
        QTest::newRow("day not in the calendar")
            << "2023-02-29.md" << QByteArray("x") << qint64(0) << "\"2023-02-29\" takvimde olan bir gün değil";
        QTest::newRow("year 0") << "0000-01-01.md" << QByteArray("x") << qint64(0) << "takvimde olan bir gün değil";
        QTest::newRow("time that is none")
            << "2024-01-02.md" << QByteArray("25:61\nx") << qint64(1) << "\"25:61\" bir saat değil";
        QTest::newRow("in a subfolder") << "2024/01/2024-01-02.md" << QByteArray("\xFF") << qint64(1)
                                        << "2024/01/2024-01-02.md";
    }
    void brokenDayFile_isRefused_namingIt() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, line);
        QFETCH(QString, part);
        QTemporaryDir folder;
        write(folder.filePath(name), bytes);
        std::vector<NewEntry> entries;
        VERIFY_REFUSED([&] { DayFiles::read(folder.path(), into(entries)); }, line, part);
    }

    void tooLargeDayFile_isRefused_unread() {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("2024-01-02.md")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(1) << 40)); // sparse: a terabyte that takes no disk
        file.close();
        std::vector<NewEntry> entries;
        VERIFY_REFUSED([&] { DayFiles::read(folder.path(), into(entries)); }, 0, "2024-01-02.md: dosya çok büyük");
    }

    void missingFolder_isRefused() {
        std::vector<NewEntry> entries;
        VERIFY_REFUSED([&] { DayFiles::read(QStringLiteral("/yok/böyle/bir/klasör"), into(entries)); }, 0,
                       "klasör açılamadı");
    }
};

QTEST_GUILESS_MAIN(DayFilesTest)
#include "tst_DayFiles.moc"
