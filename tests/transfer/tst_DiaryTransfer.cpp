// SPDX-License-Identifier: GPL-3.0-or-later
// Export and import on real diaries: every odd text comes back exactly, duplicates are left out, a date range takes
// its days only, a stopped or failed export leaves no file and an older file as it was, a plain text file comes in
// as one entry dated by its file time, and the PDF has each entry on pages of its own.
#include "DiaryEntries.h"
#include "DiaryExport.h"
#include "DiaryImport.h"
#include "DiaryText.h"
#include "ExpectFailure.h"
#include "ExportFormat.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "PdfText.h"
#include "PermissionBits.h"
#include "TestDiary.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>

using DiaryEntries::Written;

namespace {
// A fixed export moment, handed over by exportText() so that no text export in these tests depends
// on the clock.
const QDateTime kMoment(QDate(2006, 5, 7), QTime(14, 5, 9));

// A file that cannot be opened gives the same empty bytes as an empty one, so callers compare with
// content that is not empty.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE leave a function with a plain return, so this helper has to be void. A
// failure in here ends the helper and marks the test as failed, but the caller carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hidden and system files are listed too, so a temporary file with a leading dot would show up.
// Sorting by name lets two listings be compared directly.
QStringList folderListing(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Runs a text export with kMoment as its moment. Without a range the whole diary is taken. An
// empty optional comes back when the progress callback stops the export; an export that finds no
// entry still gives a tally, with written at 0.
std::optional<ExportTally> exportText(const TestDiary& diary, const DiaryKey& key, const QString& target,
                                      std::optional<DateRange> range = std::nullopt,
                                      const StoreProgress& progress = {}) {
    return DiaryExport::run(diary.database(), key, {ExportRequest::Kind::Text, target, range, kMoment}, progress);
}

// The NUL text passes its length, since a search for the end would stop at the NUL inside it: 3
// letters + 1 NUL + 6 letters = 10 units. The entry of 14.05.2006 imitates the export's own marker
// and end line, so a reader that looked for such lines instead of counting bytes would split it.
const QList<Written> kOddEntries = {
    {"07.05.2006", "14:05:09", "Çığ düştü; İpek, Şükrü ve ÖĞÜŞ. ıiIİ"},
    {"08.05.2006", "00:00:00", "ÿ bir harftir, ÿÿ iki"},
    {"09.05.2006", "23:59:59", "emoji 😀, aile 👩‍👩‍👧, bayrak 🇹🇷"},
    {"10.05.2006", "08:30:00", "\tsekme\tile\tayrılmış\t"},
    {"11.05.2006", "08:30:00", "Windows satırı\r\nikinci satır\r\n"},
    {"12.05.2006", "08:30:00", QString::fromUtf16(u"NUL\u0000ortada", 10)},
    {"13.05.2006", "08:30:00", ""},
    {"14.05.2006", "08:30:00",
     "==== Türvük kaydı 9 | tarih 10 bayt | saat 8 bayt | metin 1 bayt ====\n\n"
     "==== Türvük dışa aktarımı sonu | 9 kayıt ====\n"},
    {"15.05.2006", "08:30:00", "\n\n\n"},
    // Date and time texts are kept as they were typed; these hold the header line's own " - ".
    {"a - b.05.2006", "1 - 2:05:09", "garip tarih ve saat"},
    // The same entry twice: both are kept.
    {"16.05.2006", "10:00:00", "iki kez yazıldı"},
    {"16.05.2006", "10:00:00", "iki kez yazıldı"},
};
} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is no test itself: it
// fills the table of the slot with the same name before it, and that slot runs once per row.
class TestDiaryTransfer final : public QObject {
    Q_OBJECT
private slots:
    void exportThenImport_intoAnEmptyDiary_givesBackEveryEntryExactly() {
        TestDiary from;
        const DiaryKeyPtr fromKey = DiaryKey::random();
        DiaryEntries::write(from.database(), *fromKey, kOddEntries);
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("günlük.txt"));
        const std::optional<ExportTally> tally = exportText(from, *fromKey, file);
        QVERIFY(tally);
        // The twelve entries are all written, the equal pair at the end included: the export drops
        // no duplicates.
        QCOMPARE(tally->written, qint64(kOddEntries.size()));

        // Each entry reads in the file as the main screen shows it; only the owner may read the file.
        const QByteArray written = contents(file);
        for (const QString& entry : DiaryEntries::shown(kOddEntries))
            QVERIFY2(written.contains(entry.toUtf8()), qPrintable(entry));
        // The path goes through QFile::encodeName because stat() takes the bytes of the file
        // system's encoding and the name holds "ü". The mask 0777 removes the file type bits that
        // st_mode also carries, leaving the permissions to compare with 0600.
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, mode_t(0600));

        // The second diary has a random key of its own, so the entries can match at the end only
        // if they went through the file as readable text and were stored anew under that key.
        TestDiary into;
        const DiaryKeyPtr intoKey = DiaryKey::random();
        const ImportedEntries imported = DiaryImport::read(file, QDateTime::currentDateTime());
        QCOMPARE(imported.kind(), ImportedEntries::Kind::Export);
        const std::optional<AddedEntries> added = into.database().addEntries(*intoKey, imported.entries());
        QVERIFY(added);
        // All twelve are added although the last two are equal: an incoming entry is held against
        // what the diary had before the call, not against the others brought with it.
        QCOMPARE(added->added, qint64(kOddEntries.size()));
        QCOMPARE(DiaryEntries::shown(into.database(), *intoKey), DiaryEntries::shown(kOddEntries));

        // Brought in again, every entry is there already.
        const std::optional<AddedEntries> again = into.database().addEntries(*intoKey, imported.entries());
        // Now each of the two equal entries finds a stored partner, so 0 are added and 12 skipped,
        // and the row count below stays at 12.
        QCOMPARE(again->added, qint64(0));
        QCOMPARE(again->skipped, qint64(kOddEntries.size()));
        QCOMPARE(into.count(QStringLiteral("HAYAT")), qint64(kOddEntries.size()));
    }

    // Each row gives the entries held, the entries brought in, how many of those must be skipped
    // and what the diary shows afterwards. The column types have to be the very types QFETCH names
    // in the test.
    void entriesTheDiaryHolds_areLeftOut_oneForOne_data() {
        QTest::addColumn<QList<Written>>("stored");
        QTest::addColumn<QList<Written>>("brought");
        QTest::addColumn<qint64>("skipped");
        QTest::addColumn<QList<Written>>("after");
        const Written a{"01.06.2006", "08:00:00", "güneş"};
        const Written b{"02.06.2006", "09:00:00", "yağmur"};
        // One second later than a, with the same date and text, so that the time alone makes the
        // difference.
        const Written aLater{"01.06.2006", "08:00:01", "güneş"};
        const Written aOtherText{"01.06.2006", "08:00:00", "güneş!"};
        QTest::newRow("all new") << QList<Written>{a} << QList<Written>{b} << qint64(0) << QList<Written>{a, b};
        // One stored entry cancels one incoming entry. Of a, a, b the first a is skipped, while
        // the second a and b are added: skipped is 1, added is 3 - 1 = 2, and the diary ends with
        // a, a, b.
        QTest::newRow("held once, brought twice")
            << QList<Written>{a} << QList<Written>{a, a, b} << qint64(1) << QList<Written>{a, a, b};
        // Two stored copies cancel both incoming ones, so the diary stays at two.
        QTest::newRow("held twice, brought twice")
            << QList<Written>{a, a} << QList<Written>{a, a} << qint64(2) << QList<Written>{a, a};
        QTest::newRow("another second is another entry")
            << QList<Written>{a} << QList<Written>{aLater} << qint64(0) << QList<Written>{a, aLater};
        QTest::newRow("another text is another entry")
            << QList<Written>{a} << QList<Written>{aOtherText} << qint64(0) << QList<Written>{a, aOtherText};
    }

    void entriesTheDiaryHolds_areLeftOut_oneForOne() {
        QFETCH(QList<Written>, stored);
        QFETCH(QList<Written>, brought);
        QFETCH(qint64, skipped);
        QFETCH(QList<Written>, after);
        TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        DiaryEntries::write(diary.database(), *key, stored);
        const std::vector<NewEntry> entries = DiaryEntries::toAdd(brought);

        // The lookup has to run before addEntries(), which changes what the diary holds. It gives
        // one flag per incoming entry, and the number of true flags must equal what addEntries()
        // then skips, so that a count taken beforehand agrees with the import.
        const std::vector<bool> found = diary.database().findStoredEntries(*key, entries);
        QCOMPARE(qint64(std::count(found.begin(), found.end(), true)), skipped);
        const std::optional<AddedEntries> added = diary.database().addEntries(*key, entries);
        QCOMPARE(added->skipped, skipped);
        QCOMPARE(added->added, qint64(brought.size()) - skipped);
        QCOMPARE(DiaryEntries::shown(diary.database(), *key), DiaryEntries::shown(after));
    }

    // An entry whose content cannot be opened cannot be compared with an incoming one. Treating it
    // as a duplicate on date and time alone would drop the readable copy, so the import has to add
    // it.
    void storedEntryThatDoesNotOpen_isNoDuplicate() {
        TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        const Written a{"01.06.2006", "08:00:00", "güneş"};
        DiaryEntries::write(diary.database(), *key, {a});
        // Replaces the stored content with five bytes that do not open under the key; date and
        // time stay readable.
        diary.execute(QStringLiteral("UPDATE HAYAT SET VERI = x'0102030405'"));
        const std::optional<AddedEntries> added = diary.database().addEntries(*key, DiaryEntries::toAdd({a}));
        QCOMPARE(added->added, qint64(1));
        // The damaged entry stays in its place with a placeholder for its text, and the imported
        // copy follows it.
        QCOMPARE(DiaryEntries::shown(diary.database(), *key),
                 (QStringList{DiaryText::shownEntry(a.date, a.time, QStringLiteral("(açılmadı)")),
                              DiaryText::shownEntry(a.date, a.time, a.text)}));
    }

    void importStoppedHalfWay_addsNothing() {
        TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        QList<Written> many;
        // Enough entries for the progress callback to be asked at least twice, as the check on
        // asked below requires.
        for (int i = 0; i < 600; ++i)
            many << Written{QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), QString::number(i)};
        int asked = 0;
        // The callback agrees the first time (1 < 2) and refuses the second (2 < 2 is false). By
        // then part of the work may be done, and that part must not stay in the diary.
        const std::optional<AddedEntries> added = diary.database().addEntries(
            *key, DiaryEntries::toAdd(many), [&asked](qint64, qint64) { return ++asked < 2; });
        QVERIFY(!added);
        // Exactly two calls: after a refusal the callback is not asked again.
        QCOMPARE(asked, 2);
        QCOMPARE(diary.count(QStringLiteral("HAYAT")), qint64(0));
    }

    // With a range, an entry whose date cannot be read is left out and counted in undated. Without
    // one no date has to be read, so "32.01.2006" is exported like the others and undated stays 0.
    void dateRange_takesItsDaysOnly_andCountsDatesItCannotRead_data() {
        QTest::addColumn<std::optional<DateRange>>("range");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<qint64>("undated");
        QTest::newRow("whole diary") << std::optional<DateRange>() << QStringList{"a", "b", "c", "d", "e", "f"}
                                     << qint64(0);
        // Both ends belong to the range: 01.01.2006 is taken, and so is 31.03.2006 at 23:59:59.
        // The order stays b, c, d although d has the earlier date of the last two.
        QTest::newRow("first quarter of 2006") << std::optional(DateRange{QDate(2006, 1, 1), QDate(2006, 3, 31)})
                                               << QStringList{"b", "c", "d"} << qint64(1);
        // The same day as first and last is a valid range of one day.
        QTest::newRow("one day") << std::optional(DateRange{QDate(2006, 4, 1), QDate(2006, 4, 1)}) << QStringList{"e"}
                                 << qint64(1);
    }

    void dateRange_takesItsDaysOnly_andCountsDatesItCannotRead() {
        QFETCH(std::optional<DateRange>, range);
        QFETCH(QStringList, texts);
        QFETCH(qint64, undated);
        TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        // Written out of date order: the export goes by the order of writing.
        DiaryEntries::write(diary.database(), *key,
                            {{"31.12.2005", "10:00:00", "a"},
                             {"01.01.2006", "10:00:00", "b"},
                             {"31.03.2006", "23:59:59", "c"},
                             {"15.03.2006", "10:00:00", "d"},
                             {"01.04.2006", "10:00:00", "e"},
                             {"32.01.2006", "10:00:00", "f"}});
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("aralık.txt"));
        const std::optional<ExportTally> tally = exportText(diary, *key, file, range);
        QCOMPARE(tally->written, qint64(texts.size()));
        QCOMPARE(tally->undated, undated);
        // The texts are read back through the import, in file order, so the comparison checks both
        // which entries were taken and their order.
        QStringList read;
        const ImportedEntries imported = DiaryImport::read(file, QDateTime::currentDateTime());
        for (const NewEntry& entry : imported.entries())
            read << QString::fromUtf8(entry.text);
        QCOMPARE(read, texts);
    }

    // An export that writes nothing, is stopped, or fails leaves the folder as it was: no new file, no temporary
    // one, and an older file with the target's name untouched.
    void exportThatEndsWithoutAFile_leavesTheFolderAsItWas_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("olderFile");
        // Three endings, each with and without an older file, make six rows. The write-protected
        // case comes as a seventh below, since it needs an older file to protect.
        for (const bool older : {false, true}) {
            const char* with = older ? ", older file there" : "";
            QTest::addRow("no entry in the range%s", with) << "empty range" << older;
            QTest::addRow("stopped half-way%s", with) << "stopped" << older;
            QTest::addRow("stopped before the rename%s", with) << "stopped at the end" << older;
        }
        QTest::newRow("write-protected older file") << "protected" << true;
    }

    void exportThatEndsWithoutAFile_leavesTheFolderAsItWas() {
        QFETCH(QString, ending);
        QFETCH(bool, olderFile);
        TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        QList<Written> many;
        // Each text is 3000 letters of two bytes in UTF-8, so the 600 entries come to 3,600,000
        // bytes. They are equal but all get stored, because the diary was empty before the call.
        for (int i = 0; i < 600; ++i)
            many << Written{QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), QString(3000, QChar(u'ş'))};
        diary.database().addEntries(*key, DiaryEntries::toAdd(many));
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("günlük.txt"));
        const QByteArray older("önceki dışa aktarım\n");
        if (olderFile)
            writeFile(file, older);
        // Root passes over permission bits; the test's thread gives that up, as the program's user has none.
        const PermissionBitsEnforced asAUser;
        // The optional lets the protection exist for one row and still last to the end of the
        // test. It is set after writeFile(), which needs to write to the same file.
        std::optional<WriteProtected> protectedFile;
        if (ending == QLatin1String("protected"))
            protectedFile.emplace(file);
        // Taken after the older file is in place and right before the export, so any difference
        // later comes from the export.
        const QStringList before = folderListing(out.path());

        if (ending == QLatin1String("empty range")) {
            // The entries are all from 2006. Finding none is a normal end: there is a tally with 0
            // written, not the empty optional of a stopped export.
            const auto tally = exportText(diary, *key, file, DateRange{QDate(2010, 1, 1), QDate(2010, 12, 31)});
            QCOMPARE(tally->written, qint64(0));
        } else if (ending == QLatin1String("protected")) {
            EXPECT_FAILURE(EACCES, exportText(diary, *key, file));
        } else {
            const bool atTheEnd = ending == QLatin1String("stopped at the end");
            bool stoppedAfterWriting = false;
            // For "stopped at the end" the callback agrees while done < total and refuses at done
            // == total, when the entries are written but the file does not have its final name
            // yet. For "stopped" it refuses at the first call.
            const auto tally = exportText(diary, *key, file, std::nullopt, [&](qint64 done, qint64 total) {
                stoppedAfterWriting = done == total;
                return atTheEnd ? done < total : false;
            });
            QVERIFY(!tally);
            // Makes sure each row was stopped where its name says: the last call had done equal to
            // total in the "at the end" row and not in the other.
            QCOMPARE(stoppedAfterWriting, atTheEnd);
        }
        QCOMPARE(folderListing(out.path()), before);
        if (olderFile)
            QCOMPARE(contents(file), older);
    }

    void plainTextFile_comesInAsOneEntry_datedByItsFileTime_exactlyAsWritten() {
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("not.txt"));
        // The three leading bytes are the UTF-8 byte order mark. It belongs to the file, not to
        // the text, and must be gone from the entry, while the CRLF line ends and the tab stay.
        writeFile(file, "\xEF\xBB\xBF"
                        "Sevgili günlük,\r\nbugün 😀\r\n\tson");
        QFile touched(file);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        // The time is set after the writing, because writing would move the modification time to
        // now. setFileTime() needs the file open.
        QVERIFY(touched.setFileTime(QDateTime(QDate(2006, 5, 7), QTime(14, 5, 9)), QFileDevice::FileModificationTime));
        touched.close();

        const ImportedEntries imported = DiaryImport::read(file, QDateTime::currentDateTime());
        QCOMPARE(imported.kind(), ImportedEntries::Kind::PlainText);
        QCOMPARE(imported.entries().size(), std::size_t(1));
        const NewEntry& entry = imported.entries().front();
        QCOMPARE(entry.date, QStringLiteral("07.05.2006"));
        QCOMPARE(entry.time, QStringLiteral("14:05:09"));
        QCOMPARE(entry.text, QByteArray("Sevgili günlük,\r\nbugün 😀\r\n\tson"));
    }

    void pdf_putsEachEntryOnPagesOfItsOwn_laidOutLikeThePrintedPage() {
        TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        DiaryEntries::write(diary.database(), *key,
                            {{"07.05.2006", "14:05:09", "Çığ düştü"},
                             {"08.05.2006", "09:00:00", "İpek geldi\nŞükrü gitti"},
                             {"09.05.2006", "10:00:00", "Son gün"}});
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("günlük.pdf"));
        // Calls DiaryExport::run() directly, since exportText() is fixed to text files and
        // kMoment. This moment appears in the heading of each page as "02.01.2007 - 03:04:05".
        const std::optional<ExportTally> tally = DiaryExport::run(
            diary.database(), *key,
            {ExportRequest::Kind::Pdf, file, std::nullopt, QDateTime(QDate(2007, 1, 2), QTime(3, 4, 5))});
        QCOMPARE(tally->written, qint64(3));

        const QList<QStringList> pages = PdfText::pages(file);
        // Three short entries give three pages; had they been set one after another, there would
        // be fewer.
        QCOMPARE(pages.size(), 3);
        const QStringList expected = {QStringLiteral("07.05.2006 - 14:05:09|Çığ düştü"),
                                      QStringLiteral("08.05.2006 - 09:00:00|İpek geldi|Şükrü gitti"),
                                      QStringLiteral("09.05.2006 - 10:00:00|Son gün")};
        for (int page = 0; page < pages.size(); ++page) {
            QStringList lines = pages[page];
            QCOMPARE(lines.value(0), QStringLiteral("Korvanis Türvük V.1.0 Tarafından Hazırlanan Dökümü Alıyorsunuz. "
                                                    "- 02.01.2007 - 03:04:05"));
            QCOMPARE(lines.value(1), QString(63, QLatin1Char('-')));
            QCOMPARE(lines.value(3), QString(35, QLatin1Char('-')));
            lines.removeAt(3);
            // With the second rule removed, the lines from index 2 on are the date line and the
            // text, as in "08.05.2006 - 09:00:00|İpek geldi|Şükrü gitti".
            QCOMPARE(lines.mid(2).join(QLatin1Char('|')), expected[page]);
        }
    }
};

QTEST_MAIN(TestDiaryTransfer)
#include "tst_DiaryTransfer.moc"
