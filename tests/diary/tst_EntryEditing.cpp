// SPDX-License-Identifier: GPL-3.0-or-later
// Editing a stored entry on the main screen through input events: Ctrl+D or typing into a shown entry starts it,
// "Kaydet" replaces the entry in its row with the version it replaced kept in the history, the shape checks guard it,
// "Yeni" and "Temizle" leave it, choosing another entry asks about an unsaved edit, and the words of an edit whose
// entry was deleted meanwhile are kept as a new entry.
#include "AnaEkran.h"
#include "DiaryDraft.h"
#include "DraftKeeper.h"
#include "EditingCommands.h"
#include "EntryEditing.h"
#include "EntryHistory.h"
#include "EntryTextArea.h"
#include "MainScreen.h"
#include "Typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {
const QString kDate = QStringLiteral("03.01.2027");
const QString kTime = QStringLiteral("21:14:05");
const QString kOld = QStringLiteral("Bugün İzmir'de yağmur vardı.\nAkşam çay içtik 😀");
const QString kNew = QStringLiteral("Bugün İzmir'de güneş vardı; ılık bir gün");
const QString kConfirmEdit = QStringLiteral("Kaydı değiştiriyorum. Onaylıyormusunuz?");

// A diary with two entries, the main screen open with the editing command, and the first entry shown.
struct EditingDesk {
    ScreenFixture fixture;
    qint64 first = 0;
    qint64 second = 0;

    EditingDesk() {
        first = fixture.addEntry(kDate, kTime, kOld);
        second = fixture.addEntry(QStringLiteral("04.01.2027"), QStringLiteral("08:00:00"), QStringLiteral("ikinci"));
        addEditingCommand(fixture.commands);
    }
    bool openShowingFirst() {
        if (!MainScreen::open(fixture))
            return false;
        MainScreen::clickItem(fixture, rowOf(first));
        return MainScreen::area(fixture)->entryText() == MainScreen::shownEntry(kDate, kTime, kOld);
    }
    int rowOf(qint64 number) const {
        return int(MainScreen::items(MainScreen::list2(fixture)).indexOf(QString::number(number)));
    }
    void pressEdit() const { QTest::keyClick(&fixture.screen(), Qt::Key_D, Qt::ControlModifier); }
    QString storedText(qint64 number) const {
        const Entry entry = fixture.diary.database().fetchEntry(number);
        return Vault::coz(*fixture.key, entry.sealedText, entry.place());
    }
    QLabel* editingLine() const { return fixture.control<QLabel>("LblDuzenleme"); }
    bool editing() const { return editingLine()->isVisible(); }
    std::optional<Draft> draft() const { return DiaryDraft::readDraft(fixture.diary.database(), *fixture.key); }
};
} // namespace

class TestEntryEditing final : public QObject {
    Q_OBJECT
private slots:
    void edit_changeAndSave_keepsTheNumberAndReplacesTheText() {
        EditingDesk desk;
        QVERIFY(desk.openShowingFirst());
        QVERIFY(!desk.fixture.control("Command1")->isEnabled());
        desk.pressEdit();
        QCOMPARE(MainScreen::area(desk.fixture)->entryText(), kOld);
        QCOMPARE(MainScreen::field(desk.fixture, "TxtTarih")->text(), kDate);
        QCOMPARE(MainScreen::field(desk.fixture, "TxtSaat")->text(), kTime);
        QVERIFY(desk.fixture.control("Command1")->isEnabled());
        QVERIFY(desk.editing());
        QCOMPARE(desk.editingLine()->text(),
                 QStringLiteral("Düzenlenen kayıt: %1 — %2 %3").arg(desk.first).arg(kDate, kTime));

        Typing::enter(MainScreen::area(desk.fixture), kNew);
        desk.fixture.type("TxtSaat", QStringLiteral("22:00:00"));
        QSignalSpy changed(&desk.fixture.session(), &Session::entriesChanged);
        MainScreen::save(desk.fixture);

        QCOMPARE(desk.fixture.services.messages.texts(), QStringList{kConfirmEdit});
        QCOMPARE(desk.fixture.diary.count(QStringLiteral("HAYAT")), 2);
        QCOMPARE(desk.storedText(desk.first), kNew);
        QCOMPARE(desk.fixture.diary.database().fetchEntry(desk.first).time, QStringLiteral("22:00:00"));
        QCOMPARE(desk.storedText(desk.second), QStringLiteral("ikinci"));
        const std::vector<EntryVersion> versions =
            EntryHistory(desk.fixture.diary.databasePath()).versions(*desk.fixture.key, desk.first);
        QCOMPARE(versions.size(), std::size_t(1));
        QCOMPARE(versions.front().text, kOld);
        QCOMPARE(versions.front().time, kTime);
        // Replaced at the moment the screen's clock tells.
        QCOMPARE(versions.front().replacedAt, QStringLiteral("07.05.2006 14:05:09"));
        QCOMPARE(desk.fixture.text("LblDurum"), QStringLiteral("Kayıt Başarıyla Değiştirildi"));
        QCOMPARE(MainScreen::items(MainScreen::list2(desk.fixture)).size(), 2);
        QCOMPARE(MainScreen::area(desk.fixture)->entryText(), QString());
        QVERIFY(!desk.editing());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(desk.draft(), std::nullopt);
    }

    void edit_wrongShape_getsTheSaveMessagesAndChangesNothing_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QStringList>("messages");
        const QString warning = QStringLiteral("Kayda Açık Değil. Lütfen hatayı kontrol edin\n");
        QTest::newRow("date") << QStringLiteral("03/01/2027") << kTime
                              << QStringList{QStringLiteral("Tarih Formatı Yanlış"), warning};
        QTest::newRow("time") << kDate << QStringLiteral("21:14")
                              << QStringList{QStringLiteral("Saat Formatı Yanlış"), warning};
        QTest::newRow("both") << QStringLiteral("3.1.27") << QStringLiteral("9")
                              << QStringList{QStringLiteral("Tarih Formatı Yanlış"),
                                             QStringLiteral("Saat Formatı Yanlış"), warning};
    }

    void edit_wrongShape_getsTheSaveMessagesAndChangesNothing() {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QStringList, messages);
        EditingDesk desk;
        QVERIFY(desk.openShowingFirst());
        desk.pressEdit();
        Typing::enter(MainScreen::area(desk.fixture), kNew);
        desk.fixture.type("TxtTarih", date);
        desk.fixture.type("TxtSaat", time);
        desk.fixture.click("Command1");
        QCOMPARE(desk.fixture.services.messages.texts(), messages);
        QCOMPARE(desk.storedText(desk.first), kOld);
        QCOMPARE(desk.fixture.diary.database().fetchEntry(desk.first).date, kDate);
        QCOMPARE(EntryHistory(desk.fixture.diary.databasePath()).countVersions(desk.first), 0);
        QCOMPARE(MainScreen::area(desk.fixture)->entryText(), kNew);
        QVERIFY(desk.editing());
    }

    // The fields of an entry being edited hold its own date and time: the clock that moves them while a new entry is
    // written stands still.
    void edit_theClockLeavesTheFieldsAlone() {
        EditingDesk desk;
        QVERIFY(desk.openShowingFirst());
        desk.pressEdit();
        auto* tick = desk.fixture.screen().findChild<QTimer*>(QStringLiteral("SaatTakibi"));
        QVERIFY(tick);
        QVERIFY(!tick->isActive());
        desk.fixture.services.clock.moment = desk.fixture.services.clock.moment.addSecs(3600);
        Typing::enter(MainScreen::area(desk.fixture), kNew);
        QVERIFY(!tick->isActive());
        QCOMPARE(MainScreen::field(desk.fixture, "TxtTarih")->text(), kDate);
        QCOMPARE(MainScreen::field(desk.fixture, "TxtSaat")->text(), kTime);
        // "Yeni" gives the clock the fields back.
        desk.fixture.click("Command4");
        QVERIFY(tick->isActive());
    }

    void typingIntoAShownEntry_startsEditingIt_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        // The caret goes to the end of the text, or to the start of the header, before the letter is typed.
        QTest::newRow("at the end") << int(Qt::Key_End) << kOld + QStringLiteral("!") << int(kOld.size() + 1);
        QTest::newRow("in the header") << int(Qt::Key_Home) << QStringLiteral("!") + kOld << 1;
    }

    void typingIntoAShownEntry_startsEditingIt() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, caret);
        EditingDesk desk;
        QVERIFY(desk.openShowingFirst());
        EntryTextArea* area = MainScreen::area(desk.fixture);
        area->setFocus();
        QTest::keyClick(area, Qt::Key(key), Qt::ControlModifier);
        QTest::keyClicks(area, QStringLiteral("!"));
        QTRY_VERIFY(desk.editing());
        QCOMPARE(area->entryText(), text);
        QCOMPARE(area->textCursor().position(), caret);
        QVERIFY(desk.fixture.control("Command1")->isEnabled());
        MainScreen::save(desk.fixture);
        QCOMPARE(desk.storedText(desk.first), text);
        QCOMPARE(desk.fixture.diary.count(QStringLiteral("HAYAT")), 2);
    }

    // Text typed for a new entry gives way to an entry chosen in the list and comes back with Ctrl+Z: as the new entry
    // it was, never as an edit of the entry shown.
    void undoWhileReading_bringsBackTheNewEntry_notAnEdit() {
        EditingDesk desk;
        QVERIFY(MainScreen::open(desk.fixture));
        Typing::enter(MainScreen::area(desk.fixture), kNew);
        MainScreen::clickItem(desk.fixture, desk.rowOf(desk.first));
        QTest::keyClick(MainScreen::area(desk.fixture), Qt::Key_Z, Qt::ControlModifier);
        QTRY_VERIFY(desk.fixture.control("Command1")->isEnabled());
        QVERIFY(!desk.editing());
        QCOMPARE(MainScreen::area(desk.fixture)->entryText(), kNew);
        MainScreen::save(desk.fixture);
        QCOMPARE(desk.fixture.diary.count(QStringLiteral("HAYAT")), 3);
        QCOMPARE(desk.storedText(desk.first), kOld);
    }

    void choosingAnother_withAnUnsavedEdit_asksWhetherToKeepIt_data() {
        QTest::addColumn<bool>("keep");
        QTest::newRow("Yes keeps it as the draft of the edit") << true;
        QTest::newRow("No lets it go") << false;
    }

    void choosingAnother_withAnUnsavedEdit_asksWhetherToKeepIt() {
        QFETCH(bool, keep);
        EditingDesk desk;
        QVERIFY(desk.openShowingFirst());
        desk.pressEdit();
        Typing::enter(MainScreen::area(desk.fixture), kNew);
        desk.fixture.services.messages.answerNext(keep ? MessageAnswer::Yes : MessageAnswer::No);
        MainScreen::clickItem(desk.fixture, desk.rowOf(desk.second));
        QCOMPARE(desk.fixture.services.messages.texts(), QStringList{EntryEditing::kKeepUnsavedEdit});
        QCOMPARE(
            MainScreen::area(desk.fixture)->entryText(),
            MainScreen::shownEntry(QStringLiteral("04.01.2027"), QStringLiteral("08:00:00"), QStringLiteral("ikinci")));
        QVERIFY(!desk.editing());
        QCOMPARE(desk.storedText(desk.first), kOld);
        const std::optional<Draft> expected =
            keep ? std::optional(Draft{kNew, DraftEdit{desk.first, kDate, kTime}}) : std::nullopt;
        QCOMPARE(desk.draft(), expected);
    }

    // An edit that changed nothing gives way without a question.
    void choosingAnother_afterAnUnchangedEdit_asksNothing() {
        EditingDesk desk;
        QVERIFY(desk.openShowingFirst());
        desk.pressEdit();
        MainScreen::clickItem(desk.fixture, desk.rowOf(desk.second));
        QCOMPARE(desk.fixture.services.messages.texts(), QStringList());
        QCOMPARE(desk.draft(), std::nullopt);
    }

    void yeniAndTemizle_leaveEditing_withoutChangingTheEntry_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Yeni") << QStringLiteral("Command4");
        QTest::newRow("Temizle") << QStringLiteral("Command2");
    }

    void yeniAndTemizle_leaveEditing_withoutChangingTheEntry() {
        QFETCH(QString, button);
        EditingDesk desk;
        QVERIFY(desk.openShowingFirst());
        desk.pressEdit();
        Typing::enter(MainScreen::area(desk.fixture), kNew);
        desk.fixture.services.messages.answerNext(MessageAnswer::Yes);
        desk.fixture.click(button.toLatin1().constData());
        QVERIFY(!desk.editing());
        QCOMPARE(MainScreen::area(desk.fixture)->entryText(), QString());
        Typing::enter(MainScreen::area(desk.fixture), QStringLiteral("yeni bir kayıt"));
        MainScreen::save(desk.fixture);
        QCOMPARE(desk.fixture.diary.count(QStringLiteral("HAYAT")), 3);
        QCOMPARE(desk.storedText(desk.first), kOld);
        QCOMPARE(EntryHistory(desk.fixture.diary.databasePath()).countVersions(desk.first), 0);
    }

    // Deleting the entry being edited takes the edit with it, and the entry's history goes too.
    void deletingTheEditedEntry_endsTheEditAndItsHistory() {
        EditingDesk desk;
        QVERIFY(desk.openShowingFirst());
        desk.pressEdit();
        Typing::enter(MainScreen::area(desk.fixture), kNew);
        MainScreen::save(desk.fixture);
        MainScreen::clickItem(desk.fixture, desk.rowOf(desk.first));
        desk.pressEdit();
        Typing::enter(MainScreen::area(desk.fixture), QStringLiteral("üçüncü hâli"));
        desk.fixture.services.messages.answerNext(MessageAnswer::Yes);
        desk.fixture.click("Command5");
        QCOMPARE(desk.fixture.diary.count(QStringLiteral("HAYAT")), 1);
        QCOMPARE(desk.fixture.diary.count(QStringLiteral("GECMIS")), 0);
        QVERIFY(!desk.editing());
        QCOMPARE(MainScreen::area(desk.fixture)->entryText(), QString());
        QCOMPARE(desk.draft(), std::nullopt);
    }

    // After a deletion the text area is empty with "Kaydet" off; what is typed there is a new entry that can be saved
    // and that the draft keeps, never text that no button can store.
    void typingAfterADeletion_writesANewEntry() {
        EditingDesk desk;
        QVERIFY(desk.openShowingFirst());
        desk.fixture.services.messages.answerNext(MessageAnswer::Yes);
        desk.fixture.click("Command5");
        QVERIFY(!desk.fixture.control("Command1")->isEnabled());
        Typing::enter(MainScreen::area(desk.fixture), kNew);
        QTRY_VERIFY(desk.fixture.control("Command1")->isEnabled());
        QVERIFY(!desk.editing());
        QVERIFY(desk.fixture.screen().findChild<DraftKeeper*>()->keepNow());
        QCOMPARE(desk.draft(), Draft({kNew, std::nullopt}));
        MainScreen::save(desk.fixture);
        QCOMPARE(desk.fixture.diary.count(QStringLiteral("HAYAT")), 2);
        const qint64 added = MainScreen::items(MainScreen::list2(desk.fixture)).last().toLongLong();
        QCOMPARE(desk.storedText(added), kNew);
    }

    void editOfAnEntryDeletedMeanwhile_isKeptAsANewEntry() {
        EditingDesk desk;
        QVERIFY(desk.openShowingFirst());
        desk.pressEdit();
        Typing::enter(MainScreen::area(desk.fixture), kNew);
        // Deleted behind the screen's back, as a sync from another computer does.
        desk.fixture.diary.database().deleteEntry(desk.first);
        MainScreen::save(desk.fixture);
        QCOMPARE(desk.fixture.diary.count(QStringLiteral("HAYAT")), 2);
        const QStringList numbers = MainScreen::items(MainScreen::list2(desk.fixture));
        QVERIFY(!numbers.contains(QString::number(desk.first)));
        const qint64 added = numbers.last().toLongLong();
        QVERIFY(added > desk.second);
        QCOMPARE(desk.storedText(added), kNew);
        QCOMPARE(desk.fixture.diary.database().fetchEntry(added).date, kDate);
        QCOMPARE(desk.fixture.text("LblDurum"), QStringLiteral("Kayıt Başarıyla Eklendi"));
        QVERIFY(desk.fixture.text("LblBildirim").contains(QStringLiteral("bu arada silinmişti")));
        QVERIFY(!desk.editing());
    }

    void quittingWithAnUnsavedEdit_asksWhetherToKeepIt() {
        EditingDesk desk;
        QVERIFY(desk.openShowingFirst());
        desk.pressEdit();
        Typing::enter(MainScreen::area(desk.fixture), kNew);
        desk.fixture.services.messages.answerNext(MessageAnswer::Yes);
        desk.fixture.services.messages.answerNext(MessageAnswer::Yes);
        desk.fixture.click("Command7");
        QCOMPARE(desk.fixture.services.messages.texts().last(), EntryEditing::kKeepUnsavedEdit);
        QCOMPARE(desk.draft(), std::optional(Draft{kNew, DraftEdit{desk.first, kDate, kTime}}));
    }

    void typedIntoShown_keepsTheTypedChangeWithoutTheHeader_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("textCaret");
        // The shown text is "H\n" (a header of two characters) and "abc".
        QTest::newRow("typed inside the text") << QStringLiteral("H\nabXc") << 5 << QStringLiteral("abXc") << 3;
        QTest::newRow("deleted the last letter") << QStringLiteral("H\nab") << 4 << QStringLiteral("ab") << 2;
        QTest::newRow("typed before the header") << QStringLiteral("XH\nabc") << 1 << QStringLiteral("Xabc") << 1;
        QTest::newRow("the header deleted") << QStringLiteral("abc") << 0 << QStringLiteral("abc") << 0;
        QTest::newRow("all replaced") << QStringLiteral("yeni") << 4 << QStringLiteral("yeni") << 4;
    }

    void typedIntoShown_keepsTheTypedChangeWithoutTheHeader() {
        QFETCH(QString, typed);
        QFETCH(int, caret);
        QFETCH(QString, text);
        QFETCH(int, textCaret);
        const EntryEditing::Typed edit = EntryEditing::typedIntoShown(QStringLiteral("H\nabc"), 2, typed, caret);
        QCOMPARE(edit.text, text);
        QCOMPARE(edit.caret, textCaret);
    }
};

QTEST_MAIN(TestEntryEditing)
#include "tst_EntryEditing.moc"
