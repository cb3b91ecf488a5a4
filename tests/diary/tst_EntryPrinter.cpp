// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryPrinter.h"
#include "Failure.h"
#include "PdfText.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A fixed moment keeps the printed header exact. The one-digit day, month, minute and second also
// show that each is padded to two digits: 07.05.2006 - 14:05:09.
const QDateTime kMoment(QDate(2006, 5, 7), QTime(14, 5, 9));

// Waits for the program to end and gives its standard output. A program that cannot start, takes
// too long or exits with an error gives a null string, so the failure appears in the caller's
// comparison.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished() || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The printed lines as pdftotext reads them, blanks collapsed, empty lines dropped.
QStringList printedLines(const QString& pdf) {
    return PdfText::lines(pdf);
}

// The multiline option lets ^ and $ match at each line of the tool's output, so "Pages:   1" gives
// "1" for the field Pages. `field` goes into the pattern unescaped and must hold no pattern
// characters. A missing field or a failed run gives an empty string, which toInt() reads as 0.
QString pdfInfo(const QString& pdf, const QString& field) {
    const QRegularExpression pattern(QStringLiteral("^%1:\\s*(.*)$").arg(field), QRegularExpression::MultilineOption);
    return pattern.match(run(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

// The top of the first printed `word`, in points from the top of its page.
qreal topOf(const QString& pdf, const QString& word) {
    // [^>]* keeps the match inside one tag, so the yMin belongs to the same box as the word. The
    // word must fill the whole box: a part of a longer word is not found.
    const QRegularExpression pattern(
        QStringLiteral("yMin=\"([\\d.]+)\"[^>]*>%1</word>").arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch match = pattern.match(PdfText::wordBoxes(pdf));
    // -1 stands for a word that was not printed, since the pattern accepts no negative position.
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

} // namespace

class TestEntryPrinter final : public QObject {
    Q_OBJECT
private slots:
    void page_showsHeaderHyphensAndTextWithItsLineBreaks() {
        const QString pdf = print(QStringLiteral("Sevgili günlük,\r\nÇığ düştü, İpek ile Şükrü öğüt verdi.\n\n"
                                                 "Son satır: ç ğ ı İ ö ş ü Ç Ğ Ö Ş Ü"));
        const QStringList lines = printedLines(pdf);
        QCOMPARE(lines.value(0), QStringLiteral("Korvanis Türvük V.1.0 Tarafından Hazırlanan Dökümü Alıyorsunuz. - "
                                                "07.05.2006 - 14:05:09"));
        QCOMPARE(lines.value(1), QString(63, QLatin1Char('-')));
        QCOMPARE(lines.mid(2), QStringList({QStringLiteral("Sevgili günlük,"),
                                            QStringLiteral("Çığ düştü, İpek ile Şükrü öğüt verdi."),
                                            QStringLiteral("Son satır: ç ğ ı İ ö ş ü Ç Ğ Ö Ş Ü")}));
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));

        // Two blank lines in the text's font stand between the hyphens and the text; the empty line stays too.
        const qreal headerPitch = topOf(pdf, QString(63, QLatin1Char('-'))) - topOf(pdf, QStringLiteral("Korvanis"));
        // "Sevgili" and "Çığ" stand on consecutive lines, so their distance is one line of the
        // text's font. It also covers the CR LF between them: if that counted as two breaks, this
        // pitch would double and the check on "Son" below would fail.
        const qreal textPitch = topOf(pdf, QStringLiteral("Çığ")) - topOf(pdf, QStringLiteral("Sevgili"));
        // The text's lines must stand further apart than the header's, so the two pitches cannot
        // be mixed up in the next check.
        QVERIFY(headerPitch > 0 && textPitch > headerPitch);
        const qreal blanksGap = topOf(pdf, QStringLiteral("Sevgili")) - topOf(pdf, QString(63, QLatin1Char('-')));
        // Tops are compared, so the gap holds the hyphen line itself and the two blank lines. With
        // a header pitch of 10 and a text pitch of 15 it would be 10 + 2 * 15 = 40 points. One
        // point is left for rounding.
        QVERIFY(qAbs(blanksGap - (headerPitch + 2 * textPitch)) < 1);
        QVERIFY(qAbs(topOf(pdf, QStringLiteral("Son")) - topOf(pdf, QStringLiteral("Çığ")) - 2 * textPitch) < 1);
    }

    // Whatever the printer was set to before, the page is portrait A4.
    void page_isPortraitA4() {
        QPrinter printer;
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        const QString pdf = print(QStringLiteral("kısa"), printer);
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("^([\\d.]+) x ([\\d.]+) pts \\(A4\\)$"))
                                                 .match(pdfInfo(pdf, QStringLiteral("Page size")));
        QVERIFY(size.hasMatch());
        // A4 is 210 by 297 mm, which is 595.28 by 841.89 points, hence the rounding. The smaller
        // number first means portrait, and the rotation checked below rules out a landscape page
        // that is merely turned.
        QCOMPARE(qRound(size.captured(1).toDouble()), 595);
        QCOMPARE(qRound(size.captured(2).toDouble()), 842);
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Page rot")), QStringLiteral("0"));
    }

    void longText_runsOntoFurtherPagesComplete() {
        QStringList written;
        // The padded numbers make every line different, so a lost, doubled or swapped line shows
        // in the comparison.
        for (int i = 1; i <= 150; ++i)
            written << QStringLiteral("Satır %1: bugün de günlüğe yazdım.").arg(i, 3, 10, QLatin1Char('0'));
        const QString pdf = print(written.join(QLatin1Char('\n')));
        // More than two pages means that the text crosses at least two page breaks.
        QVERIFY(pdfInfo(pdf, QStringLiteral("Pages")).toInt() > 2);
        // Every line once, whole and in order: no line is cut at a page break or printed on two pages.
        QCOMPARE(printedLines(pdf).mid(2), written);
    }

    void longLine_wrapsWithEveryWord_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("wordsStayWhole");
        QStringList words;
        for (int i = 1; i <= 400; ++i)
            words << QStringLiteral("kelime%1").arg(i, 3, 10, QLatin1Char('0'));
        QTest::newRow("many words") << words << true;
        // 400 letters without a blank leave no place to wrap between words, so the line has to
        // break inside the word.
        QTest::newRow("one word wider than the page")
            << QStringList{QStringLiteral("uzunkelime").repeated(40)} << false;
    }
    void longLine_wrapsWithEveryWord() {
        QFETCH(QStringList, words);
        QFETCH(bool, wordsStayWhole);
        const QStringList lines = printedLines(print(words.join(QLatin1Char(' ')))).mid(2);
        // Without this check a text left on one single line would also pass the comparisons below.
        QVERIFY2(lines.size() > 1, "the line must wrap");
        // Each wrap becomes a blank here. Between whole words that restores the blank of the text,
        // so splitting gives the 400 words again. Inside the one wide word the blanks are extra
        // and are removed before comparing.
        const QString printed = lines.join(QLatin1Char(' '));
        if (wordsStayWhole)
            QCOMPARE(printed.split(QLatin1Char(' ')), words);
        else
            QCOMPARE(QString(printed).remove(QLatin1Char(' ')), words.join(QString()));
    }

    void printerThatCannotPrint_isFailure() {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The two folders in this path are never created, so the printer cannot open its file.
        printer.setOutputFileName(dir_.filePath(QStringLiteral("yok/klasör/belge.pdf")));
        // Must stand before the printing: it takes one warning of any wording out of the log, and
        // the test fails if no warning comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
        try {
            EntryPrinter::printEntry(printer, kMoment, QStringLiteral("metin"));
            QFAIL("printing into a missing folder must fail");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), EntryPrinter::kPrintFailure);
            QVERIFY(!failure.description().isEmpty());
        }
    }

private:
    QString print(const QString& text) {
        QPrinter printer;
        return print(text, printer);
    }
    // Sets only the output format and file, so page settings made by the caller are still there
    // when printEntry() starts. Returns the path of the PDF.
    QString print(const QString& text, QPrinter& printer) {
        const QString pdf = dir_.filePath(QStringLiteral("%1.pdf").arg(++count_));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        EntryPrinter::printEntry(printer, kMoment, text);
        return pdf;
    }

    // Shared by all tests of this object and deleted with its files when the object goes; `count_`
    // keeps the file names in it apart.
    QTemporaryDir dir_;
    int count_ = 0;
};

QTEST_MAIN(TestEntryPrinter)
#include "tst_EntryPrinter.moc"
