// SPDX-License-Identifier: GPL-3.0-or-later
// Every sealed text names its kind: no text opens as one of another kind or at a row no entry can have, and texts
// sealed in the older form, before kinds were, keep opening where they belong and are sealed again in the new form.
#include "DiaryDatabase.h"
#include "ExpectFailure.h"
#include "Failure.h"
#include "OlderSeals.h"
#include "TestDiary.h"
#include "Vault.h"

#include <QtTest>

// Lets a test table hold an `EntryPlace` in its columns. The macro has to stand outside any
// namespace and ahead of the tests that use such columns.
Q_DECLARE_METATYPE(EntryPlace)

namespace {
// The kind is left out, so the place takes the default one, which the tests here count on being an
// entry.
const EntryPlace kEntry{12, QStringLiteral("07.05.2006"), QStringLiteral("14:05:09")};
// Number 0 is allowed here: only entries must be numbered from 1.
const EntryPlace kRecoveryPublicKeyPlace{0, QString(), QString(), SealedKind::RecoveryPublicKey};

// Gives the kind as its number, which is enough to keep the row names of the table apart.
QString kindName(const EntryPlace& place) {
    return QString::number(int(place.kind));
}

// Copies `sealed` into HAYAT as row `number` with the given date and time, as someone with the file could.
void copyIntoHayat(const TestDiary& diary, qint64 number, const QString& date, const QString& time,
                   const QByteArray& sealed) {
    // Plain SQL goes past `DiaryDatabase`, so a row can be given a number such as 0. The sealed
    // bytes go in as a hex blob literal, and an empty date or time is stored as an empty text, not
    // as NULL.
    diary.execute(QStringLiteral("INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES (%1, '%2', '%3', x'%4')")
                      .arg(number)
                      .arg(date, time, QString::fromLatin1(sealed.toHex())));
}
} // namespace

// The tests of the new form seal under `key_`; those that involve texts of the older form use
// `OlderSeals::key()`, as those fixed texts open under no other key.
class TestSealedKinds final : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests, so all of them share one key, and a refusal under it comes from
    // the place and not from a differing key.
    void initTestCase() { key_ = DiaryKey::random(); }

    // Pairs each of the four places with each, 16 rows in all: the four that pair a place with
    // itself must open, the rest must not. A new kind belongs in `places`, which then tries it
    // against all the others.
    void eachKind_opensOnlyAsItself_data() {
        QTest::addColumn<EntryPlace>("sealedAs");
        QTest::addColumn<EntryPlace>("openedAs");
        const QList<EntryPlace> places{kEntry, kDraftPlace, kPersonalWordsPlace, kRecoveryPublicKeyPlace};
        for (const EntryPlace& sealedAs : places)
            for (const EntryPlace& openedAs : places)
                QTest::addRow("kind %s as %s", qPrintable(kindName(sealedAs)), qPrintable(kindName(openedAs)))
                    << sealedAs << openedAs;
        // Places that share number, date and time and differ only in the kind.
        QTest::newRow("draft as the same place's entry")
            << EntryPlace{1, "a", "b", SealedKind::Draft} << EntryPlace{1, "a", "b", SealedKind::Entry};
        QTest::newRow("personal words as the draft's place")
            << EntryPlace{0, "", "", SealedKind::PersonalWords} << EntryPlace{0, "", "", SealedKind::Draft};
    }
    void eachKind_opensOnlyAsItself() {
        QFETCH(EntryPlace, sealedAs);
        QFETCH(EntryPlace, openedAs);
        const QByteArray sealed = Vault::Kodla(*key_, QStringLiteral("metin"), sealedAs);
        QVERIFY(!Vault::isOlderForm(sealed));
        // All four parts must agree for the text to open; one that differs is enough for a
        // refusal.
        const bool same = sealedAs.kind == openedAs.kind && sealedAs.number == openedAs.number &&
                          sealedAs.date == openedAs.date && sealedAs.time == openedAs.time;
        if (same) {
            QCOMPARE(Vault::coz(*key_, sealed, openedAs), QStringLiteral("metin"));
            return;
        }
        // `QFAIL` records the failure and leaves the test without throwing a `Failure`, so a text
        // that did open cannot be taken for a refusal by the handler below.
        try {
            Vault::coz(*key_, sealed, openedAs);
            QFAIL("a text must not open as another kind");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), Vault::kDamagedText);
        }
    }

    // The first number below the limit, a negative one and the lowest the type can hold.
    void entryNumberBelowOne_isRefused_data() {
        QTest::addColumn<qint64>("number");
        QTest::newRow("0") << qint64(0);
        QTest::newRow("-1") << qint64(-1);
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min();
    }
    // Sealing and opening refuse with different failures: `Kodla` says that the entry has no
    // number, while `coz` reports a damaged text.
    void entryNumberBelowOne_isRefused() {
        QFETCH(qint64, number);
        const EntryPlace place{number, kEntry.date, kEntry.time};
        try {
            Vault::Kodla(*key_, QStringLiteral("metin"), place);
            QFAIL("no entry has a number below 1");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), Vault::kNoEntryNumber);
        }
        // Not as an entry either: the text of a draft with that number, date and time.
        const QByteArray sealed =
            Vault::Kodla(*key_, QStringLiteral("metin"), {number, place.date, place.time, SealedKind::Draft});
        // `Kodla` makes no entry text for such a number, so the bytes tried here have to come from
        // a draft.
        EXPECT_FAILURE(FailureNumber::kDamagedText, Vault::coz(*key_, sealed, place));
    }

    // The older form opens at the place each kind was sealed for then, and nowhere else.
    void olderForm_opensOnlyWhereItWasSealed_data() {
        QTest::addColumn<QByteArray>("sealed");
        QTest::addColumn<EntryPlace>("place");
        QTest::addColumn<QString>("text"); // empty: must not open
        const EntryPlace olderDraftAsEntry{0, QString(), QString()};
        const EntryPlace olderWordsAsEntry{0, QStringLiteral("SOZLUK"), QString()};
        // The first three rows are the ones that must open; the rest leave the text empty and
        // expect a refusal.
        QTest::newRow("entry at its row") << OlderSeals::kEntry << OlderSeals::kEntryPlace << OlderSeals::kEntryText;
        QTest::newRow("draft as the draft") << OlderSeals::kDraft << kDraftPlace << OlderSeals::kDraftText;
        QTest::newRow("words as the words")
            << OlderSeals::kPersonalWords << kPersonalWordsPlace << OlderSeals::kPersonalWordsText;
        QTest::newRow("entry at another row")
            << OlderSeals::kEntry << EntryPlace{6, kEntry.date, kEntry.time} << QString();
        QTest::newRow("entry as the draft") << OlderSeals::kEntry << kDraftPlace << QString();
        QTest::newRow("entry as the words") << OlderSeals::kEntry << kPersonalWordsPlace << QString();
        // The hard case: an older draft was sealed for number 0 with no date or time, just what
        // this entry place says. It must be refused all the same, because no entry has number 0.
        // The words as entry 0, with `SOZLUK` as the date, are the same case.
        QTest::newRow("draft as entry 0") << OlderSeals::kDraft << olderDraftAsEntry << QString();
        QTest::newRow("draft as the words") << OlderSeals::kDraft << kPersonalWordsPlace << QString();
        QTest::newRow("words as entry 0") << OlderSeals::kPersonalWords << olderWordsAsEntry << QString();
        QTest::newRow("words as the draft") << OlderSeals::kPersonalWords << kDraftPlace << QString();
        // This place too has number 0 and neither date nor time, like the older draft, so only its
        // kind can tell the two apart.
        QTest::newRow("draft as the recovery public key") << OlderSeals::kDraft << kRecoveryPublicKeyPlace << QString();
    }
    void olderForm_opensOnlyWhereItWasSealed() {
        QFETCH(QByteArray, sealed);
        QFETCH(EntryPlace, place);
        QFETCH(QString, text);
        QVERIFY(Vault::isOlderForm(sealed));
        // An empty text stands for a refusal, so a sealed text that is meant to open must never
        // have an empty one in the table.
        if (!text.isEmpty()) {
            QCOMPARE(Vault::coz(*OlderSeals::key(), sealed, place), text);
            return;
        }
        EXPECT_FAILURE(FailureNumber::kDamagedText, Vault::coz(*OlderSeals::key(), sealed, place));
    }

    // A draft's or the personal words' text copied into HAYAT, at the row and with the date and time its place had,
    // does not open as an entry.
    void draftOrWordsCopiedIntoHayat_doNotOpenAsAnEntry_data() {
        QTest::addColumn<QByteArray>("sealed");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("date");
        // The new texts are sealed under the key of the older ones, so that the test can open
        // every row with one key.
        const DiaryKeyPtr key = OlderSeals::key();
        QTest::newRow("draft at row 0") << Vault::Kodla(*key, "taslak", kDraftPlace) << qint64(0) << QString();
        // Row 1 is a number an entry may have, so here the number alone gives no ground for
        // refusing the text.
        QTest::newRow("draft at row 1") << Vault::Kodla(*key, "taslak", kDraftPlace) << qint64(1) << QString();
        QTest::newRow("words at row 0") << Vault::Kodla(*key, "söz", kPersonalWordsPlace) << qint64(0)
                                        << QStringLiteral("SOZLUK");
        QTest::newRow("words at row 1") << Vault::Kodla(*key, "söz", kPersonalWordsPlace) << qint64(1) << QString();
        // The older texts are tried at row 0 only, the number they were sealed for; there the row
        // agrees with them in number, date and time.
        QTest::newRow("older draft at row 0") << OlderSeals::kDraft << qint64(0) << QString();
        QTest::newRow("older words at row 0") << OlderSeals::kPersonalWords << qint64(0) << QStringLiteral("SOZLUK");
    }
    void draftOrWordsCopiedIntoHayat_doNotOpenAsAnEntry() {
        QFETCH(QByteArray, sealed);
        QFETCH(qint64, number);
        QFETCH(QString, date);
        const TestDiary diary;
        copyIntoHayat(diary, number, date, QString(), sealed);
        // Fetched outside the `try`: the row itself must be readable, and only the opening of its
        // text may fail. The place comes from the stored row, as it would for a real entry.
        const Entry entry = diary.database().fetchEntry(number);
        try {
            Vault::coz(*OlderSeals::key(), entry.sealedText, entry.place());
            QFAIL("a draft or the personal words must not open as an entry");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), Vault::kDamagedText);
        }
    }

    // A password change seals every text of the older form again in the new one, under the new key.
    void passwordChange_rewritesTheOlderForm() {
        // The password record and all three older texts must be in the diary before the change,
        // since it can only seal again what it finds there.
        TestDiary diary;
        const DiaryKeyPtr oldKey = OlderSeals::key();
        const DiaryDatabase db = diary.database();
        db.addPasswordRecord(Vault::createPasswordRecord(QStringLiteral("eski"), *oldKey));
        copyIntoHayat(diary, OlderSeals::kEntryPlace.number, OlderSeals::kEntryPlace.date, OlderSeals::kEntryPlace.time,
                      OlderSeals::kEntry);
        db.writeSealedDraft(OlderSeals::kDraft);
        db.writeSealedPersonalWords(OlderSeals::kPersonalWords);

        const DiaryKeyPtr newKey = db.changePassword(*oldKey, QStringLiteral("yeni"));
        // Read again after the change, because the row now holds other bytes. The text has to open
        // at the row's own place under the new key, so number, date and time must have come
        // through unchanged.
        const Entry entry = db.fetchEntry(OlderSeals::kEntryPlace.number);
        QVERIFY(!Vault::isOlderForm(entry.sealedText));
        QCOMPARE(Vault::coz(*newKey, entry.sealedText, entry.place()), OlderSeals::kEntryText);
        QVERIFY(!Vault::isOlderForm(*db.sealedDraft()));
        QCOMPARE(Vault::coz(*newKey, *db.sealedDraft(), kDraftPlace), OlderSeals::kDraftText);
        QVERIFY(!Vault::isOlderForm(*db.sealedPersonalWords()));
        QCOMPARE(Vault::coz(*newKey, *db.sealedPersonalWords(), kPersonalWordsPlace), OlderSeals::kPersonalWordsText);
    }

private:
    // Empty until `initTestCase` has run, so it must not be dereferenced before then.
    DiaryKeyPtr key_;
};

// The database and the sealing are tested without a window, so a core application is enough.
QTEST_GUILESS_MAIN(TestSealedKinds)
#include "tst_SealedKinds.moc"
