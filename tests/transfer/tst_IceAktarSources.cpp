// SPDX-License-Identifier: GPL-3.0-or-later
// The import screen with other diary programs' exports: a file or a folder is previewed with its source, its entries,
// their first and last day and what cannot come in; a second import skips what the first added; "İptal" while the
// entries are added adds none; a broken source is refused naming it, and the diary stays byte for byte as it was.
#include "Boxes.h"
#include "DiaryEntries.h"
#include "IceAktar.h"
#include "ScreenFixture.h"
#include "SqliteConnection.h"
#include "WaitingWork.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using DiaryEntries::Written;

namespace {
const QString kTitle = QStringLiteral("İçe Aktar");
const QString kJrnl = QStringLiteral("jrnl JSON dışa aktarımı (jrnl 2 ve 4)");

// jrnl's export of `entries`, each a line of its "entries" array.
QByteArray jrnlFile(const QList<QByteArray>& entries) {
    return "{\n  \"tags\": {},\n  \"entries\": [\n    " + entries.join(",\n    ") + "\n  ]\n}\n";
}

const QByteArray kMarket = R"({"title": "Çarşı", "body": "Simit aldım.", "date": "2023-12-31", "time": "23:59",)"
                           R"( "tags": ["@İzmir", "@izmir"], "starred": true})";
const QByteArray kRain = R"({"title": "Yağmur", "body": "", "date": "2024-01-01", "time": "00:05", "tags": [],)"
                         R"( "starred": false})";
const QByteArray kSea = R"({"title": "Deniz", "body": "Soğuktu.\nÇok.", "date": "2024-02-29", "time": "07:00",)"
                        R"( "tags": [], "starred": false})";
const Written kMarketEntry{"31.12.2023", "23:59:00", "Çarşı\nSimit aldım.\n#İzmir #yıldızlı"};
const Written kRainEntry{"01.01.2024", "00:05:00", "Yağmur"};
const Written kSeaEntry{"29.02.2024", "07:00:00", "Deniz\nSoğuktu.\nÇok."};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The import screen on a diary holding `entries`.
class Desk final {
public:
    explicit Desk(const QList<Written>& entries = {}) {
        DiaryEntries::write(fixture.diary.database(), *fixture.key, entries);
        fixture.open<IceAktar>();
    }
    // Writes `bytes` to the file `name` and chooses it on the screen.
    void chooseFile(const QString& name, const QByteArray& bytes) {
        const QString path = out.filePath(name);
        writeFile(path, bytes);
        fixture.services.files.answerNext(path);
        fixture.click("Command1");
    }
    // Chooses the folder `name` on the screen.
    void chooseFolder(const QString& name) {
        fixture.services.files.answerNext(out.filePath(name));
        fixture.click("Command4");
    }
    QStringList diaryEntries() const { return DiaryEntries::shown(fixture.diary.database(), *fixture.key); }
    QString preview() const { return fixture.text("LblOnizleme"); }
    bool importOffered() const { return fixture.control("Command2")->isEnabled(); }
    QStringList shownBoxes() const { return boxes(fixture.services.messages); }

    ScreenFixture fixture;
    QTemporaryDir out;
};

// Clicks "İptal" on the progress window as soon as it shows, then calls `then`.
void cancelWhenProgressShows(std::function<void()> then) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, then] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || window->objectName() != kProgressWindowName)
                continue;
            QTest::mouseClick(window->findChild<QPushButton*>(), Qt::LeftButton);
            then();
            poll->deleteLater();
            return;
        }
    });
    poll->start(20);
}
} // namespace

class TestIceAktarSources final : public QObject {
    Q_OBJECT
private slots:
    void jrnlFile_isPreviewed_thenAdded_andASecondImportSkipsWhatIsThere() {
        Desk desk;
        desk.chooseFile(QStringLiteral("jrnl.json"), jrnlFile({kMarket, kRain}));
        QCOMPARE(desk.preview(), kJrnl + QStringLiteral(": 2 kayıt, 31.12.2023 ile 01.01.2024 arası.\n"
                                                        "2 kayıt eklenecek."));
        QVERIFY(desk.diaryEntries().isEmpty());
        desk.fixture.click("Command2");
        QCOMPARE(desk.diaryEntries(), DiaryEntries::shown({kMarketEntry, kRainEntry}));
        QCOMPARE(desk.fixture.navigator.opened, QStringList{QStringLiteral("liste yenilendi")});

        desk.chooseFile(QStringLiteral("jrnl.json"), jrnlFile({kMarket, kRain}));
        QCOMPARE(desk.preview(), kJrnl + QStringLiteral(": 2 kayıt, 31.12.2023 ile 01.01.2024 arası.\n0 kayıt "
                                                        "eklenecek, günlükte zaten olan 2 kayıt atlanacak."));
        QVERIFY(!desk.importOffered());

        desk.chooseFile(QStringLiteral("jrnl.json"), jrnlFile({kMarket, kSea, kRain}));
        QCOMPARE(desk.preview(), kJrnl + QStringLiteral(": 3 kayıt, 31.12.2023 ile 29.02.2024 arası.\n1 kayıt "
                                                        "eklenecek, günlükte zaten olan 2 kayıt atlanacak."));
        desk.fixture.click("Command2");
        QCOMPARE(desk.shownBoxes().last(),
                 box(kTitle, QStringLiteral("1 kayıt günlüğe eklendi.\n2 kayıt günlükte zaten olduğu için atlandı."),
                     "Ok", "Information"));
        QCOMPARE(desk.diaryEntries(), DiaryEntries::shown({kMarketEntry, kRainEntry, kSeaEntry}));
    }

    // The screen is as tall as its help and its preview as soon as the preview is shown: no line of either is cut
    // off, whatever the window manager makes of a window that grows later.
    void longPreview_isShownWhole() {
        Desk desk;
        QVERIFY(QTest::qWaitForWindowExposed(&desk.fixture.screen()));
        desk.chooseFile(QStringLiteral("jrnl.json"), jrnlFile({kMarket, kRain}));
        QVERIFY(desk.preview().contains(u'\n'));
        for (const char* name : {"Label1", "LblOnizleme"}) {
            const auto* label = desk.fixture.control<QLabel>(name);
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), name);
        }
    }

    void redNotebookFolder_isPreviewedAndAdded() {
        Desk desk;
        QVERIFY(QDir(desk.out.path()).mkdir(QStringLiteral("günlük")));
        writeFile(desk.out.filePath(QStringLiteral("günlük/2024-03.txt")),
                  "14: {text: 'Bahar geldi, **çiçekler** açtı.'}\n"
                  "2: {text: \"Ayın ilk yazısı\"}\n");
        writeFile(desk.out.filePath(QStringLiteral("günlük/2023-11.txt")), "30: {text: Kasım bitti}\n");
        desk.chooseFolder(QStringLiteral("günlük"));
        QCOMPARE(desk.fixture.services.files.asked().size(), 1);
        QCOMPARE(desk.preview(), QStringLiteral("RedNotebook 2 günlük klasörü (YAML ay dosyaları): 3 kayıt, 30.11.2023 "
                                                "ile 14.03.2024 arası.\n3 kayıt eklenecek."));
        desk.fixture.click("Command2");
        QCOMPARE(desk.diaryEntries(),
                 DiaryEntries::shown({{"30.11.2023", "00:00:00", "Kasım bitti"},
                                      {"02.03.2024", "00:00:00", "Ayın ilk yazısı"},
                                      {"14.03.2024", "00:00:00", "Bahar geldi, **çiçekler** açtı."}}));
    }

    void cancelWhileAdding_addsNothing() {
        Desk desk;
        desk.chooseFile(QStringLiteral("jrnl.json"), jrnlFile({kMarket, kRain, kSea}));
        QVERIFY(desk.importOffered());
        const QByteArray before = desk.fixture.diary.fileBytes();
        // Another connection holds the diary's write lock until "İptal" is pressed, so the adding is still waiting
        // for it when the progress window shows.
        auto holder = std::make_shared<SqliteConnection>(desk.fixture.diary.database().path());
        auto lock = std::make_shared<std::optional<SqliteTransaction>>(std::in_place, *holder);
        cancelWhenProgressShows([lock] { lock->reset(); });
        desk.fixture.click("Command2");
        QCOMPARE(desk.preview(), QStringLiteral("İçe aktarma iptal edildi; günlüğe hiçbir şey eklenmedi."));
        QVERIFY(desk.diaryEntries().isEmpty());
        QCOMPARE(desk.fixture.diary.fileBytes(), before);
        QVERIFY(desk.fixture.navigator.opened.isEmpty());
    }

    void brokenSource_isRefusedNamingIt_andNothingIsAdded_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("JSON cut short") << "kesik.json" << jrnlFile({kMarket}).left(60) << ". satır: ";
        QTest::newRow("a jrnl entry without a date")
            << "tarihsiz.json" << jrnlFile({kRain, R"({"title": "x", "time": "10:00"})"}) << "entries[1]";
        QTest::newRow("JSON of no diary program")
            << "başka.json" << QByteArray("{\"a\": 1}") << "tanınan bir günlük programının JSON dosyası değil";
        QTest::newRow("a damaged zip") << "bozuk.zip" << QByteArray("PK\x03\x04 bozuk bir arşiv") << "bozuk.zip";
    }

    void brokenSource_isRefusedNamingIt_andNothingIsAdded() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        Desk desk({kSeaEntry});
        const QByteArray before = desk.fixture.diary.fileBytes();
        desk.chooseFile(name, bytes);
        const QString shown = desk.shownBoxes().value(0);
        QVERIFY2(shown.startsWith(kTitle + QStringLiteral(" | Bu dosya içe aktarılamaz: ") + name + u'\n'),
                 qPrintable(shown));
        QVERIFY2(shown.contains(reason), qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral("\nGünlüğe hiçbir şey eklenmedi. | Ok | Critical")), qPrintable(shown));
        QVERIFY(desk.preview().startsWith(QStringLiteral("Bu dosya içe aktarılamaz")));
        QVERIFY(!desk.importOffered());
        QCOMPARE(desk.fixture.diary.fileBytes(), before);
    }

    void folderOfNoDiaryProgram_isRefusedNamingIt() {
        Desk desk;
        QVERIFY(QDir(desk.out.path()).mkdir(QStringLiteral("resimler")));
        writeFile(desk.out.filePath(QStringLiteral("resimler/tatil.jpg")), "JFIF");
        desk.chooseFolder(QStringLiteral("resimler"));
        const QString shown = desk.shownBoxes().value(0);
        QVERIFY2(shown.startsWith(kTitle + QStringLiteral(" | Bu klasör içe aktarılamaz: resimler\nresimler "
                                                          "klasöründe tanınan bir günlük yok.")),
                 qPrintable(shown));
        QCOMPARE(desk.preview(), QStringLiteral("Bu klasör içe aktarılamaz."));
        QVERIFY(!desk.importOffered());
    }
};

QTEST_MAIN(TestIceAktarSources)
#include "tst_IceAktarSources.moc"
