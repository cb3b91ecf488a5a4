// SPDX-License-Identifier: GPL-3.0-or-later
// A DATA.MDB that is cut short or is not a database at all: the login says the file is damaged, the main screen's
// loading, saving and viewing say what failed, with the store's number where the screen shows one, and all leave the
// file as it was.
#include "EntryTextArea.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "GirisEkrani.h"
#include "MainScreen.h"
#include "TestRandom.h"
#include "Typing.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

using namespace MainScreen;

namespace {
// The two cuts keep the start of the file, where SQLite looks for its signature, so it reports a
// corrupt database. The other two kinds replace the signature as well, so it reports that the file
// is not a database.
enum class Damage { CutToHalf, CutTo100Bytes, RandomBytes, TextFile };

using FailureNumber::kSqliteCorrupt;
using FailureNumber::kSqliteNotADatabase;

const QString kTyped = QStringLiteral("kaybolmamalı");

// A diary of several pages, so that half of it holds whole pages.
void fill(const ScreenFixture& fixture) {
    // Six entries of 3500 characters each (7 times 500), dated 01.05.2006 to 06.05.2006.
    for (int i = 0; i < 6; ++i)
        fixture.addEntry(QStringLiteral("0%1.05.2006").arg(i + 1), QStringLiteral("14:05:09"),
                         QStringLiteral("günlük ").repeated(500));
}

// Damages the diary file and returns its damaged bytes.
QByteArray damage(const TestDiary& diary, Damage how) {
    // Starts from the file as it is now, so the diary has to be filled before this is called; a
    // screen opened earlier has already read the intact file.
    QByteArray bytes = diary.fileBytes();
    switch (how) {
    case Damage::CutToHalf:
        bytes.truncate(bytes.size() / 2);
        break;
    case Damage::CutTo100Bytes:
        // The SQLite file header is exactly 100 bytes long, so the header survives but the rest of
        // the first page is gone.
        bytes.truncate(100);
        break;
    case Damage::RandomBytes: {
        TestRandom random;
        // Keeps the size and overwrites every byte, the signature at the start included.
        for (char& byte : bytes)
            byte = char(random.below(256));
        break;
    }
    case Damage::TextFile:
        bytes = QStringLiteral("Bu bir metin dosyasıdır, veri tabanı değil.\n").repeated(100).toUtf8();
        break;
    }
    // A short write counts as a failure too. qFatal ends the whole test program, because a file
    // damaged in some other way than the row says would make the later checks meaningless.
    QFile file(diary.databasePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(diary.databasePath()));
    return bytes;
}

// The failure the store reports for the diary file.
Failure storeFailure(const TestDiary& diary) {
    // The tests take the expected description from the store itself, so they check that a screen
    // passes it on unaltered and need no copy of its wording.
    try {
        diary.database().listEntries();
    } catch (const Failure& failure) {
        return failure;
    }
    // Returned instead of thrown, so that the caller's comparison fails and shows this text. The
    // number 0 matches neither of the expected SQLite codes.
    return Failure(0, QStringLiteral("the store reads the damaged file without a failure"));
}
} // namespace

// Lets Damage be a column of test data, which is kept in QVariant. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(Damage)

class TestDamagedDiary final : public QObject {
    Q_OBJECT
private slots:
    // The login says that the file is damaged, with the store's description, never that the password is wrong; it
    // ends nothing and leaves the file as it was.
    void login_saysTheFileIsDamaged_notThePassword_data() { addDamageRows(); }
    void login_saysTheFileIsDamaged_notThePassword() {
        QFETCH(Damage, how);
        QFETCH(int, number);
        ScreenFixture fixture;
        fixture.diary.addPlaceholderRows();
        fill(fixture);
        QVERIFY(fixture.open<GirisEkrani>());
        const QByteArray damaged = damage(fixture.diary, how);
        Typing::enter(fixture.control<QLineEdit>("Text1"), QStringLiteral("parola"));
        fixture.click("Command1");

        const Failure failure = storeFailure(fixture.diary);
        QCOMPARE(failure.number(), number);
        QCOMPARE(fixture.services.messages.shown().size(), 1);
        const Message& message = fixture.services.messages.shown().first();
        QCOMPARE(message.title, QStringLiteral("Günlük Dosyası Bozuk"));
        QVERIFY2(message.text.contains(failure.description()), qPrintable(message.text));
        QVERIFY2(message.text.contains(QStringLiteral("Bu bir şifre hatası değil")), qPrintable(message.text));
        QCOMPARE(message.icon, MessageIcon::Critical);
        QVERIFY(!fixture.services.end.ended);
        QVERIFY(fixture.navigator.opened.isEmpty());
        QCOMPARE(fixture.diary.fileBytes(), damaged);
    }

    // Loading shows the failure's description under the screen's own heading, and the lists stay empty.
    void mainScreenLoad_saysWhy_andListsNothing_data() { addDamageRows(); }
    void mainScreenLoad_saysWhy_andListsNothing() {
        QFETCH(Damage, how);
        ScreenFixture fixture;
        fixture.diary.addPlaceholderRows();
        fill(fixture);
        // Damaged before the screen opens, since here the loading itself has to fail. The program
        // keeps running, unlike after a failed login.
        const QByteArray damaged = damage(fixture.diary, how);
        QVERIFY(MainScreen::open(fixture));
        QCOMPARE(fixture.services.messages.texts(),
                 QStringList{QStringLiteral("HATAAA VARRRR !!! \n") + storeFailure(fixture.diary).description()});
        QCOMPARE(list1(fixture)->count(), 0);
        QVERIFY(!fixture.services.end.ended);
        QCOMPARE(fixture.diary.fileBytes(), damaged);
    }

    // Saving shows the failure's description; the typed text stays to be saved once the file is mended.
    void save_saysWhy_andKeepsTheText_data() { addDamageRows(); }
    void save_saysWhy_andKeepsTheText() {
        QFETCH(Damage, how);
        ScreenFixture fixture;
        fixture.diary.addPlaceholderRows();
        fill(fixture);
        QVERIFY(MainScreen::open(fixture));
        // The screen loads the intact diary first, so that the message list holds only what saving
        // shows.
        const QByteArray damaged = damage(fixture.diary, how);
        Typing::enter(area(fixture), kTyped);
        save(fixture);
        // The confirmation question comes first and the failure second, which shows that the save
        // was confirmed and then failed in the store.
        QCOMPARE(fixture.services.messages.texts(),
                 (QStringList{QStringLiteral("Dökümanı Kaydediyorum. Onaylıyormusunuz?"),
                              storeFailure(fixture.diary).description()}));
        QCOMPARE(area(fixture)->entryText(), kTyped);
        QVERIFY(!fixture.services.end.ended);
        QCOMPARE(fixture.diary.fileBytes(), damaged);
    }

    // A click on a listed entry fetches it from the damaged file. The message gives the
    // description before the number, the reverse of the login's order, and the text area stays
    // empty.
    void view_showsNumberAndDescription_data() { addDamageRows(); }
    void view_showsNumberAndDescription() {
        QFETCH(Damage, how);
        QFETCH(int, number);
        ScreenFixture fixture;
        fixture.diary.addPlaceholderRows();
        fill(fixture);
        // Opened before the damage, because a list loaded from the damaged file would be empty and
        // leave no item to click.
        QVERIFY(MainScreen::open(fixture));
        const QByteArray damaged = damage(fixture.diary, how);
        clickItem(fixture, 0);
        QCOMPARE(fixture.services.messages.texts(), QStringList{QStringLiteral("Hata Tanımı : %1\nHata Numarası : %2")
                                                                    .arg(storeFailure(fixture.diary).description())
                                                                    .arg(number)});
        QCOMPARE(area(fixture)->entryText(), QString());
        QVERIFY(!fixture.services.end.ended);
        QCOMPARE(fixture.diary.fileBytes(), damaged);
    }

private:
    // Shared by all four tests. Loading and saving fetch only "how", as their messages show no
    // number; the login and viewing compare "number" too.
    void addDamageRows() {
        QTest::addColumn<Damage>("how");
        QTest::addColumn<int>("number");
        QTest::newRow("cut to half its size") << Damage::CutToHalf << kSqliteCorrupt;
        QTest::newRow("cut to 100 bytes") << Damage::CutTo100Bytes << kSqliteCorrupt;
        QTest::newRow("random bytes") << Damage::RandomBytes << kSqliteNotADatabase;
        QTest::newRow("a text file") << Damage::TextFile << kSqliteNotADatabase;
    }
};

QTEST_MAIN(TestDamagedDiary)
#include "tst_DamagedDiary.moc"
