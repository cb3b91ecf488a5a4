// SPDX-License-Identifier: GPL-3.0-or-later
// What the spelling check keeps in the diary: the personal words sealed with the diary key (never readable in the
// file, carried over a password change, absent from older diaries), and the switch.
#include "DiaryFiles.h"
#include "ExpectFailure.h"
#include "Failure.h"
#include "OlderSeals.h"
#include "PermissionBits.h"
#include "SpellingStore.h"
#include "TestDiary.h"

#include <QFile>
#include <QtTest>

namespace {
// Every way a word could stand readable in the file: UTF-8, UTF-16 in both byte orders, in its letter cases.
QList<QByteArray> readableForms(const QString& word) {
    QList<QByteArray> forms;
    for (const QString& text : {word, word.toLower(), word.toUpper()}) {
        forms << text.toUtf8();
        QByteArray little;
        QByteArray big;
        for (const QChar c : text) {
            little.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
            big.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        }
        forms << little << big;
    }
    return forms;
}
} // namespace

class TestSpellingStore final : public QObject {
    Q_OBJECT
private slots:
    void personalWords_comeBackSorted_eachOnce() {
        const TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        QCOMPARE(SpellingStore::personalWords(diary.database(), *key), QStringList());
        SpellingStore::addPersonalWord(diary.database(), *key, QStringLiteral("Zırtapoz"));
        SpellingStore::addPersonalWord(diary.database(), *key, QStringLiteral("Korvanis'in"));
        const QStringList all = SpellingStore::addPersonalWord(diary.database(), *key, QStringLiteral("Zırtapoz"));
        const QStringList expected{QStringLiteral("Korvanis'in"), QStringLiteral("Zırtapoz")};
        QCOMPARE(all, expected);
        QCOMPARE(SpellingStore::personalWords(diary.database(), *key), expected);
        QCOMPARE(diary.count(QStringLiteral("SOZLUK")), 1);
    }

    void noSingleWord_isRefused_andNothingIsLost_data() {
        QTest::addColumn<QString>("word");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("  ");
        QTest::newRow("two lines") << QStringLiteral("bir\niki");
        QTest::newRow("paragraph separator") << QStringLiteral("bir") + QChar(QChar::ParagraphSeparator);
    }

    void noSingleWord_isRefused_andNothingIsLost() {
        QFETCH(QString, word);
        const TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        SpellingStore::addPersonalWord(diary.database(), *key, QStringLiteral("Korvanis"));
        EXPECT_FAILURE(FailureNumber::kNotAWord, SpellingStore::addPersonalWord(diary.database(), *key, word));
        QCOMPARE(SpellingStore::personalWords(diary.database(), *key), QStringList{QStringLiteral("Korvanis")});
    }

    void personalWords_areNotReadableInTheFile() {
        const TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        const QString word = QStringLiteral("Gıcırtıfonçu");
        SpellingStore::addPersonalWord(diary.database(), *key, word);
        SpellingStore::addPersonalWord(diary.database(), *key, QStringLiteral("Zırtapoz"));
        const QByteArray bytes = diary.fileBytes();
        for (const QByteArray& form : readableForms(word))
            QVERIFY2(!bytes.contains(form), form.toHex().constData());
        QVERIFY(!QFile::exists(diary.databasePath() + QStringLiteral("-journal")));
    }

    // They open with the diary key only, and only as the personal words (not as an entry or the draft).
    void personalWords_openOnlyWithTheirKey_atTheirPlace() {
        const TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        SpellingStore::addPersonalWord(diary.database(), *key, QStringLiteral("Korvanis"));
        EXPECT_FAILURE(FailureNumber::kDamagedText,
                       SpellingStore::personalWords(diary.database(), *DiaryKey::random()));
        const QByteArray sealed = *diary.database().sealedPersonalWords();
        EXPECT_FAILURE(FailureNumber::kDamagedText, Vault::coz(*key, sealed, kDraftPlace));
        EXPECT_FAILURE(FailureNumber::kDamagedText, Vault::coz(*key, sealed, {1, QString(), QString()}));
        // A damaged dictionary is never written over by an addition: the addition fails and the bytes stay.
        diary.database().writeSealedPersonalWords(sealed.left(sealed.size() - 1));
        EXPECT_FAILURE(FailureNumber::kDamagedText,
                       SpellingStore::addPersonalWord(diary.database(), *key, QStringLiteral("yeni")));
        QCOMPARE(*diary.database().sealedPersonalWords(), sealed.left(sealed.size() - 1));
    }

    // Personal words sealed in the older form, before texts named their kind, still open; reading them seals them
    // again in the new form, and where the diary cannot be written now they stay as they were and still open.
    void olderFormWords_open_andAreSealedAgainInTheNewForm() {
        const TestDiary diary;
        const DiaryKeyPtr key = OlderSeals::key();
        const QStringList expected = OlderSeals::kPersonalWordsText.split(QLatin1Char('\n'));
        diary.database().writeSealedPersonalWords(OlderSeals::kPersonalWords);
        {
            const WriteProtected readOnly(diary.databasePath());
            const PermissionBitsEnforced enforced;
            QCOMPARE(SpellingStore::personalWords(diary.database(), *key), expected);
            QCOMPARE(*diary.database().sealedPersonalWords(), OlderSeals::kPersonalWords);
        }
        QCOMPARE(SpellingStore::personalWords(diary.database(), *key), expected);
        const QByteArray rewritten = *diary.database().sealedPersonalWords();
        QVERIFY(!Vault::isOlderForm(rewritten));
        QCOMPARE(Vault::coz(*key, rewritten, kPersonalWordsPlace), OlderSeals::kPersonalWordsText);
        QCOMPARE(SpellingStore::addPersonalWord(diary.database(), *key, QStringLiteral("Ağaç")),
                 QStringList({QStringLiteral("Ağaç"), QStringLiteral("Korvanis"), QStringLiteral("Zırtapoz")}));
    }

    // A password change seals them again under the new key, in the same transaction as the entries and the draft.
    void passwordChange_carriesThePersonalWordsOver() {
        TestDiary diary;
        const DiaryKeyPtr oldKey = diary.setPassword(QStringLiteral("eski"));
        SpellingStore::addPersonalWord(diary.database(), *oldKey, QStringLiteral("Korvanis"));
        const DiaryKeyPtr newKey = diary.database().changePassword(*oldKey, QStringLiteral("yeni"));
        QCOMPARE(SpellingStore::personalWords(diary.database(), *newKey), QStringList{QStringLiteral("Korvanis")});
        EXPECT_FAILURE(FailureNumber::kDamagedText, SpellingStore::personalWords(diary.database(), *oldKey));
    }

    // Words that open with no key of the diary cannot be carried over; they go, so the next login is not told of a
    // damaged dictionary ever after.
    void passwordChange_dropsPersonalWordsOfAnotherKey() {
        TestDiary diary;
        const DiaryKeyPtr oldKey = diary.setPassword(QStringLiteral("eski"));
        SpellingStore::addPersonalWord(diary.database(), *DiaryKey::random(), QStringLiteral("yabancı"));
        const DiaryKeyPtr newKey = diary.database().changePassword(*oldKey, QStringLiteral("yeni"));
        QCOMPARE(diary.database().sealedPersonalWords(), std::nullopt);
        QCOMPARE(SpellingStore::personalWords(diary.database(), *newKey), QStringList());
    }

    // The personal words live in DATA.MDB, so a backup keeps them as they were, and a restore brings exactly those
    // back, opened with the key of the backup's time as the restored entries are.
    void backupAndRestore_carryThePersonalWords() {
        TestDiary diary;
        const DiaryKeyPtr oldKey = diary.setPassword(QStringLiteral("eski"));
        SpellingStore::addPersonalWord(diary.database(), *oldKey, QStringLiteral("Korvanis"));
        DiaryFiles::takeBackup(diary.folder());
        const DiaryKeyPtr newKey = diary.database().changePassword(*oldKey, QStringLiteral("yeni"));
        SpellingStore::addPersonalWord(diary.database(), *newKey, QStringLiteral("Zırtapoz"));
        QCOMPARE(SpellingStore::personalWords(diary.database(), *newKey),
                 (QStringList{QStringLiteral("Korvanis"), QStringLiteral("Zırtapoz")}));

        DiaryFiles::restoreBackup(diary.folder());
        QCOMPARE(SpellingStore::personalWords(diary.database(), *oldKey), QStringList{QStringLiteral("Korvanis")});
        EXPECT_FAILURE(FailureNumber::kDamagedText, SpellingStore::personalWords(diary.database(), *newKey));
    }

    void switch_isOnUnlessSwitchedOff() {
        const TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        QVERIFY(SpellingStore::isOn(diary.database(), *key));
        SpellingStore::storeOn(diary.database(), *key, false);
        QVERIFY(!SpellingStore::isOn(diary.database(), *key));
        SpellingStore::storeOn(diary.database(), *key, true);
        QVERIFY(SpellingStore::isOn(diary.database(), *key));
        // A switch kept under another key does not open: it is said, not taken.
        SpellingStore::storeOn(diary.database(), *DiaryKey::random(), false);
        EXPECT_FAILURE(FailureNumber::kDamagedText, SpellingStore::isOn(diary.database(), *key));
        // A diary that cannot be read leaves the check on; storing the choice there fails and creates nothing.
        const TestDiary none(false);
        QVERIFY(SpellingStore::isOn(none.database(), *key));
        EXPECT_FAILURE(FailureNumber::kSqliteCantOpen, SpellingStore::storeOn(none.database(), *key, false));
        QVERIFY(!QFile::exists(none.databasePath()));
    }
};

QTEST_GUILESS_MAIN(TestSpellingStore)
#include "tst_SpellingStore.moc"
