// SPDX-License-Identifier: GPL-3.0-or-later
// A result chosen in the search, as the program shows it: the main screen in front, every place of the searched words
// marked in its text area (by the search's Turkish rules) and the first one in sight, the marks kept through the
// spelling check and gone with the first edit; F3 and Shift+F3 go through the results; a closed main screen opens.
#include "EntryTextArea.h"
#include "ProgramFixture.h"
#include "SpellTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

namespace {
QWidget* screen(const QString& name) {
    return ProgramFixture::screen(name);
}

QWidget* search() {
    return screen(QStringLiteral("GunlukteAra"));
}

QTreeWidget* results() {
    return search()->findChild<QTreeWidget*>(QStringLiteral("LstSonuc"));
}

QString status() {
    return search() ? search()->findChild<QLabel*>(QStringLiteral("LblDurum"))->text() : QString();
}

EntryTextArea* area(QWidget* main) {
    return main->findChild<EntryTextArea*>(QStringLiteral("YaziAlani"));
}

// Opens the search from the main screen and waits for the results of `typed`.
bool searchFor(ProgramFixture& fixture, const QString& typed, bool respectMarks = false) {
    fixture.runCommand(QStringLiteral("GunlukteAraAction"));
    if (!search())
        return false;
    search()->findChild<QCheckBox*>(QStringLiteral("ChkIsaret"))->setChecked(respectMarks);
    search()->findChild<QLineEdit*>(QStringLiteral("TxtAra"))->setText(typed);
    return QTest::qWaitFor([] { return !status().isEmpty() && status() != QStringLiteral("Aranıyor…"); });
}

// Chooses the result at `row` with Enter or with a double click.
void choose(int row, bool byEnter) {
    QTreeWidgetItem* item = results()->topLevelItem(row);
    results()->setCurrentItem(item);
    if (byEnter) {
        QTest::keyClick(results(), Qt::Key_Return);
        return;
    }
    const QPoint at = results()->visualItemRect(item).center();
    QTest::mouseClick(results()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(results()->viewport(), Qt::LeftButton, {}, at);
}

// The found places marked in the text area, as "text@position".
QStringList marks(const EntryTextArea* text) {
    QStringList places;
    for (const QTextEdit::ExtraSelection& mark : text->extraSelections())
        if (mark.format.background().color() == EntryTextArea::kFoundGround)
            places << mark.cursor.selectedText() + QLatin1Char('@') + QString::number(mark.cursor.selectionStart());
    return places;
}

// Where each of `words` stands in the text area, one after the other, as "word@position".
QStringList placesOf(const EntryTextArea* text, const QStringList& words) {
    const QString shown = text->documentText();
    // Below the date, the time and the line of hyphens.
    qsizetype from = shown.indexOf(QString(35, QLatin1Char('-')));
    QStringList places;
    for (const QString& word : words) {
        from = shown.indexOf(word, from);
        places << word + QLatin1Char('@') + QString::number(from);
        from += word.size();
    }
    return places;
}
} // namespace

class TestSearchShowsFound final : public QObject {
    Q_OBJECT
private slots:
    void chosenResult_mainScreenInFront_everyPlaceMarked_firstInSight_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("respectMarks");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("i finds İ and I, by Enter")
            << true << "istanbul" << false << "Dün İstanbul'a vardık.\nISTANBUL güzel; istanbul"
            << QStringList{"İstanbul", "ISTANBUL", "istanbul"};
        QTest::newRow("ı finds I, not i, by double click")
            << false << "ırmak" << true << "Irmak taştı.\nirmak değil, IRMAK" << QStringList{"Irmak", "IRMAK"};
        QTest::newRow("s finds ş, by Enter")
            << true << "gunes" << false << "güneş doğdu, GÜNEŞ battı, gunes" << QStringList{"güneş", "GÜNEŞ", "gunes"};
        QTest::newRow("the tag, by double click")
            << false << "#İzmir" << false << "#izmir'de deniz, İzmir ve #İZMİR" << QStringList{"#izmir", "#İZMİR"};
    }

    void chosenResult_mainScreenInFront_everyPlaceMarked_firstInSight() {
        QFETCH(bool, byEnter);
        QFETCH(QString, typed);
        QFETCH(bool, respectMarks);
        QFETCH(QString, text);
        QFETCH(QStringList, marked);
        ProgramFixture fixture;
        // A long entry, so that the first place is far below the top of the text area.
        const QString filler = QStringLiteral("satır\n").repeated(200);
        fixture.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), filler + text);
        fixture.addEntry(QStringLiteral("02.06.2006"), QStringLiteral("09:00:00"), QStringLiteral("yağmur"));
        QVERIFY(fixture.openMain());
        QWidget* main = fixture.main();
        QVERIFY(searchFor(fixture, typed, respectMarks));
        QCOMPARE(results()->topLevelItemCount(), 1);
        QTRY_COMPARE(QApplication::activeWindow(), search());
        // Nothing keeps the search above the main screen: it is a window of its own, not a tool window.
        QCOMPARE(search()->windowType(), Qt::Window);

        choose(0, byEnter);
        QTRY_COMPARE(QApplication::activeWindow(), main);
        EntryTextArea* shown = area(main);
        QVERIFY(shown->entryText().endsWith(text));
        const QStringList expected = placesOf(shown, marked);
        QCOMPARE(marks(shown), expected);
        QCOMPARE(QString::number(shown->textCursor().position()), expected.first().section(QLatin1Char('@'), 1));
        QVERIFY(shown->viewport()->rect().contains(shown->cursorRect()));
        QCOMPARE(QApplication::focusWidget(), shown);
        QVERIFY(status().isEmpty() || !status().contains(QStringLiteral("artık yok")));
    }

    // The spelling marks its wrong words in the same paragraphs; the found places stay marked, until a key is typed.
    void marks_outliveTheSpellingCheck_andGoWithTyping() {
        ProgramFixture fixture;
        fixture.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"),
                         QStringLiteral("Bugün güneş vardı, ksdjfhk güneş."));
        QVERIFY(fixture.openMain());
        QVERIFY(searchFor(fixture, QStringLiteral("güneş")));
        choose(0, true);
        EntryTextArea* shown = area(fixture.main());
        QTRY_VERIFY(markedWords(*shown->document()).contains(QStringLiteral("ksdjfhk")));
        QCOMPARE(marks(shown), placesOf(shown, {QStringLiteral("güneş"), QStringLiteral("güneş")}));

        QTest::keyClick(shown, Qt::Key_A);
        QVERIFY(marks(shown).isEmpty());
        QVERIFY(markedWords(*shown->document()).contains(QStringLiteral("ksdjfhk")));
    }

    // F3 goes on to the next result and from the last to the first again; Shift+F3 goes back.
    void f3_andShiftF3_goThroughTheResults_wrappingAround() {
        ProgramFixture fixture;
        for (const QString& text : {QStringLiteral("bir güneş"), QStringLiteral("iki güneş"), QStringLiteral("kar"),
                                    QStringLiteral("üç GÜNEŞ")})
            fixture.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), text);
        QVERIFY(fixture.openMain());
        QWidget* main = fixture.main();
        QVERIFY(searchFor(fixture, QStringLiteral("gunes")));
        QCOMPARE(results()->topLevelItemCount(), 3);
        choose(0, true);
        QTRY_COMPARE(QApplication::activeWindow(), main);

        const struct {
            Qt::KeyboardModifiers modifiers;
            const char* shownText;
        } steps[] = {{Qt::NoModifier, "iki güneş"},
                     {Qt::NoModifier, "bir güneş"},
                     {Qt::NoModifier, "üç GÜNEŞ"},
                     {Qt::ShiftModifier, "bir güneş"},
                     {Qt::ShiftModifier, "iki güneş"}};
        for (const auto& step : steps) {
            QTest::keyClick(main, Qt::Key_F3, step.modifiers);
            const QString text = QString::fromUtf8(step.shownText);
            QVERIFY2(area(main)->entryText().endsWith(text), qPrintable(text));
            QCOMPARE(marks(area(main)), placesOf(area(main), {text.section(QLatin1Char(' '), 1)}));
            QCOMPARE(QApplication::activeWindow(), main);
        }
        QVERIFY(fixture.fakes.messages.shown().isEmpty());
    }

    // Without an open search, or with one that found nothing, F3 changes nothing and opens nothing.
    void f3_withoutResults_doesNothing_data() {
        QTest::addColumn<bool>("searchOpen");
        QTest::newRow("no search open") << false;
        QTest::newRow("a search that found nothing") << true;
    }

    void f3_withoutResults_doesNothing() {
        QFETCH(bool, searchOpen);
        ProgramFixture fixture;
        fixture.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), QStringLiteral("güneş"));
        QVERIFY(fixture.openMain());
        QWidget* main = fixture.main();
        if (searchOpen)
            QVERIFY(searchFor(fixture, QStringLiteral("kar")));
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keyClicks(area(main), QStringLiteral("yazi"));
        QTest::keyClick(main, Qt::Key_F3);
        QTest::keyClick(main, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(area(main)->entryText(), QStringLiteral("yazi"));
        QCOMPARE(bool(search()), searchOpen);
        QVERIFY(fixture.fakes.messages.shown().isEmpty());
    }

    // The entry is still in the diary when the main screen was closed by its close box: choosing it opens the screen.
    void closedMainScreen_aChosenResultOpensIt() {
        ProgramFixture fixture;
        fixture.addEntry(QStringLiteral("01.06.2006"), QStringLiteral("08:00:00"), QStringLiteral("deniz ve güneş"));
        QVERIFY(fixture.openMain());
        QVERIFY(searchFor(fixture, QStringLiteral("güneş")));
        QVERIFY(fixture.main()->close());
        QTRY_VERIFY(!fixture.main());

        choose(0, true);
        QWidget* main = fixture.main();
        QVERIFY(main);
        QTRY_COMPARE(QApplication::activeWindow(), main);
        QVERIFY(area(main)->entryText().endsWith(QStringLiteral("deniz ve güneş")));
        QCOMPARE(marks(area(main)), placesOf(area(main), {QStringLiteral("güneş")}));
        QVERIFY(!status().contains(QStringLiteral("artık yok")));
    }
};

QTEST_MAIN(TestSearchShowsFound)
#include "tst_SearchShowsFound.moc"
