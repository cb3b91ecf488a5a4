// SPDX-License-Identifier: GPL-3.0-or-later
// Refilling a list with new texts leaves it as clearing it and adding the texts does, keeping the rows that stay.
#include "ListRows.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Gives `count` dates without those whose index is in `left`. The days run from 01 to 28 and start
// again, so index 2 and index 30 both give "03.05.2006". Sixty rows therefore hold repeated texts,
// and a text alone does not tell which row it is.
QStringList numbered(int count, const QList<int>& left = {}) {
    QStringList texts;
    for (int i = 0; i < count; ++i)
        if (!left.contains(i))
            texts << QStringLiteral("%1.05.2006").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
    return texts;
}

QStringList textsOf(const QListWidget& list) {
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

// A shown list holding `texts`.
struct ShownList {
    // The small fixed size leaves most of sixty rows out of view, so the scroll position means
    // something. The window must be exposed before layout, scrolling and focus can be compared.
    explicit ShownList(const QStringList& texts) {
        list.setUniformItemSizes(true);
        list.resize(200, 150);
        list.addItems(texts);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
    }

    // The user chooses the row `chosen` (none for -1), which is scrolled to.
    void choose(int chosen) {
        // An invalid index takes the current row away, which is how "none" is set.
        list.setCurrentIndex(chosen >= 0 ? list.model()->index(chosen, 0) : QModelIndex());
        if (chosen >= 0)
            list.scrollToItem(list.item(chosen));
        QApplication::processEvents();
    }

    // What the user sees after a change besides the rows: the choice, scroll position, the signals, and where the focus
    // lands.
    QString state(const QSignalSpy& selections, const QSignalSpy& currents) {
        // Lets pending layout and signals finish first, so that they are part of the values read
        // below.
        QApplication::processEvents();
        QStringList facts{QString::number(list.currentRow()), QString::number(list.selectedItems().size()),
                          QString::number(list.verticalScrollBar()->value()), QString::number(selections.count()),
                          QString::number(currents.count())};
        // Moving the focus to another window and back makes the list receive it anew. Qt may make
        // a row current when a list without one gains the focus, so the current row is read a
        // second time afterwards.
        other.show();
        other.activateWindow();
        other.setFocus();
        list.activateWindow();
        list.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        facts << QString::number(list.currentRow());
        return facts.join(u'|');
    }

    QListWidget list;
    QWidget other;
};
} // namespace

// Holds ListRows::replace() to two demands that pull against each other. To the user the list must
// look as if it had been cleared and filled again, which is checked against a second list treated
// in just that way. Underneath, rows found in both the old and the new texts must keep their item
// objects. Both tests run over a table of old and new texts.
class TestListRows final : public QObject {
    Q_OBJECT
private slots:
    void replace_leavesWhatClearAndAddLeave_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("chosen");
        QTest::newRow("the same") << numbered(60) << numbered(60) << 40;
        QTest::newRow("one added at the end") << numbered(60) << numbered(61) << 40;
        // Row 40 is still among the new texts, now as row 39. What becomes of the choice is
        // nevertheless decided by the cleared list, not by the row having stayed.
        QTest::newRow("one deleted in the middle") << numbered(60) << numbered(60, {30}) << 40;
        QTest::newRow("the chosen deleted") << numbered(60) << numbered(60, {40}) << 40;
        QTest::newRow("first and last deleted") << numbered(60) << numbered(60, {0, 59}) << 10;
        QTest::newRow("all deleted") << numbered(60) << QStringList{} << 5;
        QTest::newRow("from empty") << QStringList{} << numbered(60) << -1;
        QTest::newRow("all different") << numbered(60) << QStringList{"a", "b", "c"} << 2;
        // With equal texts only the number of rows changes, so matching by text is ambiguous here.
        QTest::newRow("same texts repeated") << QStringList{"a", "a", "a"} << QStringList{"a", "a"} << 1;
        QTest::newRow("nothing chosen") << numbered(60) << numbered(60, {7}) << -1;
    }

    void replace_leavesWhatClearAndAddLeave() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, chosen);
        // Both lists start with the same rows and the same choice, so a difference at the end can
        // only come from the way they were refilled.
        ShownList cleared(before);
        ShownList replaced(before);
        QApplication::processEvents();
        cleared.choose(chosen);
        replaced.choose(chosen);
        // The spies are made after the choice, so they count only the signals of the refilling.
        QSignalSpy clearedSelections(&cleared.list, &QListWidget::itemSelectionChanged);
        QSignalSpy clearedCurrents(&cleared.list, &QListWidget::currentRowChanged);
        cleared.list.clear();
        cleared.list.addItems(after);

        QSignalSpy replacedSelections(&replaced.list, &QListWidget::itemSelectionChanged);
        QSignalSpy replacedCurrents(&replaced.list, &QListWidget::currentRowChanged);
        ListRows::replace(replaced.list, after);

        QCOMPARE(textsOf(replaced.list), after);
        // The expected state is not written out but taken from the cleared list, so the test
        // follows Qt's own behaviour.
        QCOMPARE(replaced.state(replacedSelections, replacedCurrents),
                 cleared.state(clearedSelections, clearedCurrents));
    }

    void replace_keepsTheRowsThatStay_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("keptBefore");
        QTest::addColumn<int>("keptAfter");
        QTest::newRow("the same, first row") << numbered(60) << numbered(60) << 0 << 0;
        QTest::newRow("the same, last row") << numbered(60) << numbered(60) << 59 << 59;
        QTest::newRow("one added, last old row") << numbered(60) << numbered(61) << 59 << 59;
        // With row 30 gone, old row 31 moves up to row 30 and must still be the same item.
        QTest::newRow("one deleted, row after it") << numbered(60) << numbered(60, {30}) << 31 << 30;
    }

    void replace_keepsTheRowsThatStay() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, keptBefore);
        QFETCH(int, keptAfter);
        QListWidget list;
        list.addItems(before);
        // Kept only for comparing addresses; it is not read through after the replacement, which
        // may have deleted the item.
        const QListWidgetItem* kept = list.item(keptBefore);
        ListRows::replace(list, after);
        // Compares the item objects, not their texts: a new item with the same text would fail.
        QCOMPARE(list.item(keptAfter), kept);
    }
};

QTEST_MAIN(TestListRows)
#include "tst_ListRows.moc"
