// SPDX-License-Identifier: GPL-3.0-or-later
#include "KurtarmaAnahtari.h"

#include "ClipboardWipe.h"
#include "Failure.h"
#include "PdfText.h"
#include "ScreenFixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <sys/stat.h>

namespace {
const QString kKey = QStringLiteral("K7Q2-M9XD-0A1B-CDEF-GHJK-MNPQRS");
const QString kLastGroup = QStringLiteral("MNPQRS");

// The key screen on the fixture, counting its confirmations and its closing.
struct KeyScreen {
    explicit KeyScreen(ScreenFixture& fixture) {
        fixture.open<KurtarmaAnahtari>([this, &fixture] {
            return new KurtarmaAnahtari(
                fixture.services.services(), kKey, kLastGroup, [this] { ++confirmations; }, [this] { ++closings; });
        });
        fixture.activate();
    }
    int confirmations = 0;
    int closings = 0;
};
} // namespace

class TestKurtarmaAnahtari final : public QObject {
    Q_OBJECT
private slots:
    void key_isShownSelectable_withWhatItIsFor() {
        ScreenFixture fixture;
        KeyScreen screen(fixture);
        const auto* key = fixture.control<QLabel>("LblAnahtar");
        QCOMPARE(key->text(), kKey);
        QVERIFY(key->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(key->font().fixedPitch());
        QVERIFY(fixture.text("LblAciklama").contains(QStringLiteral("bilgisayardan ayrı")));
        QCOMPARE(fixture.screen().windowTitle(), QStringLiteral("Kurtarma Anahtarı"));
    }

    void everyAccessKey_reachesOneControl() {
        ScreenFixture fixture;
        KeyScreen screen(fixture);
        QStringList captions;
        for (const QAbstractButton* button : fixture.screen().findChildren<QAbstractButton*>())
            captions << button->text();
        for (const QLabel* label : fixture.screen().findChildren<QLabel*>())
            if (label->buddy())
                captions << label->text();
        QStringList keys;
        for (const QString& caption : captions) {
            const QString key = QKeySequence::mnemonic(caption).toString();
            QVERIFY2(!key.isEmpty(), qPrintable(caption));
            QVERIFY2(!keys.contains(key), qPrintable(key + QStringLiteral(" twice: ") + caption));
            keys << key;
        }
    }

    void lastGroup_typedBack_confirms_caseAndLookAlikesForgiven_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("confirms");
        QTest::newRow("as shown") << "MNPQRS" << true;
        QTest::newRow("lower case, blanks") << " mnp qrs " << true;
        QTest::newRow("a wrong letter") << "MNPQRT" << false;
        QTest::newRow("a group too short") << "MNPQR" << false;
        QTest::newRow("another group") << "GHJK" << false;
        QTest::newRow("empty") << "" << false;
    }
    void lastGroup_typedBack_confirms_caseAndLookAlikesForgiven() {
        QFETCH(QString, typed);
        QFETCH(bool, confirms);
        ScreenFixture fixture;
        KeyScreen screen(fixture);
        fixture.type("TxtSonGrup", typed);
        QTest::keyClick(fixture.control<QLineEdit>("TxtSonGrup"), Qt::Key_Return);
        QCOMPARE(screen.confirmations, confirms ? 1 : 0);
        QCOMPARE(screen.closings, confirms ? 1 : 0);
        if (!confirms)
            QVERIFY(fixture.text("LblDurum").contains(QStringLiteral("son grubu değil")));
    }

    void lookAlikeLetters_readAsTheDigitsTheyLookLike_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("Latin i, O and L") << QStringLiteral("iOzLao");
        // A Turkish keyboard's i and ı, upper case and lower, and a dash typed as an en dash between groups.
        QTest::newRow("Turkish capital dotted I") << QStringLiteral("İOZİAO");
        QTest::newRow("Turkish dotless i") << QStringLiteral("ıozıao");
        QTest::newRow("en dash") << QStringLiteral("10z\u20131a0");
    }
    void lookAlikeLetters_readAsTheDigitsTheyLookLike() {
        QFETCH(QString, typed);
        ScreenFixture fixture;
        fixture.open<KurtarmaAnahtari>([&fixture] {
            return new KurtarmaAnahtari(fixture.services.services(), QStringLiteral("0000-0000-0000-0000-0000-10Z1A0"),
                                        QStringLiteral("10Z1A0"), [] {});
        });
        // One key per character, as a Turkish keyboard sends them.
        for (const QChar character : typed)
            QTest::sendKeyEvent(QTest::Click, fixture.control<QLineEdit>("TxtSonGrup"), Qt::Key_unknown,
                                QString(character), Qt::NoModifier);
        fixture.click("CmdOnayla");
        QTRY_VERIFY(!fixture.screenIfAny());
    }

    void confirmationThatCannotBeKept_saysSo_andStays() {
        ScreenFixture fixture;
        fixture.open<KurtarmaAnahtari>([&fixture] {
            return new KurtarmaAnahtari(fixture.services.services(), kKey, kLastGroup,
                                        [] { throw Failure(5, QStringLiteral("Giriş/çıkış hatası")); });
        });
        fixture.type("TxtSonGrup", kLastGroup);
        fixture.click("CmdOnayla");
        QCOMPARE(fixture.services.messages.texts().last(), QStringLiteral("Onay kaydedilemedi: Giriş/çıkış hatası"));
        QVERIFY(fixture.screen().isVisible());
    }

    void later_closesUnconfirmed() {
        ScreenFixture fixture;
        KeyScreen screen(fixture);
        fixture.click("CmdSonra");
        QCOMPARE(screen.confirmations, 0);
        QCOMPARE(screen.closings, 1);
        QTRY_VERIFY(!fixture.screenIfAny());
    }

    void copy_putsTheKeyOnTheClipboard_andTakesItOffAfterAMinute() {
        ScreenFixture fixture;
        KeyScreen screen(fixture);
        fixture.click("CmdKopyala");
        QClipboard* clipboard = QGuiApplication::clipboard();
        QCOMPARE(clipboard->text(), kKey);
        QVERIFY(fixture.text("LblDurum").contains(QStringLiteral("temizlenecek")));
        auto* wipe = clipboard->findChild<QTimer*>(ClipboardWipe::kTimerName);
        QVERIFY(wipe && wipe->isActive());
        QCOMPARE(wipe->interval(), 60 * 1000);
        // The screen may be gone by then: the key still goes.
        fixture.click("CmdSonra");
        wipe->start(0);
        QTRY_VERIFY(clipboard->text().isEmpty());
    }

    void wipe_leavesWhatWasCopiedSince() {
        ScreenFixture fixture;
        KeyScreen screen(fixture);
        fixture.click("CmdKopyala");
        QClipboard* clipboard = QGuiApplication::clipboard();
        auto* wipe = clipboard->findChild<QTimer*>(ClipboardWipe::kTimerName);
        QVERIFY(wipe);
        const QPointer<QTimer> watched = wipe;
        clipboard->setText(QStringLiteral("başka bir şey"));
        wipe->start(0);
        QTRY_VERIFY(!watched);
        QCOMPARE(clipboard->text(), QStringLiteral("başka bir şey"));
    }

    void pdf_holdsTheKey_ownerOnly() {
        ScreenFixture fixture;
        KeyScreen screen(fixture);
        const QString target = fixture.diary.folder() + QStringLiteral("/anahtar.pdf");
        fixture.services.files.answerNext(target);
        fixture.click("CmdPdf");
        QVERIFY2(QFile::exists(target), qPrintable(fixture.text("LblDurum")));
        QVERIFY(PdfText::lines(target).contains(kKey));
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, 0600u);
        QVERIFY(fixture.text("LblDurum").contains(QStringLiteral("anahtar.pdf")));
    }

    // The page tells when the key was made, so that a kept page is matched to the backups of its time: saving or
    // printing it later does not change that.
    void pdfAndPrint_nameTheMomentTheKeyWasMade() {
        ScreenFixture fixture;
        fixture.services.clock.moment = QDateTime(QDate(2026, 3, 1), QTime(9, 15, 0));
        KeyScreen screen(fixture);
        fixture.services.clock.moment = QDateTime(QDate(2026, 4, 2), QTime(20, 30, 0));
        const QString saved = fixture.diary.folder() + QStringLiteral("/anahtar.pdf");
        fixture.services.files.answerNext(saved);
        fixture.click("CmdPdf");
        const QString printed = fixture.diary.folder() + QStringLiteral("/basilan.pdf");
        fixture.services.printing.pdfOutput = printed;
        fixture.click("CmdYazdir");
        for (const QString& page : {saved, printed}) {
            const QStringList lines = PdfText::lines(page);
            QVERIFY2(lines.contains(QStringLiteral("Oluşturulduğu an: 01.03.2026 09:15:00")),
                     qPrintable(lines.join(u'|')));
        }
    }

    void pdf_cancelled_writesNothing_andNeverOverTheDiary() {
        ScreenFixture fixture;
        KeyScreen screen(fixture);
        fixture.click("CmdPdf");
        QCOMPARE(fixture.services.files.asked().size(), 1);
        QVERIFY(QDir(fixture.diary.folder()).entryList({QStringLiteral("*.pdf")}).isEmpty());
        const QByteArray diaryBefore = fixture.diary.fileBytes();
        fixture.services.files.answerNext(fixture.diary.databasePath());
        fixture.click("CmdPdf");
        QCOMPARE(fixture.diary.fileBytes(), diaryBefore);
        QVERIFY(fixture.services.messages.texts().last().startsWith(QStringLiteral("Kurtarma anahtarı kaydedilemedi")));
    }

    void print_goesThroughThePrintDialog() {
        ScreenFixture fixture;
        KeyScreen screen(fixture);
        const QString printed = fixture.diary.folder() + QStringLiteral("/basilan.pdf");
        fixture.services.printing.pdfOutput = printed;
        fixture.click("CmdYazdir");
        QCOMPARE(fixture.services.printing.dialogCount, 1);
        QVERIFY(PdfText::lines(printed).contains(kKey));
        QCOMPARE(fixture.text("LblDurum"), QStringLiteral("Kurtarma anahtarı yazdırıldı."));
    }

    void print_cancelled_printsNothing() {
        ScreenFixture fixture;
        KeyScreen screen(fixture);
        const QString printed = fixture.diary.folder() + QStringLiteral("/basilan.pdf");
        fixture.services.printing.pdfOutput = printed;
        fixture.services.printing.dialogAccepts = false;
        fixture.click("CmdYazdir");
        QVERIFY(!QFile::exists(printed));
        QVERIFY(fixture.text("LblDurum").isEmpty());
    }
};

QTEST_MAIN(TestKurtarmaAnahtari)
#include "tst_KurtarmaAnahtari.moc"
