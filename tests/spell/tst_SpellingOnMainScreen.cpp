// SPDX-License-Identifier: GPL-3.0-or-later
// The spelling check on the main screen: marks while writing and reading, the menu of a marked word (suggestions,
// "Sözlüğe ekle", "Yok say" above Qt's own), the personal dictionary over a restart and never readable in the file,
// the switch kept in the diary, a machine without the dictionary, and no trace of the marks in what is saved or
// printed.
#include "AnaEkran.h"
#include "SpellingCommands.h"
#include "DiaryDraft.h"
#include "EntryTextArea.h"
#include "ScreenFixture.h"
#include "SpellHighlighter.h"
#include "SpellTestSupport.h"
#include "SpellingStore.h"
#include "TextAreaSpelling.h"
#include "Typing.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {
const QString kTyped = QStringLiteral("Bugün günes açtı, İstanbul'da ılık bir gün; Ahmet'in kitabı 07.05.2006 "
                                      "14:05:09 masada. Yarın gelcem.");
const QString kUnavailable = QStringLiteral("&Yazım denetimi (kullanılamıyor: Türkçe sözlük (tr_TR) bulunamadı)");

TextAreaSpelling* spellingOf(ScreenFixture& fixture) {
    return fixture.control<TextAreaSpelling>("YazimDenetimi");
}

EntryTextArea* areaOf(ScreenFixture& fixture) {
    return fixture.control<EntryTextArea>("YaziAlani");
}

// Opens the main screen with the spelling switch in its context menu, as the program does.
AnaEkran* openWithSwitch(ScreenFixture& fixture) {
    if (fixture.commands.items().empty())
        addSpellingCommands(fixture.host);
    return fixture.reopen<AnaEkran>();
}

// Opens the main screen and waits until its text is checked.
AnaEkran* openChecked(ScreenFixture& fixture) {
    AnaEkran* screen = openWithSwitch(fixture);
    if (!screen || !fixture.activate())
        return nullptr;
    TextAreaSpelling* spelling = spellingOf(fixture);
    if (spelling->isOn() && !QTest::qWaitFor([&] { return spelling->isReady(); }))
        return nullptr;
    return screen;
}

bool checked(ScreenFixture& fixture) {
    return QTest::qWaitFor([&] { return spellingOf(fixture)->highlighter()->isComplete(); });
}

QStringList marked(ScreenFixture& fixture) {
    return markedWords(*areaOf(fixture)->document());
}

// Right-clicks the first `word` of the text area and returns the menu that opens.
QMenu* menuOn(ScreenFixture& fixture, const QString& word) {
    EntryTextArea* area = areaOf(fixture);
    const qsizetype at = area->toPlainText().indexOf(word);
    if (at < 0)
        return nullptr;
    QTextCursor cursor(area->document());
    cursor.setPosition(int(at + 1));
    const QPoint point = area->cursorRect(cursor).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, area->viewport()->mapToGlobal(point));
    QApplication::sendEvent(area->viewport(), &event);
    for (QMenu* menu : area->findChildren<QMenu*>())
        if (menu->isVisible())
            return menu;
    return nullptr;
}

QStringList captions(const QMenu& menu) {
    QStringList all;
    for (const QAction* action : menu.actions())
        all << action->text();
    return all;
}

QStringList standardCaptions(EntryTextArea* area) {
    const std::unique_ptr<QMenu> menu(area->createStandardContextMenu());
    return captions(*menu);
}

QAction* actionNamed(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text || action->objectName() == text)
            return action;
    return nullptr;
}

// Whether an image holds a clearly red pixel, as the wavy line is drawn.
bool hasRed(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.red() > 150 && colour.green() < 90 && colour.blue() < 90)
                return true;
        }
    return false;
}

bool hasDark(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() < 80)
                return true;
    return false;
}

// A colour's relative luminance, as WCAG 2 defines it.
double luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// WCAG 2's contrast ratio of two colours, from 1 to 21.
double contrast(const QColor& a, const QColor& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// Every way a word could stand readable in a file: UTF-8, UTF-16 in both byte orders.
bool fileHolds(const QString& path, const QString& word) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QByteArray little;
    QByteArray big;
    for (const QChar c : word) {
        little.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        big.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    return bytes.contains(word.toUtf8()) || bytes.contains(little) || bytes.contains(big);
}
} // namespace

class TestSpellingOnMainScreen final : public QObject {
    Q_OBJECT
private slots:
    void writing_marksWrongWords_andSavesAndDraftsTheTextExactly() {
        ScreenFixture fixture;
        AnaEkran* screen = openChecked(fixture);
        QVERIFY(screen);
        QCOMPARE(fixture.text("LblDurum"), QStringLiteral("Veri Tabanı Kullanıma Hazır"));
        Typing::enter(areaOf(fixture), kTyped);
        QVERIFY(checked(fixture));
        QCOMPARE(marked(fixture), (QStringList{QStringLiteral("günes"), QStringLiteral("gelcem")}));

        screen->keepDraft();
        QCOMPARE(DiaryDraft::read(fixture.diary.database(), *fixture.key), std::optional(kTyped));
        fixture.services.messages.answerNext(MessageAnswer::Yes);
        fixture.click("Command1");
        QCOMPARE(fixture.text("LblDurum"), QStringLiteral("Kayıt Başarıyla Eklendi"));
        const Entry saved = fixture.diary.database().fetchEntry(1);
        QCOMPARE(Vault::coz(*fixture.key, saved.sealedText, saved.place()), kTyped);
    }

    // The wavy lines drawn under a wrong word stand out from the area's black and from its selection colour, with
    // the window active or not.
    void marks_contrastWithTheAreaAndItsSelection() {
        ScreenFixture fixture;
        QVERIFY(openChecked(fixture));
        Typing::enter(areaOf(fixture), QStringLiteral("Yarın gelcem."));
        QVERIFY(checked(fixture));
        QList<QColor> drawn;
        for (QTextBlock block = areaOf(fixture)->document()->begin(); block.isValid(); block = block.next())
            for (const QTextLayout::FormatRange& range : block.layout()->formats())
                if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                    drawn << range.format.underlineColor();
        QCOMPARE(drawn.size(), 1);
        const QPalette palette = areaOf(fixture)->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Highlight}) {
                const QColor behind = palette.color(group, role);
                QVERIFY2(contrast(drawn.first(), behind) >= 3.0,
                         qPrintable(QStringLiteral("%1 on %2: %3")
                                        .arg(drawn.first().name(), behind.name())
                                        .arg(contrast(drawn.first(), behind))));
            }
        }
    }

    void reading_theShownEntryIsChecked_butNotItsHeader() {
        ScreenFixture fixture;
        fixture.diary.database().addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), *fixture.key,
                                          QStringLiteral("Denize gittik, günes yakıyordu."));
        QVERIFY(openChecked(fixture));
        fixture.control<QListWidget>("List1")->setCurrentRow(0);
        QVERIFY(!fixture.control("Command1")->isEnabled());
        QVERIFY(checked(fixture));
        QCOMPARE(marked(fixture), QStringList{QStringLiteral("günes")});
    }

    // The print is made from the text alone: the marks drawn on the screen are red, the page has no red at all.
    void printing_carriesNoMarks() {
        ScreenFixture fixture;
        fixture.services.printing.pdfOutput = QDir(fixture.diary.folder()).filePath(QStringLiteral("baski.pdf"));
        QVERIFY(openChecked(fixture));
        EntryTextArea* area = areaOf(fixture);
        Typing::enter(area, QStringLiteral("günes gelcem yarın"));
        QVERIFY(checked(fixture));
        QCOMPARE(marked(fixture).size(), 2);
        QVERIFY(hasRed(area->viewport()->grab().toImage()));

        fixture.services.messages.answerNext(MessageAnswer::Yes);
        fixture.click("Command8");
        QCOMPARE(fixture.text("LblDurum"), QStringLiteral("Yazdırma İşlemi Başarılı."));
        const QString page = QDir(fixture.diary.folder()).filePath(QStringLiteral("sayfa"));
        QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-singlefile"),
                                    fixture.services.printing.pdfOutput, page}),
                 0);
        QImage printed(page + QStringLiteral(".ppm"));
        QVERIFY(!printed.isNull());
        QVERIFY(!hasRed(printed));
        // The page does show the words, so their marks could not have gone unseen for want of them.
        QVERIFY(hasDark(printed));
    }

    void menuOfAMarkedWord_offersSuggestionsAboveQtsOwnMenu_andReplacesOnlyThatWord() {
        ScreenFixture fixture;
        QVERIFY(openChecked(fixture));
        EntryTextArea* area = areaOf(fixture);
        const QString text = QStringLiteral("günes doğdu, günes battı");
        Typing::enter(area, text);
        QVERIFY(checked(fixture));
        QMenu* menu = menuOn(fixture, QStringLiteral("günes"));
        QVERIFY(menu);
        // The suggestions come into the menu once found.
        QTRY_VERIFY_WITH_TIMEOUT(!captions(*menu).contains(QStringLiteral("Öneriler aranıyor...")), 20000);
        const QStringList shown = captions(*menu);
        // Up to five suggestions, then the dictionary's two, then Qt's own menu, each group apart.
        const qsizetype add = shown.indexOf(QStringLiteral("Sözlüğe &ekle"));
        QVERIFY2(add >= 2 && add <= TextAreaSpelling::kMostSuggestions + 1, qPrintable(shown.join(u" | ")));
        QVERIFY(shown.mid(0, add - 1).contains(QStringLiteral("güneş")));
        QVERIFY(!shown.mid(0, add - 1).contains(QString()));
        QCOMPARE(shown.mid(add - 1),
                 QStringList({QString(), QStringLiteral("Sözlüğe &ekle"), QStringLiteral("&Yok say"), QString()}) +
                     standardCaptions(area));

        actionNamed(*menu, QStringLiteral("güneş"))->trigger();
        menu->close();
        QCOMPARE(area->entryText(), QStringLiteral("güneş doğdu, günes battı"));
        QVERIFY(checked(fixture));
        QCOMPARE(marked(fixture), QStringList{QStringLiteral("günes")});
        area->setFocus();
        QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(area->entryText(), text);
        QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(area->entryText(), QStringLiteral("güneş doğdu, günes battı"));
    }

    // A second menu on the same word has its suggestions at once; a word that is spelled right gets Qt's own menu.
    void menu_ofAWordSpelledRight_isQtsOwn() {
        ScreenFixture fixture;
        QVERIFY(openChecked(fixture));
        EntryTextArea* area = areaOf(fixture);
        Typing::enter(area, QStringLiteral("deniz kenarı"));
        QVERIFY(checked(fixture));
        QMenu* menu = menuOn(fixture, QStringLiteral("kenarı"));
        QVERIFY(menu);
        QCOMPARE(captions(*menu), standardCaptions(area));
    }

    // The suggestion is put where the word is, if it is still there; text typed while the menu was open stays.
    void suggestion_afterTheWordChanged_replacesNothing() {
        ScreenFixture fixture;
        QVERIFY(openChecked(fixture));
        EntryTextArea* area = areaOf(fixture);
        Typing::enter(area, QStringLiteral("günes"));
        QVERIFY(checked(fixture));
        QMenu* menu = menuOn(fixture, QStringLiteral("günes"));
        QVERIFY(menu);
        QTRY_VERIFY_WITH_TIMEOUT(actionNamed(*menu, QStringLiteral("güneş")), 20000);
        QTextCursor cursor(area->document());
        cursor.setPosition(2);
        cursor.insertText(QStringLiteral("x"));
        actionNamed(*menu, QStringLiteral("güneş"))->trigger();
        QCOMPARE(area->entryText(), QStringLiteral("güxnes"));
    }

    void addedWord_isRightAfterARestart_andNotReadableInTheFile() {
        ScreenFixture fixture;
        const QString word = QStringLiteral("Gıcırtıfon");
        QVERIFY(openChecked(fixture));
        Typing::enter(areaOf(fixture), word + QStringLiteral(" ve günes"));
        QVERIFY(checked(fixture));
        QCOMPARE(marked(fixture), (QStringList{word, QStringLiteral("günes")}));
        QMenu* menu = menuOn(fixture, word);
        QVERIFY(menu);
        actionNamed(*menu, QStringLiteral("SozlugeEkleAction"))->trigger();
        menu->close();
        QVERIFY(checked(fixture));
        QCOMPARE(marked(fixture), QStringList{QStringLiteral("günes")});

        QVERIFY(openChecked(fixture));
        Typing::enter(areaOf(fixture), word + QStringLiteral("'in ") + word.toUpper() + QStringLiteral(" günes"));
        QVERIFY(checked(fixture));
        QCOMPARE(marked(fixture), QStringList{QStringLiteral("günes")});
        const QString path = fixture.diary.databasePath();
        for (const QString& form : {word, word.toLower(), word.toUpper()}) {
            QVERIFY2(!fileHolds(path, form), qPrintable(form));
            QVERIFY2(!fileHolds(path + QStringLiteral("-journal"), form), qPrintable(form));
        }
        QCOMPARE(SpellingStore::personalWords(fixture.diary.database(), *fixture.key), QStringList{word});
    }

    // After a password change the session goes on with the new key, and a word added then opens with it.
    void addedWord_afterAPasswordChange_isSealedWithTheNewKey() {
        ScreenFixture fixture;
        fixture.key = fixture.diary.setPassword(QStringLiteral("eski"));
        AnaEkran* screen = openChecked(fixture);
        QVERIFY(screen);
        const DiaryKeyPtr newKey = fixture.diary.database().changePassword(*fixture.key, QStringLiteral("yeni"));
        fixture.session().replaceKey(newKey);
        Typing::enter(areaOf(fixture), QStringLiteral("Zırtapozcu"));
        QVERIFY(checked(fixture));
        QMenu* menu = menuOn(fixture, QStringLiteral("Zırtapozcu"));
        QVERIFY(menu);
        actionNamed(*menu, QStringLiteral("SozlugeEkleAction"))->trigger();
        QCOMPARE(SpellingStore::personalWords(fixture.diary.database(), *newKey),
                 QStringList{QStringLiteral("Zırtapozcu")});
    }

    void ignoredWord_isRightForTheSessionOnly() {
        ScreenFixture fixture;
        QVERIFY(openChecked(fixture));
        Typing::enter(areaOf(fixture), QStringLiteral("gelcem ve günes"));
        QVERIFY(checked(fixture));
        QMenu* menu = menuOn(fixture, QStringLiteral("gelcem"));
        QVERIFY(menu);
        actionNamed(*menu, QStringLiteral("YokSayAction"))->trigger();
        menu->close();
        QVERIFY(checked(fixture));
        QCOMPARE(marked(fixture), QStringList{QStringLiteral("günes")});
        QCOMPARE(fixture.diary.database().sealedPersonalWords(), std::nullopt);

        QVERIFY(openChecked(fixture));
        Typing::enter(areaOf(fixture), QStringLiteral("gelcem"));
        QVERIFY(checked(fixture));
        QCOMPARE(marked(fixture), QStringList{QStringLiteral("gelcem")});
    }

    // The switch in the main screen's context menu takes the marks away and brings them back; the choice outlives
    // the session.
    void switch_isInTheContextMenu_andKeptInTheDiary() {
        ScreenFixture fixture;
        AnaEkran* screen = openChecked(fixture);
        QVERIFY(screen);
        Typing::enter(areaOf(fixture), QStringLiteral("günes"));
        QVERIFY(checked(fixture));
        auto* action = screen->findChild<QAction*>(QStringLiteral("YazimDenetimiAction"));
        QVERIFY(action && action->isCheckable() && action->isChecked());
        QCOMPARE(action->text(), QStringLiteral("&Yazım denetimi"));
        action->trigger();
        QCOMPARE(marked(fixture), QStringList());
        QVERIFY(!SpellingStore::isOn(fixture.diary.database(), *fixture.session().key()));
        QCOMPARE(areaOf(fixture)->entryText(), QStringLiteral("günes"));

        screen = openChecked(fixture);
        QVERIFY(screen);
        action = screen->findChild<QAction*>(QStringLiteral("YazimDenetimiAction"));
        QVERIFY(!action->isChecked());
        Typing::enter(areaOf(fixture), QStringLiteral("günes"));
        // Nothing of the check is left to come.
        QVERIFY(checked(fixture));
        QCOMPARE(marked(fixture), QStringList());
        QMenu* menu = menuOn(fixture, QStringLiteral("günes"));
        QVERIFY(menu);
        QCOMPARE(captions(*menu), standardCaptions(areaOf(fixture)));
        menu->close();
        action->trigger();
        QVERIFY(SpellingStore::isOn(fixture.diary.database(), *fixture.session().key()));
        QTRY_COMPARE(marked(fixture), QStringList{QStringLiteral("günes")});
    }

    // Without the dictionary the screen works as before; the status line says the diary is ready, and the switch in
    // the context menu is disabled and says why.
    void missingDictionary_everythingElseWorks_andTheSwitchSaysWhy() {
        ScreenFixture fixture;
        QTemporaryDir empty;
        fixture.services.services().dictionaryFolders = {empty.path()};
        AnaEkran* screen = openWithSwitch(fixture);
        QVERIFY(screen);
        QVERIFY(fixture.activate());
        QTRY_VERIFY(!spellingOf(fixture)->unavailableReason().isEmpty());
        QCOMPARE(fixture.text("LblDurum"), QStringLiteral("Veri Tabanı Kullanıma Hazır"));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 1), screen->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(screen, &event);
        auto* screenMenu = screen->findChild<QMenu*>(QStringLiteral("AnaEkranMenu"));
        QVERIFY(screenMenu);
        QAction* item = actionNamed(*screenMenu, QStringLiteral("YazimDenetimiAction"));
        QVERIFY(item && !item->isEnabled());
        QCOMPARE(item->text(), kUnavailable);
        screenMenu->close();
        EntryTextArea* area = areaOf(fixture);
        Typing::enter(area, QStringLiteral("günes gelcem"));
        QVERIFY(checked(fixture));
        QCOMPARE(marked(fixture), QStringList());
        QMenu* menu = menuOn(fixture, QStringLiteral("günes"));
        QVERIFY(menu);
        QCOMPARE(captions(*menu), standardCaptions(area));
        menu->close();

        fixture.services.messages.answerNext(MessageAnswer::Yes);
        fixture.click("Command1");
        QCOMPARE(fixture.text("LblDurum"), QStringLiteral("Kayıt Başarıyla Eklendi"));
        QCOMPARE(fixture.diary.count(QStringLiteral("HAYAT")), 1);
        // Switched off and on again, nothing is said in the status line.
        auto* action = screen->findChild<QAction*>(QStringLiteral("YazimDenetimiAction"));
        action->trigger();
        action->trigger();
        Typing::enter(area, QStringLiteral("yine günes"));
        QVERIFY(checked(fixture));
        QCOMPARE(fixture.text("LblDurum"), QStringLiteral("Kayıt Başarıyla Eklendi"));
        QCOMPARE(marked(fixture), QStringList());
    }

    // A personal dictionary that does not open is said so and never written over; words are added for the session.
    void damagedPersonalDictionary_isToldAndKept() {
        ScreenFixture fixture;
        SpellingStore::addPersonalWord(fixture.diary.database(), *DiaryKey::random(), QStringLiteral("yabancı"));
        const QByteArray foreign = *fixture.diary.database().sealedPersonalWords();
        QVERIFY(openChecked(fixture));
        QTRY_VERIFY(fixture.text("LblBildirim").startsWith(QStringLiteral("Kişisel sözlük açılamadı: ")));
        Typing::enter(areaOf(fixture), QStringLiteral("Gıcırtıfon"));
        QVERIFY(checked(fixture));
        QMenu* menu = menuOn(fixture, QStringLiteral("Gıcırtıfon"));
        QVERIFY(menu);
        actionNamed(*menu, QStringLiteral("SozlugeEkleAction"))->trigger();
        QVERIFY(checked(fixture));
        QCOMPARE(marked(fixture), QStringList());
        QVERIFY(fixture.text("LblBildirim").contains(QStringLiteral("yalnızca bu oturumda")));
        QCOMPARE(*fixture.diary.database().sealedPersonalWords(), foreign);
    }

    // A switch that does not open with the diary key (turned off by someone who can write the file) is not taken: the
    // check is on and the notice line says why.
    void switchNotOpening_leavesTheCheckOn_andIsTold() {
        ScreenFixture fixture;
        SpellingStore::storeOn(fixture.diary.database(), *DiaryKey::random(), false);
        QVERIFY(openChecked(fixture));
        QVERIFY(spellingOf(fixture)->isOn());
        QTRY_VERIFY(
            fixture.text("LblBildirim").startsWith(QStringLiteral("Yazım denetimi ayarı açılamadı, açık sayılıyor: ")));
        Typing::enter(areaOf(fixture), QStringLiteral("günes"));
        QVERIFY(checked(fixture));
        QCOMPARE(marked(fixture), QStringList{QStringLiteral("günes")});
    }
};

QTEST_MAIN(TestSpellingOnMainScreen)
#include "tst_SpellingOnMainScreen.moc"
