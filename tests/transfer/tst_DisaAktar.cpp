// SPDX-License-Identifier: GPL-3.0-or-later
// The export screen: it warns once that the file is not encrypted, asks for a text or a PDF file, writes it and says
// what it wrote and what it left out; a range that is no range and the diary's own files are refused, and a lock
// waits for the export.
#include "Boxes.h"
#include "DiaryEntries.h"
#include "DiaryImport.h"
#include "DisaAktar.h"
#include "ScreenFixture.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using DiaryEntries::Written;

namespace {
const QString kTitle = QStringLiteral("Dışa Aktar");
// The warning in the form box() gives a message: title, text, buttons and icon in one string, so
// that whole boxes can be compared as strings.
const QString kWarning = box(QStringLiteral("Şifrelenmemiş Dosya"),
                             QStringLiteral("Dışa aktarılan dosya şifrelenmez: dosyayı açabilen herkes yazılarınızı "
                                            "okuyabilir. Dosyayı yalnızca sizin erişebileceğiniz bir yerde saklayın.\n"
                                            "Devam etmek istiyor musunuz?"),
                             "YesNo", "None");
// Two entries, hence the count of 2 in the outcome boxes expected below.
const QList<Written> kEntries = {{"07.05.2006", "14:05:09", "Çığ düştü"}, {"08.05.2006", "09:00:00", "İpek geldi"}};

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The box expected after an export that left nothing out. The path is filled in last, so a percent
// sign in it cannot be taken for a place to fill.
QString written(const QString& path, qint64 count) {
    return box(kTitle, QStringLiteral("%1 kayıt dışa aktarıldı.\n%2").arg(count).arg(path), "Ok", "Information");
}

// The export screen on a diary holding `entries`.
class Desk final {
public:
    // The entries are stored before the screen is opened, so it finds them there from the start.
    explicit Desk(const QList<Written>& entries = kEntries) {
        DiaryEntries::write(fixture.diary.database(), *fixture.key, entries);
        fixture.open<DisaAktar>();
    }
    // A path inside the temporary folder; the file itself is not created.
    QString target(const QString& name) const { return out.filePath(name); }
    // Clicks a radio button on its circle, where a user does.
    void choose(const char* name) const {
        QWidget* option = fixture.control(name);
        // Six pixels from the left edge at half height. Without a position QTest clicks the centre
        // of the widget, which can lie beyond the label of a wide radio button, where a click does
        // not select it.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }
    // Every box shown since the screen was opened, oldest first. The list is not cleared between
    // clicks, so tests pick entries by position or take the last.
    QStringList shown() const { return boxes(fixture.services.messages); }

    // Declared before out and therefore destroyed after it. Both are public because the tests
    // queue answers and read the controls directly.
    ScreenFixture fixture;
    QTemporaryDir out;
};
} // namespace

class TestDisaAktar final : public QObject {
    Q_OBJECT
private slots:
    void export_warnsOnceThatTheFileIsNotEncrypted_andANoWritesNothing() {
        Desk desk;
        // No answer is queued for this click, and the warning then counts as refused: no file is
        // asked for.
        desk.fixture.click("Command1");
        QCOMPARE(desk.shown(), QStringList{kWarning});
        QVERIFY(desk.fixture.services.files.asked().isEmpty());

        const QString first = desk.target(QStringLiteral("bir.txt"));
        // Answers are queued before the click, because the click runs the whole export, questions
        // included, before it returns.
        desk.fixture.services.messages.answerNext(MessageAnswer::Yes);
        desk.fixture.services.files.answerNext(first);
        desk.fixture.click("Command1");
        const QString second = desk.target(QStringLiteral("iki.txt"));
        desk.fixture.services.files.answerNext(second);
        // No answer is queued for a warning here: the Yes given on this screen still holds, so the
        // file is asked for at once.
        desk.fixture.click("Command1");

        // Two warnings for three clicks: one refused, one accepted, none at the third. After them
        // come the two outcomes.
        QCOMPARE(desk.shown(), (QStringList{kWarning, kWarning, written(first, 2), written(second, 2)}));
        QCOMPARE(desk.fixture.text("LblDurum"), QStringLiteral("2 kayıt dışa aktarıldı."));
        QVERIFY(!contents(first).isEmpty());
        // The same entries give the same bytes, whatever the target is called.
        QCOMPARE(contents(second), contents(first));
    }

    // Each row names the radio button, the filter and suffix the file question must offer, and the
    // bytes the written file must begin with: the layout's first line for text, the signature
    // "%PDF-" for PDF.
    void kind_decidesTheFileAskedFor_andWritten_data() {
        QTest::addColumn<QByteArray>("option");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("text") << QByteArray("OptMetin") << "Metin dosyası (*.txt)"
                              << "txt" << QByteArray("Korvanis Türvük dışa aktarımı, biçim 1\n");
        QTest::newRow("PDF") << QByteArray("OptPdf") << "PDF dosyası (*.pdf)"
                             << "pdf" << QByteArray("%PDF-");
    }

    void kind_decidesTheFileAskedFor_andWritten() {
        QFETCH(QByteArray, option);
        QFETCH(QString, filter);
        QFETCH(QString, suffix);
        QFETCH(QByteArray, start);
        Desk desk;
        desk.choose(option.constData());
        const QString target = desk.target(QStringLiteral("günlük.") + suffix);
        desk.fixture.services.messages.answerNext(MessageAnswer::Yes);
        desk.fixture.services.files.answerNext(target);
        desk.fixture.click("Command1");

        // value(0) gives an empty question if none was asked, so the comparisons below fail
        // instead of reading past the end.
        const FileQuestion question = desk.fixture.services.files.asked().value(0);
        QCOMPARE(question.filter, filter);
        QCOMPARE(question.defaultSuffix, suffix);
        // Only the end of the suggested path is compared, as the folder depends on the account
        // that runs the test.
        QVERIFY(question.startPath.endsWith(QStringLiteral("/Türvük günlüğü.") + suffix));
        QVERIFY(contents(target).startsWith(start));
        // Index 1, because index 0 is the warning.
        QCOMPARE(desk.shown().value(1), written(target, 2));
    }

    void range_exportsItsDaysOnly_andARangeBackwardsIsRefused() {
        Desk desk({{"31.12.2005", "10:00:00", "eski yıl"}, {"02.01.2006", "10:00:00", "yeni yıl"}});
        auto* first = desk.fixture.control<QDateEdit>("TxtBaslangic");
        auto* last = desk.fixture.control<QDateEdit>("TxtBitis");
        // The date fields can be used only after the range option is chosen.
        QVERIFY(!first->isEnabled());
        desk.choose("OptAralik");
        QVERIFY(first->isEnabled() && last->isEnabled());

        // From 3 January to 2 January. The range is checked first, so the error is the sole box:
        // neither the warning nor the file question comes up.
        first->setDate(QDate(2006, 1, 3));
        last->setDate(QDate(2006, 1, 2));
        desk.fixture.click("Command1");
        QCOMPARE(desk.shown(),
                 QStringList{
                     box(kTitle, QStringLiteral("Başlangıç tarihi bitiş tarihinden sonra olamaz."), "Ok", "Critical")});
        QVERIFY(desk.fixture.services.files.asked().isEmpty());

        // Now 1 to 2 January 2006: the entry of 31.12.2005 lies outside, and the one of 02.01.2006
        // is on the last day and goes in.
        first->setDate(QDate(2006, 1, 1));
        const QString target = desk.target(QStringLiteral("aralık.txt"));
        desk.fixture.services.messages.answerNext(MessageAnswer::Yes);
        desk.fixture.services.files.answerNext(target);
        desk.fixture.click("Command1");
        const ImportedEntries read = DiaryImport::read(target, QDateTime::currentDateTime());
        QCOMPARE(read.entries().size(), std::size_t(1));
        QCOMPARE(read.entries().front().text, QByteArray("yeni yıl"));

        // A range without entries writes no file and says so.
        first->setDate(QDate(2010, 1, 1));
        last->setDate(QDate(2010, 12, 31));
        const QString none = desk.target(QStringLiteral("boş.txt"));
        // A file name is answered all the same, so the check at the end shows that the name was
        // left unused.
        desk.fixture.services.files.answerNext(none);
        desk.fixture.click("Command1");
        QCOMPARE(desk.shown().last(),
                 box(kTitle, QStringLiteral("Bu tarih aralığında aktarılacak kayıt yok; dosya yazılmadı."), "Ok",
                     "Information"));
        QVERIFY(!QFile::exists(none));
    }

    void entriesThatDoNotOpen_areLeftOut_andTheOutcomeSaysSo() {
        Desk desk;
        // Overwrites the content of the first entry with two bytes that do not open; the second
        // entry stays readable.
        desk.fixture.diary.execute(QStringLiteral("UPDATE HAYAT SET VERI = x'0102' WHERE SAY = 1"));
        const QString target = desk.target(QStringLiteral("günlük.txt"));
        desk.fixture.services.messages.answerNext(MessageAnswer::Yes);
        desk.fixture.services.files.answerNext(target);
        desk.fixture.click("Command1");
        // One entry is written and one is missing, and both are told in the same box. The icon is
        // Critical, although a file was written, because the file is incomplete.
        QCOMPARE(desk.shown().value(1),
                 box(kTitle,
                     QStringLiteral("1 kayıt dışa aktarıldı.\n%1\n1 kayıt açılamadığı (bozuk olduğu) için dosyada yok.")
                         .arg(target),
                     "Ok", "Critical"));
    }

    void diarysOwnFile_isRefused_andTheDiaryStaysAsItWas() {
        Desk desk;
        const QByteArray diary = desk.fixture.diary.fileBytes();
        desk.fixture.services.messages.answerNext(MessageAnswer::Yes);
        // The user picks the diary's own database as the target, which the export would overwrite.
        desk.fixture.services.files.answerNext(desk.fixture.diary.databasePath());
        desk.fixture.click("Command1");
        const QString refusal = desk.shown().value(1);
        // The start and the end of the box are compared and the wording of the reason between them
        // is left open, so that it can change without breaking the test.
        QVERIFY2(refusal.startsWith(kTitle + QStringLiteral(" | Dışa aktarılamadı: ")), qPrintable(refusal));
        QVERIFY2(refusal.endsWith(QStringLiteral("\nHata Numarası : 9201 | Ok | Critical")), qPrintable(refusal));
        // The refusal has to come before anything is written: the diary's file is the same byte
        // for byte.
        QCOMPARE(desk.fixture.diary.fileBytes(), diary);
    }

    void lock_waitsForTheExport() {
        Desk desk;
        desk.fixture.services.messages.answerNext(MessageAnswer::Yes);
        desk.fixture.services.files.answerNext(desk.target(QStringLiteral("günlük.txt")));
        // Asks for the lock while the file question is open, in the middle of the export. It has
        // to be set before the click, which returns after the export has ended.
        desk.fixture.services.files.whileAsked = [&desk] { desk.fixture.navigator.lock(); };
        desk.fixture.click("Command1");
        // The navigator notes the lock as waiting and opens nothing else, so the screen is not
        // taken away from the running export.
        QCOMPARE(desk.fixture.navigator.opened, QStringList{QStringLiteral("kilit (bekliyor)")});
        // The export is over once the click returns, so the session must not report the lock as
        // held.
        QVERIFY(!desk.fixture.navigator.session.isLockHeld());
    }
};

QTEST_MAIN(TestDisaAktar)
#include "tst_DisaAktar.moc"
