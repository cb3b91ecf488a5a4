// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnaEkran.h"
#include "EntryTextArea.h"
#include "ExpectFailure.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "MainScreen.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>

using namespace MainScreen;

namespace {
// The status line carries this text from the moment the controls are built, and a load leaves it
// there even when the diary cannot be read. Tests therefore compare LblDurum with it after an
// action to show that no refusal or success text was written over it.
const QString kReady = QStringLiteral("Veri Tabanı Kullanıma Hazır");

// Two renderings of the same picture: same size, and no colour further apart than anti-aliased text may be.
bool looksAlike(const QPixmap& shown, const QPixmap& picture) {
    // Both pictures are brought to the same unpremultiplied 32-bit format first, so that the
    // channel values read below mean the same in each and a different storage format alone cannot
    // make the pictures differ.
    const QImage a = shown.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage b = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    // Two null images have equal sizes and no pixels, so without the first test a missing picture
    // would match another missing one. Testing one side is enough: a null second image has another
    // size than a valid first one.
    if (a.isNull() || a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // The largest difference among the four channels decides, not their sum: red 200
            // against 216 passes, 200 against 217 fails, however close the other three channels
            // are.
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                          std::abs(qAlpha(p) - qAlpha(q))}) > 16)
                return false;
        }
    }
    return true;
}

// Turns a shown message into one line such as "Saat Hatası | Saat Formatı Yanlış | Ok | Critical".
// box() builds the expected lines in the same order with the same separators, so a change to the
// form here must be made there too, or each comparison of boxes breaks.
QString describe(const Message& message) {
    // An icon other than Critical or Information is described as "None", so a test that expects
    // "None" cannot tell a message without an icon from one with some further kind.
    const QString icon = message.icon == MessageIcon::Critical      ? QStringLiteral("Critical")
                         : message.icon == MessageIcon::Information ? QStringLiteral("Information")
                                                                    : QStringLiteral("None");
    // In the same way, whatever is not YesNo reads as "Ok".
    const QString buttons = message.buttons == MessageButtons::YesNo ? QStringLiteral("YesNo") : QStringLiteral("Ok");
    return message.title + QStringLiteral(" | ") + message.text + QStringLiteral(" | ") + buttons +
           QStringLiteral(" | ") + icon;
}

// The expected side of describe(). The words for buttons and icon are plain ASCII and must be
// spelled as describe() spells them; title and text come as QString because they carry Turkish
// letters.
QString box(const QString& title, const QString& text, const char* buttons, const char* icon) {
    return title + QStringLiteral(" | ") + text + QStringLiteral(" | ") + QLatin1String(buttons) +
           QStringLiteral(" | ") + QLatin1String(icon);
}

const QString kDateBox = box(QStringLiteral("Tarih Hatası"), QStringLiteral("Tarih Formatı Yanlış"), "Ok", "Critical");
const QString kTimeBox = box(QStringLiteral("Saat Hatası"), QStringLiteral("Saat Formatı Yanlış"), "Ok", "Critical");
// Follows the boxes about the single fields whenever one of them was refused. The line break at
// the end belongs to the text and is compared with the rest.
const QString kWarningBox =
    box(QStringLiteral("Uyarı!"), QStringLiteral("Kayda Açık Değil. Lütfen hatayı kontrol edin\n"), "Ok", "Critical");
// The title and the question are compared letter by letter, spelling included, so a corrected
// wording on the screen has to be corrected here as well.
const QString kSaveBox =
    box(QStringLiteral("Kayıt Onayı"), QStringLiteral("Dökümanı Kaydediyorum. Onaylıyormusunuz?"), "YesNo", "None");
const QString kDeleteBox =
    box(QStringLiteral("Kayıt Silme Onayı"), QStringLiteral("Kaydı silmek istediğinize EMİNMİSİNİZ?"), "YesNo", "None");

// The description the store gives for an operation on a diary folder without DATA.MDB.
QString missingFileDescription(const TestDiary& diary) {
    // Lists the entries just to provoke the failure, so the file has to be gone when this is
    // called. The tests reuse the description for fetching, saving and deleting too, and so rely
    // on the store wording a missing file alike for these operations.
    try {
        diary.database().listEntries();
    } catch (const Failure& failure) {
        return failure.description();
    }
    // Reached when listing succeeded, that is, when the file was there after all. The expected
    // text then lacks its description, and the comparison with the real message fails.
    return QString();
}

// The message boxes shown so far, each described by its title, text, buttons and icon.
QStringList boxes(const ScreenFixture& desk) {
    // The list grows over the whole life of the fixture and keeps the order in which the boxes
    // appeared. A test that acts twice must therefore expect the earlier boxes as well, as
    // view_sameEntryAgain_fetchesItAfresh does with sizes 1 and then 2.
    QStringList described;
    for (const Message& message : desk.services.messages.shown())
        described << describe(message);
    return described;
}
} // namespace

// Drives the main diary screen through its widgets and compares what it shows with what the diary
// file holds. Each test builds its own ScreenFixture, with its own diary, clock, message boxes,
// pause and navigator, so tests do not depend on their order. A slot ending in _data supplies the
// rows for the slot of the same name, which Qt Test runs once per row. Answers to message boxes
// are queued with answerNext before the click that asks, because the question is answered while
// the click is still being handled.
class TestAnaEkran final : public QObject {
    Q_OBJECT
private slots:
    // The tag of each row is the object name of the control, and the test looks the control up by
    // it; a row cannot be renamed freely. The places are relative to the client area and hold
    // before the window is opened: Command2 stands at x 136 here, while
    // layout_followsTheWindowHeight expects 133 once the window has been laid out.
    void controls_standAtTheirDesignPlaces_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Label1") << "Tarih :" << QRect(16, 16, 65, 17);
        QTest::newRow("TxtTarih") << "" << QRect(64, 16, 65, 13);
        QTest::newRow("Label2") << "Saat :" << QRect(160, 16, 57, 25);
        QTest::newRow("TxtSaat") << "" << QRect(216, 16, 57, 13);
        // The caption is empty because the count is filled in by the load. The width of 97 is only
        // the starting width, see load_hundredThousandEntries_countIsShownWhole.
        QTest::newRow("lblverisay") << "" << QRect(304, 16, 97, 17);
        QTest::newRow("YaziAlani") << "" << QRect(16, 40, 441, 377);
        QTest::newRow("Command1") << "&Kaydet" << QRect(16, 448, 105, 25);
        QTest::newRow("Command2") << "&Temizle" << QRect(136, 448, 105, 25);
        QTest::newRow("Command3") << "Yönetici &Şifremi Değiştir" << QRect(248, 448, 153, 25);
        QTest::newRow("Label3") << "Kayıt Tarihi - No" << QRect(464, 40, 89, 17);
        QTest::newRow("List1") << "" << QRect(464, 64, 105, 254);
        QTest::newRow("List2") << "" << QRect(568, 64, 25, 251);
        QTest::newRow("Command4") << "&Yeni" << QRect(464, 328, 105, 25);
        QTest::newRow("Command5") << "&Sil" << QRect(464, 360, 105, 25);
        QTest::newRow("Command6") << "&Hakkında" << QRect(464, 392, 105, 25);
        QTest::newRow("Command8") << "Yaz&dır" << QRect(464, 424, 105, 25);
        QTest::newRow("Command9") << "Yedekle" << QRect(464, 456, 105, 25);
        QTest::newRow("Command7") << "&Ç ı K ı Ş" << QRect(464, 488, 105, 25);
        QTest::newRow("LblYaziciAdi") << "" << QRect(576, 40, 345, 17);
        QTest::newRow("Image1") << "" << QRect(632, 80, 300, 300);
        QTest::newRow("Image2") << "" << QRect(576, 384, 367, 123);
        QTest::newRow("LblDurum") << kReady << QRect(584, 512, 369, 17);
    }

    void controls_standAtTheirDesignPlaces() {
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        // The fixture is built but not opened, so neither a load nor the layout that follows the
        // window's height has changed captions or places yet.
        ScreenFixture desk;
        desk.build<AnaEkran>();
        const QByteArray name = QTest::currentDataTag();
        QWidget* control = desk.control(name.constData());
        // geometry() is relative to the parent, so the places compared next mean something only if
        // the parent is the client area itself.
        QCOMPARE(control->parentWidget(), clientArea(desk));
        QCOMPARE(control->geometry(), place);
        // Read as a property so that one line serves labels, fields and buttons. A widget without
        // a "text" property, such as the two lists, gives an invalid value, which converts to the
        // empty string that its row expects.
        QCOMPARE(control->property("text").toString(), caption);
        // The client area holds these 22 controls, the notice line under the status line and the line naming the
        // entry being edited, and nothing else; the print dialog needs no widget.
        QCOMPARE(clientArea(desk)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 24);
        QVERIFY(desk.control("LblBildirim"));
        QVERIFY(desk.control("LblDuzenleme"));
    }

    // The "Saat :" label reaches one pixel into the text area; the area's edge is drawn over it, as boxes always lie
    // above labels.
    void textArea_liesAboveTheTimeLabel() {
        ScreenFixture desk;
        desk.build<AnaEkran>();
        const QWidget* area = desk.control("YaziAlani");
        // The label covers the pixel rows 16 to 40 (top 16, height 25) and the text area starts at
        // row 40, so (170, 40) lies in the one row where both are present; x 170 is inside both as
        // well.
        const QWidget* shown = clientArea(desk)->childAt(170, 40);
        // childAt gives the innermost widget at the point, which may be a part inside the text
        // area rather than the area itself, hence the second half of the condition.
        QVERIFY(shown == area || area->isAncestorOf(shown));
    }

    void window_opensMaximised_withItsCaptionIconAndPictures() {
        ScreenFixture desk;
        QVERIFY(open(desk));
        Screen& screen = desk.screen();
        QCOMPARE(screen.windowTitle(),
                 QStringLiteral("Korvanis Türvük V1.0.1 - Powered by Korvanis with Yelkovan_Tim"));
        QVERIFY(screen.windowState().testFlag(Qt::WindowMaximized));
        // The icon is compared as a picture and not as an object: both are drawn at 32 pixels, and
        // looksAlike allows for small differences in the drawing of edges.
        QVERIFY(looksAlike(screen.windowIcon().pixmap(32), QIcon(":/assets/icon.svg").pixmap(32)));
        // List2 holds the entry numbers that belong to the rows of List1. It works as data behind
        // the visible list and must stay hidden from the user.
        QVERIFY(list2(desk)->isHidden());
        QVERIFY(list1(desk)->isVisible());
        auto* banner = desk.control<QLabel>("Image2");
        QCOMPARE(banner->toolTip(), QStringLiteral("Korvanis Türvük V.1.0 Powered by Yelkovan_Tim"));
        QCOMPARE(banner->frameShape(), QFrame::Box);
        QCOMPARE(banner->lineWidth(), 1);
        auto* logo = desk.control<QLabel>("Image1");
        QCOMPARE(logo->frameShape(), QFrame::NoFrame);
        QVERIFY(logo->hasScaledContents());
        QVERIFY(looksAlike(logo->pixmap(), QIcon(":/assets/logo.svg").pixmap(300, 300)));
        QVERIFY(banner->hasScaledContents());
        // looksAlike refuses pictures of different sizes, so the expected one is drawn at the size
        // the banner has now.
        QVERIFY(looksAlike(banner->pixmap(), QIcon(":/assets/banner.svg").pixmap(banner->size())));
        // No default button: Enter presses nothing by itself.
        for (QPushButton* button : screen.findChildren<QPushButton*>()) {
            // Both flags matter: a push button in a dialog is auto-default unless this is switched
            // off, and then becomes the default as soon as it takes the focus. The object name is
            // printed to tell which button failed.
            QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->objectName()));
        }
    }

    void looks_followTheDesign() {
        ScreenFixture desk;
        desk.build<AnaEkran>();
        auto* date = desk.control<QLineEdit>("TxtTarih");
        QCOMPARE(date->palette().color(QPalette::Base), QColor(255, 192, 128));
        QVERIFY(date->font().bold());
        // The alignment may also carry a vertical flag, so the horizontal one is masked out before
        // it is compared.
        QCOMPARE(date->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        // Both fields have the normal sunken border; only the login's box is borderless.
        QVERIFY(date->hasFrame());
        QVERIFY(desk.control<QLineEdit>("TxtSaat")->hasFrame());
        QCOMPARE(desk.control<QLineEdit>("TxtSaat")->palette().color(QPalette::Base), QColor(255, 192, 128));
        QCOMPARE(area(desk)->palette().color(QPalette::Base), QColor(Qt::black));
        QCOMPARE(area(desk)->palette().color(QPalette::Text), QColor(192, 192, 192));
        QCOMPARE(area(desk)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(list1(desk)->palette().color(QPalette::Text), QColor(255, 255, 0));
        QCOMPARE(list1(desk)->font().family(), QStringLiteral("Arial"));
        QVERIFY(list1(desk)->font().bold());
        // Row n of List1 belongs to the number in row n of List2. A list that sorted itself would
        // move its own items alone and leave the dates standing beside the numbers of other
        // entries.
        QVERIFY(!list1(desk)->isSortingEnabled());
        auto* printerLine = desk.control<QLabel>("LblYaziciAdi");
        QCOMPARE(printerLine->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        QCOMPARE(printerLine->font().family(), QStringLiteral("Arial"));
        // The size is a fraction of a point, so it is read with pointSizeF; pointSize would give a
        // whole number.
        QCOMPARE(printerLine->font().pointSizeF(), 9.75);
        QCOMPARE(desk.control<QLabel>("LblDurum")->palette().color(QPalette::WindowText), QColor(64, 64, 64));
        QCOMPARE(clientArea(desk)->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(clientArea(desk)->font().pointSizeF(), 8.25);
    }

    void tabOrder_followsTheDesign() {
        ScreenFixture desk;
        desk.build<AnaEkran>();
        QStringList order;
        QWidget* widget = area(desk);
        // The focus chain is a ring, so the walk starts at the text area and ends when it comes
        // back there. The test stands at the end of the loop because the first widget is also the
        // one that stops it.
        do {
            // The chain also runs through the window and through inner parts of the lists and the
            // text area. Only direct children of the client area that take the focus by Tab are
            // counted.
            if (widget->parentWidget() == clientArea(desk) && (widget->focusPolicy() & Qt::TabFocus))
                order << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != area(desk));
        // List2 is in the ring although it is hidden. Qt passes over hidden widgets when the user
        // presses Tab, so from Command9 the focus goes on to the text area.
        QCOMPARE(order, QStringList({"YaziAlani", "Command1", "TxtTarih", "TxtSaat", "Command2", "List1", "Command3",
                                     "Command4", "Command5", "Command6", "Command7", "Command8", "Command9", "List2"}));
    }

    // Tab leaves the text area for "&Kaydet" and Shift+Tab comes back, as the tab order says; neither types a tab.
    // A tab that is pasted stays in the text.
    void tabKeys_inTheTextArea_moveTheFocus_pastedTabStays() {
        ScreenFixture desk;
        QVERIFY(open(desk));
        EntryTextArea* text = area(desk);
        text->setFocus();
        QTest::keyClicks(text, QStringLiteral("yaz"));
        QTest::keyClick(text, Qt::Key_Tab);
        QCOMPARE(ScreenFixture::focused(), QStringLiteral("Command1"));
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift still held; sending
        // Key_Tab with Shift would not be what a keyboard delivers.
        QTest::keyClick(desk.control("Command1"), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(ScreenFixture::focused(), QStringLiteral("YaziAlani"));
        QTest::keyClick(text, Qt::Key_Backtab, Qt::ShiftModifier);
        // Going back from the first control wraps round to the end of the order. List2 comes last
        // there but is hidden, so Command9 gets the focus.
        QCOMPARE(ScreenFixture::focused(), QStringLiteral("Command9"));
        // Three tab keys have been pressed by now, two of them in the text area, and none has left
        // a character in the text.
        QCOMPARE(text->entryText(), QStringLiteral("yaz"));

        text->setFocus();
        // The cursor is put at the end so that the pasted text follows "yaz"; the expected text
        // depends on it.
        text->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(QStringLiteral("\tsekme\t"));
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(text->entryText(), QStringLiteral("yaz\tsekme\t"));
        QCOMPARE(ScreenFixture::focused(), QStringLiteral("YaziAlani"));
    }

    // A right click on the list opens the context menu and nothing else: the choice stays, no entry is fetched, the
    // text in the area stays as it is.
    void rightClickOnTheList_onlyOpensTheMenu_data() {
        QTest::addColumn<bool>("reading");
        QTest::newRow("writing a new entry") << false;
        QTest::newRow("reading the first entry") << true;
    }

    // Runs in both modes, since a wrong reaction would show differently: while reading, the right
    // click could fetch the second entry over the first; while writing, it could replace the typed
    // text and switch saving off.
    void rightClickOnTheList_onlyOpensTheMenu() {
        QFETCH(bool, reading);
        ScreenFixture desk;
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("birinci"));
        desk.addEntry(QStringLiteral("08.05.2006"), QStringLiteral("09:00:00"), QStringLiteral("ikinci"));
        QVERIFY(open(desk));
        if (reading)
            clickItem(desk, 0);
        else
            QTest::keyClicks(area(desk), QStringLiteral("yaziyorum"));
        const QString shown = area(desk)->entryText();
        // The items themselves are remembered, not their texts, so the comparison at the end asks
        // for the very same item to be chosen. While a new entry is written, this list is empty
        // and must still be empty afterwards.
        const QList<QListWidgetItem*> chosen = list1(desk)->selectedItems();
        // Row 0 while reading the first entry and -1 while writing, as nothing has been chosen
        // then.
        const int numberRow = list2(desk)->currentRow();
        const bool writing = desk.control("Command1")->isEnabled();

        // Through the window, as the system delivers a click: that way the right button also brings the menu.
        QListWidget* list = list1(desk);
        QWidget* window = list->window();
        // The click aims at the second item, which is not chosen in either mode, so that a choice
        // made by the right button could not go unnoticed. The item's centre is given in the
        // list's viewport and has to be converted to the window's coordinates, because the event
        // is sent to the window.
        const QPoint at = list->viewport()->mapTo(window, list->visualItemRect(list->item(1)).center());
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
        auto* menu = desk.screen().findChild<QMenu*>(QStringLiteral("AnaEkranMenu"));
        QVERIFY(menu);
        // The menu need not be on the screen as soon as the click returns, so the check is
        // repeated until it is visible or the time runs out.
        QTRY_VERIFY(menu->isVisible());
        // An open popup menu takes mouse and keys for itself, so it is closed before the rest is
        // checked.
        menu->close();

        QCOMPARE(area(desk)->entryText(), shown);
        QCOMPARE(list->selectedItems(), chosen);
        QCOMPARE(list2(desk)->currentRow(), numberRow);
        QCOMPARE(desk.control("Command1")->isEnabled(), writing);
        QVERIFY(boxes(desk).isEmpty());
    }

    // An empty diary is not an error: the count reads 0 and the date and time fields are filled
    // from the fixture's clock, which starts at 07.05.2006 14:05:09. Compare
    // load_missingDatabase_saysSo_andListsStayEmpty, where the count and the date stay blank.
    void load_emptyTable_countsZero() {
        ScreenFixture desk;
        QVERIFY(open(desk));
        QCOMPARE(list1(desk)->count(), 0);
        QCOMPARE(list2(desk)->count(), 0);
        QCOMPARE(desk.text("lblverisay"), QStringLiteral("Kayıt Sayısı : 0"));
        QCOMPARE(desk.text("TxtTarih"), QStringLiteral("07.05.2006"));
        QCOMPARE(desk.text("TxtSaat"), QStringLiteral("14:05:09"));
        QCOMPARE(desk.text("LblDurum"), kReady);
        QCOMPARE(desk.text("LblYaziciAdi"), QStringLiteral("Yazıcı Adı : Test Yazıcısı"));
        QVERIFY(desk.control("Command1")->isEnabled());
        QVERIFY(boxes(desk).isEmpty());
    }

    // Two of the three entries share a date, so List1 shows the same text twice and only the
    // numbers in List2 tell the rows apart.
    void load_listsEntriesInOrder_withTheirNumbersInStep() {
        ScreenFixture desk;
        const qint64 first =
            desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("a"));
        const qint64 second =
            desk.addEntry(QStringLiteral("08.05.2006"), QStringLiteral("09:00:00"), QStringLiteral("b"));
        const qint64 third =
            desk.addEntry(QStringLiteral("08.05.2006"), QStringLiteral("10:00:00"), QStringLiteral("c"));
        QVERIFY(open(desk));
        QCOMPARE(items(list1(desk)), QStringList({"07.05.2006", "08.05.2006", "08.05.2006"}));
        QCOMPARE(items(list2(desk)),
                 QStringList({QString::number(first), QString::number(second), QString::number(third)}));
        QCOMPARE(desk.text("lblverisay"), QStringLiteral("Kayıt Sayısı : 3"));
        // A load leaves nothing chosen in either list, so Sil has no entry to act on until the
        // user chooses one.
        QCOMPARE(list1(desk)->selectedItems().size(), 0);
        QCOMPARE(list2(desk)->currentRow(), -1);
        QCOMPARE(area(desk)->entryText(), QString());
    }

    // A count of six digits does not fit the label's design width; the label grows to show all of it.
    void load_hundredThousandEntries_countIsShownWhole() {
        ScreenFixture desk;
        // One recursive statement writes the 100000 rows, which is far quicker than adding them
        // one by one. The VERI of each is a single zero byte and not a sealed text; that is enough
        // here because the test lists the entries without opening one.
        desk.diary.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                          "100000) INSERT INTO HAYAT (TARIH, SAAT, VERI) SELECT '07.05.2006', "
                                          "'14:05:09', x'00' FROM n"));
        QVERIFY(open(desk));
        auto* count = desk.control<QLabel>("lblverisay");
        QCOMPARE(count->text(), QStringLiteral("Kayıt Sayısı : 100000"));
        // The width the text needs in the label's own font is compared with the space inside its
        // margins, so the check holds whatever font the platform puts in place of the wanted one.
        QVERIFY2(count->fontMetrics().horizontalAdvance(count->text()) <= count->contentsRect().width(),
                 qPrintable(QString::number(count->width())));
        // The label keeps its corner and grows to the right and not to both sides.
        QCOMPARE(count->pos(), QPoint(304, 16));
    }

    void load_missingDatabase_saysSo_andListsStayEmpty() {
        // With false the fixture starts without a diary file, so the very first load fails.
        ScreenFixture desk(false);
        QVERIFY(open(desk));
        const QString expected = QStringLiteral("HATAAA VARRRR !!! \n") + missingFileDescription(desk.diary);
        QCOMPARE(boxes(desk), QStringList({box(kApplicationTitle, expected, "Ok", "None")}));
        QCOMPARE(list1(desk)->count(), 0);
        QCOMPARE(list2(desk)->count(), 0);
        // The count stays blank and does not say 0, which would claim that a diary was read and
        // found empty.
        QCOMPARE(desk.text("lblverisay"), QString());
        QCOMPARE(desk.text("TxtTarih"), QString());
        QCOMPARE(desk.text("LblDurum"), kReady);
    }

    // Rows 1 and 2 carry the same date with different times and texts. A screen that looked an
    // entry up by its date instead of its number would show the wrong one for one of them.
    void view_showsTheChosenEntryUnderItsHeader_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("first (index 0)") << 0;
        QTest::newRow("same date as the next one") << 1;
        QTest::newRow("same date as the one before") << 2;
        QTest::newRow("last") << 3;
    }

    void view_showsTheChosenEntryUnderItsHeader() {
        QFETCH(int, row);
        const QStringList dates = {"07.05.2006", "08.05.2006", "08.05.2006", "09.05.2006"};
        const QStringList times = {"14:05:09", "09:00:00", "21:30:00", "23:59:59"};
        // The texts cover what could be changed on the way through sealing and display: a tab
        // after a line break, letters outside ASCII, an emoji that takes two UTF-16 units, and CR
        // LF beside plain LF.
        const QStringList texts = {"ilk gün", "sabah\n\tikinci satır\nüçüncü satır", "akşam, aynı gün",
                                   "son: ÿ 😀\r\nCR LF ile"};
        ScreenFixture desk;
        for (int i = 0; i < dates.size(); ++i)
            desk.addEntry(dates[i], times[i], texts[i]);
        QVERIFY(open(desk));
        // The clock is moved on after the load. The fields checked below must still show
        // 07.05.2006 and 14:05:09, which proves that choosing an entry does not refresh them.
        desk.services.clock.moment = QDateTime(QDate(2010, 1, 2), QTime(3, 4, 5));

        clickItem(desk, row);

        QCOMPARE(area(desk)->entryText(), shownEntry(dates[row], times[row], texts[row]));
        const QTextDocument* document = area(desk)->document();
        // The area shows a header of two lines before the text: for row 0 "07.05.2006 - 14:05:09"
        // and then 35 dashes. The date and time of the entry appear here, while the two fields
        // above keep those of the load.
        QCOMPARE(document->findBlockByNumber(0).text(), dates[row] + QStringLiteral(" - ") + times[row]);
        QCOMPARE(document->findBlockByNumber(1).text(), QString(35, QLatin1Char('-')));
        // Block 2 is the first line of the entry itself. The text is cut at LF or CR LF, so
        // "sabah\n\tikinci satır..." gives "sabah" and the last row gives "son: ÿ 😀" without a
        // trailing CR.
        QCOMPARE(document->findBlockByNumber(2).text(), texts[row].section(QRegularExpression("\r?\n"), 0, 0));
        QCOMPARE(list2(desk)->currentRow(), row);
        QVERIFY(!desk.control("Command1")->isEnabled());
        QCOMPARE(desk.text("TxtTarih"), QStringLiteral("07.05.2006"));
        QCOMPARE(desk.text("TxtSaat"), QStringLiteral("14:05:09"));
        QCOMPARE(desk.text("LblDurum"), kReady);
        QVERIFY(boxes(desk).isEmpty());
    }

    void view_readingMode_typingDoesNotSwitchSavingOn() {
        ScreenFixture desk;
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("metin"));
        QVERIFY(open(desk));
        // setCurrentRow chooses the row from the program, without a mouse event, and the screen
        // must enter reading mode for that too.
        list1(desk)->setCurrentRow(0);
        QTest::mouseClick(area(desk)->viewport(), Qt::LeftButton);
        QTest::keyClicks(area(desk), QStringLiteral("ek"));
        QVERIFY(!desk.control("Command1")->isEnabled());
    }

    // Clicking the row that is already current changes no row, so a screen that listened to row
    // changes alone would keep the altered text. A click on another row does change it, and must
    // not lead to two fetches for that reason.
    void view_sameEntryAgain_fetchesItAfresh() {
        ScreenFixture desk;
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("bir"));
        desk.addEntry(QStringLiteral("08.05.2006"), QStringLiteral("15:00:00"), QStringLiteral("iki"));
        QVERIFY(open(desk));
        clickItem(desk, 0);
        area(desk)->moveCursor(QTextCursor::End);
        QTest::keyClicks(area(desk), QStringLiteral(" degisti"));
        // The typed word stands in the area alone; nothing has been stored, so the next fetch
        // brings the old text back.
        QCOMPARE(area(desk)->entryText(), shownEntry("07.05.2006", "14:05:09", "bir degisti"));

        clickItem(desk, 0);
        QCOMPARE(area(desk)->entryText(), shownEntry("07.05.2006", "14:05:09", "bir"));

        // Without the file each choice asks the store exactly once: one message per click.
        QVERIFY(QFile::remove(desk.diary.databasePath()));
        // Here the row changes from 0 to 1 and is clicked as well. One box shows that the two
        // events led to one fetch; the second click below changes no row and still fetches once
        // more.
        clickItem(desk, 1);
        QCOMPARE(boxes(desk).size(), 1);
        clickItem(desk, 1);
        QCOMPARE(boxes(desk).size(), 2);
    }

    void view_failure_isShown_andTheAreaKeepsItsText_data() {
        QTest::addColumn<bool>("removeFile");
        QTest::newRow("database file gone") << true;
        QTest::newRow("number item unreadable") << false;
    }

    void view_failure_isShown_andTheAreaKeepsItsText() {
        QFETCH(bool, removeFile);
        ScreenFixture desk;
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("metin"));
        QVERIFY(open(desk));
        // The area gets a text of its own first, so that an area left alone can be told from one
        // that was emptied or filled with part of an entry.
        area(desk)->setEntryText(QStringLiteral("önceki metin"));
        QString expected;
        if (removeFile) {
            // The file has to be removed before the expected text is put together, because
            // missingFileDescription needs the failure to happen.
            QVERIFY(QFile::remove(desk.diary.databasePath()));
            expected = QStringLiteral("Hata Tanımı : ") + missingFileDescription(desk.diary) +
                       QStringLiteral("\nHata Numarası : %1").arg(FailureNumber::kSqliteCantOpen);
        } else {
            // The screen takes the entry number from the hidden item's text. A word that is not a
            // number must be reported, with the word quoted, before anything is looked up.
            list2(desk)->item(0)->setText(QStringLiteral("yedi"));
            expected = QStringLiteral("Hata Tanımı : Kayıt numarası okunamadı: \"yedi\"\nHata Numarası : %1")
                           .arg(FailureNumber::kTypeMismatch);
        }

        list1(desk)->setCurrentRow(0);

        QCOMPARE(boxes(desk), QStringList({box(kApplicationTitle, expected, "Ok", "None")}));
        QCOMPARE(area(desk)->entryText(), QStringLiteral("önceki metin"));
        // Choosing an entry ends the writing of a new one even when the entry cannot be fetched,
        // so saving is off although the area still shows the earlier text.
        QVERIFY(!desk.control("Command1")->isEnabled());
    }

    // An empty text is refused before the question is asked: the reason appears in the status
    // line, no box opens and nothing is stored.
    void save_emptyText_isRefusedInTheStatusLine() {
        ScreenFixture desk;
        QVERIFY(open(desk));
        desk.click("Command1");
        QCOMPARE(desk.text("LblDurum"), QStringLiteral("Boş Döküman Kaydedemezsiniz !"));
        QVERIFY(boxes(desk).isEmpty());
        QCOMPARE(desk.diary.count("HAYAT"), 0);
    }

    // Both fields are checked even when the first is wrong, so two bad ones give two boxes and
    // then the common warning. The focus ends in the field refused last: with "07.05.06" and
    // "14.05.09" that is TxtSaat. The last row shows that a day or an hour of one digit is
    // accepted.
    void save_checksShapes_andNoStoresNothing_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("focus");
        QTest::newRow("wrong date") << "07/05/2006"
                                    << "14:05:09" << QStringList({kDateBox, kWarningBox}) << "TxtTarih";
        QTest::newRow("wrong time") << "07.05.2006"
                                    << "14:05" << QStringList({kTimeBox, kWarningBox}) << "TxtSaat";
        QTest::newRow("both wrong") << "07.05.06"
                                    << "14.05.09" << QStringList({kDateBox, kTimeBox, kWarningBox}) << "TxtSaat";
        QTest::newRow("both fit, answer No") << "7.05.2006"
                                             << "9:05:03" << QStringList({kSaveBox}) << "Command1";
    }

    void save_checksShapes_andNoStoresNothing() {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QStringList, expected);
        QFETCH(QString, focus);
        ScreenFixture desk;
        // One entry is stored beforehand, so the counts of 1 below show that nothing was added and
        // also that nothing was lost.
        desk.addEntry(QStringLiteral("01.01.2006"), QStringLiteral("10:00:00"), QStringLiteral("eski"));
        QVERIFY(open(desk));
        desk.type("TxtTarih", date);
        desk.type("TxtSaat", time);
        QTest::keyClicks(area(desk), QStringLiteral("Bugun"));
        // The answer is used by the last row alone. In the other rows the save question is never
        // reached, as their expected boxes show.
        desk.services.messages.answerNext(MessageAnswer::No);

        desk.click("Command1");

        QCOMPARE(boxes(desk), expected);
        QCOMPARE(desk.focused(), focus);
        QCOMPARE(desk.diary.count("HAYAT"), 1);
        QCOMPARE(list1(desk)->count(), 1);
        QCOMPARE(desk.text("lblverisay"), QStringLiteral("Kayıt Sayısı : 1"));
        QCOMPARE(area(desk)->entryText(), QStringLiteral("Bugun"));
        QCOMPARE(desk.text("TxtTarih"), date);
        QCOMPARE(desk.text("TxtSaat"), time);
        QCOMPARE(desk.text("LblDurum"), kReady);
        // The pause belongs to a save that succeeded, so its count stays 0 when the save was
        // refused or declined.
        QCOMPARE(desk.services.pause.count, 0);
    }

    // The check looks at the shape of date and time and not at their value: "99.ab.wxyz" and
    // "xx:yy:zz" pass and are stored as typed, and so is ".05.2006" without a day. Blanks or line
    // breaks alone count as a text; only a truly empty area is refused.
    void save_confirmed_storesTheEntry_andShowsItBack_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("plain") << "Bugün güzel bir gündü."
                               << "07.05.2006"
                               << "14:05:09";
        QTest::newRow("blanks only") << "   "
                                     << "7.05.2006"
                                     << " 9:05:03";
        QTest::newRow("line breaks only") << "\n\n"
                                          << ".05.2006"
                                          << "14:05:09";
        QTest::newRow("CR LF, tab, ÿ, emoji") << "a\r\nb\tc ÿ 😀"
                                              << "99.ab.wxyz"
                                              << "xx:yy:zz";
    }

    void save_confirmed_storesTheEntry_andShowsItBack() {
        QFETCH(QString, text);
        QFETCH(QString, date);
        QFETCH(QString, time);
        ScreenFixture desk;
        desk.addEntry(QStringLiteral("01.01.2006"), QStringLiteral("10:00:00"), QStringLiteral("eski"));
        QVERIFY(open(desk));
        desk.type("TxtTarih", date);
        desk.type("TxtSaat", time);
        // The text is set and not typed, so that CR LF, tab and emoji reach the area as they stand
        // in the row; a typed tab would move the focus instead.
        area(desk)->setEntryText(text);
        // Moved on after the load so that the fields, which must read 02.01.2007 and 03:04:05 at
        // the end, can have got that moment only from the refresh after the save.
        desk.services.clock.moment = QDateTime(QDate(2007, 1, 2), QTime(3, 4, 5));
        desk.services.messages.answerNext(MessageAnswer::Yes);

        desk.click("Command1");

        QCOMPARE(boxes(desk), QStringList({kSaveBox}));
        QCOMPARE(desk.diary.count("HAYAT"), 2);
        // The new entry is the last of the list, behind the older one, whatever its date field
        // holds.
        const qint64 number = desk.diary.database().listEntries().back().number;
        const Entry stored = desk.diary.database().fetchEntry(number);
        QCOMPARE(stored.date, date);
        QCOMPARE(stored.time, time);
        // The stored text is sealed and opens with the diary's key and the entry's place, which is
        // made of its number, date and time. Comparing the opened text exactly shows that line
        // ends and blanks were not tidied up.
        QCOMPARE(Vault::coz(*desk.key, stored.sealedText, stored.place()), text);
        QCOMPARE(desk.services.pause.count, 1);
        QCOMPARE(items(list1(desk)), QStringList({"01.01.2006", date}));
        QCOMPARE(list2(desk)->item(1)->text(), QString::number(number));
        QCOMPARE(desk.text("lblverisay"), QStringLiteral("Kayıt Sayısı : 2"));
        QCOMPARE(desk.text("LblDurum"), QStringLiteral("Kayıt Başarıyla Eklendi"));
        // After a save the screen is ready for the next entry: the area is empty, has the focus,
        // and the clock fields are fresh.
        QCOMPARE(area(desk)->entryText(), QString());
        QCOMPARE(desk.focused(), QStringLiteral("YaziAlani"));
        QCOMPARE(desk.text("TxtTarih"), QStringLiteral("02.01.2007"));
        QCOMPARE(desk.text("TxtSaat"), QStringLiteral("03:04:05"));

        // The round trip is closed through the screen as well: the row just added is chosen, and
        // the same text must come back under its header.
        list1(desk)->setCurrentRow(1);
        QCOMPARE(area(desk)->entryText(), shownEntry(date, time, text));
    }

    // The question comes first and the store is tried only after Yes, so both boxes appear in that
    // order. The text must survive, as the area holds the user's only copy of it.
    void save_storeMissing_saysSo_andKeepsTheText() {
        ScreenFixture desk;
        QVERIFY(open(desk));
        QTest::keyClicks(area(desk), QStringLiteral("kaybolmasin"));
        QVERIFY(QFile::remove(desk.diary.databasePath()));
        desk.services.messages.answerNext(MessageAnswer::Yes);

        desk.click("Command1");

        QCOMPARE(boxes(desk),
                 QStringList({kSaveBox, box(kApplicationTitle, missingFileDescription(desk.diary), "Ok", "None")}));
        QCOMPARE(area(desk)->entryText(), QStringLiteral("kaybolmasin"));
        QCOMPARE(desk.text("LblDurum"), kReady);
        QCOMPARE(desk.services.pause.count, 0);
    }

    void save_refreshFails_rowStaysStored_andNoSuccessIsShown() {
        ScreenFixture desk;
        // The file is moved and not deleted, because the test needs it back at the end to count
        // the rows in it.
        const QString movedPath = desk.diary.databasePath() + QStringLiteral(".away");
        // The diary file is moved away during the pause after the save, so the list refresh fails.
        desk.services.pause.during = [&] { QFile::rename(desk.diary.databasePath(), movedPath); };
        QVERIFY(desk.open<AnaEkran>());
        QVERIFY(desk.activate());
        QTest::keyClicks(area(desk), QStringLiteral("saklandi"));
        desk.services.messages.answerNext(MessageAnswer::Yes);

        desk.click("Command1");

        // The description is taken while the file is still away; it must not be put back before
        // this line.
        QCOMPARE(boxes(desk),
                 QStringList({kSaveBox, box(kApplicationTitle, missingFileDescription(desk.diary), "Ok", "None")}));
        // The area is emptied although an error was shown, since the entry is already stored; a
        // text left standing would invite the user to save it a second time.
        QCOMPARE(area(desk)->entryText(), QString());
        QCOMPARE(desk.text("LblDurum"), kReady);
        QVERIFY(QFile::rename(movedPath, desk.diary.databasePath()));
        QCOMPARE(desk.diary.count("HAYAT"), 1);
    }

    // Types a text that could hardly occur by chance, saves it, and searches the raw bytes of the
    // diary file for it in several forms.
    void savedText_isNotInTheFileInTheClear() {
        ScreenFixture desk;
        QVERIFY(open(desk));
        const QString marker = QStringLiteral("GIZLI-GUNLUK-4711");
        QTest::keyClicks(area(desk), marker);
        desk.services.messages.answerNext(MessageAnswer::Yes);
        desk.click("Command1");
        // Without this the searches below would pass just as well for a save that had stored
        // nothing.
        QCOMPARE(desk.diary.count("HAYAT"), 1);
        const QByteArray bytes = desk.diary.fileBytes();
        QVERIFY(!bytes.contains(marker.toUtf8()));
        // QString keeps its text as UTF-16, so the marker is also looked for as its units lie in
        // memory, two bytes for each of them.
        QVERIFY(!bytes.contains(QByteArray(reinterpret_cast<const char*>(marker.utf16()), marker.size() * 2)));
        // The digits alone catch a fragment of the marker that was left in a one-byte encoding
        // even if the rest of it was changed.
        QVERIFY(!bytes.contains("4711"));
    }

    // Yeni switches from reading to writing without asking. The lists are not loaded again, so the
    // row chosen before stays chosen.
    void yeni_afterViewing_emptiesTheAreaAndSwitchesSavingOn() {
        ScreenFixture desk;
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("metin"));
        QVERIFY(open(desk));
        desk.services.clock.moment = QDateTime(QDate(2010, 1, 2), QTime(3, 4, 5));
        list1(desk)->setCurrentRow(0);
        QVERIFY(!desk.control("Command1")->isEnabled());

        desk.click("Command4");

        QCOMPARE(area(desk)->entryText(), QString());
        QVERIFY(desk.control("Command1")->isEnabled());
        QCOMPARE(desk.text("LblDurum"), QStringLiteral("Yeni Kayıt için Hazır"));
        QCOMPARE(desk.focused(), QStringLiteral("YaziAlani"));
        // The new entry is written now: the fields show the clock again, not the last load's moment.
        QCOMPARE(desk.text("TxtTarih"), QStringLiteral("02.01.2010"));
        QCOMPARE(desk.text("TxtSaat"), QStringLiteral("03:04:05"));
        // The old choice survives Yeni, and Sil still applies to it;
        // sil_deletesTheChosenEntry_andReloads has a row for exactly that.
        QCOMPARE(list2(desk)->currentRow(), 0);
        QVERIFY(boxes(desk).isEmpty());
    }

    void temizle_asksFirst_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QStringList>("expectedBoxes");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<QString>("expectedStatus");
        QTest::addColumn<bool>("savingOn");
        const QString ask = box(QStringLiteral("Türvük Ekranı Temizleme Onayı!"),
                                QStringLiteral("Ekranı temizlemek istediğinize eminmisiniz?"), "YesNo", "None");
        // With nothing to clear there is no question, though a Yes is waiting, and the screen
        // stays in reading mode with saving off.
        QTest::newRow("empty area") << "" << MessageAnswer::Yes << QStringList() << "" << kReady << false;
        QTest::newRow("answer No") << "metin" << MessageAnswer::No << QStringList({ask}) << "metin" << kReady << false;
        // Only the confirmed clearing switches saving back on; after No the text, the status line
        // and the mode are as before.
        QTest::newRow("answer Yes") << "metin" << MessageAnswer::Yes << QStringList({ask}) << ""
                                    << "Ekran Temizlendi" << true;
    }

    void temizle_asksFirst() {
        QFETCH(QString, text);
        QFETCH(MessageAnswer, answer);
        QFETCH(QStringList, expectedBoxes);
        QFETCH(QString, expectedText);
        QFETCH(QString, expectedStatus);
        QFETCH(bool, savingOn);
        ScreenFixture desk;
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("kayıt"));
        QVERIFY(open(desk));
        // Choosing an entry puts the screen in reading mode, so saving is off at the start and a
        // true in savingOn can only come from the button. The shown entry is then replaced by the
        // row's own text.
        list1(desk)->setCurrentRow(0);
        area(desk)->setEntryText(text);
        desk.services.messages.answerNext(answer);

        desk.click("Command2");

        QCOMPARE(boxes(desk), expectedBoxes);
        QCOMPARE(area(desk)->entryText(), expectedText);
        QCOMPARE(desk.text("LblDurum"), expectedStatus);
        QCOMPARE(desk.control("Command1")->isEnabled(), savingOn);
        // Clearing concerns the area on the screen; the entry in the diary must still be there.
        QCOMPARE(desk.diary.count("HAYAT"), 1);
    }

    void sil_withNoEntryChosen_doesNothing() {
        ScreenFixture desk;
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("metin"));
        QVERIFY(open(desk));
        // A Yes is queued on purpose: if the question were asked after all, the deletion would go
        // ahead and the count below would show it.
        desk.services.messages.answerNext(MessageAnswer::Yes);
        desk.click("Command5");
        QVERIFY(boxes(desk).isEmpty());
        QCOMPARE(desk.diary.count("HAYAT"), 1);
        QCOMPARE(desk.text("LblDurum"), kReady);
    }

    void sil_answerNo_changesNothing() {
        ScreenFixture desk;
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("metin"));
        QVERIFY(open(desk));
        list1(desk)->setCurrentRow(0);
        desk.services.messages.answerNext(MessageAnswer::No);
        desk.click("Command5");
        QCOMPARE(boxes(desk), QStringList({kDeleteBox}));
        QCOMPARE(desk.diary.count("HAYAT"), 1);
        QCOMPARE(list1(desk)->count(), 1);
        QCOMPARE(area(desk)->entryText(), shownEntry("07.05.2006", "14:05:09", "metin"));
        QCOMPARE(desk.text("LblDurum"), kReady);
    }

    // Row 2 is the later of two entries with one date, so a deletion by date would take the wrong
    // one or both. The last case chooses row 1, presses Yeni and then deletes, with the area
    // already empty.
    void sil_deletesTheChosenEntry_andReloads_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("newEntryFirst");
        QTest::newRow("first (index 0)") << 0 << false;
        QTest::newRow("second of two with the same date") << 2 << false;
        QTest::newRow("last") << 3 << false;
        QTest::newRow("after Yeni, the entry chosen before") << 1 << true;
    }

    void sil_deletesTheChosenEntry_andReloads() {
        QFETCH(int, row);
        QFETCH(bool, newEntryFirst);
        const QStringList dates = {"07.05.2006", "08.05.2006", "08.05.2006", "09.05.2006"};
        const QStringList texts = {"birinci", "ikinci", "üçüncü", "dördüncü"};
        ScreenFixture desk;
        // The numbers are kept as the diary assigned them, since after the deletion the row
        // positions no longer say which entry was removed.
        QList<qint64> numbers;
        for (int i = 0; i < dates.size(); ++i)
            numbers << desk.addEntry(dates[i], QStringLiteral("12:00:00"), texts[i]);
        QVERIFY(open(desk));
        clickItem(desk, row);
        if (newEntryFirst)
            desk.click("Command4");
        desk.services.clock.moment = QDateTime(QDate(2010, 1, 2), QTime(3, 4, 5));
        desk.services.messages.answerNext(MessageAnswer::Yes);

        desk.click("Command5");

        QCOMPARE(boxes(desk), QStringList({kDeleteBox}));
        QCOMPARE(desk.diary.count("HAYAT"), 3);
        // Fetching the deleted number must fail with kNoCurrentRow. The count of 3 alone would
        // also fit the deletion of a neighbour.
        EXPECT_FAILURE(FailureNumber::kNoCurrentRow, desk.diary.database().fetchEntry(numbers[row]));
        QCOMPARE(desk.text("LblDurum"), QStringLiteral("Kayıt Türvüğünüzden silindi!"));
        QCOMPARE(desk.text("lblverisay"), QStringLiteral("Kayıt Sayısı : 3"));
        QCOMPARE(desk.text("TxtTarih"), QStringLiteral("02.01.2010"));
        QCOMPARE(area(desk)->entryText(), QString());
        QCOMPARE(list2(desk)->currentRow(), -1);
        // Deleting does not change the mode: saving stays off when an entry was being read and
        // stays on when Yeni had been pressed before.
        QCOMPARE(desk.control("Command1")->isEnabled(), newEntryFirst);
        QStringList remainingDates = dates;
        QStringList remainingTexts = texts;
        // The same row is taken out of both expected lists, so that they stay in step just as the
        // lists on the screen must.
        remainingDates.removeAt(row);
        remainingTexts.removeAt(row);
        QCOMPARE(items(list1(desk)), remainingDates);
        QVERIFY(!items(list2(desk)).contains(QString::number(numbers[row])));

        // A second Sil without a new choice does nothing.
        desk.services.messages.answerNext(MessageAnswer::Yes);
        desk.click("Command5");
        QCOMPARE(boxes(desk).size(), 1);

        // Every remaining item still shows its own entry.
        for (int i = 0; i < remainingTexts.size(); ++i) {
            // After the reload the rows below the deleted one have moved up by one. Opening each
            // of them shows that the hidden numbers moved with the dates.
            clickItem(desk, i);
            QCOMPARE(area(desk)->entryText(), shownEntry(remainingDates[i], "12:00:00", remainingTexts[i]));
        }
    }

    // A failed deletion is treated more severely than a failed view: the box carries the Critical
    // icon, names the number before the description, and the program ends with exit code 1.
    void sil_failure_isReported_andEndsTheProgram_data() {
        QTest::addColumn<bool>("removeFile");
        QTest::newRow("database file gone") << true;
        QTest::newRow("number item unreadable") << false;
    }

    void sil_failure_isReported_andEndsTheProgram() {
        QFETCH(bool, removeFile);
        ScreenFixture desk;
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("metin"));
        QVERIFY(open(desk));
        list1(desk)->setCurrentRow(0);
        QString expected;
        if (removeFile) {
            // The file is moved away so that the description can be read from a real failure while
            // the expected text is put together.
            QVERIFY(QFile::rename(desk.diary.databasePath(), desk.diary.databasePath() + QStringLiteral(".away")));
            expected = QStringLiteral("Hata Numarası : %1\nHata Tanımı : ").arg(FailureNumber::kSqliteCantOpen) +
                       missingFileDescription(desk.diary);
            QVERIFY(QFile::rename(desk.diary.databasePath() + QStringLiteral(".away"), desk.diary.databasePath()));
            QVERIFY(QFile::remove(desk.diary.databasePath()));
        } else {
            // Pasted into a statement as it stands, this text would be a condition that is true
            // for each row. It must be refused as a number instead, and the count at the end shows
            // that the entry is still there.
            list2(desk)->item(0)->setText(QStringLiteral("1 OR 1=1"));
            expected = QStringLiteral("Hata Numarası : %1\nHata Tanımı : Kayıt numarası okunamadı: \"1 OR 1=1\"")
                           .arg(FailureNumber::kTypeMismatch);
        }
        desk.services.messages.answerNext(MessageAnswer::Yes);

        desk.click("Command5");

        QCOMPARE(boxes(desk), QStringList({kDeleteBox, box(kApplicationTitle, expected, "Ok", "Critical")}));
        QVERIFY(desk.services.end.ended);
        QCOMPARE(desk.services.end.lastExitCode, 1);
        QCOMPARE(desk.text("LblDurum"), kReady);
        // The rows can be counted in this case alone; in the other the file no longer exists.
        if (!removeFile)
            QCOMPARE(desk.diary.count("HAYAT"), 1);
    }

    // Clicks and keys on List1, each "key row" with Ctrl or Shift held or not. After every step the hidden number
    // list holds exactly the choice List1 shows, so that Sil deletes the entry the user sees chosen and no other.
    void lists_neverDisagree_andSilDeletesTheEntryShownChosen_data() {
        // "chosen" is the row that must be chosen after the last step, or -1 for none. In a list
        // with single selection Qt lets Ctrl+click, or Ctrl+Space, take the choice away from the
        // chosen item; here the entry is expected to stay chosen, however often it is repeated.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("chosen");
        QTest::newRow("Ctrl+click on the chosen entry") << QStringList({"click 1", "ctrl 1"}) << 1;
        QTest::newRow("Ctrl+click on the chosen entry twice") << QStringList({"click 1", "ctrl 1", "ctrl 1"}) << 1;
        QTest::newRow("Ctrl+click on another entry") << QStringList({"click 1", "ctrl 2"}) << 2;
        QTest::newRow("Shift+click on another entry") << QStringList({"click 0", "shift 2"}) << 2;
        QTest::newRow("Ctrl+Space on the chosen entry") << QStringList({"click 2", "ctrlspace"}) << 2;
        QTest::newRow("Ctrl+click without a choice") << QStringList({"ctrl 0"}) << 0;
        QTest::newRow("nothing clicked") << QStringList() << -1;
        QTest::newRow("choice cleared by the program") << QStringList({"click 1", "clear"}) << -1;
    }

    void lists_neverDisagree_andSilDeletesTheEntryShownChosen() {
        QFETCH(QStringList, steps);
        QFETCH(int, chosen);
        ScreenFixture desk;
        QList<qint64> numbers;
        for (const char* date : {"07.05.2006", "08.05.2006", "09.05.2006"})
            numbers << desk.addEntry(QLatin1String(date), QStringLiteral("12:00:00"), QStringLiteral("metin"));
        QVERIFY(open(desk));
        // Gives the row of the first selected item, or -1. It looks at the selection and not at
        // the current row, because the two can differ: clearSelection, for one, does not itself
        // move the current row.
        const auto chosenIn = [](const QListWidget* list) {
            const QList<QListWidgetItem*> selected = list->selectedItems();
            return selected.isEmpty() ? -1 : list->row(selected.first());
        };
        for (const QString& step : steps) {
            // A step such as "shift 2" splits into the action and the row. "ctrlspace" and "clear"
            // are single words, and their branches never read a second one.
            const QStringList words = step.split(QLatin1Char(' '));
            if (words.first() == QLatin1String("ctrlspace")) {
                QTest::keyClick(list1(desk), Qt::Key_Space, Qt::ControlModifier);
            } else if (words.first() == QLatin1String("clear")) {
                list1(desk)->clearSelection();
            } else {
                const Qt::KeyboardModifiers held = words.first() == QLatin1String("ctrl")    ? Qt::ControlModifier
                                                   : words.first() == QLatin1String("shift") ? Qt::ShiftModifier
                                                                                             : Qt::NoModifier;
                QListWidgetItem* item = list1(desk)->item(words.at(1).toInt());
                QTest::mouseClick(list1(desk)->viewport(), Qt::LeftButton, held,
                                  list1(desk)->visualItemRect(item).center());
            }
            QCOMPARE(chosenIn(list1(desk)), chosenIn(list2(desk)));
            // For the hidden list the current row must agree with the selection too, so that
            // whichever of the two is used to find the number, it leads to the same entry.
            QCOMPARE(list2(desk)->currentRow(), chosenIn(list2(desk)));
        }
        QCOMPARE(chosenIn(list1(desk)), chosen);

        // The Yes is queued even where nothing is chosen, so that a question asked by mistake
        // would lead to a deletion and be noticed.
        desk.services.messages.answerNext(MessageAnswer::Yes);
        desk.click("Command5");

        // The three entries stay if nothing is chosen, otherwise exactly one goes; the next check
        // shows that it is the one List1 displayed.
        QCOMPARE(desk.diary.count("HAYAT"), chosen < 0 ? 3 : 2);
        if (chosen >= 0)
            EXPECT_FAILURE(FailureNumber::kNoCurrentRow, desk.diary.database().fetchEntry(numbers[chosen]));
    }

    // The text "12" is contained in "112" and begins "120", so a search that compared parts of a
    // number, or cut digits off, would reach the wrong entry here.
    void entries12And112_areToldApart() {
        ScreenFixture desk;
        // Seals a text for the place it will have in the table. Number, date and time must be the
        // same here as in the INSERT below, because the entry is opened again with the place read
        // from its row. The result is hex for an SQL blob literal.
        const auto sealed = [&](qint64 number, const char* date, const char* time, const char* text) {
            return QString::fromLatin1(Vault::Kodla(*desk.key, QString::fromUtf8(text),
                                                    {number, QString::fromUtf8(date), QString::fromUtf8(time)})
                                           .toHex());
        };
        // The rows are written by hand because the test has to choose the numbers itself; addEntry
        // gives back the number the diary assigned.
        desk.diary.execute(QStringLiteral("INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES "
                                          "(12, '12.12.2012', '12:00:00', x'%1'), "
                                          "(112, '11.02.2012', '11:20:00', x'%2'), "
                                          "(120, '20.01.2012', '01:20:00', x'%3')")
                               .arg(sealed(12, "12.12.2012", "12:00:00", "on iki"),
                                    sealed(112, "11.02.2012", "11:20:00", "yüz on iki"),
                                    sealed(120, "20.01.2012", "01:20:00", "yüz yirmi")));
        QVERIFY(open(desk));
        // The entries come in the order of their numbers: their dates, 12.12.2012, 11.02.2012 and
        // 20.01.2012, would sort differently.
        QCOMPARE(items(list2(desk)), QStringList({"12", "112", "120"}));
        list1(desk)->setCurrentRow(0);
        QCOMPARE(area(desk)->entryText(), shownEntry("12.12.2012", "12:00:00", "on iki"));
        list1(desk)->setCurrentRow(1);
        QCOMPARE(area(desk)->entryText(), shownEntry("11.02.2012", "11:20:00", "yüz on iki"));

        list1(desk)->setCurrentRow(0);
        desk.services.messages.answerNext(MessageAnswer::Yes);
        desk.click("Command5");

        QCOMPARE(items(list2(desk)), QStringList({"112", "120"}));
        QCOMPARE(desk.diary.count("HAYAT"), 2);
        // The neighbour 112 is read back directly from the diary, to show that deleting 12 left it
        // whole.
        QCOMPARE(desk.diary.database().fetchEntry(112).date, QStringLiteral("11.02.2012"));
    }

    void quit_asksFirst_data() {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("Yes") << MessageAnswer::Yes << true;
        QTest::newRow("No") << MessageAnswer::No << false;
    }

    void quit_asksFirst() {
        QFETCH(MessageAnswer, answer);
        QFETCH(bool, ends);
        ScreenFixture desk;
        QVERIFY(open(desk));
        desk.services.messages.answerNext(answer);

        desk.click("Command7");

        QCOMPARE(boxes(desk), QStringList({box(QStringLiteral("Korvanis - Türvük"),
                                               QStringLiteral("Çıkma istediğinize EMİNMİSİNİZ?"), "YesNo", "None")}));
        QCOMPARE(desk.services.end.ended, ends);
        // On Yes the screen is unloaded and the program ended with exit code 0; on No neither
        // happens, and the question is all that took place.
        QCOMPARE(desk.screen().isUnloaded(), ends);
        if (ends)
            QCOMPARE(desk.services.end.lastExitCode, 0);
    }

    // The outer height in twips of the client area under the menu bar (the window's frame around it) less 2000 is
    // the area's height; the buttons stand 800 twips below that height. Each place is rounded to the nearest pixel;
    // the test platform's frame adds 4 pixels to the height. `height` is the client area's.
    void layout_followsTheWindowHeight_data() {
        // With 15 twips to a pixel, 547 gives an outer height of 551 pixels or 8265 twips; less
        // 2000 that is 6265, or 417.67 pixels, rounded to 418. The buttons stand at 7065 twips,
        // which is 471. For 30 the result would be negative and is held at 0 before the 800 are
        // added, so the buttons stand at 53.33, rounded to 53.
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("areaHeight");
        QTest::addColumn<int>("buttonTop");
        QTest::newRow("design height") << 547 << 418 << 471;
        QTest::newRow("taller") << 900 << 771 << 824;
        QTest::newRow("short") << 200 << 71 << 124;
        QTest::newRow("tiny: the area keeps height 0") << 30 << 0 << 53;
    }

    void layout_followsTheWindowHeight() {
        QFETCH(int, height);
        QFETCH(int, areaHeight);
        QFETCH(int, buttonTop);
        ScreenFixture desk;
        QVERIFY(open(desk));
        // The screen opens maximised, and the size set below is meant for a normal window, so that
        // state is left first.
        desk.screen().showNormal();
        // The menu bar's height depends on the style and font, so it is measured and added to the
        // wanted client height and not written as a number.
        const int menuBarHeight = desk.control("AnaEkranMenuBar")->height();
        QVERIFY(menuBarHeight > 0);
        desk.screen().resize(1016, menuBarHeight + height);
        // The new size may reach the client area only after further events, so the comparison
        // waits for it.
        QTRY_COMPARE(clientArea(desk)->height(), height);
        // Confirms the 4 pixels of frame that the expected numbers were worked out with; on a
        // platform with another frame this fails first and explains the rest.
        QCOMPARE(desk.screen().frameGeometry().height(), menuBarHeight + height + 4);

        QCOMPARE(area(desk)->geometry(), QRect(16, 40, 441, areaHeight));
        QCOMPARE(desk.control("Command1")->geometry(), QRect(16, buttonTop, 105, 25));
        // The layout sets the horizontal places of the buttons as well: 133 and 247 here, against
        // 136 and 248 in the design.
        QCOMPARE(desk.control("Command2")->geometry(), QRect(133, buttonTop, 105, 25));
        QCOMPARE(desk.control("Command3")->geometry(), QRect(247, buttonTop, 153, 25));
        // The list, the button column and the status line do not follow the height; they keep
        // their design places in each row, even where the window is too short to show them.
        QCOMPARE(list1(desk)->geometry(), QRect(464, 64, 105, 254));
        QCOMPARE(desk.control("Command7")->geometry(), QRect(464, 488, 105, 25));
        QCOMPARE(desk.control("LblDurum")->geometry(), QRect(584, 512, 369, 17));
    }

    void layout_whileMinimised_movesNothing() {
        ScreenFixture desk;
        QVERIFY(open(desk));
        desk.screen().showNormal();
        const int menuBarHeight = desk.control("AnaEkranMenuBar")->height();
        desk.screen().resize(1016, menuBarHeight + 600);
        QTRY_COMPARE(clientArea(desk)->height(), 600);
        const QRect areaBefore = area(desk)->geometry();
        const QRect buttonBefore = desk.control("Command1")->geometry();

        desk.screen().showMinimized();
        QTRY_VERIFY(desk.screen().isMinimized());
        // A resize while minimised must not run the layout with whatever size the window has then,
        // or the controls would be rearranged for a window nobody sees.
        desk.screen().resize(1016, menuBarHeight + 400);
        QCOMPARE(area(desk)->geometry(), areaBefore);
        QCOMPARE(desk.control("Command1")->geometry(), buttonBefore);

        desk.screen().showNormal();
        QTRY_VERIFY(!desk.screen().isMinimized());
        // The size given while minimised takes effect on restoring: 400 for the client area, 4 for
        // the frame, and the menu bar.
        QCOMPARE(desk.screen().frameGeometry().height(), menuBarHeight + 404);
        // The layout has to catch up after restoring: 404 pixels less 133.33 (2000 twips) is
        // 270.67, rounded to 271.
        QTRY_COMPARE(area(desk)->height(), 271);
    }

    void buttons_openTheirScreens_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("Command3") << "Command3" << QStringList({"YonSifre"});
        QTest::newRow("Command6") << "Command6" << QStringList({"Hakkinda"});
        QTest::newRow("Command9") << "Command9" << QStringList({"Yedekle"});
    }

    void buttons_openTheirScreens() {
        QFETCH(QString, button);
        QFETCH(QStringList, opened);
        ScreenFixture desk;
        QVERIFY(open(desk));
        desk.click(button.toLatin1().constData());
        // The fixture's navigator records the names of the screens asked for. The whole list is
        // compared, so a second screen opened by the same click would fail the test.
        QCOMPARE(desk.navigator.opened, opened);
        QVERIFY(boxes(desk).isEmpty());
    }

    void banner_doubleClickOpensCredits_singleClickDoesNothing() {
        ScreenFixture desk;
        QVERIFY(open(desk));
        // The single click comes first, while the record is still empty, so an opening it caused
        // could not be taken for the work of the double click.
        desk.click("Image2");
        QCOMPARE(desk.navigator.opened, QStringList());
        QTest::mouseDClick(desk.control("Image2"), Qt::LeftButton);
        // A double click also contains single presses; one entry in the record shows that the
        // credits open once for the pair.
        QCOMPARE(desk.navigator.opened, QStringList({"Zevrat"}));
    }
};

// Widgets, fonts and the clipboard need a full QApplication, which this macro creates before it
// runs the tests. The moc file is included below because the class with Q_OBJECT is declared in
// this source file and not in a header.
QTEST_MAIN(TestAnaEkran)
#include "tst_AnaEkran.moc"
