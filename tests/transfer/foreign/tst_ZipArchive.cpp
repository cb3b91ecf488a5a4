// SPDX-License-Identifier: GPL-3.0-or-later
// Zip archives read from memory: members listed and read back exactly, and every archive built to harm refused
// before a byte of it is unpacked past its bounds.
#include "ZipArchive.h"

#include "ExportFormat.h"
#include "ZipMaker.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {
using Archive = std::function<QByteArray()>;

QByteArray text(const char* content) {
    return QByteArray(content);
}

QByteArray noise(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

QByteArray archiveWith(const QString& name) {
    return ZipMaker::make({{name, text("içerik")}});
}

// Refused names the archive and says why, in words that hold `reason`.
void verifyRefused(const QByteArray& bytes, const QString& reason) {
    try {
        const ZipArchive archive = ZipArchive::open(bytes, QStringLiteral("yedek.zip"));
        for (const ZipMember& member : archive.members())
            archive.read(member);
        QFAIL("The archive was read.");
    } catch (const RefusedFile& refused) {
        QVERIFY2(refused.reason().startsWith(QStringLiteral("yedek.zip: ")), qPrintable(refused.reason()));
        QVERIFY2(refused.reason().contains(reason), qPrintable(refused.reason()));
    }
}
} // namespace

class ZipArchiveTest final : public QObject {
    Q_OBJECT

private slots:
    void members_areListedWithTheirSizes_andReadBackExactly() {
        const QByteArray turkish = QStringLiteral("Şükrü'nün güncesi: ığüşöç İĞÜŞÖÇ\n").toUtf8();
        const QByteArray bytes = ZipMaker::make({{QStringLiteral("2024-03.txt"), turkish},
                                                 {QStringLiteral("media/photo/"), {}},
                                                 {QStringLiteral("media/photo/ğ.jpg"), QByteArray(5000, 'x')},
                                                 {QStringLiteral("boş.txt"), {}}});
        QVERIFY(ZipArchive::looksLikeZip(bytes));
        const ZipArchive archive = ZipArchive::open(bytes, QStringLiteral("yedek.zip"));
        QCOMPARE(archive.members().size(), std::size_t(3)); // the folder holds no content
        QCOMPARE(archive.members()[0].name, QStringLiteral("2024-03.txt"));
        QCOMPARE(archive.members()[0].size, turkish.size());
        QCOMPARE(archive.read(archive.members()[0]), turkish);
        const ZipMember* photo = archive.find(QStringLiteral("media/photo/ğ.jpg"));
        QVERIFY(photo);
        QCOMPARE(archive.read(*photo), QByteArray(5000, 'x'));
        QCOMPARE(archive.read(*archive.find(QStringLiteral("boş.txt"))), QByteArray());
        QVERIFY(!archive.find(QStringLiteral("yok.txt")));
    }

    void membersUpToTheBound_areRead() {
        const QByteArray bytes = ZipMaker::manyEmptyMembers(ZipArchive::kMaxMembers);
        const ZipArchive archive = ZipArchive::open(bytes, QStringLiteral("çok.zip"));
        QCOMPARE(qint64(archive.members().size()), ZipArchive::kMaxMembers);
        QCOMPARE(archive.members().back().name, QString::number(ZipArchive::kMaxMembers - 1));
        QCOMPARE(archive.read(archive.members().back()), QByteArray());
    }

    void notAZip_isNotTakenForOne() {
        QVERIFY(!ZipArchive::looksLikeZip("{\"entries\": []}"));
        QVERIFY(!ZipArchive::looksLikeZip(""));
    }

    void hostileOrBrokenArchive_isRefused_data() {
        QTest::addColumn<Archive>("archive");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a zip") << Archive([] { return text("PK\x03\x04 bu bir zip değil"); })
                                   << QStringLiteral("bozuk");
        QTest::newRow("cut short") << Archive([] {
            QByteArray bytes = ZipMaker::make({{QStringLiteral("a.txt"), QByteArray(4000, 'a')}});
            bytes.chop(10); // into the archive's last record
            return bytes;
        }) << QStringLiteral("bozuk");
        QTest::newRow("content damaged") << Archive([] {
            QByteArray bytes = ZipMaker::make({{QStringLiteral("a.txt"), QByteArray(4000, 'a')}});
            bytes[40] = char(bytes[40] ^ 0x55); // inside the deflated content
            return bytes;
        }) << QStringLiteral("bozuk");
        QTest::newRow("encrypted member") << Archive([] {
            return ZipMaker::make({{QStringLiteral("gizli.txt"), text("sır"), true}});
        }) << QStringLiteral("\"gizli.txt\" şifreli");
        QTest::newRow("climbs out") << Archive([] { return archiveWith(QStringLiteral("../x")); })
                                    << QStringLiteral("\"../x\" adlı üye arşivin dışına");
        QTest::newRow("climbs out deeper")
            << Archive([] { return archiveWith(QStringLiteral("a/../../x")); }) << QStringLiteral("dışına");
        QTest::newRow("climbs out with backslashes")
            << Archive([] { return archiveWith(QStringLiteral("a\\..\\..\\x")); }) << QStringLiteral("dışına");
        QTest::newRow("absolute") << Archive([] { return archiveWith(QStringLiteral("/etc/passwd")); })
                                  << QStringLiteral("dışına");
        QTest::newRow("drive") << Archive([] { return archiveWith(QStringLiteral("C:/x")); })
                               << QStringLiteral("dışına");
        QTest::newRow("same name twice") << Archive([] {
            QByteArray bytes =
                ZipMaker::make({{QStringLiteral("a.txt"), text("1")}, {QStringLiteral("b.txt"), text("2")}});
            bytes.replace("b.txt", "a.txt");
            return bytes;
        }) << QStringLiteral("bozuk");
        QTest::newRow("member past the size bound") << Archive([] {
            QByteArray bytes = archiveWith(QStringLiteral("büyük.txt"));
            ZipMaker::declareUnpackedSize(bytes, quint32(ZipArchive::kMaxMemberSize + 1));
            return bytes;
        }) << QStringLiteral("\"büyük.txt\" açıldığında 256 MiB");
        QTest::newRow("members past the total bound") << Archive([] {
            // Content that does not shrink, so that no member looks packed past what texts reach.
            std::vector<ZipPart> parts;
            for (int i = 0; i < 5; ++i)
                parts.push_back({QStringLiteral("%1.txt").arg(i), noise(3 << 19)});
            QByteArray bytes = ZipMaker::make(parts);
            ZipMaker::declareUnpackedSize(bytes, quint32(ZipArchive::kMaxMemberSize));
            return bytes;
        }) << QStringLiteral("1024 MiB");
        QTest::newRow("bomb: packed far past any text") << Archive([] {
            return ZipMaker::make({{QStringLiteral("bomba.txt"), QByteArray(8 << 20, '\0')}});
        }) << QStringLiteral("\"bomba.txt\" olağan dışı sıkıştırılmış");
        QTest::newRow("bomb: unpacks past its header") << Archive([] {
            QByteArray bytes = ZipMaker::make({{QStringLiteral("yalan.txt"), QByteArray(200000, 'y')}});
            ZipMaker::declareUnpackedSize(bytes, 1000);
            return bytes;
        }) << QStringLiteral("\"yalan.txt\"");
        QTest::newRow("too many members")
            << Archive([] { return ZipMaker::manyEmptyMembers(ZipArchive::kMaxMembers + 1); })
            << QStringLiteral("100001 üye var");
    }
    void hostileOrBrokenArchive_isRefused() {
        QFETCH(Archive, archive);
        QFETCH(QString, reason);
        verifyRefused(archive(), reason);
    }
};

QTEST_GUILESS_MAIN(ZipArchiveTest)
#include "tst_ZipArchive.moc"
