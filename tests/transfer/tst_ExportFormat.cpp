// SPDX-License-Identifier: GPL-3.0-or-later
// The export layout read back: texts that look like the layout's own lines come back as written, and a damaged,
// cut or foreign export is refused at the line where it stops making sense.
#include "ExportFormat.h"

#include <QFile>
#include <QtTest>

namespace {
// Fields are bytes and not QString because the layout states lengths in UTF-8 bytes: "Bir\nİki"
// has 7 characters but 3 + 1 + 4 = 8 bytes.
struct Written {
    QByteArray date;
    QByteArray time;
    QByteArray text;
};

// Puts a file together from the writer's own parts. Entries are numbered from 1, and after the
// loop index is their count, which the closing line states; for an empty list that is 0.
QByteArray exportOf(const QList<Written>& entries) {
    QByteArray file = ExportFormat::opening();
    qint64 index = 0;
    for (const Written& entry : entries)
        file += ExportFormat::entryHead(++index, entry.date, entry.time, entry.text.size()) + entry.text +
                ExportFormat::kEntryTail;
    return file + ExportFormat::closing(index);
}

// Two entries, the first with two lines; the comments of the refusal cases count lines in it.
const QList<Written> kTwoEntries = {{"07.05.2006", "14:05:09", "Bir\nİki"}, {"08.05.2006", "09:00:00", "Üç"}};

// The entries of the version 1 export committed beside the tests, as they were written; it must read so for good,
// whatever the writer writes by then, since users hold such files.
const QList<Written> kCommittedVersionOne = {
    {"07.05.2006", "14:05:09", "Bugün ğüşıöç, büyükleri İĞÜŞÖÇ; ılık bir gün.\nİkinci satır."},
    {"08.05.2006", "09:30:00", "Emoji \xF0\x9F\x98\x80 ve Windows satır sonu:\r\nikinci satır\r\n"},
    {"09.05.2006", "23:59:59",
     "Önce bir satır\n"
     "==== Türvük kaydı 4 | tarih 10 bayt | saat 8 bayt | metin 3 bayt ====\n"
     "==== Türvük dışa aktarımı sonu | 3 kayıt ====\n"
     "sonra devamı"},
    {"10.05.2006", "00:00:00", ""},
    {"31.12.2006", "12:00:00", "Son yazı, satır sonu olmadan"},
};

// Takes the file by value, so the caller's copy stays whole for the next row. If nothing matches,
// the file comes back undamaged and its row fails, since read() then accepts it.
QByteArray replaced(QByteArray file, const QByteArray& what, const QByteArray& with) {
    return file.replace(what, with);
}
} // namespace

class TestExportFormat final : public QObject {
    Q_OBJECT
private slots:
    void textsLikeTheLayoutsOwnLines_comeBackAsWritten_data() {
        QTest::addColumn<QByteArray>("text");
        // A complete export serves as the text of an entry. It comes back whole only if the reader
        // takes as many bytes as the marker states and does not search for the next marker or end
        // line.
        const QByteArray whole = exportOf(kTwoEntries);
        QTest::newRow("a whole export") << whole;
        QTest::newRow("an end line, then more") << QByteArray("a\n\n==== Türvük dışa aktarımı sonu | 1 kayıt ====\nb");
        QTest::newRow("a marker that claims less")
            << QByteArray("==== Türvük kaydı 2 | tarih 10 bayt | saat 8 bayt | metin 0 bayt ====\n\n");
        QTest::newRow("the tail alone") << QByteArray("\n\n");
        // The length is given because the constructor would otherwise stop at the first NUL. It
        // counts the eight bytes written here and the literal's closing NUL, so the text ends in a
        // NUL as well.
        QTest::newRow("NUL and CR") << QByteArray("a\0b\r\rc\r\n", 9);
        QTest::newRow("cut after a marker's first half") << whole.left(whole.indexOf(" | saat"));
    }

    void textsLikeTheLayoutsOwnLines_comeBackAsWritten() {
        QFETCH(QByteArray, text);
        // The second entry shows that the reader found the exact end of the odd text: one byte too
        // many or too few and "sonraki" would not come back.
        const QList<Written> written = {{"01.01.2001", "01:01:01", text}, {"02.01.2001", "02:02:02", "sonraki"}};
        const QByteArray file = exportOf(written);
        const std::vector<NewEntry> read = ExportFormat::read(file);
        QCOMPARE(read.size(), std::size_t(2));
        QCOMPARE(read[0].text, text);
        QCOMPARE(read[1].date, QStringLiteral("02.01.2001"));
        QCOMPARE(read[1].time, QStringLiteral("02:02:02"));
        QCOMPARE(read[1].text, QByteArray("sonraki"));
    }

    void committedVersionOneExport_readsAsTheEntriesItHolds() {
        QFile committed(QStringLiteral(EXPORT_FORMAT_1_FILE));
        QVERIFY2(committed.open(QIODevice::ReadOnly), qPrintable(committed.errorString()));
        const QByteArray file = committed.readAll();
        QVERIFY(ExportFormat::looksLikeExport(file));
        const std::vector<NewEntry> read = ExportFormat::read(file);
        QCOMPARE(read.size(), std::size_t(kCommittedVersionOne.size()));
        // The sizes were compared first, so the index is valid in both lists. NewEntry holds date
        // and time as QString and the text as bytes, hence the conversion for two of the three.
        for (qsizetype i = 0; i < kCommittedVersionOne.size(); ++i) {
            const Written& written = kCommittedVersionOne[i];
            QCOMPARE(read[i].date.toUtf8(), written.date);
            QCOMPARE(read[i].time.toUtf8(), written.time);
            QCOMPARE(read[i].text, written.text);
        }
    }

    void damagedOrForeignExport_isRefusedAtTheLineWhereItStopsMakingSense_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("line");
        // The lines of this file: 1 opening, 2 empty, 3 marker, 4 date and time, 5 hyphens, 6
        // "Bir", 7 "İki", 8 empty, 9 marker, 10 date and time, 11 hyphens, 12 "Üç", 13 empty, 14
        // end line.
        const QByteArray good = exportOf(kTwoEntries);
        QTest::newRow("another layout") << replaced(good, "biçim 1", "biçim 2") << qint64(1);
        QTest::newRow("no empty line after the first") << replaced(good, "biçim 1\n\n", "biçim 1\nx\n") << qint64(2);
        QTest::newRow("a marker damaged") << replaced(good, "metin 8 bayt", "metin 8 byte") << qint64(3);
        QTest::newRow("date line longer than its marker says")
            << replaced(good, "kaydı 1 | tarih 10", "kaydı 1 | tarih 9") << qint64(4);
        QTest::newRow("hyphens short by one")
            << replaced(good, QByteArray(35, '-') + "\nBir", QByteArray(34, '-') + "\nBir") << qint64(5);
        QTest::newRow("text longer than its marker says")
            << replaced(good, "metin 8 bayt", "metin 7 bayt") << qint64(7);
        // "İ" takes two bytes and is replaced by two, so the stated length still fits and the
        // encoding alone is wrong.
        QTest::newRow("not UTF-8 in a text") << replaced(good, "İki", "\xFF\xB0ki") << qint64(7);
        // Entry numbers have to follow each other: a 3 after entry 1 is refused at its marker.
        QTest::newRow("an entry left out") << replaced(good, "kaydı 2", "kaydı 3") << qint64(9);
        // The + 1 keeps the first of the two bytes of "Ü", so the cut falls inside a letter.
        QTest::newRow("cut inside a text") << good.left(good.indexOf("Üç") + 1) << qint64(12);
        QTest::newRow("cut between two entries") << good.left(good.indexOf("==== Türvük kaydı 2")) << qint64(9);
        QTest::newRow("the end line miscounts") << replaced(good, "| 2 kayıt", "| 3 kayıt") << qint64(14);
        QTest::newRow("more after the end line") << good + "fazla\n" << qint64(15);
    }

    void damagedOrForeignExport_isRefusedAtTheLineWhereItStopsMakingSense() {
        QFETCH(QByteArray, file);
        QFETCH(qint64, line);
        // Even a damaged file, or one with another layout number, must be recognised as an export,
        // so that it is refused with a line number.
        QVERIFY(ExportFormat::looksLikeExport(file));
        try {
            ExportFormat::read(file);
            QFAIL("a damaged export must be refused");
        } catch (const RefusedFile& refused) {
            QCOMPARE(refused.line(), line);
            QVERIFY(!refused.reason().isEmpty());
        }
    }

    // Lines count from 1, and 0 means that the whole text is UTF-8.
    void firstLineNotUtf8_namesTheLineOfTheFirstBadByte_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("line");
        QTest::newRow("all UTF-8") << QByteArray("ç\nğ\n😀") << qint64(0);
        QTest::newRow("Latin-5 on line 2") << QByteArray("ilk\nG\xFCne\xFE\n") << qint64(2);
        QTest::newRow("a character cut at the end") << QByteArray("a\nb\n\xC3") << qint64(3);
        // These bytes would encode U+D800, half of a surrogate pair, which UTF-8 does not allow.
        QTest::newRow("an encoded surrogate") << QByteArray("\xED\xA0\x80") << qint64(1);
        QTest::newRow("long ASCII, then two-byte letters") << QByteArray(37, 'a') + "ğüşöçı\n" << qint64(0);
        // After six letters the first emoji takes bytes 6 to 9 and so crosses the border between
        // the first two runs of eight.
        QTest::newRow("four-byte letters across eight-byte runs") << QByteArray(6, 'a') + "😀😀\n🇹🇷" << qint64(0);
        QTest::newRow("the last character, U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << qint64(0);
        // One step past U+10FFFF: the bytes follow the four-byte pattern but would give U+110000.
        QTest::newRow("past the last character") << QByteArray("ok\n\xF4\x90\x80\x80") << qint64(2);
        // NUL has a one-byte form, so this two-byte form is invalid although its bits add up to 0.
        QTest::newRow("an overlong NUL") << QByteArray("\xC0\x80") << qint64(1);
        QTest::newRow("an overlong three-byte slash") << QByteArray("a\n\n\xE0\x80\xAF") << qint64(3);
        QTest::newRow("a continuation byte alone, after a long run")
            << QByteArray(40, 'x') + "\n" + QByteArray(9, 'y') + "\x80" << qint64(2);
        QTest::newRow("a lead byte without its continuation") << QByteArray("\xC3x") << qint64(1);
    }

    void firstLineNotUtf8_namesTheLineOfTheFirstBadByte() {
        QFETCH(QByteArray, text);
        QFETCH(qint64, line);
        QCOMPARE(ExportFormat::firstLineNotUtf8(text), line);
    }
};

QTEST_MAIN(TestExportFormat)
#include "tst_ExportFormat.moc"
