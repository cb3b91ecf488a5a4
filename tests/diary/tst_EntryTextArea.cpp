// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryTextArea.h"

#include <QPaintEvent>
#include <QSyntaxHighlighter>
#include <QtTest>

namespace {
// The marked places as "text@start".
QStringList marked(const EntryTextArea& area) {
    QStringList places;
    for (const QTextEdit::ExtraSelection& mark : area.extraSelections()) {
        if (mark.format.background().color() != EntryTextArea::kFoundGround)
            continue;
        places << mark.cursor.selectedText() + QLatin1Char('@') + QString::number(mark.cursor.selectionStart());
    }
    return places;
}

// Underlines every paragraph whole whenever it is checked, as the spelling's marks live in the layout.
class Underliner final : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;
    int checked = 0;

protected:
    void highlightBlock(const QString& text) override {
        QTextCharFormat wavy;
        wavy.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        setFormat(0, int(text.size()), wavy);
        ++checked;
    }
};

// The region of each paint of a viewport.
class PaintRegions final : public QObject {
public:
    explicit PaintRegions(QWidget* viewport) { viewport->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            regions << static_cast<QPaintEvent*>(event)->region().boundingRect();
        return false;
    }
    QList<QRect> regions;
};
} // namespace

class TestEntryTextArea final : public QObject {
    Q_OBJECT
private slots:
    void givenText_comesBackExactly_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("line breaks and tabs") << QStringLiteral("ilk satır\n\tikinci\n\n");
        QTest::newRow("CR LF") << QStringLiteral("Sevgili günlük,\r\nbugün\r\n");
        QTest::newRow("lone CR") << QStringLiteral("a\rb");
        // Qt's own plain text reading turns these two characters into an ordinary blank and a
        // newline, so an area relying on it alone would fail this row.
        QTest::newRow("no-break space and line separator") << QStringLiteral("a\u00A0b\u2028c");
        QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b");
        QTest::newRow("blanks only") << QStringLiteral("   ");
        QTest::newRow("Turkish letters, ÿ and emoji") << QStringLiteral("ğüşıöç ĞÜŞİÖÇ ÿ 😀");
    }

    void givenText_comesBackExactly() {
        QFETCH(QString, text);
        EntryTextArea area;
        area.setEntryText(text);
        QCOMPARE(area.entryText(), text);
    }

    void typedText_keepsEveryCharacter() {
        EntryTextArea area;
        area.setEntryText(QStringLiteral("eski\r\nmetin"));
        // Typing over the selection replaces the whole given text, so nothing of its CR LF may
        // appear in the result.
        area.selectAll();
        QTest::keyClicks(&area, QStringLiteral("bir"));
        QTest::keyClick(&area, Qt::Key_Return);
        QTest::keyClick(&area, Qt::Key_Tab);
        area.insertPlainText(QStringLiteral("iki\u00A0üç\u2028dört"));
        QCOMPARE(area.entryText(), QStringLiteral("bir\n\tiki\u00A0üç\u2028dört"));
    }

    // A text given over a typed one, or over an empty area, is given exactly; Ctrl+Z brings the typed one back.
    void givenText_overTypedText_undoBringsTypedBack_data() {
        QTest::addColumn<QString>("given");
        QTest::newRow("empty, as Yeni gives") << QString();
        QTest::newRow("an entry with CR LF") << QStringLiteral("07.05.2006 - 14:05:09\r\n---\r\nmetin");
        QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b");
    }

    void givenText_overTypedText_undoBringsTypedBack() {
        QFETCH(QString, given);
        EntryTextArea area;
        area.setFocus();
        QTest::keyClicks(&area, QStringLiteral("yazilan"));
        QTest::keyClick(&area, Qt::Key_Return);
        QTest::keyClicks(&area, QStringLiteral("ikinci satir"));
        area.setEntryText(given);
        QCOMPARE(area.entryText(), given);
        // A single Ctrl+Z has to undo the whole replacement and nothing more: the typed lines
        // return complete, with the Return between them.
        QTest::keyClick(&area, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(area.entryText(), QStringLiteral("yazilan\nikinci satir"));
    }

    // The marks stand at the places given, in document positions (CR LF is one break there), and the cursor at the
    // first; a highlighter checking the paragraphs again leaves them.
    void foundPlaces_areMarked_andOutliveTheHighlighter() {
        EntryTextArea area;
        area.setEntryText(QStringLiteral("başlık\r\n---\r\nbir güneş, iki GÜNEŞ"));
        const QString text = area.documentText();
        QCOMPARE(text, QStringLiteral("başlık\n---\nbir güneş, iki GÜNEŞ"));
        Underliner spelling(area.document());
        const int g1 = int(text.indexOf(QStringLiteral("güneş")));
        const int g2 = int(text.indexOf(QStringLiteral("GÜNEŞ")));
        area.markFound({{g1, g1 + 5}, {g2, g2 + 5}});
        QCOMPARE(marked(area), (QStringList{QStringLiteral("güneş@15"), QStringLiteral("GÜNEŞ@26")}));
        QCOMPARE(area.textCursor().position(), g1);

        const int before = spelling.checked;
        spelling.rehighlight();
        QVERIFY(spelling.checked > before);
        QCOMPARE(marked(area).size(), 2);
    }

    // A word in every line of a long entry: the first kMostMarks places are marked, in order.
    void manyPlaces_theFirstOnesAreMarked() {
        EntryTextArea area;
        area.setEntryText(QStringLiteral("kar\n").repeated(int(EntryTextArea::kMostMarks) + 50));
        std::vector<EntryTextArea::Place> places;
        for (int line = 0; line < int(EntryTextArea::kMostMarks) + 50; ++line)
            places.push_back({4 * line, 4 * line + 3});
        area.markFound(places);
        const QStringList marks = marked(area);
        QCOMPARE(marks.size(), qsizetype(EntryTextArea::kMostMarks));
        QCOMPARE(marks.first(), QStringLiteral("kar@0"));
        QCOMPARE(marks.last(), QStringLiteral("kar@%1").arg(4 * (EntryTextArea::kMostMarks - 1)));
    }

    // The marks go with the first change of the text, typed or given.
    void marks_goWhenTheTextChanges_data() {
        QTest::addColumn<bool>("typed");
        QTest::newRow("a key typed") << true;
        QTest::newRow("another text given") << false;
    }

    void marks_goWhenTheTextChanges() {
        QFETCH(bool, typed);
        EntryTextArea area;
        area.setEntryText(QStringLiteral("kar yağdı, kar"));
        area.markFound({{0, 3}, {11, 14}});
        QCOMPARE(marked(area).size(), 2);
        if (typed)
            QTest::keyClick(&area, Qt::Key_A);
        else
            area.setEntryText(QStringLiteral("kar"));
        QVERIFY(marked(area).isEmpty());
        // Moving about marks nothing anew.
        area.moveCursor(QTextCursor::End);
        QVERIFY(marked(area).isEmpty());
    }

    // A key typed into a paragraph that a highlighter marks lays out and paints that paragraph, not the whole view.
    void keyInAMarkedParagraph_paintsThatParagraphOnly() {
        EntryTextArea area;
        area.resize(400, 400);
        area.setEntryText(QStringLiteral("bir iki üç dört beş\n").repeated(100));
        Underliner spelling(area.document());
        spelling.rehighlight();
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        area.moveCursor(QTextCursor::Down);
        area.moveCursor(QTextCursor::Down);
        PaintRegions painted(area.viewport());
        QTest::keyClick(&area, Qt::Key_A);
        QTRY_VERIFY(!painted.regions.isEmpty());
        // The paragraph with the cursor's margins, where the whole view is 400 pixels high.
        for (const QRect& region : painted.regions)
            QVERIFY2(region.height() <= 4 * area.fontMetrics().height(), qPrintable(QString::number(region.height())));
        QVERIFY(spelling.checked > 100);
    }

    void editedText_isReadFromTheArea() {
        EntryTextArea area;
        area.setEntryText(QStringLiteral("a\r\nb"));
        // The typed letter has to land behind the "b", wherever setting the text left the cursor.
        area.moveCursor(QTextCursor::End);
        QTest::keyClicks(&area, QStringLiteral("c"));
        // One typed letter ends the exact return of the given text: "a\r\nb" now reads as "a\nbc",
        // with the CR gone.
        QCOMPARE(area.entryText(), QStringLiteral("a\nbc"));
    }
};

QTEST_MAIN(TestEntryTextArea)
#include "tst_EntryTextArea.moc"
