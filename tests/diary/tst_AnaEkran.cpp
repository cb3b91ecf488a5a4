// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnaEkran.h"
#include "EntryTextArea.h"
#include "Failure.h"
#include "TestDiary.h"
#include "TestServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>

namespace {
const QString kReady = QStringLiteral("Veri Tabanı Kullanıma Hazır");

int px(int twips) {
    return (twips + 7) / 15;
}

QRect twips(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

// Two renderings of the same picture: same size, and no colour further apart than anti-aliased text may be.
bool looksAlike(const QPixmap& shown, const QPixmap& picture) {
    const QImage a = shown.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage b = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    if (a.isNull() || a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                          std::abs(qAlpha(p) - qAlpha(q))}) > 16)
                return false;
        }
    }
    return true;
}

// What the text area shows for an entry: its date and time, a line of 35 hyphens, then its text.
QString shown(const QString& date, const QString& time, const QString& text) {
    return date + QStringLiteral(" - ") + time + QStringLiteral("\n") + QString(35, QLatin1Char('-')) +
           QStringLiteral("\n") + text;
}

QString describe(const Message& message) {
    const QString icon = message.icon == MessageIcon::Critical      ? QStringLiteral("Critical")
                         : message.icon == MessageIcon::Information ? QStringLiteral("Information")
                                                                    : QStringLiteral("None");
    const QString buttons = message.buttons == MessageButtons::YesNo ? QStringLiteral("YesNo") : QStringLiteral("Ok");
    return message.title + QStringLiteral(" | ") + message.text + QStringLiteral(" | ") + buttons +
           QStringLiteral(" | ") + icon;
}

QString box(const QString& title, const QString& text, const char* buttons, const char* icon) {
    return title + QStringLiteral(" | ") + text + QStringLiteral(" | ") + QLatin1String(buttons) +
           QStringLiteral(" | ") + QLatin1String(icon);
}

const QString kDateBox = box(QStringLiteral("Tarih Hatası"), QStringLiteral("Tarih Formatı Yanlış"), "Ok", "Critical");
const QString kTimeBox = box(QStringLiteral("Saat Hatası"), QStringLiteral("Saat Formatı Yanlış"), "Ok", "Critical");
const QString kWarningBox =
    box(QStringLiteral("Uyarı!"), QStringLiteral("Kayda Açık Değil. Lütfen hatayı kontrol edin\n"), "Ok", "Critical");
const QString kSaveBox =
    box(QStringLiteral("Kayıt Onayı"), QStringLiteral("Dökümanı Kaydediyorum. Onaylıyormusunuz?"), "YesNo", "None");
const QString kDeleteBox =
    box(QStringLiteral("Kayıt Silme Onayı"), QStringLiteral("Kaydı silmek istediğinize EMİNMİSİNİZ?"), "YesNo", "None");

// The description the store gives for an operation on a diary folder without DATA.MDB.
QString missingFileDescription(const TestDiary& diary) {
    try {
        diary.database().listEntries();
    } catch (const Failure& failure) {
        return failure.description();
    }
    return QString();
}

// A pause during which the diary file is moved away, so the list refresh after a save fails.
class FileMovingPause final : public Pause {
public:
    FileMovingPause(QString from, QString to)
        : from_(std::move(from))
        , to_(std::move(to)) {}
    void oneSecond() override { QFile::rename(from_, to_); }

private:
    QString from_;
    QString to_;
};

// A navigator whose backup screen fails while loading.
class FailingNavigator final : public Navigator {
public:
    void openLogin() override {}
    void openFirstPassword() override {}
    void openMain(DiaryKeyPtr) override {}
    void replaceSessionKey(DiaryKeyPtr) override {}
    void returnToLogin() override {}
    void openPasswordChange() override {}
    void openBackup() override { throw Failure(5, QStringLiteral("Erişim engellendi")); }
    void openAbout() override {}
    void openCredits() override {}
    void openSearch() override {}
    void lock() override {}
    void changeLockDelay() override {}
    void holdLockBack() override {}
    void releaseLockHold() override {}
};

// A main screen on a temporary diary, with scripted services and a recording navigator.
class Desk final {
public:
    explicit Desk(bool withDatabase = true)
        : diary(withDatabase)
        , services(diary.folder()) {}
    ~Desk() { delete screen.data(); }

    // Builds the screen without loading or showing it.
    AnaEkran& build(Services* with = nullptr, Navigator* via = nullptr) {
        screen = new AnaEkran(with ? *with : services.services(), via ? *via : navigator, key);
        return *screen;
    }

    // Loads and shows the screen as the registry does, and waits until it has the focus.
    bool open(Services* with = nullptr, Navigator* via = nullptr) {
        build(with, via).Form_Load();
        screen->show();
        return QTest::qWaitForWindowActive(screen);
    }

    qint64 addEntry(const QString& date, const QString& time, const QString& text) {
        return diary.database().addEntry(date, time, *key, text);
    }

    template <class W = QWidget> W* control(const char* name) const {
        W* widget = screen->findChild<W*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    EntryTextArea* area() const { return control<EntryTextArea>("YaziAlani"); }
    QListWidget* list1() const { return control<QListWidget>("List1"); }
    QListWidget* list2() const { return control<QListWidget>("List2"); }
    QString text(const char* name) const { return control(name)->property("text").toString(); }
    void click(const char* name) const { QTest::mouseClick(control(name), Qt::LeftButton); }
    void type(const char* field, const QString& text) const {
        control<QLineEdit>(field)->clear();
        QTest::keyClicks(control(field), text);
    }
    void clickItem(int row) const {
        QTest::mouseClick(list1()->viewport(), Qt::LeftButton, {},
                          list1()->visualItemRect(list1()->item(row)).center());
    }
    QStringList items(const QListWidget* list) const {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }
    QStringList boxes() const {
        QStringList described;
        for (const Message& message : services.messages.shown())
            described << describe(message);
        return described;
    }
    QString focused() const {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }

    TestDiary diary;
    TestServices services;
    RecordingNavigator navigator;
    DiaryKeyPtr key = DiaryKey::random();
    QPointer<AnaEkran> screen;
};
} // namespace

class TestAnaEkran final : public QObject {
    Q_OBJECT
private slots:
    void controls_standAtTheirDesignPlaces_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Label1") << "Tarih :" << twips(240, 240, 975, 255);
        QTest::newRow("TxtTarih") << "" << twips(960, 240, 975, 195);
        QTest::newRow("Label2") << "Saat :" << twips(2400, 240, 855, 375);
        QTest::newRow("TxtSaat") << "" << twips(3240, 240, 855, 195);
        QTest::newRow("lblverisay") << "" << twips(4560, 240, 1455, 255);
        QTest::newRow("YaziAlani") << "" << twips(240, 600, 6615, 5655);
        QTest::newRow("Command1") << "&Kaydet" << twips(240, 6720, 1575, 375);
        QTest::newRow("Command2") << "&Temizle" << twips(2040, 6720, 1575, 375);
        QTest::newRow("Command3") << "Yönetici &Şifremi Değiştir" << twips(3720, 6720, 2295, 375);
        QTest::newRow("Label3") << "Kayıt Tarihi - No" << twips(6960, 600, 1335, 255);
        QTest::newRow("List1") << "" << twips(6960, 960, 1575, 3810);
        QTest::newRow("List2") << "" << twips(8520, 960, 375, 3765);
        QTest::newRow("Command4") << "&Yeni" << twips(6960, 4920, 1575, 375);
        QTest::newRow("Command5") << "&Sil" << twips(6960, 5400, 1575, 375);
        QTest::newRow("Command6") << "&Hakkında" << twips(6960, 5880, 1575, 375);
        QTest::newRow("Command8") << "Yaz&dır" << twips(6960, 6360, 1575, 375);
        QTest::newRow("Command9") << "Yedekle" << twips(6960, 6840, 1575, 375);
        QTest::newRow("Command7") << "&Ç ı K ı Ş" << twips(6960, 7320, 1575, 375);
        QTest::newRow("LblYaziciAdi") << "" << twips(8640, 600, 5175, 255);
        QTest::newRow("Image1") << "" << twips(9480, 1200, 4500, 4500);
        QTest::newRow("Image2") << "" << twips(8640, 5760, 5505, 1845);
        QTest::newRow("LblDurum") << kReady << twips(8760, 7680, 5535, 255);
    }

    void controls_standAtTheirDesignPlaces() {
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        Desk desk;
        desk.build();
        const QByteArray name = QTest::currentDataTag();
        QWidget* control = desk.control(name.constData());
        QCOMPARE(control->parentWidget(), desk.screen.data());
        QCOMPARE(control->geometry(), place);
        QCOMPARE(control->property("text").toString(), caption);
        // The window holds these 22 controls and nothing else; the print dialog needs no widget.
        QCOMPARE(desk.screen->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 22);
    }

    void window_opensMaximised_withItsCaptionIconAndPictures() {
        Desk desk;
        QVERIFY(desk.open());
        AnaEkran& screen = *desk.screen;
        QCOMPARE(screen.windowTitle(),
                 QStringLiteral("Korvanis Türvük V1.0.1 - Powered by Korvanis with Yelkovan_Tim"));
        QVERIFY(screen.windowState().testFlag(Qt::WindowMaximized));
        QVERIFY(looksAlike(screen.windowIcon().pixmap(32), QIcon(":/assets/icon.svg").pixmap(32)));
        QVERIFY(desk.list2()->isHidden());
        QVERIFY(desk.list1()->isVisible());
        auto* banner = desk.control<QLabel>("Image2");
        QCOMPARE(banner->toolTip(), QStringLiteral("Korvanis Türvük V.1.0 Powered by Yelkovan_Tim"));
        QCOMPARE(banner->frameShape(), QFrame::Box);
        QCOMPARE(banner->lineWidth(), 1);
        auto* logo = desk.control<QLabel>("Image1");
        QCOMPARE(logo->frameShape(), QFrame::NoFrame);
        QVERIFY(logo->hasScaledContents());
        QVERIFY(looksAlike(logo->pixmap(), QIcon(":/assets/logo.svg").pixmap(300, 300)));
        QVERIFY(banner->hasScaledContents());
        QVERIFY(looksAlike(banner->pixmap(), QIcon(":/assets/banner.svg").pixmap(banner->size())));
        // No default button: Enter presses nothing by itself.
        for (QPushButton* button : screen.findChildren<QPushButton*>()) {
            QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->objectName()));
        }
    }

    void looks_followTheDesign() {
        Desk desk;
        desk.build();
        auto* date = desk.control<QLineEdit>("TxtTarih");
        QCOMPARE(date->palette().color(QPalette::Base), QColor(255, 192, 128));
        QVERIFY(date->font().bold());
        QCOMPARE(date->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        // Both fields have the normal sunken border; only the login's box is borderless.
        QVERIFY(date->hasFrame());
        QVERIFY(desk.control<QLineEdit>("TxtSaat")->hasFrame());
        QCOMPARE(desk.control<QLineEdit>("TxtSaat")->palette().color(QPalette::Base), QColor(255, 192, 128));
        QCOMPARE(desk.area()->palette().color(QPalette::Base), QColor(Qt::black));
        QCOMPARE(desk.area()->palette().color(QPalette::Text), QColor(192, 192, 192));
        QCOMPARE(desk.area()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(desk.list1()->palette().color(QPalette::Text), QColor(255, 255, 0));
        QCOMPARE(desk.list1()->font().family(), QStringLiteral("Arial"));
        QVERIFY(desk.list1()->font().bold());
        QVERIFY(!desk.list1()->isSortingEnabled());
        auto* printerLine = desk.control<QLabel>("LblYaziciAdi");
        QCOMPARE(printerLine->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        QCOMPARE(printerLine->font().family(), QStringLiteral("Arial"));
        QCOMPARE(printerLine->font().pointSizeF(), 9.75);
        QCOMPARE(desk.control<QLabel>("LblDurum")->palette().color(QPalette::WindowText), QColor(64, 64, 64));
        QCOMPARE(desk.screen->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(desk.screen->font().pointSizeF(), 8.25);
    }

    void tabOrder_followsTheDesign() {
        Desk desk;
        desk.build();
        QStringList order;
        QWidget* widget = desk.area();
        do {
            if (widget->parentWidget() == desk.screen && (widget->focusPolicy() & Qt::TabFocus))
                order << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != desk.area());
        QCOMPARE(order, QStringList({"YaziAlani", "Command1", "TxtTarih", "TxtSaat", "Command2", "List1", "Command3",
                                     "Command4", "Command5", "Command6", "Command7", "Command8", "Command9", "List2"}));
    }

    void load_emptyTable_countsZero() {
        Desk desk;
        QVERIFY(desk.open());
        QCOMPARE(desk.list1()->count(), 0);
        QCOMPARE(desk.list2()->count(), 0);
        QCOMPARE(desk.text("lblverisay"), QStringLiteral("Kayıt Sayısı : 0"));
        QCOMPARE(desk.text("TxtTarih"), QStringLiteral("07.05.2006"));
        QCOMPARE(desk.text("TxtSaat"), QStringLiteral("14:05:09"));
        QCOMPARE(desk.text("LblDurum"), kReady);
        QCOMPARE(desk.text("LblYaziciAdi"), QStringLiteral("Yazıcı Adı : Test Yazıcısı"));
        QVERIFY(desk.control("Command1")->isEnabled());
        QVERIFY(desk.boxes().isEmpty());
    }

    void load_listsEntriesInOrder_withTheirNumbersInStep() {
        Desk desk;
        const qint64 first =
            desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("a"));
        const qint64 second =
            desk.addEntry(QStringLiteral("08.05.2006"), QStringLiteral("09:00:00"), QStringLiteral("b"));
        const qint64 third =
            desk.addEntry(QStringLiteral("08.05.2006"), QStringLiteral("10:00:00"), QStringLiteral("c"));
        QVERIFY(desk.open());
        QCOMPARE(desk.items(desk.list1()), QStringList({"07.05.2006", "08.05.2006", "08.05.2006"}));
        QCOMPARE(desk.items(desk.list2()),
                 QStringList({QString::number(first), QString::number(second), QString::number(third)}));
        QCOMPARE(desk.text("lblverisay"), QStringLiteral("Kayıt Sayısı : 3"));
        QCOMPARE(desk.list1()->selectedItems().size(), 0);
        QCOMPARE(desk.list2()->currentRow(), -1);
        QCOMPARE(desk.area()->entryText(), QString());
    }

    void load_missingDatabase_saysSo_andListsStayEmpty() {
        Desk desk(false);
        QVERIFY(desk.open());
        const QString expected = QStringLiteral("HATAAA VARRRR !!! \n") + missingFileDescription(desk.diary);
        QCOMPARE(desk.boxes(), QStringList({box(kApplicationTitle, expected, "Ok", "None")}));
        QCOMPARE(desk.list1()->count(), 0);
        QCOMPARE(desk.list2()->count(), 0);
        QCOMPARE(desk.text("lblverisay"), QString());
        QCOMPARE(desk.text("TxtTarih"), QString());
        QCOMPARE(desk.text("LblDurum"), kReady);
    }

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
        const QStringList texts = {"ilk gün", "sabah\n\tikinci satır\nüçüncü satır", "akşam, aynı gün",
                                   "son: ÿ 😀\r\nCR LF ile"};
        Desk desk;
        for (int i = 0; i < dates.size(); ++i)
            desk.addEntry(dates[i], times[i], texts[i]);
        QVERIFY(desk.open());
        desk.services.clock.moment = QDateTime(QDate(2010, 1, 2), QTime(3, 4, 5));

        desk.clickItem(row);

        QCOMPARE(desk.area()->entryText(), shown(dates[row], times[row], texts[row]));
        const QTextDocument* document = desk.area()->document();
        QCOMPARE(document->findBlockByNumber(0).text(), dates[row] + QStringLiteral(" - ") + times[row]);
        QCOMPARE(document->findBlockByNumber(1).text(), QString(35, QLatin1Char('-')));
        QCOMPARE(document->findBlockByNumber(2).text(), texts[row].section(QRegularExpression("\r?\n"), 0, 0));
        QCOMPARE(desk.list2()->currentRow(), row);
        QVERIFY(!desk.control("Command1")->isEnabled());
        QCOMPARE(desk.text("TxtTarih"), QStringLiteral("07.05.2006"));
        QCOMPARE(desk.text("TxtSaat"), QStringLiteral("14:05:09"));
        QCOMPARE(desk.text("LblDurum"), kReady);
        QVERIFY(desk.boxes().isEmpty());
    }

    void view_readingMode_typingDoesNotSwitchSavingOn() {
        Desk desk;
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("metin"));
        QVERIFY(desk.open());
        desk.list1()->setCurrentRow(0);
        QTest::mouseClick(desk.area()->viewport(), Qt::LeftButton);
        QTest::keyClicks(desk.area(), QStringLiteral("ek"));
        QVERIFY(!desk.control("Command1")->isEnabled());
    }

    void view_sameEntryAgain_fetchesItAfresh() {
        Desk desk;
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("bir"));
        desk.addEntry(QStringLiteral("08.05.2006"), QStringLiteral("15:00:00"), QStringLiteral("iki"));
        QVERIFY(desk.open());
        desk.clickItem(0);
        desk.area()->moveCursor(QTextCursor::End);
        QTest::keyClicks(desk.area(), QStringLiteral(" degisti"));
        QCOMPARE(desk.area()->entryText(), shown("07.05.2006", "14:05:09", "bir degisti"));

        desk.clickItem(0);
        QCOMPARE(desk.area()->entryText(), shown("07.05.2006", "14:05:09", "bir"));

        // Without the file each choice asks the store exactly once: one message per click.
        QVERIFY(QFile::remove(desk.diary.databasePath()));
        desk.clickItem(1);
        QCOMPARE(desk.boxes().size(), 1);
        desk.clickItem(1);
        QCOMPARE(desk.boxes().size(), 2);
    }

    void view_failure_isShown_andTheAreaKeepsItsText_data() {
        QTest::addColumn<bool>("removeFile");
        QTest::newRow("database file gone") << true;
        QTest::newRow("number item unreadable") << false;
    }

    void view_failure_isShown_andTheAreaKeepsItsText() {
        QFETCH(bool, removeFile);
        Desk desk;
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("metin"));
        QVERIFY(desk.open());
        desk.area()->setEntryText(QStringLiteral("önceki metin"));
        QString expected;
        if (removeFile) {
            QVERIFY(QFile::remove(desk.diary.databasePath()));
            expected = QStringLiteral("Hata Tanımı : ") + missingFileDescription(desk.diary) +
                       QStringLiteral("\nHata Numarası : 14");
        } else {
            desk.list2()->item(0)->setText(QStringLiteral("yedi"));
            expected = QStringLiteral("Hata Tanımı : Kayıt numarası okunamadı: \"yedi\"\nHata Numarası : 13");
        }

        desk.list1()->setCurrentRow(0);

        QCOMPARE(desk.boxes(), QStringList({box(kApplicationTitle, expected, "Ok", "None")}));
        QCOMPARE(desk.area()->entryText(), QStringLiteral("önceki metin"));
        QVERIFY(!desk.control("Command1")->isEnabled());
    }

    void save_emptyText_isRefusedInTheStatusLine() {
        Desk desk;
        QVERIFY(desk.open());
        desk.click("Command1");
        QCOMPARE(desk.text("LblDurum"), QStringLiteral("Boş Döküman Kaydedemezsiniz !"));
        QVERIFY(desk.boxes().isEmpty());
        QCOMPARE(desk.diary.count("HAYAT"), 0);
    }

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
        Desk desk;
        desk.addEntry(QStringLiteral("01.01.2006"), QStringLiteral("10:00:00"), QStringLiteral("eski"));
        QVERIFY(desk.open());
        desk.type("TxtTarih", date);
        desk.type("TxtSaat", time);
        QTest::keyClicks(desk.area(), QStringLiteral("Bugun"));
        desk.services.messages.answerNext(MessageAnswer::No);

        desk.click("Command1");

        QCOMPARE(desk.boxes(), expected);
        QCOMPARE(desk.focused(), focus);
        QCOMPARE(desk.diary.count("HAYAT"), 1);
        QCOMPARE(desk.list1()->count(), 1);
        QCOMPARE(desk.text("lblverisay"), QStringLiteral("Kayıt Sayısı : 1"));
        QCOMPARE(desk.area()->entryText(), QStringLiteral("Bugun"));
        QCOMPARE(desk.text("TxtTarih"), date);
        QCOMPARE(desk.text("TxtSaat"), time);
        QCOMPARE(desk.text("LblDurum"), kReady);
        QCOMPARE(desk.services.pause.count, 0);
    }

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
        Desk desk;
        desk.addEntry(QStringLiteral("01.01.2006"), QStringLiteral("10:00:00"), QStringLiteral("eski"));
        QVERIFY(desk.open());
        desk.type("TxtTarih", date);
        desk.type("TxtSaat", time);
        desk.area()->setEntryText(text);
        desk.services.clock.moment = QDateTime(QDate(2007, 1, 2), QTime(3, 4, 5));
        desk.services.messages.answerNext(MessageAnswer::Yes);

        desk.click("Command1");

        QCOMPARE(desk.boxes(), QStringList({kSaveBox}));
        QCOMPARE(desk.diary.count("HAYAT"), 2);
        const qint64 number = desk.diary.database().listEntries().back().number;
        const Entry stored = desk.diary.database().fetchEntry(number);
        QCOMPARE(stored.date, date);
        QCOMPARE(stored.time, time);
        QCOMPARE(Vault::coz(*desk.key, stored.sealedText, stored.place()), text);
        QCOMPARE(desk.services.pause.count, 1);
        QCOMPARE(desk.items(desk.list1()), QStringList({"01.01.2006", date}));
        QCOMPARE(desk.list2()->item(1)->text(), QString::number(number));
        QCOMPARE(desk.text("lblverisay"), QStringLiteral("Kayıt Sayısı : 2"));
        QCOMPARE(desk.text("LblDurum"), QStringLiteral("Kayıt Başarıyla Eklendi"));
        QCOMPARE(desk.area()->entryText(), QString());
        QCOMPARE(desk.focused(), QStringLiteral("YaziAlani"));
        QCOMPARE(desk.text("TxtTarih"), QStringLiteral("02.01.2007"));
        QCOMPARE(desk.text("TxtSaat"), QStringLiteral("03:04:05"));

        desk.list1()->setCurrentRow(1);
        QCOMPARE(desk.area()->entryText(), shown(date, time, text));
    }

    void save_storeMissing_saysSo_andKeepsTheText() {
        Desk desk;
        QVERIFY(desk.open());
        QTest::keyClicks(desk.area(), QStringLiteral("kaybolmasin"));
        QVERIFY(QFile::remove(desk.diary.databasePath()));
        desk.services.messages.answerNext(MessageAnswer::Yes);

        desk.click("Command1");

        QCOMPARE(desk.boxes(),
                 QStringList({kSaveBox, box(kApplicationTitle, missingFileDescription(desk.diary), "Ok", "None")}));
        QCOMPARE(desk.area()->entryText(), QStringLiteral("kaybolmasin"));
        QCOMPARE(desk.text("LblDurum"), kReady);
        QCOMPARE(desk.services.pause.count, 0);
    }

    void save_refreshFails_rowStaysStored_andNoSuccessIsShown() {
        Desk desk;
        const QString movedPath = desk.diary.databasePath() + QStringLiteral(".away");
        FileMovingPause pause(desk.diary.databasePath(), movedPath);
        Services services = desk.services.services();
        Services moving{services.programFolder, services.messages, services.clock, pause,
                        services.programEnd,    services.printing, services.files};
        QVERIFY(desk.open(&moving));
        QTest::keyClicks(desk.area(), QStringLiteral("saklandi"));
        desk.services.messages.answerNext(MessageAnswer::Yes);

        desk.click("Command1");

        QCOMPARE(desk.boxes(),
                 QStringList({kSaveBox, box(kApplicationTitle, missingFileDescription(desk.diary), "Ok", "None")}));
        QCOMPARE(desk.area()->entryText(), QString());
        QCOMPARE(desk.text("LblDurum"), kReady);
        QVERIFY(QFile::rename(movedPath, desk.diary.databasePath()));
        QCOMPARE(desk.diary.count("HAYAT"), 1);
    }

    void savedText_isNotInTheFileInTheClear() {
        Desk desk;
        QVERIFY(desk.open());
        const QString marker = QStringLiteral("GIZLI-GUNLUK-4711");
        QTest::keyClicks(desk.area(), marker);
        desk.services.messages.answerNext(MessageAnswer::Yes);
        desk.click("Command1");
        QCOMPARE(desk.diary.count("HAYAT"), 1);
        const QByteArray bytes = desk.diary.fileBytes();
        QVERIFY(!bytes.contains(marker.toUtf8()));
        QVERIFY(!bytes.contains(QByteArray(reinterpret_cast<const char*>(marker.utf16()), marker.size() * 2)));
        QVERIFY(!bytes.contains("4711"));
    }

    void yeni_afterViewing_emptiesTheAreaAndSwitchesSavingOn() {
        Desk desk;
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("metin"));
        QVERIFY(desk.open());
        desk.services.clock.moment = QDateTime(QDate(2010, 1, 2), QTime(3, 4, 5));
        desk.list1()->setCurrentRow(0);
        QVERIFY(!desk.control("Command1")->isEnabled());

        desk.click("Command4");

        QCOMPARE(desk.area()->entryText(), QString());
        QVERIFY(desk.control("Command1")->isEnabled());
        QCOMPARE(desk.text("LblDurum"), QStringLiteral("Yeni Kayıt için Hazır"));
        QCOMPARE(desk.focused(), QStringLiteral("YaziAlani"));
        QCOMPARE(desk.text("TxtTarih"), QStringLiteral("07.05.2006"));
        QCOMPARE(desk.list2()->currentRow(), 0);
        QVERIFY(desk.boxes().isEmpty());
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
        QTest::newRow("empty area") << "" << MessageAnswer::Yes << QStringList() << "" << kReady << false;
        QTest::newRow("answer No") << "metin" << MessageAnswer::No << QStringList({ask}) << "metin" << kReady << false;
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
        Desk desk;
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("kayıt"));
        QVERIFY(desk.open());
        desk.list1()->setCurrentRow(0);
        desk.area()->setEntryText(text);
        desk.services.messages.answerNext(answer);

        desk.click("Command2");

        QCOMPARE(desk.boxes(), expectedBoxes);
        QCOMPARE(desk.area()->entryText(), expectedText);
        QCOMPARE(desk.text("LblDurum"), expectedStatus);
        QCOMPARE(desk.control("Command1")->isEnabled(), savingOn);
        QCOMPARE(desk.diary.count("HAYAT"), 1);
    }

    void sil_withNoEntryChosen_doesNothing() {
        Desk desk;
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("metin"));
        QVERIFY(desk.open());
        desk.services.messages.answerNext(MessageAnswer::Yes);
        desk.click("Command5");
        QVERIFY(desk.boxes().isEmpty());
        QCOMPARE(desk.diary.count("HAYAT"), 1);
        QCOMPARE(desk.text("LblDurum"), kReady);
    }

    void sil_answerNo_changesNothing() {
        Desk desk;
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("metin"));
        QVERIFY(desk.open());
        desk.list1()->setCurrentRow(0);
        desk.services.messages.answerNext(MessageAnswer::No);
        desk.click("Command5");
        QCOMPARE(desk.boxes(), QStringList({kDeleteBox}));
        QCOMPARE(desk.diary.count("HAYAT"), 1);
        QCOMPARE(desk.list1()->count(), 1);
        QCOMPARE(desk.area()->entryText(), shown("07.05.2006", "14:05:09", "metin"));
        QCOMPARE(desk.text("LblDurum"), kReady);
    }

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
        Desk desk;
        QList<qint64> numbers;
        for (int i = 0; i < dates.size(); ++i)
            numbers << desk.addEntry(dates[i], QStringLiteral("12:00:00"), texts[i]);
        QVERIFY(desk.open());
        desk.clickItem(row);
        if (newEntryFirst)
            desk.click("Command4");
        desk.services.clock.moment = QDateTime(QDate(2010, 1, 2), QTime(3, 4, 5));
        desk.services.messages.answerNext(MessageAnswer::Yes);

        desk.click("Command5");

        QCOMPARE(desk.boxes(), QStringList({kDeleteBox}));
        QCOMPARE(desk.diary.count("HAYAT"), 3);
        QVERIFY_THROWS_EXCEPTION(Failure, desk.diary.database().fetchEntry(numbers[row]));
        QCOMPARE(desk.text("LblDurum"), QStringLiteral("Kayıt Türvüğünüzden silindi!"));
        QCOMPARE(desk.text("lblverisay"), QStringLiteral("Kayıt Sayısı : 3"));
        QCOMPARE(desk.text("TxtTarih"), QStringLiteral("02.01.2010"));
        QCOMPARE(desk.area()->entryText(), QString());
        QCOMPARE(desk.list2()->currentRow(), -1);
        QCOMPARE(desk.control("Command1")->isEnabled(), newEntryFirst);
        QStringList remainingDates = dates;
        QStringList remainingTexts = texts;
        remainingDates.removeAt(row);
        remainingTexts.removeAt(row);
        QCOMPARE(desk.items(desk.list1()), remainingDates);
        QVERIFY(!desk.items(desk.list2()).contains(QString::number(numbers[row])));

        // A second Sil without a new choice does nothing.
        desk.services.messages.answerNext(MessageAnswer::Yes);
        desk.click("Command5");
        QCOMPARE(desk.boxes().size(), 1);

        // Every remaining item still shows its own entry.
        for (int i = 0; i < remainingTexts.size(); ++i) {
            desk.clickItem(i);
            QCOMPARE(desk.area()->entryText(), shown(remainingDates[i], "12:00:00", remainingTexts[i]));
        }
    }

    void sil_failure_isReported_andEndsTheProgram_data() {
        QTest::addColumn<bool>("removeFile");
        QTest::newRow("database file gone") << true;
        QTest::newRow("number item unreadable") << false;
    }

    void sil_failure_isReported_andEndsTheProgram() {
        QFETCH(bool, removeFile);
        Desk desk;
        desk.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), QStringLiteral("metin"));
        QVERIFY(desk.open());
        desk.list1()->setCurrentRow(0);
        QString expected;
        if (removeFile) {
            QVERIFY(QFile::rename(desk.diary.databasePath(), desk.diary.databasePath() + QStringLiteral(".away")));
            expected = QStringLiteral("Hata Numarası : 14\nHata Tanımı : ") + missingFileDescription(desk.diary);
            QVERIFY(QFile::rename(desk.diary.databasePath() + QStringLiteral(".away"), desk.diary.databasePath()));
            QVERIFY(QFile::remove(desk.diary.databasePath()));
        } else {
            desk.list2()->item(0)->setText(QStringLiteral("1 OR 1=1"));
            expected = QStringLiteral("Hata Numarası : 13\nHata Tanımı : Kayıt numarası okunamadı: \"1 OR 1=1\"");
        }
        desk.services.messages.answerNext(MessageAnswer::Yes);

        desk.click("Command5");

        QCOMPARE(desk.boxes(), QStringList({kDeleteBox, box(kApplicationTitle, expected, "Ok", "Critical")}));
        QVERIFY(desk.services.end.ended);
        QCOMPARE(desk.services.end.lastExitCode, 1);
        QCOMPARE(desk.text("LblDurum"), kReady);
        if (!removeFile)
            QCOMPARE(desk.diary.count("HAYAT"), 1);
    }

    // Clicks and keys on List1, each "key row" with Ctrl or Shift held or not. After every step the hidden number
    // list holds exactly the choice List1 shows, so that Sil deletes the entry the user sees chosen and no other.
    void lists_neverDisagree_andSilDeletesTheEntryShownChosen_data() {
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
        Desk desk;
        QList<qint64> numbers;
        for (const char* date : {"07.05.2006", "08.05.2006", "09.05.2006"})
            numbers << desk.addEntry(QLatin1String(date), QStringLiteral("12:00:00"), QStringLiteral("metin"));
        QVERIFY(desk.open());
        const auto chosenIn = [](const QListWidget* list) {
            const QList<QListWidgetItem*> selected = list->selectedItems();
            return selected.isEmpty() ? -1 : list->row(selected.first());
        };
        for (const QString& step : steps) {
            const QStringList words = step.split(QLatin1Char(' '));
            if (words.first() == QLatin1String("ctrlspace")) {
                QTest::keyClick(desk.list1(), Qt::Key_Space, Qt::ControlModifier);
            } else if (words.first() == QLatin1String("clear")) {
                desk.list1()->clearSelection();
            } else {
                const Qt::KeyboardModifiers held = words.first() == QLatin1String("ctrl")    ? Qt::ControlModifier
                                                   : words.first() == QLatin1String("shift") ? Qt::ShiftModifier
                                                                                             : Qt::NoModifier;
                QListWidgetItem* item = desk.list1()->item(words.at(1).toInt());
                QTest::mouseClick(desk.list1()->viewport(), Qt::LeftButton, held,
                                  desk.list1()->visualItemRect(item).center());
            }
            QCOMPARE(chosenIn(desk.list1()), chosenIn(desk.list2()));
            QCOMPARE(desk.list2()->currentRow(), chosenIn(desk.list2()));
        }
        QCOMPARE(chosenIn(desk.list1()), chosen);

        desk.services.messages.answerNext(MessageAnswer::Yes);
        desk.click("Command5");

        QCOMPARE(desk.diary.count("HAYAT"), chosen < 0 ? 3 : 2);
        if (chosen >= 0)
            QVERIFY_THROWS_EXCEPTION(Failure, desk.diary.database().fetchEntry(numbers[chosen]));
    }

    void entries12And112_areToldApart() {
        Desk desk;
        const auto sealed = [&](qint64 number, const char* date, const char* time, const char* text) {
            return QString::fromLatin1(Vault::Kodla(*desk.key, QString::fromUtf8(text),
                                                    {number, QString::fromUtf8(date), QString::fromUtf8(time)})
                                           .toHex());
        };
        desk.diary.execute(QStringLiteral("INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES "
                                          "(12, '12.12.2012', '12:00:00', x'%1'), "
                                          "(112, '11.02.2012', '11:20:00', x'%2'), "
                                          "(120, '20.01.2012', '01:20:00', x'%3')")
                               .arg(sealed(12, "12.12.2012", "12:00:00", "on iki"),
                                    sealed(112, "11.02.2012", "11:20:00", "yüz on iki"),
                                    sealed(120, "20.01.2012", "01:20:00", "yüz yirmi")));
        QVERIFY(desk.open());
        QCOMPARE(desk.items(desk.list2()), QStringList({"12", "112", "120"}));
        desk.list1()->setCurrentRow(0);
        QCOMPARE(desk.area()->entryText(), shown("12.12.2012", "12:00:00", "on iki"));
        desk.list1()->setCurrentRow(1);
        QCOMPARE(desk.area()->entryText(), shown("11.02.2012", "11:20:00", "yüz on iki"));

        desk.list1()->setCurrentRow(0);
        desk.services.messages.answerNext(MessageAnswer::Yes);
        desk.click("Command5");

        QCOMPARE(desk.items(desk.list2()), QStringList({"112", "120"}));
        QCOMPARE(desk.diary.count("HAYAT"), 2);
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
        Desk desk;
        QVERIFY(desk.open());
        desk.services.messages.answerNext(answer);

        desk.click("Command7");

        QCOMPARE(desk.boxes(), QStringList({box(QStringLiteral("Korvanis - Türvük"),
                                                QStringLiteral("Çıkma istediğinize EMİNMİSİNİZ?"), "YesNo", "None")}));
        QCOMPARE(desk.services.end.ended, ends);
        QCOMPARE(desk.screen->isUnloaded(), ends);
        if (ends)
            QCOMPARE(desk.services.end.lastExitCode, 0);
    }

    void layout_followsTheWindowHeight_data() {
        QTest::addColumn<int>("height");
        QTest::newRow("design height") << 547;
        QTest::newRow("taller") << 900;
        QTest::newRow("short") << 200;
        QTest::newRow("tiny: the area keeps height 0") << 30;
    }

    void layout_followsTheWindowHeight() {
        QFETCH(int, height);
        Desk desk;
        QVERIFY(desk.open());
        desk.screen->showNormal();
        desk.screen->resize(1016, height);
        QTRY_COMPARE(desk.screen->height(), height);

        const int outer = desk.screen->frameGeometry().height() * 15;
        const int area = std::max(0, outer - 2000);
        QCOMPARE(desk.area()->geometry(), QRect(16, 40, 441, px(area)));
        QCOMPARE(desk.control("Command1")->geometry(), QRect(16, px(area + 800), 105, 25));
        QCOMPARE(desk.control("Command2")->geometry(), QRect(133, px(area + 800), 105, 25));
        QCOMPARE(desk.control("Command3")->geometry(), QRect(247, px(area + 800), 153, 25));
        QCOMPARE(desk.list1()->geometry(), twips(6960, 960, 1575, 3810));
        QCOMPARE(desk.control("Command7")->geometry(), twips(6960, 7320, 1575, 375));
        QCOMPARE(desk.control("LblDurum")->geometry(), twips(8760, 7680, 5535, 255));
    }

    void layout_whileMinimised_movesNothing() {
        Desk desk;
        QVERIFY(desk.open());
        desk.screen->showNormal();
        desk.screen->resize(1016, 600);
        QTRY_COMPARE(desk.screen->height(), 600);
        const QRect areaBefore = desk.area()->geometry();
        const QRect buttonBefore = desk.control("Command1")->geometry();

        desk.screen->showMinimized();
        QTRY_VERIFY(desk.screen->isMinimized());
        desk.screen->resize(1016, 400);
        QCOMPARE(desk.area()->geometry(), areaBefore);
        QCOMPARE(desk.control("Command1")->geometry(), buttonBefore);

        desk.screen->showNormal();
        QTRY_VERIFY(!desk.screen->isMinimized());
        const int area = std::max(0, desk.screen->frameGeometry().height() * 15 - 2000);
        QTRY_COMPARE(desk.area()->height(), px(area));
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
        Desk desk;
        QVERIFY(desk.open());
        desk.click(button.toLatin1().constData());
        QCOMPARE(desk.navigator.opened, opened);
        QVERIFY(desk.boxes().isEmpty());
    }

    void banner_doubleClickOpensCredits_singleClickDoesNothing() {
        Desk desk;
        QVERIFY(desk.open());
        desk.click("Image2");
        QCOMPARE(desk.navigator.opened, QStringList());
        QTest::mouseDClick(desk.control("Image2"), Qt::LeftButton);
        QCOMPARE(desk.navigator.opened, QStringList({"Zevrat"}));
    }

    void screenFailingToLoad_isReported_andEndsTheProgram() {
        Desk desk;
        FailingNavigator failing;
        QVERIFY(desk.open(nullptr, &failing));
        desk.click("Command9");
        QCOMPARE(desk.boxes(), QStringList({box(kApplicationTitle,
                                                QStringLiteral("Hata Numarası : 5\nHata Tanımı : Erişim engellendi"),
                                                "Ok", "Critical")}));
        QVERIFY(desk.services.end.ended);
        QCOMPARE(desk.services.end.lastExitCode, 1);
    }
};

QTEST_MAIN(TestAnaEkran)
#include "tst_AnaEkran.moc"
