// SPDX-License-Identifier: GPL-3.0-or-later
// The import screen: a chosen file is previewed with the entries it adds and those the diary holds already, then
// added in one step and the main screen's list is renewed; a file that cannot come in is refused with its line and
// the diary stays byte for byte as it was; a lock waits for the import.
#include "Boxes.h"
#include "DiaryEntries.h"
#include "DiaryExport.h"
#include "ExportFormat.h"
#include "IceAktar.h"
#include "ScreenFixture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>

using DiaryEntries::Written;

namespace {
const QString kTitle = QStringLiteral("İçe Aktar");
const Written kA{"07.05.2006", "14:05:09", "Çığ düştü"};
const Written kB{"08.05.2006", "09:00:00", "İpek geldi\r\n😀"};
const Written kC{"09.05.2006", "10:00:00", ""};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// An export of `entries` from a diary of its own, with a key of its own.
QByteArray exportOf(const QList<Written>& entries) {
    TestDiary other;
    const DiaryKeyPtr key = DiaryKey::random();
    DiaryEntries::write(other.database(), *key, entries);
    const QString path = QDir(other.folder()).filePath(QStringLiteral("dışa.txt"));
    DiaryExport::run(other.database(), *key, {ExportRequest::Kind::Text, path, std::nullopt, {}});
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The import screen on a diary holding `entries`.
class Desk final {
public:
    explicit Desk(const QList<Written>& entries = {}) {
        DiaryEntries::write(fixture.diary.database(), *fixture.key, entries);
        fixture.open<IceAktar>();
    }
    // Writes `bytes` to a file and chooses it on the screen.
    void choose(const QByteArray& bytes) {
        const QString path = out.filePath(QStringLiteral("gelen.txt"));
        writeFile(path, bytes);
        fixture.services.files.answerNext(path);
        fixture.click("Command1");
    }
    QStringList diaryEntries() const { return DiaryEntries::shown(fixture.diary.database(), *fixture.key); }
    QString preview() const { return fixture.text("LblOnizleme"); }
    bool importOffered() const { return fixture.control("Command2")->isEnabled(); }

    ScreenFixture fixture;
    QTemporaryDir out;
};
} // namespace

class TestIceAktar final : public QObject {
    Q_OBJECT
private slots:
    void preview_countsNewAndHeldEntries_thenImportAddsTheNewOnes() {
        Desk desk({kA});
        desk.choose(exportOf({kA, kB, kC}));
        QCOMPARE(
            desk.preview(),
            QStringLiteral("Türvük dışa aktarımı, 3 kayıt: 2 kayıt eklenecek, günlükte zaten olan 1 kayıt atlanacak."));
        QVERIFY(desk.importOffered());
        QCOMPARE(desk.diaryEntries(), DiaryEntries::shown({kA}));
        QVERIFY(desk.fixture.navigator.opened.isEmpty());

        desk.fixture.click("Command2");
        const QString outcome = QStringLiteral("2 kayıt günlüğe eklendi.\n1 kayıt günlükte zaten olduğu için atlandı.");
        QCOMPARE(boxes(desk.fixture.services.messages), QStringList{box(kTitle, outcome, "Ok", "Information")});
        QCOMPARE(desk.diaryEntries(), DiaryEntries::shown({kA, kB, kC}));
        QCOMPARE(desk.fixture.navigator.opened, QStringList{QStringLiteral("liste yenilendi")});
        QCOMPARE(desk.preview(), outcome);
        QVERIFY(!desk.importOffered());
    }

    void fileTheDiaryHoldsWhole_offersNoImport() {
        Desk desk({kA, kB});
        desk.choose(exportOf({kB, kA}));
        QCOMPARE(
            desk.preview(),
            QStringLiteral("Türvük dışa aktarımı, 2 kayıt: 0 kayıt eklenecek, günlükte zaten olan 2 kayıt atlanacak."));
        QVERIFY(!desk.importOffered());
    }

    void allNew_previewSaysNothingIsSkipped() {
        Desk desk({kA});
        desk.choose(exportOf({kB, kC}));
        QCOMPARE(desk.preview(), QStringLiteral("Türvük dışa aktarımı, 2 kayıt: 2 kayıt eklenecek."));
        QVERIFY(desk.importOffered());
    }

    void plainTextFile_isPreviewedWithItsFileTime_andComesInAsOneEntry() {
        Desk desk;
        const QString path = desk.out.filePath(QStringLiteral("not.txt"));
        writeFile(path, "Eski bir not\r\nikinci satır");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), QFileDevice::FileModificationTime));
        file.close();
        desk.fixture.services.files.answerNext(path);
        desk.fixture.click("Command1");
        QCOMPARE(desk.preview(), QStringLiteral("Düz metin dosyası: tek bir kayıt olarak, dosyanın son değiştiği "
                                                "03.02.2001 - 04:05:06 tarihiyle eklenecek."));
        desk.fixture.click("Command2");
        QCOMPARE(desk.diaryEntries(),
                 DiaryEntries::shown({{"03.02.2001", "04:05:06", "Eski bir not\r\nikinci satır"}}));
    }

    void refusedFile_namesItsLine_andTheDiaryStaysAsItWas_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("line");
        const QByteArray good = exportOf({kA, kB});
        QTest::newRow("a damaged marker") << QByteArray(good).replace("kaydı 1 |", "kaydı 1 ;") << qint64(3);
        QTest::newRow("cut inside the end line") << good.left(good.size() - 20) << qint64(14);
        QTest::newRow("cut inside a text") << good.left(good.indexOf("geldi")) << qint64(11);
        QTest::newRow("another layout") << QByteArray(good).replace("biçim 1", "biçim 7") << qint64(1);
        QTest::newRow("Latin-5 text") << QByteArray("Sevgili g\xFCnl\xFCk\nbug\xFCn") << qint64(1);
        QTest::newRow("Latin-5 on line 3") << QByteArray("bir\niki\n\xFE") << qint64(3);
        QTest::newRow("NUL in a plain file") << QByteArray("bir\niki\0", 8) << qint64(2);
        QTest::newRow("an empty file") << QByteArray() << qint64(1);
        // Dates and times that a save refuses, in the second entry: its date line is line 9.
        const QList<std::pair<const char*, Written>> shapes = {
            {"a word for a date", {"bugün", "14:05:09", "x"}},
            {"hour 25, minute 99", {"07.05.2006", "25:99", "x"}},
            {"an empty date", {"", "14:05:09", "x"}},
            {"an empty time", {"07.05.2006", "", "x"}},
            {"a line break inside a date", {"07.05\n2006", "14:05:09", "x"}},
            {"a line break before the date's first dot", {"0\n7.05.2006", "14:05:09", "x"}},
            {"a date of 100 000 characters", {QString(100'000, QLatin1Char('7')), "14:05:09", "x"}}};
        for (const auto& [name, odd] : shapes)
            QTest::newRow(name) << exportOf({kA, odd}) << qint64(9);
    }

    void refusedFile_namesItsLine_andTheDiaryStaysAsItWas() {
        QFETCH(QByteArray, file);
        QFETCH(qint64, line);
        Desk desk({kC});
        const QByteArray before = desk.fixture.diary.fileBytes();
        desk.choose(file);
        const QString shown = boxes(desk.fixture.services.messages).value(0);
        QVERIFY2(shown.startsWith(kTitle + QStringLiteral(" | Bu dosya içe aktarılamaz.\n%1. satır: ").arg(line)),
                 qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral("\nGünlüğe hiçbir şey eklenmedi. | Ok | Critical")), qPrintable(shown));
        QCOMPARE(desk.preview(), QStringLiteral("Bu dosya içe aktarılamaz (%1. satır).").arg(line));
        QVERIFY(!desk.importOffered());
        QCOMPARE(desk.fixture.diary.fileBytes(), before);
    }

    void fileThatCannotBeRead_isReportedWithItsReason_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::newRow("missing") << "yok.txt" << ENOENT;
        QTest::newRow("a folder") << "klasör" << EISDIR;
        QTest::newRow("a pipe") << "boru" << EINVAL;
    }

    void fileThatCannotBeRead_isReportedWithItsReason() {
        QFETCH(QString, name);
        QFETCH(int, number);
        Desk desk;
        const QString path = desk.out.filePath(name);
        if (name == QStringLiteral("klasör"))
            QVERIFY(QDir().mkdir(path));
        if (name == QLatin1String("boru"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        desk.fixture.services.files.answerNext(path);
        desk.fixture.click("Command1");
        const QString shown = boxes(desk.fixture.services.messages).value(0);
        QVERIFY2(shown.startsWith(kTitle + QStringLiteral(" | Dosya okunamadı: ")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("Hata Numarası : %1\n").arg(number)), qPrintable(shown));
        QVERIFY(!desk.importOffered());
    }

    void lock_waitsForTheImport() {
        Desk desk;
        desk.fixture.services.files.whileAsked = [&desk] { desk.fixture.navigator.lock(); };
        desk.choose(exportOf({kA}));
        QCOMPARE(desk.fixture.navigator.opened, QStringList{QStringLiteral("kilit (bekliyor)")});
        QVERIFY(!desk.fixture.navigator.session.isLockHeld());
    }
};

QTEST_MAIN(TestIceAktar)
#include "tst_IceAktar.moc"
