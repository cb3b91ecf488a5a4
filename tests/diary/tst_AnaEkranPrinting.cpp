// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnaEkran.h"
#include "Failure.h"
#include "TestDiary.h"
#include "TestServices.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

namespace {
QString pdfText(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

class TestAnaEkranPrinting final : public QObject {
    Q_OBJECT
private slots:
    void init() {
        diary_ = std::make_unique<TestDiary>();
        key_ = DiaryKey::random();
        diary_->database().addEntry(QStringLiteral("07.05.2006"), QStringLiteral("10:00:00"), *key_,
                                    QStringLiteral("kayıt"));
        fakes_ = std::make_unique<TestServices>(diary_->folder());
        fakes_->printing.pdfOutput = diary_->folder() + QStringLiteral("/print.pdf");
        screen_ = new AnaEkran(fakes_->services(), navigator_, key_);
    }
    void cleanup() { delete screen_; }

    void printerLine_namesTheDefaultPrinterInGreen() {
        screen_->Form_Load();
        auto* line = screen_->findChild<QLabel*>(QStringLiteral("LblYaziciAdi"));
        QCOMPARE(line->text(), QStringLiteral("Yazıcı Adı : Test Yazıcısı"));
        QCOMPARE(line->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        QVERIFY(screen_->findChild<QPushButton*>(QStringLiteral("Command8"))->isEnabled());
    }

    void noPrinter_saysSoInBoldRed_switchesPrintingOff_andStillLists() {
        fakes_->printing.printerName.reset();
        screen_->Form_Load();
        auto* line = screen_->findChild<QLabel*>(QStringLiteral("LblYaziciAdi"));
        QCOMPARE(line->text(), QStringLiteral("Bilgisayarınızda yüklü yazıcı Bulunamadı!"));
        QCOMPARE(line->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(line->font().bold());
        QVERIFY(!screen_->findChild<QPushButton*>(QStringLiteral("Command8"))->isEnabled());
        QCOMPARE(screen_->findChild<QListWidget*>(QStringLiteral("List1"))->count(), 1);
    }

    void noPrinter_andNoDatabase_failureIsNotCaughtByTheLoad() {
        fakes_->printing.printerName.reset();
        QFile::remove(diary_->databasePath());
        QVERIFY_THROWS_EXCEPTION(Failure, screen_->Form_Load());
        QVERIFY(fakes_->messages.shown().isEmpty());
    }

    void print_confirmsThenPrintsHeaderHyphensAndText() {
        screen_->Form_Load();
        setText(QStringLiteral("İlk satır: çğıöşü\nİkinci satır"));
        fakes_->messages.answerNext(MessageAnswer::Yes);
        screen_->Command8_Click();

        QCOMPARE(fakes_->messages.shown().size(), 1);
        QCOMPARE(fakes_->messages.shown().first().text,
                 QStringLiteral("Yazdırmak istediğinize Eminmisiniz?\nYazdırılacak Yazıcı Adı : Test Yazıcısı"));
        QCOMPARE(fakes_->messages.shown().first().title, QStringLiteral("Yazdırma Onayı"));
        QCOMPARE(fakes_->printing.dialogCount, 1);
        const QString printed = pdfText(fakes_->printing.pdfOutput);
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
        fakes_->messages.answerNext(MessageAnswer::No);
        screen_->Command8_Click();
        QCOMPARE(fakes_->printing.dialogCount, 0);
        QVERIFY(!QFile::exists(fakes_->printing.pdfOutput));
        QCOMPARE(status(), QStringLiteral("Veri Tabanı Kullanıma Hazır"));
    }

    void cancelledDialog_printsNothing() {
        screen_->Form_Load();
        setText(QStringLiteral("yazı"));
        fakes_->printing.dialogAccepts = false;
        fakes_->messages.answerNext(MessageAnswer::Yes);
        screen_->Command8_Click();
        QCOMPARE(fakes_->printing.dialogCount, 1);
        QVERIFY(!QFile::exists(fakes_->printing.pdfOutput));
        QCOMPARE(fakes_->messages.shown().size(), 1);
        QCOMPARE(status(), QStringLiteral("Veri Tabanı Kullanıma Hazır"));
    }

    void emptyTextArea_isRefusedOnlyAfterTheDialog() {
        screen_->Form_Load();
        fakes_->messages.answerNext(MessageAnswer::Yes);
        screen_->Command8_Click();
        QCOMPARE(fakes_->printing.dialogCount, 1);
        QCOMPARE(fakes_->messages.shown().size(), 2);
        const Message& refusal = fakes_->messages.shown().last();
        QCOMPARE(refusal.text, QStringLiteral("Yazdırmak istediğiniz mesajı seçin!"));
        QCOMPARE(refusal.title, QStringLiteral("Türvük Yazdır"));
        QCOMPARE(refusal.icon, MessageIcon::Information);
        QVERIFY(!QFile::exists(fakes_->printing.pdfOutput));
        QCOMPARE(status(), QStringLiteral("Veri Tabanı Kullanıma Hazır"));
    }

    void failedPrint_isReported_andTheStatusLineStays() {
        screen_->Form_Load();
        setText(QStringLiteral("yazı"));
        fakes_->printing.pdfOutput = diary_->folder() + QStringLiteral("/no such folder/print.pdf");
        fakes_->messages.answerNext(MessageAnswer::Yes);
        screen_->Command8_Click();
        QCOMPARE(fakes_->messages.shown().size(), 2);
        QVERIFY(fakes_->messages.shown().last().text.startsWith(QStringLiteral("Hata Oluştu: ")));
        QCOMPARE(fakes_->messages.shown().last().title, kApplicationTitle);
        QCOMPARE(status(), QStringLiteral("Veri Tabanı Kullanıma Hazır"));
    }

    void printerGoneSinceLoading_isReported() {
        screen_->Form_Load();
        setText(QStringLiteral("yazı"));
        fakes_->printing.printerName.reset();
        screen_->Command8_Click();
        QCOMPARE(fakes_->messages.shown().size(), 1);
        QVERIFY(fakes_->messages.shown().first().text.startsWith(QStringLiteral("Hata Oluştu: ")));
        QCOMPARE(fakes_->printing.dialogCount, 0);
    }

private:
    void setText(const QString& text) {
        screen_->findChild<QPlainTextEdit*>(QStringLiteral("YaziAlani"))->setPlainText(text);
    }
    QString status() const { return screen_->findChild<QLabel*>(QStringLiteral("LblDurum"))->text(); }

    std::unique_ptr<TestDiary> diary_;
    DiaryKeyPtr key_;
    std::unique_ptr<TestServices> fakes_;
    RecordingNavigator navigator_;
    QPointer<AnaEkran> screen_;
};

QTEST_MAIN(TestAnaEkranPrinting)
#include "tst_AnaEkranPrinting.moc"
