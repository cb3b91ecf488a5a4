// SPDX-License-Identifier: GPL-3.0-or-later
// A diary that cannot be written: a full disk, a write-protected DATA.MDB, a write-protected program folder. What
// can be read still opens and shows; each write is refused with its reason, and the file stays as it was.
#include "EntryTextArea.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "GirisEkrani.h"
#include "MainScreen.h"
#include "PermissionBits.h"
#include "Typing.h"

#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace MainScreen;

namespace {
const QString kDate = QStringLiteral("07.05.2006");
const QString kTime = QStringLiteral("14:05:09");
const QString kQuestion = QStringLiteral("Dökümanı Kaydediyorum. Onaylıyormusunuz?");
const QString kPassword = QStringLiteral("yazılamaz");
const QStringList kEarlier = {QStringLiteral("bir"), QStringLiteral("iki"), QStringLiteral("üç")};

using FailureNumber::kSqliteReadOnly;
using FailureNumber::kSqliteReadOnlyFolder;
using FailureNumber::kSqliteWriteFailed;

// While it lives, no file of this process may grow past `bytes`: a write beyond fails with EFBIG, as on a full
// disk, instead of raising SIGXFSZ.
class FileSizeLimit final {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// The failure the store reports when it saves an entry of `size` bytes.
Failure writeFailure(const TestDiary& diary, qsizetype size) {
    try {
        diary.database().addEntry(kDate, kTime, *DiaryKey::random(), QString(size, QLatin1Char('v')));
    } catch (const Failure& failure) {
        return failure;
    }
    return Failure(0, QStringLiteral("the store wrote all the same"));
}

// The earlier entries open with the diary key and hold their texts.
bool earlierEntriesKept(const ScreenFixture& fixture) {
    const std::vector<EntrySummary> entries = fixture.diary.database().listEntries();
    if (entries.size() < size_t(kEarlier.size()))
        return false;
    for (qsizetype i = 0; i < kEarlier.size(); ++i) {
        const Entry entry = fixture.diary.database().fetchEntry(entries[i].number);
        if (Vault::coz(*fixture.key, entry.sealedText, entry.place()) != kEarlier[i])
            return false;
    }
    return true;
}
} // namespace

class TestUnwritableDiary final : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fixture_ = std::make_unique<ScreenFixture>();
        fixture_->diary.addPlaceholderRows();
        for (const QString& text : kEarlier)
            fixture_->addEntry(kDate, kTime, text);
    }
    void cleanup() { fixture_.reset(); }

    // Full while the journal is written, or while the diary grows by the new entry's pages.
    void fullDisk_saveIsReported_theDiaryKeepsEveryEntry_andTheTextCanBeSavedLater_data() {
        QTest::addColumn<bool>("journalFits");
        QTest::newRow("the journal cannot be written") << false;
        QTest::newRow("the diary cannot grow") << true;
    }
    void fullDisk_saveIsReported_theDiaryKeepsEveryEntry_andTheTextCanBeSavedLater() {
        QFETCH(bool, journalFits);
        ScreenFixture& fixture = *fixture_;
        QVERIFY(MainScreen::open(fixture));
        const QByteArray before = fixture.diary.fileBytes();
        const QString text = QStringLiteral("Uzun bir gün. ").repeated(2000);
        Typing::enter(area(fixture), text);
        {
            const FileSizeLimit full(journalFits ? before.size() : 0);
            const Failure failure = writeFailure(fixture.diary, text.size());
            QCOMPARE(failure.number(), kSqliteWriteFailed);
            save(fixture);
            QCOMPARE(fixture.services.messages.texts(), (QStringList{kQuestion, failure.description()}));
        }
        QCOMPARE(area(fixture)->entryText(), text);
        QCOMPARE(fixture.diary.fileBytes(), before);
        DiaryDatabase::verifyDiaryFile(fixture.diary.databasePath());
        QVERIFY(earlierEntriesKept(fixture));

        // With room again the same text is saved.
        save(fixture);
        QCOMPARE(fixture.diary.tableCounts(), (QList<qint64>{1, 4, 1}));
        const qint64 saved = fixture.diary.database().listEntries().back().number;
        const Entry stored = fixture.diary.database().fetchEntry(saved);
        QCOMPARE(Vault::coz(*fixture.key, stored.sealedText, stored.place()), text);
    }

    void writeProtected_opensAndShows_butRefusesEachWrite_data() {
        QTest::addColumn<bool>("wholeFolder");
        QTest::addColumn<int>("number");
        QTest::newRow("DATA.MDB write-protected") << false << kSqliteReadOnly;
        QTest::newRow("program folder write-protected") << true << kSqliteReadOnlyFolder;
    }
    void writeProtected_opensAndShows_butRefusesEachWrite() {
        QFETCH(bool, wholeFolder);
        QFETCH(int, number);
        ScreenFixture& fixture = *fixture_;
        fixture.diary.database().rewriteFirstPasswordRecord(Vault::createPasswordRecord(
            kPassword, *fixture.key, {PasswordCost::kMinimumPasses, PasswordCost::kMinimumMemory}));
        const QByteArray before = fixture.diary.fileBytes();
        const QString target = wholeFolder ? fixture.diary.folder() : fixture.diary.databasePath();
        const WriteProtected protection(target);
        const PermissionBitsEnforced enforced;
        QVERIFY2(!canWrite(target), "this thread still writes past the permission bits");
        const Failure failure = writeFailure(fixture.diary, 1);
        QCOMPARE(failure.number(), number);

        // The login only reads: it opens the diary.
        QVERIFY(fixture.open<GirisEkrani>());
        Typing::enter(fixture.control<QLineEdit>("Text1"), kPassword);
        fixture.click("Command1");
        QCOMPARE(fixture.navigator.opened, QStringList{QStringLiteral("AnaEkran")});

        QVERIFY(MainScreen::open(fixture));
        QCOMPARE(list1(fixture)->count(), kEarlier.size());
        clickItem(fixture, 2);
        QCOMPARE(area(fixture)->entryText(), shownEntry(kDate, kTime, kEarlier[2]));

        // Saving says why it failed and keeps the text.
        fixture.click("Command4");
        Typing::enter(area(fixture), QStringLiteral("kaybolmamalı"));
        save(fixture);
        QCOMPARE(fixture.services.messages.texts(), (QStringList{kQuestion, failure.description()}));
        QCOMPARE(area(fixture)->entryText(), QStringLiteral("kaybolmamalı"));

        // Deleting is a failure the screen does not expect: its number and description, then the end.
        clickItem(fixture, 0);
        fixture.services.messages.answerNext(MessageAnswer::Yes);
        fixture.click("Command5");
        QCOMPARE(fixture.services.messages.texts().last(),
                 QStringLiteral("Hata Numarası : %1\nHata Tanımı : %2").arg(number).arg(failure.description()));
        QVERIFY(fixture.services.end.ended);
        QCOMPARE(fixture.diary.fileBytes(), before);
        QVERIFY(earlierEntriesKept(fixture));
    }

private:
    std::unique_ptr<ScreenFixture> fixture_;
};

QTEST_MAIN(TestUnwritableDiary)
#include "tst_UnwritableDiary.moc"
