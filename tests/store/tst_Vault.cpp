// SPDX-License-Identifier: GPL-3.0-or-later
#include "Failure.h"
#include "TestDiary.h"
#include "Vault.h"

#include <QtTest>

namespace {
const EntryPlace kPlace{12, QStringLiteral("07.05.2006"), QStringLiteral("14:05:09")};
}

// Seals and opens texts and password records in memory; only the last test goes through a diary
// file. Two outcomes are kept apart: damaged data throws a numbered Failure, while a password that
// does not fit gives a null key.
class TestVault final : public QObject {
    Q_OBJECT
private slots:
    // Runs before the data functions too, so they can already seal with key_.
    void initTestCase() { key_ = DiaryKey::random(); }

    void text_roundTripsExactly_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("turkish") << QStringLiteral("Çığ düştü; Şükrü'nün öğüdü: İyi ol, ığdır!");
        QTest::newRow("y diaeresis") << QStringLiteral("ÿÿ başta ÿ sonda ÿ");
        QTest::newRow("emoji") << QStringLiteral("Bugün 😀🎉 ve 𝄞");
        QTest::newRow("tabs and CR LF") << QStringLiteral("bir\tiki\r\nüç\n\r\ndört");
        // Three characters with the NUL in the middle; code that took the text for a C string
        // would stop after "a".
        QTest::newRow("nul character") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
        QTest::newRow("right to left") << QStringLiteral("שלום עליכם مرحبا");
        // U+0308 before U+0323 is not in canonical order, so normalizing the text on the way in or
        // out would change it and fail the comparison.
        QTest::newRow("combining marks") << QStringLiteral("e\u0301 a\u0308\u0323");
    }
    void text_roundTripsExactly() {
        QFETCH(QString, text);
        const QByteArray sealed = Vault::Kodla(*key_, text, kPlace);
        QCOMPARE(Vault::coz(*key_, sealed, kPlace), text);
        // An empty text is left out because every byte array contains the empty one.
        if (!text.isEmpty())
            QVERIFY(!sealed.contains(text.toUtf8()));
    }

    // Key, text and place are the same in both calls, so the difference must come from something
    // fresh in each sealing. Equal results would show that two entries hold the same text.
    void sameText_sealsDifferentlyEachTime() {
        QVERIFY(Vault::Kodla(*key_, "aynı", kPlace) != Vault::Kodla(*key_, "aynı", kPlace));
    }

    // Apart from the first row, which has its own key, the sealed rows use key_, so a refusal
    // there comes from the damage or the other place and not from the key.
    void damagedOrForeignText_isFailure_data() {
        QTest::addColumn<QByteArray>("sealed");
        const QByteArray good = Vault::Kodla(*DiaryKey::random(), "gizli", kPlace);
        QByteArray flipped = Vault::Kodla(*key_, "gizli", kPlace);
        // XOR with 1 changes the byte whatever its value, so the row can't turn out undamaged by
        // chance.
        flipped[flipped.size() - 3] = char(flipped[flipped.size() - 3] ^ 0x01);
        QByteArray wrongVersion = Vault::Kodla(*key_, "gizli", kPlace);
        wrongVersion[0] = 0x01;
        QTest::newRow("other key") << good;
        QTest::newRow("flipped byte") << flipped;
        QTest::newRow("wrong version") << wrongVersion;
        QTest::newRow("truncated") << Vault::Kodla(*key_, "gizli", kPlace).left(20);
        // Sealed for another row: another number, date or time, or a date and time whose bytes run together.
        QTest::newRow("other number") << Vault::Kodla(*key_, "gizli", {13, kPlace.date, kPlace.time});
        QTest::newRow("other date") << Vault::Kodla(*key_, "gizli", {kPlace.number, "08.05.2006", kPlace.time});
        QTest::newRow("other time") << Vault::Kodla(*key_, "gizli", {kPlace.number, kPlace.date, "14:05:10"});
        // Joined without a separator, "07.05.200" + "614:05:09" and "07.05.2006" + "14:05:09" both
        // give "07.05.200614:05:09". The row fails unless sealing also marks where the date ends.
        QTest::newRow("date and time shifted")
            << Vault::Kodla(*key_, "gizli", {kPlace.number, "07.05.200", "614:05:09"});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("old scrambled text") << QByteArray("\x8f\x9a\x9b");
    }
    void damagedOrForeignText_isFailure() {
        QFETCH(QByteArray, sealed);
        try {
            Vault::coz(*key_, sealed, kPlace);
            // QFAIL records the failure and returns without throwing, so the catch below sees only
            // what coz throws.
            QFAIL("a damaged text must not open");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), Vault::kDamagedText);
        }
    }

    void passwordRecord_opensOnlyWithTheExactPassword() {
        const QByteArray record = Vault::createPasswordRecord(QStringLiteral("Gizli Şifre"), *key_);
        const DiaryKeyPtr opened = Vault::openPasswordRecord(record, QStringLiteral("Gizli Şifre"));
        QVERIFY(opened);
        // A non-null result is not enough: the record must give back the very key it was made
        // from, or entries sealed with that key could not be read.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(opened->data()), DiaryKey::kSize),
                 QByteArray(reinterpret_cast<const char*>(key_->data()), DiaryKey::kSize));
        // Near misses: one letter in another case, a trailing space, and no password. Each must
        // give null and not throw, so passwords may be neither trimmed nor case-folded.
        QVERIFY(!Vault::openPasswordRecord(record, QStringLiteral("gizli Şifre")));
        QVERIFY(!Vault::openPasswordRecord(record, QStringLiteral("Gizli Şifre ")));
        QVERIFY(!Vault::openPasswordRecord(record, QString()));
    }

    // Composed and decomposed forms of the same letters are one password, whichever form set it.
    void passwordRecord_opensWithEitherNormalForm_data() {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("typed");
        const QString composed = QStringLiteral("Şifré ğüzel");
        // Ş, é, ğ and ü each split into a letter and a combining mark, so the 11 characters become
        // 15.
        const QString decomposed = composed.normalized(QString::NormalizationForm_D);
        QTest::newRow("set composed, typed decomposed") << composed << decomposed;
        QTest::newRow("set decomposed, typed composed") << decomposed << composed;
    }
    void passwordRecord_opensWithEitherNormalForm() {
        QFETCH(QString, set);
        QFETCH(QString, typed);
        // If both forms were equal, the row would pass without testing normalization.
        QVERIFY(set != typed);
        // The lowest accepted cost is enough, as only the form of the password matters here.
        const QByteArray record =
            Vault::createPasswordRecord(set, *key_, {PasswordCost::kMinimumPasses, PasswordCost::kMinimumMemory});
        QVERIFY(Vault::openPasswordRecord(record, typed));
    }

    // A password conversion that dropped the diaeresis would make "ÿ😀" and "y😀" the same password;
    // the second check catches that.
    void passwordRecord_keepsYDiaeresisAndEmoji() {
        const QString password = QStringLiteral("ÿ😀");
        const QByteArray record = Vault::createPasswordRecord(password, *key_);
        QVERIFY(Vault::openPasswordRecord(record, password));
        QVERIFY(!Vault::openPasswordRecord(record, QStringLiteral("y😀")));
    }

    void damagedOrWeakRecord_isFailure_data() {
        QTest::addColumn<QByteArray>("record");
        const QByteArray good = Vault::createPasswordRecord(QStringLiteral("pw"), *key_);
        // Each variant is its own copy: QByteArray detaches on the first write, so good stays
        // intact for the rows below.
        QByteArray weak = good;
        // Byte 4 is the first after the four that the "wrong magic" row replaces.
        weak[4] = 1; // one pass only
        QByteArray small = good;
        small[14] = 0; // a few MiB of memory
        small[15] = 0;
        QByteArray huge = good;
        huge[16] = 2; // 8 GiB of memory: refused before anything is allocated
        QTest::newRow("huge memory") << huge;
        QTest::newRow("truncated") << good.left(good.size() - 1);
        QTest::newRow("wrong magic") << QByteArray("XXXX") + good.mid(4);
        QTest::newRow("one pass") << weak;
        QTest::newRow("too little memory") << small;
        QTest::newRow("old scrambled password") << QByteArray("\x8f\x9a");
    }
    // Every row is opened with the right password where it has one, so the refusal is due to the
    // record itself. It must be a Failure: a null key would tell the user that the password was
    // wrong.
    void damagedOrWeakRecord_isFailure() {
        QFETCH(QByteArray, record);
        try {
            Vault::openPasswordRecord(record, QStringLiteral("pw"));
            QFAIL("a damaged record must not open");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), Vault::kDamagedRecord);
        }
    }

    // A changed salt leaves the record well formed, so opening gives null, as for a wrong
    // password, and not a Failure as in the test above.
    void tamperedSalt_doesNotOpen() {
        QByteArray record = Vault::createPasswordRecord(QStringLiteral("pw"), *key_);
        record[22] = char(record[22] ^ 0x40);
        QVERIFY(!Vault::openPasswordRecord(record, QStringLiteral("pw")));
    }

    // Sets a password and adds an entry first, so that both have been through the database before
    // its raw bytes are searched.
    void databaseFile_holdsNoReadableSecret() {
        TestDiary diary;
        const QString password = QStringLiteral("ParolaİşaretiQX7");
        const DiaryKeyPtr key = diary.setPassword(password);
        const QString text = QStringLiteral("GünlükİşaretiZK9 çok gizli");
        diary.database().addEntry("07.05.2006", "14:05:09", *key, text);

        const QByteArray file = diary.fileBytes();
        // "İşareti" occurs in both the password and the text, so a leaked fragment of either is
        // found even when the whole string is not there.
        for (const QString& secret : {password, text, QStringLiteral("İşareti")}) {
            QVERIFY(!file.contains(secret.toUtf8()));
            // Searches for the UTF-16 form in the machine's byte order; each code unit takes two
            // bytes, hence size() * 2.
            QVERIFY(!file.contains(QByteArray(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2)));
            QVERIFY(!file.contains(secret.toLatin1()));
        }
    }

private:
    // Set once in initTestCase and only read afterwards, so the tests do not depend on each
    // other's order.
    DiaryKeyPtr key_;
};

QTEST_GUILESS_MAIN(TestVault)
#include "tst_Vault.moc"
