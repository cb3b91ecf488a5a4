// SPDX-License-Identifier: GPL-3.0-or-later
// The draft on the main screen: written once typing pauses and when typed text gives way, offered back at the next
// login, deleted by a save or a confirmed clearing, and kept recoverable by "Yeni" and a choice in the list.
#include "DiaryDraft.h"
#include "DraftKeeper.h"
#include "EntryTextArea.h"
#include "AnaEkran.h"
#include "MainScreen.h"
#include "Typing.h"
#include "TypingPause.h"
#include "YonSifre.h"
#include "ExpectFailure.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {
const QString kOffer = QStringLiteral("Kaydedilmemiş bir yazınız var. Geri getirilsin mi?");
const QString kTyped = QStringLiteral("Bugün çok güzel bir gün, İzmir'de ılık rüzgâr 😀");

// A pause in typing that passes when the test says so.
class ManualPause final : public TypingPause {
public:
    void restart() override { waiting_ = true; }
    void stop() override { waiting_ = false; }
    bool isWaiting() const override { return waiting_; }
    void pass() {
        waiting_ = false;
        emit passed();
    }

private:
    bool waiting_ = false;
};

// Opens the main screen with `pause` as its wait before the draft is written.
bool openWithPause(ScreenFixture& fixture, ManualPause* pause) {
    return fixture.open<AnaEkran>([&] {
        return new AnaEkran(fixture.services.services(), fixture.navigator, fixture.session(), fixture.commands, pause);
    }) && fixture.activate();
}

std::optional<QString> storedDraft(const ScreenFixture& fixture) {
    return DiaryDraft::read(fixture.diary.database(), *fixture.key);
}

// Opens the screen afresh, as the next login does, and lets it offer a draft.
void reopen(ScreenFixture& fixture) {
    delete fixture.registry.find<AnaEkran>();
    QVERIFY(MainScreen::open(fixture));
    fixture.registry.find<AnaEkran>()->offerDraft();
}
} // namespace

class TestDraftOnMainScreen final : public QObject {
    Q_OBJECT
private slots:
    void typing_writesTheDraftOnceTypingPauses() {
        ScreenFixture fixture;
        fixture.diary.addPlaceholderRows();
        auto* pause = new ManualPause;
        QVERIFY(openWithPause(fixture, pause));
        Typing::enter(MainScreen::area(fixture), kTyped);
        // Typing waits for its pause before anything is written.
        QVERIFY(pause->isWaiting());
        QCOMPARE(storedDraft(fixture), std::nullopt);
        pause->pass();
        QCOMPARE(storedDraft(fixture), std::optional(kTyped));
        QCOMPARE(fixture.diary.count(QStringLiteral("HAYAT")), 0);
    }

    // The program's own pause: two seconds after the last keystroke, once.
    void programsPause_passesOnceAfterTwoSeconds() {
        TimerPause pause(DraftKeeper::kPauseMs);
        QCOMPARE(pause.milliseconds(), 2000);
        QSignalSpy passed(&pause, &TypingPause::passed);
        pause.restart();
        QVERIFY(pause.isWaiting());
        QVERIFY(passed.wait(10000));
        QCOMPARE(passed.count(), 1);
        QVERIFY(!pause.isWaiting());
    }

    void nextLogin_offersTheDraft_data() {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QString>("areaAfter");
        QTest::addColumn<bool>("draftStays");
        QTest::newRow("Yes puts it back for writing") << MessageAnswer::Yes << kTyped << true;
        QTest::newRow("No deletes it") << MessageAnswer::No << QString() << false;
    }

    void nextLogin_offersTheDraft() {
        QFETCH(MessageAnswer, answer);
        QFETCH(QString, areaAfter);
        QFETCH(bool, draftStays);
        ScreenFixture fixture;
        fixture.diary.addPlaceholderRows();
        fixture.addEntry(QStringLiteral("01.05.2006"), QStringLiteral("09:00:00"), QStringLiteral("eski"));
        DiaryDraft::write(fixture.diary.database(), *fixture.key, kTyped);
        fixture.services.messages.answerNext(answer);
        reopen(fixture);
        QCOMPARE(fixture.services.messages.texts(), QStringList{kOffer});
        const Message offer = fixture.services.messages.shown().first();
        QCOMPARE(offer.title, kApplicationTitle);
        QCOMPARE(offer.buttons, MessageButtons::YesNo);
        QCOMPARE(offer.icon, MessageIcon::None);
        QCOMPARE(MainScreen::area(fixture)->entryText(), areaAfter);
        QCOMPARE(storedDraft(fixture).has_value(), draftStays);
        QVERIFY(fixture.control("Command1")->isEnabled());
        if (answer != MessageAnswer::Yes)
            return;
        // Put back for writing: it saves as a new entry, and the draft goes with the save.
        MainScreen::save(fixture);
        QCOMPARE(qobject_cast<QLabel*>(fixture.control("LblDurum"))->text(), QStringLiteral("Kayıt Başarıyla Eklendi"));
        const Entry saved = fixture.diary.database().fetchEntry(fixture.diary.database().listEntries().back().number);
        QCOMPARE(Vault::coz(*fixture.key, saved.sealedText, saved.place()), kTyped);
        QCOMPARE(storedDraft(fixture), std::nullopt);
    }

    void noDraft_nothingIsOffered() {
        ScreenFixture fixture;
        fixture.diary.addPlaceholderRows();
        reopen(fixture);
        QVERIFY(fixture.services.messages.shown().isEmpty());
        QVERIFY(MainScreen::area(fixture)->entryText().isEmpty());
    }

    // Saving and a confirmed clearing delete the draft; a clearing answered No, and a refused save, keep it.
    void saveAndClearing_decideTheDraft_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<bool>("draftStays");
        QTest::newRow("Kaydet, Yes") << QStringLiteral("Command1") << MessageAnswer::Yes << false;
        QTest::newRow("Kaydet, No") << QStringLiteral("Command1") << MessageAnswer::No << true;
        QTest::newRow("Temizle, Yes") << QStringLiteral("Command2") << MessageAnswer::Yes << false;
        QTest::newRow("Temizle, No") << QStringLiteral("Command2") << MessageAnswer::No << true;
    }

    void saveAndClearing_decideTheDraft() {
        QFETCH(QString, button);
        QFETCH(MessageAnswer, answer);
        QFETCH(bool, draftStays);
        ScreenFixture fixture;
        fixture.diary.addPlaceholderRows();
        auto* pause = new ManualPause;
        QVERIFY(openWithPause(fixture, pause));
        Typing::enter(MainScreen::area(fixture), kTyped);
        fixture.registry.find<AnaEkran>()->keepDraft();
        QCOMPARE(storedDraft(fixture), std::optional(kTyped));
        fixture.services.messages.answerNext(answer);
        fixture.click(button.toLatin1().constData());
        QCOMPARE(storedDraft(fixture).has_value(), draftStays);
        // Once the draft is deleted, nothing typed before waits to write it again.
        if (!draftStays)
            QVERIFY(!pause->isWaiting());
    }

    // Typed text that gives way to "Yeni" or to an entry chosen in the list is written as the draft at that moment
    // and comes back with Ctrl+Z.
    void typedText_givingWay_staysRecoverable_data() {
        QTest::addColumn<bool>("byList");
        QTest::newRow("Yeni") << false;
        QTest::newRow("a click in List1") << true;
    }

    void typedText_givingWay_staysRecoverable() {
        QFETCH(bool, byList);
        ScreenFixture fixture;
        fixture.diary.addPlaceholderRows();
        fixture.addEntry(QStringLiteral("01.05.2006"), QStringLiteral("09:00:00"), QStringLiteral("kayıtlı yazı"));
        QVERIFY(MainScreen::open(fixture));
        Typing::enter(MainScreen::area(fixture), kTyped);
        QCOMPARE(storedDraft(fixture), std::nullopt);
        if (byList)
            MainScreen::clickItem(fixture, 0);
        else
            fixture.click("Command4");
        QCOMPARE(MainScreen::area(fixture)->entryText(),
                 byList ? MainScreen::shownEntry(QStringLiteral("01.05.2006"), QStringLiteral("09:00:00"),
                                                 QStringLiteral("kayıtlı yazı"))
                        : QString());
        QCOMPARE(storedDraft(fixture), std::optional(kTyped));
        QTest::keyClick(MainScreen::area(fixture), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(MainScreen::area(fixture)->entryText(), kTyped);
    }

    // Quitting, and closing the window, write what was typed at once, without waiting for the pause.
    void quitting_writesTheDraftAtOnce_data() {
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("Çıkış, Yes") << false;
        QTest::newRow("close box") << true;
    }

    void quitting_writesTheDraftAtOnce() {
        QFETCH(bool, byCloseBox);
        ScreenFixture fixture;
        fixture.diary.addPlaceholderRows();
        QVERIFY(MainScreen::open(fixture));
        Typing::enter(MainScreen::area(fixture), kTyped);
        if (byCloseBox) {
            fixture.registry.find<AnaEkran>()->close();
        } else {
            fixture.services.messages.answerNext(MessageAnswer::Yes);
            fixture.click("Command7");
            QVERIFY(fixture.services.end.ended);
        }
        QCOMPARE(storedDraft(fixture), std::optional(kTyped));
    }

    // Text shown from the list is no draft: reading it and quitting writes nothing.
    void shownEntry_isNoDraft() {
        ScreenFixture fixture;
        fixture.diary.addPlaceholderRows();
        fixture.addEntry(QStringLiteral("01.05.2006"), QStringLiteral("09:00:00"), QStringLiteral("kayıtlı yazı"));
        QVERIFY(MainScreen::open(fixture));
        MainScreen::clickItem(fixture, 0);
        fixture.registry.find<AnaEkran>()->keepDraft();
        QCOMPARE(storedDraft(fixture), std::nullopt);
        QCOMPARE(fixture.diary.count(QStringLiteral("HAYAT")), 1);
    }

    // A pause in typing that passes while the password change seals the diary again, before it or after it, never
    // leaves a draft sealed with the old key: the draft opens with the new key only.
    void pauseDuringAPasswordChange_theDraftOpensWithTheNewKey_data() {
        QTest::addColumn<int>("passesAfterMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("after 50 ms") << 50;
        QTest::newRow("after 200 ms") << 200;
        QTest::newRow("not during the change") << -1;
    }

    void pauseDuringAPasswordChange_theDraftOpensWithTheNewKey() {
        QFETCH(int, passesAfterMs);
        ScreenFixture fixture;
        fixture.key = fixture.diary.setPassword(QStringLiteral("eski"));
        auto* pause = new ManualPause;
        QVERIFY(openWithPause(fixture, pause));
        Typing::enter(MainScreen::area(fixture), kTyped);
        QVERIFY(pause->isWaiting());

        auto* change = fixture.open<YonSifre>();
        QVERIFY(change);
        fixture.control<QLineEdit>("Text1")->setText(QStringLiteral("eski"));
        fixture.control<QLineEdit>("Text2")->setText(QStringLiteral("yeni parola 2027"));
        fixture.control<QLineEdit>("Text3")->setText(QStringLiteral("yeni parola 2027"));
        if (passesAfterMs >= 0)
            QTimer::singleShot(passesAfterMs, pause, [pause] { pause->pass(); });
        fixture.click("Command1");
        QVERIFY(fixture.services.messages.texts().contains(
            QStringLiteral("Şifreniz başarıyla değiştirildi, Lütfen şifrenizi unutmayın")));
        if (passesAfterMs < 0)
            pause->pass();
        // A pause held back during the change is waited for afresh once the new key is in place.
        if (pause->isWaiting())
            pause->pass();

        const DiaryKeyPtr newKey = Vault::openPasswordRecord(fixture.diary.database().firstPasswordRecord(),
                                                             QStringLiteral("yeni parola 2027"));
        QVERIFY(newKey);
        QCOMPARE(DiaryDraft::read(fixture.diary.database(), *newKey), std::optional(kTyped));
        EXPECT_FAILURE(FailureNumber::kDamagedText, DiaryDraft::read(fixture.diary.database(), *fixture.key));
    }

    // A draft that does not open (sealed with another key) is said in a box of its own; the status line still says
    // that the diary is ready, and the draft stays for a later look.
    void draftThatDoesNotOpen_isSaidInABox_theStatusLineStaysReady() {
        ScreenFixture fixture;
        DiaryDraft::write(fixture.diary.database(), *DiaryKey::random(), kTyped);
        QVERIFY(MainScreen::open(fixture));
        fixture.registry.find<AnaEkran>()->offerDraft();
        QVERIFY(
            fixture.services.messages.texts().constLast().startsWith(QStringLiteral("Kaydedilmemiş yazı açılamadı: ")));
        QCOMPARE(fixture.text("LblDurum"), QStringLiteral("Veri Tabanı Kullanıma Hazır"));
        QVERIFY(fixture.diary.database().sealedDraft());
    }

    // A diary whose draft cannot be written (here: not writable) says so in the notice line; typing goes on.
    void failedDraftWrite_isShownInTheNoticeLine() {
        ScreenFixture fixture;
        fixture.diary.addPlaceholderRows();
        QVERIFY(MainScreen::open(fixture));
        Typing::enter(MainScreen::area(fixture), kTyped);
        QFile::remove(fixture.diary.databasePath());
        fixture.registry.find<AnaEkran>()->keepDraft();
        QVERIFY(qobject_cast<QLabel*>(fixture.control("LblBildirim"))
                    ->text()
                    .startsWith(QStringLiteral("Taslak yazılamadı")));
        QCOMPARE(MainScreen::area(fixture)->entryText(), kTyped);
        QVERIFY(!QFile::exists(fixture.diary.databasePath()));
    }
};

QTEST_MAIN(TestDraftOnMainScreen)
#include "tst_DraftOnMainScreen.moc"
