// SPDX-License-Identifier: GPL-3.0-or-later
// The sync file format: files of the first version still open, records are padded so that a file's size does not
// give an entry's length, and the plain head shows no record count, type or generation.
#include "FirstVersionSyncFile.h"
#include "SyncFolderFiles.h"
#include "SyncFormat.h"
#include "SyncTestBed.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
SyncFileHead recordsHead(const DiaryKey& key, quint64 generation = 1) {
    SyncFileHead head;
    head.diary = Vault::keyId(key);
    head.installation = QByteArray(16, 'i');
    head.sequence = 1;
    head.generation = generation;
    return head;
}

std::vector<SyncRecord> entriesOf(const QStringList& texts) {
    std::vector<SyncRecord> records;
    for (const QString& text : texts)
        records.emplace_back(SyncRecord::Type::EntryAdded, SyncFormat::randomId(), QStringLiteral("07.05.2006"),
                             QStringLiteral("14:05:09"), text.toUtf8());
    return records;
}

// Magic, version, diary, installation, sequence, revision, key id, an empty password record and no proofs.
constexpr qsizetype kPlainRecordsHead = 8 + 2 + 16 + 16 + 8 + 4 + 16 + 4 + 1;
} // namespace

class SyncFormatTest final : public QObject {
    Q_OBJECT

private slots:
    void firstVersionFile_stillOpens_andAPassTakesItsEntry() {
        SyncTestBed bed(1);
        bed.pass(0);
        const DiaryKey& key = *bed.key();
        const QByteArray diary = Vault::keyId(key);
        const QByteArray installation = SyncFormat::randomId();
        const QByteArray id = SyncFormat::randomId();
        const QByteArray bytes = FirstVersionSyncFile::records(
            key, diary, installation,
            {FirstVersionSyncFile::entry(id, "01.02.2003", "04:05:06", "ilk biçimde yazılmış")});

        const SyncFormat::ReadFile file =
            SyncFormat::read(bytes, {diary, installation, 1, 0},
                             [&](const QByteArray& keyId) { return keyId == diary ? &key : nullptr; });
        QCOMPARE(file.problem, SyncFormat::Problem::None);
        QCOMPARE(file.head.version, quint16(1));
        QCOMPARE(file.records.size(), std::size_t(1));
        QCOMPARE(file.records.front().id, id);
        QCOMPARE(file.records.front().text, QByteArray("ilk biçimde yazılmış"));

        const QString folder = SyncFolderFiles::installationFolder(bed.syncFolder(0), installation);
        QDir().mkpath(folder);
        QFile written(QDir(folder).filePath(SyncFormat::fileName(1, 0)));
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write(bytes);
        written.close();
        QCOMPARE(bed.pass(0).received, 1);
        QVERIFY(bed.entries(0).contains(QStringLiteral("01.02.2003 04:05:06 ilk biçimde yazılmış")));
    }

    void entriesOfOneSizeClass_giveFilesOfOneSize_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("sameSize");
        QTest::newRow("short entries") << QStringLiteral("a") << QStringLiteral("abc") << true;
        QTest::newRow("250 and 255 letters") << QString(250, u'a') << QString(255, u'b') << true;
        QTest::newRow("letters of two bytes") << QString(125, u'ş') << QString(254, u'c') << true;
        QTest::newRow("250 and 270 letters") << QString(250, u'a') << QString(270, u'a') << false;
    }

    void entriesOfOneSizeClass_giveFilesOfOneSize() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, sameSize);
        const DiaryKeyPtr key = DiaryKey::random();
        const qsizetype firstSize = SyncFormat::write(recordsHead(*key), *key, entriesOf({first})).size();
        const qsizetype secondSize = SyncFormat::write(recordsHead(*key), *key, entriesOf({second})).size();
        QCOMPARE(firstSize == secondSize, sameSize);
        QVERIFY(firstSize - first.toUtf8().size() != secondSize - second.toUtf8().size() || first == second);
    }

    // Two files that differ in their record count, type and generation show the same plain head; the password
    // record and proofs of an announcement are the only other thing a head shows before its key is known.
    void plainHead_showsNoCountTypeNorGeneration() {
        const DiaryKeyPtr key = DiaryKey::random();
        const QByteArray one = SyncFormat::write(recordsHead(*key, 1), *key, entriesOf({QStringLiteral("bir")}));
        const QByteArray three =
            SyncFormat::write(recordsHead(*key, 7), *key,
                              entriesOf({QStringLiteral("bir"), QStringLiteral("iki"), QStringLiteral("üç")}));
        QCOMPARE(one.left(kPlainRecordsHead), three.left(kPlainRecordsHead));
        // One entry and two shorter ones of the same bytes in all give files of one size.
        QCOMPARE(SyncFormat::write(recordsHead(*key), *key, entriesOf({QString(100, u'a')})).size(),
                 SyncFormat::write(recordsHead(*key), *key, entriesOf({QString(26, u'b'), QString(27, u'c')})).size());
        for (const QByteArray& bytes : {one, three}) {
            const std::optional<SyncFileHead> head = SyncFormat::readHead(bytes);
            QVERIFY(head);
            QCOMPARE(head->generation, quint64(0));
            QCOMPARE(head->type, SyncFileHead::Type::Records);
        }
        SyncFileHead keys = recordsHead(*key, 7);
        keys.type = SyncFileHead::Type::Keys;
        keys.passwordRecord = QByteArray(96, 'r');
        const std::optional<SyncFileHead> announced =
            SyncFormat::readHead(SyncFormat::write(keys, *key, {}, {key.get()}));
        QVERIFY(announced);
        QCOMPARE(announced->generation, quint64(0));
        QCOMPARE(announced->proofs.size(), std::size_t(1));
        QCOMPARE(SyncFormat::openProof(*announced, announced->proofs.front(), *key), std::optional<quint64>(7));
        QVERIFY(!SyncFormat::openProof(*announced, announced->proofs.front(), *DiaryKey::random()));
    }
};

QTEST_GUILESS_MAIN(SyncFormatTest)
#include "tst_SyncFormat.moc"
