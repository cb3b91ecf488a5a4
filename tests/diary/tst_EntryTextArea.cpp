// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryTextArea.h"

#include <QtTest>

// Checks the two ways a text leaves the area. A text set with setEntryText() and left alone must
// come back character for character, whatever line ends or special blanks it holds. Once the user
// edits, the text is read from the area itself, where each line break is a plain newline. Setting
// a text must also stay one step that can be undone, so typed text it replaced can be brought
// back.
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
