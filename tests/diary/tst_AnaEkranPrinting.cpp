// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnaEkran.h"
#include "ExpectFailure.h"
#include "Failure.h"
#include "PdfText.h"
#include "ScreenFixture.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Drives the main screen's printing through its load and its print button, with the printer, the
// print dialog and the message boxes replaced by the fixture's services. A test sets up those
// services, loads the screen, fills the text area where it needs text and clicks. It then reads
// the recorded messages, the dialog count, the status line and the PDF to see how far the click
// got: confirmation, dialog, output. Answers and printer state must be set before the call that
// uses them.
class TestAnaEkranPrinting final : public QObject {
    Q_OBJECT
private slots:
    // The screen is built but not loaded: each test loads it itself.
    void init() {
        // A new fixture for each test keeps messages, dialog counts and PDFs from one test out of
        // the next.
        fixture_ = std::make_unique<ScreenFixture>();
        fixture_->addEntry(QStringLiteral("07.05.2006"), QStringLiteral("10:00:00"), QStringLiteral("kayıt"));
        // The output goes into the diary's own folder, so a test can tell whether anything was
        // printed by whether this file exists.
        fixture_->services.printing.pdfOutput = fixture_->diary.folder() + QStringLiteral("/print.pdf");
        screen_ = fixture_->build<AnaEkran>();
    }
    void cleanup() { fixture_.reset(); }

    void printerLine_namesTheDefaultPrinterInGreen() {
        screen_->Form_Load();
        auto* line = fixture_->control<QLabel>("LblYaziciAdi");
        QCOMPARE(line->text(), QStringLiteral("Yazıcı Adı : Test Yazıcısı"));
        QCOMPARE(line->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        QVERIFY(fixture_->control<QPushButton>("Command8")->isEnabled());
    }

    void noPrinter_saysSoInBoldRed_switchesPrintingOff_andStillLists() {
        // The name has to be cleared before Form_Load, which sets the printer line and the button
        // from it. Clearing it after the load gives the different case in
        // printerGoneSinceLoading_isReported.
        fixture_->services.printing.printerName.reset();
        screen_->Form_Load();
        auto* line = fixture_->control<QLabel>("LblYaziciAdi");
        QCOMPARE(line->text(), QStringLiteral("Bilgisayarınızda yüklü yazıcı Bulunamadı!"));
        QCOMPARE(line->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(line->font().bold());
        QVERIFY(!fixture_->control<QPushButton>("Command8")->isEnabled());
        // The one row is the entry added in init, so a missing printer doesn't stop the load
        // before the list is filled.
        QCOMPARE(fixture_->control<QListWidget>("List1")->count(), 1);
    }

    void noPrinter_andNoDatabase_failureIsNotCaughtByTheLoad() {
        fixture_->services.printing.printerName.reset();
        QFile::remove(fixture_->diary.databasePath());
        // The failure has to leave Form_Load and reach the caller. The empty message list below
        // shows that it wasn't also reported on the way.
        EXPECT_FAILURE(FailureNumber::kSqliteCantOpen, screen_->Form_Load());
        QVERIFY(fixture_->services.messages.shown().isEmpty());
    }

    void print_confirmsThenPrintsHeaderHyphensAndText() {
        screen_->Form_Load();
        setText(QStringLiteral("İlk satır: çğıöşü\nİkinci satır"));
        // The answer is queued before the click because the confirmation is asked and answered
        // inside Command8_Click.
        fixture_->services.messages.answerNext(MessageAnswer::Yes);
        screen_->Command8_Click();

        QCOMPARE(fixture_->services.messages.shown().size(), 1);
        QCOMPARE(fixture_->services.messages.shown().first().text,
                 QStringLiteral("Yazdırmak istediğinize Eminmisiniz?\nYazdırılacak Yazıcı Adı : Test Yazıcısı"));
        QCOMPARE(fixture_->services.messages.shown().first().title, QStringLiteral("Yazdırma Onayı"));
        QCOMPARE(fixture_->services.printing.dialogCount, 1);
        // The PDF is read straight after the click, so printing must be finished when
        // Command8_Click returns.
        const QString printed = PdfText::layout(fixture_->services.printing.pdfOutput);
        // The time in the header is not the entry's: init stores the entry with 10:00:00, while
        // 14:05:09 is expected here.
        QVERIFY2(printed.contains(QStringLiteral(
                     "Korvanis Türvük V.1.0 Tarafından Hazırlanan Dökümü Alıyorsunuz. - 07.05.2006 - 14:05:09")),
                 qPrintable(printed));
        QVERIFY(printed.contains(QString(63, QLatin1Char('-'))));
        QVERIFY(printed.contains(QStringLiteral("İlk satır: çğıöşü")));
        QVERIFY(printed.contains(QStringLiteral("İkinci satır")));
        QCOMPARE(status(), QStringLiteral("Yazdırma İşlemi Başarılı."));
    }

    void noAtTheConfirmation_printsNothingAndShowsNoDialog() {
        screen_->Form_Load();
        setText(QStringLiteral("yazı"));
        fixture_->services.messages.answerNext(MessageAnswer::No);
        screen_->Command8_Click();
        QCOMPARE(fixture_->services.printing.dialogCount, 0);
        QVERIFY(!QFile::exists(fixture_->services.printing.pdfOutput));
        // This is the text the load leaves behind, so finding it again shows that the click didn't
        // touch the status line.
        QCOMPARE(status(), QStringLiteral("Veri Tabanı Kullanıma Hazır"));
    }

    void cancelledDialog_printsNothing() {
        screen_->Form_Load();
        setText(QStringLiteral("yazı"));
        fixture_->services.printing.dialogAccepts = false;
        fixture_->services.messages.answerNext(MessageAnswer::Yes);
        screen_->Command8_Click();
        // The dialog is counted even when it is cancelled. With one message in all, the
        // confirmation, the cancelling itself passes silently.
        QCOMPARE(fixture_->services.printing.dialogCount, 1);
        QVERIFY(!QFile::exists(fixture_->services.printing.pdfOutput));
        QCOMPARE(fixture_->services.messages.shown().size(), 1);
        QCOMPARE(status(), QStringLiteral("Veri Tabanı Kullanıma Hazır"));
    }

    void emptyTextArea_isRefusedOnlyAfterTheDialog() {
        screen_->Form_Load();
        // No text is set in this test, so the area is still empty after the load. One answer is
        // enough for the two messages: it goes to the confirmation, and the refusal that follows
        // only informs.
        fixture_->services.messages.answerNext(MessageAnswer::Yes);
        screen_->Command8_Click();
        QCOMPARE(fixture_->services.printing.dialogCount, 1);
        QCOMPARE(fixture_->services.messages.shown().size(), 2);
        const Message& refusal = fixture_->services.messages.shown().last();
        QCOMPARE(refusal.text, QStringLiteral("Yazdırmak istediğiniz mesajı seçin!"));
        QCOMPARE(refusal.title, QStringLiteral("Türvük Yazdır"));
        QCOMPARE(refusal.icon, MessageIcon::Information);
        QVERIFY(!QFile::exists(fixture_->services.printing.pdfOutput));
        QCOMPARE(status(), QStringLiteral("Veri Tabanı Kullanıma Hazır"));
    }

    void failedPrint_isReported_andTheStatusLineStays() {
        screen_->Form_Load();
        setText(QStringLiteral("yazı"));
        // The parent folder doesn't exist, so the PDF can't be created. The failure comes after
        // the confirmation, which makes the error the second message.
        fixture_->services.printing.pdfOutput = fixture_->diary.folder() + QStringLiteral("/no such folder/print.pdf");
        fixture_->services.messages.answerNext(MessageAnswer::Yes);
        screen_->Command8_Click();
        QCOMPARE(fixture_->services.messages.shown().size(), 2);
        QVERIFY(fixture_->services.messages.shown().last().text.startsWith(QStringLiteral("Hata Oluştu: ")));
        QCOMPARE(fixture_->services.messages.shown().last().title, kApplicationTitle);
        QCOMPARE(status(), QStringLiteral("Veri Tabanı Kullanıma Hazır"));
    }

    void printerGoneSinceLoading_isReported() {
        screen_->Form_Load();
        setText(QStringLiteral("yazı"));
        // The load has already seen a printer, so the click has to notice the loss itself. No
        // answer is queued, because the error comes in place of the confirmation: one message and
        // no dialog.
        fixture_->services.printing.printerName.reset();
        screen_->Command8_Click();
        QCOMPARE(fixture_->services.messages.shown().size(), 1);
        QVERIFY(fixture_->services.messages.shown().first().text.startsWith(QStringLiteral("Hata Oluştu: ")));
        QCOMPARE(fixture_->services.printing.dialogCount, 0);
    }

private:
    // Replaces the whole content of the text area. Call it after Form_Load, as the tests here do,
    // so that the load can't change what was set.
    void setText(const QString& text) { fixture_->control<QPlainTextEdit>("YaziAlani")->setPlainText(text); }
    QString status() const { return fixture_->text("LblDurum"); }

    std::unique_ptr<ScreenFixture> fixture_;
    // A plain pointer that nothing here deletes or clears. Use it only between init, which sets it
    // anew for each test, and cleanup, which destroys the fixture it was built from.
    AnaEkran* screen_ = nullptr;
};

QTEST_MAIN(TestAnaEkranPrinting)
#include "tst_AnaEkranPrinting.moc"
