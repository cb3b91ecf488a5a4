// SPDX-License-Identifier: GPL-3.0-or-later
// A damaged diary file told from a sound one: the looks before a password is tried, and the check of every page.
#include "DiaryHealth.h"

#include "ExpectFailure.h"
#include "TestDiary.h"

#include <QFile>
#include <QtTest>

namespace {
enum class Damage {
    None,
    MalformedRecord,
    NullRecord,
    NoRecordButEntries,
    MissingTable,
    Emptied,
    CutTo100Bytes,
    CutToHalf,
    GarbageLastPages,
    TextFile
};

constexpr int kPageSize = 4096;

// A diary of many pages: the entries' texts fill the pages after those of the schema and Admin.
void fill(const TestDiary& diary) {
    for (int i = 0; i < 8; ++i)
        TestDiary::insertRawEntry(diary.databasePath(), QStringLiteral("0%1.05.2006").arg(i + 1),
                                  QStringLiteral("14:05:09"), QByteArray(3000, char('a' + i)));
}

void writeBytes(const TestDiary& diary, const QByteArray& bytes) {
    QFile file(diary.databasePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(diary.databasePath()));
}

void damage(TestDiary& diary, Damage how) {
    QByteArray bytes = diary.fileBytes();
    switch (how) {
    case Damage::None:
        return;
    case Damage::MalformedRecord:
        return diary.execute(QStringLiteral("UPDATE Admin SET pass = x'544b5631'"));
    case Damage::NullRecord:
        return diary.execute(QStringLiteral("UPDATE Admin SET pass = NULL"));
    case Damage::NoRecordButEntries:
        return diary.execute(QStringLiteral("DELETE FROM Admin"));
    case Damage::MissingTable:
        return diary.execute(QStringLiteral("DROP TABLE YEDEK"));
    case Damage::Emptied:
        return writeBytes(diary, {});
    case Damage::CutTo100Bytes:
        return writeBytes(diary, bytes.left(100));
    case Damage::CutToHalf:
        return writeBytes(diary, bytes.left(bytes.size() / kPageSize / 2 * kPageSize));
    case Damage::GarbageLastPages:
        for (qsizetype i = bytes.size() - 3 * kPageSize; i < bytes.size(); ++i)
            bytes[i] = char(0xA5 ^ (i * 7));
        return writeBytes(diary, bytes);
    case Damage::TextFile:
        return writeBytes(diary, QByteArray("Bu bir metin dosyasıdır, veri tabanı değil.\n").repeated(200));
    }
}
} // namespace

Q_DECLARE_METATYPE(Damage)

class TestDiaryHealth final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { record_ = sample(); }

    // Which look finds which damage: the schema and the record are read before a password is tried; damage in the
    // pages of the entries only the check of every page finds.
    void eachDamage_isFoundByTheLookThatCanSeeIt_data() {
        QTest::addColumn<Damage>("how");
        QTest::addColumn<QString>("atFirstLook");
        QTest::addColumn<QString>("atRecord");
        QTest::addColumn<QString>("inPages");
        const QString unreadable = QStringLiteral("veri tabanı okunamıyor");
        QTest::newRow("sound") << Damage::None << QString() << QString() << QString();
        QTest::newRow("record of another shape")
            << Damage::MalformedRecord << QString() << QStringLiteral("şifre kaydı bozuk") << QString();
        QTest::newRow("record NULL") << Damage::NullRecord << QString() << QStringLiteral("şifre kaydı boş")
                                     << QString();
        QTest::newRow("entries but no record")
            << Damage::NoRecordButEntries << QStringLiteral("şifre kaydı yok, ama günlükte yazılar var")
            << QStringLiteral("şifre kaydı yok") << QString();
        QTest::newRow("a table missing") << Damage::MissingTable << QStringLiteral("YEDEK tablosu yok")
                                         << QStringLiteral("YEDEK tablosu yok") << QString();
        QTest::newRow("emptied") << Damage::Emptied << QStringLiteral("Admin, HAYAT, YEDEK tabloları yok")
                                 << QStringLiteral("Admin, HAYAT, YEDEK tabloları yok") << QString();
        QTest::newRow("cut to 100 bytes") << Damage::CutTo100Bytes << unreadable << unreadable << unreadable;
        QTest::newRow("cut to half") << Damage::CutToHalf << unreadable << unreadable << unreadable;
        QTest::newRow("garbage in the last pages")
            << Damage::GarbageLastPages << QString() << QString() << QStringLiteral("bütünlük denetiminden geçmedi");
        QTest::newRow("a text file") << Damage::TextFile << unreadable << unreadable << unreadable;
    }
    void eachDamage_isFoundByTheLookThatCanSeeIt() {
        QFETCH(Damage, how);
        QFETCH(QString, atFirstLook);
        QFETCH(QString, atRecord);
        QFETCH(QString, inPages);
        TestDiary diary;
        diary.execute(
            QStringLiteral("INSERT INTO Admin (pass) VALUES (x'%1')").arg(QString::fromLatin1(record_.toHex())));
        fill(diary);
        damage(diary, how);
        const QByteArray damaged = diary.fileBytes();
        const QString path = diary.databasePath();

        const DiaryHealth::FirstLook first = DiaryHealth::firstLook(path);
        QVERIFY2(first.damage.value_or(QString()).startsWith(atFirstLook),
                 qPrintable(first.damage.value_or(QString())));
        QCOMPARE(first.damage.has_value(), !atFirstLook.isEmpty());
        const DiaryHealth::RecordLook record = DiaryHealth::passwordRecord(path);
        QVERIFY2(record.damage.value_or(QString()).startsWith(atRecord), qPrintable(record.damage.value_or(QString())));
        QCOMPARE(record.damage.has_value(), !atRecord.isEmpty());
        if (!record.damage)
            QCOMPARE(record.record, record_);
        const std::optional<QString> pages = DiaryHealth::pageDamage(path);
        QVERIFY2(pages.value_or(QString()).startsWith(inPages), qPrintable(pages.value_or(QString())));
        QCOMPARE(pages.has_value(), !inPages.isEmpty());
        // Said on one line, as a message box shows it.
        QVERIFY(!pages.value_or(QString()).contains(u'\n'));
        QVERIFY(!pages.value_or(QString()).contains(QStringLiteral("***")));
        // Looking changes nothing.
        QCOMPARE(diary.fileBytes(), damaged);
    }

    void firstRun_isNoDamage_andHasNoRecord() {
        TestDiary diary;
        const DiaryHealth::FirstLook look = DiaryHealth::firstLook(diary.databasePath());
        QVERIFY(!look.damage);
        QVERIFY(!look.hasPasswordRecord);
    }

    // A diary that cannot be looked at for another reason is no damage: its failure is thrown as it was.
    void missingFile_isNoDamage_itsFailureIsThrown() {
        TestDiary diary(false);
        EXPECT_FAILURE(FailureNumber::kSqliteCantOpen, DiaryHealth::firstLook(diary.databasePath()));
        EXPECT_FAILURE(FailureNumber::kSqliteCantOpen, DiaryHealth::passwordRecord(diary.databasePath()));
        EXPECT_FAILURE(FailureNumber::kSqliteCantOpen, DiaryHealth::pageDamage(diary.databasePath()));
    }

private:
    QByteArray sample() {
        TestDiary diary;
        diary.setPassword(QStringLiteral("Gizli sifre 7"));
        return diary.database().firstPasswordRecord();
    }

    QByteArray record_;
};

QTEST_MAIN(TestDiaryHealth)
#include "tst_DiaryHealth.moc"
