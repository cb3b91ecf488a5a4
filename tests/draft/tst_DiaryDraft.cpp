// SPDX-License-Identifier: GPL-3.0-or-later
// The draft in the store: sealed with the diary key, exact for any text, absent from older diaries, carried over a
// password change, and never readable in the file's bytes.
#include "DiaryDraft.h"
#include "DiarySettings.h"
#include "ExpectFailure.h"
#include "Failure.h"
#include "OlderSeals.h"
#include "PermissionBits.h"
#include "TestDiary.h"

#include <QFile>
#include <QtTest>

class TestDiaryDraft final : public QObject {
    Q_OBJECT
private slots:
    void draft_comesBackExactly_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("Turkish letters") << QStringLiteral("Bugün İstanbul'da ılık bir güneş vardı; ĞÜŞİÖÇ ğüşıöç");
        QTest::newRow("ÿ, emoji, tabs") << QStringLiteral("ÿ\t😀\tson");
        QTest::newRow("CR LF and NUL") << QStringLiteral("a\r\nb") + QChar(0) + QStringLiteral("c");
        QTest::newRow("one character") << QStringLiteral("x");
    }

    void draft_comesBackExactly() {
        QFETCH(QString, text);
        const TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        DiaryDraft::write(diary.database(), *key, QStringLiteral("önceki taslak"));
        DiaryDraft::write(diary.database(), *key, text);
        QCOMPARE(DiaryDraft::read(diary.database(), *key), std::optional<QString>(text));
        QCOMPARE(diary.count(QStringLiteral("TASLAK")), 1);
    }

    // A diary laid before drafts (no TASLAK, no AYAR) holds no draft, and deleting one there changes nothing.
    void olderDiary_holdsNoDraft_andGainsTheTableOnFirstWrite() {
        const TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        const qint64 number = diary.database().addEntry(QStringLiteral("01.01.2020"), QStringLiteral("10:00:00"), *key,
                                                        QStringLiteral("eski yazı"));
        QCOMPARE(DiaryDraft::read(diary.database(), *key), std::nullopt);
        QCOMPARE(diary.database().sealedSetting(QStringLiteral("KILIT_DAKIKA")), std::nullopt);
        DiaryDraft::remove(diary.database());
        DiaryDatabase::verifyDiaryFile(diary.databasePath());

        DiaryDraft::write(diary.database(), *key, QStringLiteral("yeni taslak"));
        DiarySettings::write(diary.database(), *key, QStringLiteral("KILIT_DAKIKA"), QStringLiteral("5"));
        QCOMPARE(DiarySettings::read(diary.database(), *key, QStringLiteral("KILIT_DAKIKA")),
                 std::optional(QStringLiteral("5")));
        DiaryDatabase::verifyDiaryFile(diary.databasePath());
        const Entry entry = diary.database().fetchEntry(number);
        QCOMPARE(Vault::coz(*key, entry.sealedText, entry.place()), QStringLiteral("eski yazı"));
        DiaryDraft::remove(diary.database());
        QCOMPARE(DiaryDraft::read(diary.database(), *key), std::nullopt);
    }

    // The draft of an edit comes back naming its entry and the date and time the edit gives it; the draft of a new
    // entry never reads as an edit, whatever its text.
    void editDraft_comesBackAsTheEditOfItsEntry() {
        const TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        const Draft edit{QStringLiteral("düzeltilmiş metin\n😀"),
                         DraftEdit{12, QStringLiteral("03.01.2027"), QStringLiteral("21:14:05")}};
        DiaryDraft::write(diary.database(), *key, edit);
        QCOMPARE(DiaryDraft::readDraft(diary.database(), *key), std::optional(edit));
        QCOMPARE(DiaryDraft::read(diary.database(), *key), std::optional(edit.text));
        QCOMPARE(diary.count(QStringLiteral("TASLAK")), 1);

        const QByteArray sealedEdit = DiaryDraft::seal(*key, edit);
        const QString lookalike =
            Vault::coz(*key, sealedEdit, {0, QStringLiteral("edit"), QString(), SealedKind::Draft});
        DiaryDraft::write(diary.database(), *key, lookalike);
        QCOMPARE(DiaryDraft::readDraft(diary.database(), *key), std::optional(Draft{lookalike, std::nullopt}));
        // An edit draft under another key opens as nothing at all.
        EXPECT_FAILURE(FailureNumber::kDamagedText, DiaryDraft::openDraft(*DiaryKey::random(), sealedEdit));
    }

    void draft_isNotInTheFileBytes() {
        const TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        const QString text = QStringLiteral("GizliTaslakMetni şöyle böyle");
        DiaryDraft::write(diary.database(), *key, text);
        const QByteArray bytes = diary.fileBytes();
        QVERIFY(!bytes.contains(text.toUtf8()));
        QVERIFY(!bytes.contains(QByteArray("GizliTaslak")));
        const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        QVERIFY(!bytes.contains(utf16.left(20)));
    }

    // A draft is bound to its place: it does not open as an entry, nor with another key.
    void draft_opensOnlyAsTheDraftWithItsKey() {
        const TestDiary diary;
        const DiaryKeyPtr key = DiaryKey::random();
        DiaryDraft::write(diary.database(), *key, QStringLiteral("taslak"));
        const QByteArray sealed = *diary.database().sealedDraft();
        EXPECT_FAILURE(FailureNumber::kDamagedText, Vault::coz(*key, sealed, {1, QString(), QString()}));
        EXPECT_FAILURE(FailureNumber::kDamagedText, DiaryDraft::read(diary.database(), *DiaryKey::random()));
    }

    // A draft sealed in the older form, before texts named their kind, still opens; reading it seals it again in the
    // new form, and where the diary cannot be written now it stays as it was and still opens.
    void olderFormDraft_opens_andIsSealedAgainInTheNewForm() {
        const TestDiary diary;
        const DiaryKeyPtr key = OlderSeals::key();
        diary.database().writeSealedDraft(OlderSeals::kDraft);
        {
            const WriteProtected readOnly(diary.databasePath());
            const PermissionBitsEnforced enforced;
            QCOMPARE(DiaryDraft::read(diary.database(), *key), std::optional(OlderSeals::kDraftText));
            QCOMPARE(*diary.database().sealedDraft(), OlderSeals::kDraft);
        }
        QCOMPARE(DiaryDraft::read(diary.database(), *key), std::optional(OlderSeals::kDraftText));
        const QByteArray rewritten = *diary.database().sealedDraft();
        QVERIFY(!Vault::isOlderForm(rewritten));
        QCOMPARE(Vault::coz(*key, rewritten, kDraftPlace), OlderSeals::kDraftText);
        QCOMPARE(DiaryDraft::read(diary.database(), *key), std::optional(OlderSeals::kDraftText));
    }

    // A password change seals the draft again under the new key, in the same transaction as the entries.
    void passwordChange_carriesTheDraftOver() {
        TestDiary diary;
        const DiaryKeyPtr oldKey = diary.setPassword(QStringLiteral("eski"));
        DiaryDraft::write(diary.database(), *oldKey, QStringLiteral("yarım kalan yazı"));
        const DiaryKeyPtr newKey = diary.database().changePassword(*oldKey, QStringLiteral("yeni"));
        QCOMPARE(DiaryDraft::read(diary.database(), *newKey), std::optional(QStringLiteral("yarım kalan yazı")));
        EXPECT_FAILURE(FailureNumber::kDamagedText, DiaryDraft::read(diary.database(), *oldKey));
    }

    // The program never creates a diary: writing a draft into a folder without one fails and leaves no file.
    void missingDiary_isAFailure_notANewFile() {
        const TestDiary folder(false);
        const DiaryKeyPtr key = DiaryKey::random();
        EXPECT_FAILURE(FailureNumber::kSqliteCantOpen,
                       DiaryDraft::write(folder.database(), *key, QStringLiteral("metin")));
        EXPECT_FAILURE(FailureNumber::kSqliteCantOpen, folder.database().writeSealedSetting(QStringLiteral("A"), "1"));
        QVERIFY(!QFile::exists(folder.databasePath()));
    }
};

QTEST_GUILESS_MAIN(TestDiaryDraft)
#include "tst_DiaryDraft.moc"
