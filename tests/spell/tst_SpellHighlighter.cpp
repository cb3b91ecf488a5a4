// SPDX-License-Identifier: GPL-3.0-or-later
// The marks under wrong words: drawn in the layout only (the text, its formats, its undo history and its change
// signals are untouched), redrawn for the paragraphs that change, taken away when the check stops, and a long text
// checked in turns rather than in one go.
#include "SpellChecker.h"
#include "SpellHighlighter.h"
#include "SpellTestSupport.h"
#include "SpellingWords.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>
#include <random>
#include <memory>

namespace {
const QString kText = QStringLiteral("Bugün günes açtı, İstanbul'da ılık bir gün.\n"
                                     "07.05.2006 - 14:05:09 yazdım; yarın gelcem.\n"
                                     "Ahmet'in kitabı masada.");

bool charFormatsHaveUnderline(const QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().underlineStyle() != QTextCharFormat::NoUnderline)
                return true;
    return false;
}

// A long text of made-up words, nearly every one different and wrong, in paragraphs of `perParagraph` words.
QString madeUpText(qsizetype utf16Units, int perParagraph) {
    std::mt19937 random(2006);
    const QString letters = QStringLiteral("abcçdefgğhıijklmnoöprsştuüvyz");
    QString text;
    int words = 0;
    while (text.size() < utf16Units) {
        for (int i = 0; i < 7; ++i)
            text += letters[qsizetype(random() % letters.size())];
        text += ++words % perParagraph == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    return text;
}
// A text area whose wrong words are marked.
struct MarkedArea {
    explicit MarkedArea(SpellChecker& checker) {
        highlighter.setDocument(area.document());
        highlighter.setChecker(&checker);
    }

    QPlainTextEdit area;
    SpellHighlighter highlighter;
};
} // namespace

class TestSpellHighlighter final : public QObject {
    Q_OBJECT
private slots:
    void wrongWords_areMarked_andNothingElseChanges() {
        QPlainTextEdit area;
        area.setPlainText(kText);
        QSignalSpy changes(&area, &QPlainTextEdit::textChanged);
        SpellChecker checker(turkishDictionary());
        SpellHighlighter highlighter;
        highlighter.setDocument(area.document());
        highlighter.setChecker(&checker);
        QTRY_VERIFY(highlighter.isComplete());
        QCOMPARE(markedWords(*area.document()), (QStringList{QStringLiteral("günes"), QStringLiteral("gelcem")}));

        // Only the layout holds the marks: the text and its own formats are as they were, and nothing was done that
        // Ctrl+Z would take back or that counts as typing (the draft is written on typing).
        QCOMPARE(area.toPlainText(), kText);
        QVERIFY(!charFormatsHaveUnderline(*area.document()));
        QVERIFY(!area.document()->isUndoAvailable());
        QCOMPARE(changes.count(), 0);

        highlighter.setChecker(nullptr);
        QCOMPARE(markedWords(*area.document()), QStringList());
        QCOMPARE(area.toPlainText(), kText);
    }

    void typing_checksTheChangedParagraphOnly() {
        QPlainTextEdit area;
        area.setPlainText(QStringLiteral("ilk satır günes\nikinci satır gelcem"));
        SpellChecker checker(turkishDictionary());
        SpellHighlighter highlighter;
        highlighter.setDocument(area.document());
        highlighter.setChecker(&checker);
        QTRY_VERIFY(highlighter.isComplete());
        checker.forgetVerdicts();

        QTextCursor end(area.document()->firstBlock());
        end.movePosition(QTextCursor::EndOfBlock);
        end.insertText(QStringLiteral(" yazdımm"));
        QTRY_VERIFY(highlighter.isComplete());
        QVERIFY(checker.isJudged(u"yazdımm"));
        QVERIFY(checker.isJudged(u"günes"));
        // The second paragraph did not change, so its words were not looked at again; its mark stays.
        QVERIFY(!checker.isJudged(u"gelcem"));
        QCOMPARE(markedWords(*area.document()),
                 (QStringList{QStringLiteral("günes"), QStringLiteral("yazdımm"), QStringLiteral("gelcem")}));
    }

    // A whole long entry is checked in turns between which the event loop runs, not in one go that would hold up
    // typing; a long paragraph goes on where it stopped.
    void longText_isCheckedInTurns_data() {
        QTest::addColumn<int>("perParagraph");
        // At least this many turns' worth of words. Among short paragraphs the typed word may wait for the next
        // turns, each of which checks more of the rest; one long paragraph is laid out anew when it changes, which
        // starts a new turn for the typed word at once, but every turn costs that layout.
        QTest::addColumn<int>("turns");
        QTest::newRow("in paragraphs") << 40 << 8;
        QTest::newRow("in one paragraph") << 1000000 << 4;
    }

    void longText_isCheckedInTurns() {
        QFETCH(int, perParagraph);
        QFETCH(int, turns);
        SpellChecker checker(turkishDictionary());
        // A turn checks more words on a faster machine: the text is made long enough for many turns of this one, as
        // its first turn shows.
        std::unique_ptr<MarkedArea> marked;
        qsizetype size = 0;
        for (qint64 firstTurn = 0, words = 0; words < turns * firstTurn || firstTurn == 0;) {
            size = size == 0 ? 128 * 1024 : size * 2;
            QVERIFY(size <= 16 * 1024 * 1024);
            const QString text = madeUpText(size, perParagraph);
            words = qint64(SpellingWords::find(text).size());
            checker.forgetVerdicts();
            marked = std::make_unique<MarkedArea>(checker);
            const qint64 before = checker.judgements();
            marked->area.setPlainText(text);
            firstTurn = checker.judgements() - before;
        }
        QTextDocument& document = *marked->area.document();
        QVERIFY(!marked->highlighter.isComplete());
        QVERIFY(!markedWords(document).isEmpty());

        // The user types at the start while the rest waits for its turn; the typed word is checked at once or in
        // the next turn, before the rest of the text.
        QTextCursor start(&document);
        start.insertText(QStringLiteral("günes "));
        QTRY_COMPARE(markedWords(document).value(0), QStringLiteral("günes"));
        QVERIFY(!marked->highlighter.isComplete());

        // The whole text takes seconds as shipped and minutes under the sanitizers; the bound only ends a hang.
        QTRY_VERIFY_WITH_TIMEOUT(marked->highlighter.isComplete(), 450000);
        // Judged again where needed: a text this long can hold more words than the checker keeps verdicts for.
        qsizetype wrong = 0;
        SpellDictionary::Access access = checker.dictionary().access();
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            for (const SpellingWords::Span& word : SpellingWords::find(text))
                wrong += checker.verdict(QStringView(text).sliced(word.start, word.length), &access) ==
                         SpellChecker::Verdict::Wrong;
        }
        QVERIFY(wrong > size / 10);
        QCOMPARE(markedWords(document).size(), wrong);
    }

    // While a search for suggestions holds the dictionary, the check waits for it rather than marking nothing.
    void busyDictionary_wordsAreCheckedOnceItIsFree() {
        QPlainTextEdit area;
        SpellChecker checker(turkishDictionary());
        SpellHighlighter highlighter;
        highlighter.setDocument(area.document());
        highlighter.setChecker(&checker);
        {
            const SpellDictionary::Access busy = checker.dictionary().access();
            area.setPlainText(QStringLiteral("günes açtı"));
            QVERIFY(!highlighter.isComplete());
            QCOMPARE(markedWords(*area.document()), QStringList());
        }
        QTRY_VERIFY(highlighter.isComplete());
        QCOMPARE(markedWords(*area.document()), QStringList{QStringLiteral("günes")});
    }
};

QTEST_MAIN(TestSpellHighlighter)
#include "tst_SpellHighlighter.moc"
