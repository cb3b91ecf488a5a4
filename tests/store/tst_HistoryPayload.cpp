// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryPayload.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
// The payload as a QJsonDocument writes it: what every history row written so far holds.
QByteArray documentOf(const EntryVersion& version) {
    const QJsonObject payload{
        {QStringLiteral("date"), version.date},
        {QStringLiteral("time"), version.time},
        {QStringLiteral("text"), version.text},
        {QStringLiteral("replacedAt"), version.replacedAt},
        {QStringLiteral("computer"), version.computer},
        {QStringLiteral("concurrent"), version.concurrent},
        {QStringLiteral("counter"), QString::number(version.counter)},
        {QStringLiteral("replaces"), QString::fromLatin1(version.replaces.toHex())},
    };
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}
} // namespace

class TestHistoryPayload final : public QObject {
    Q_OBJECT
private slots:
    // The payload is written byte for byte as before, whatever characters the text holds, and reads back whole.
    void payload_isTheDocumentsBytes_andReadsBack_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("concurrent");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("Turkish") << QStringLiteral("Çığ düştü, şöyle böyle: İĞÜŞÖÇ ığüşöç") << true;
        QTest::newRow("escapes") << QStringLiteral("\"alıntı\" \\ / \b\f\n\r\t") << false;
        QTest::newRow("control") << QString::fromUtf16(u"a\u0001\u001f\u007fb") << false;
        QTest::newRow("three bytes and pairs") << QString::fromUtf16(u"€ ‰ \U0001F600 \U00010348") << false;
        QTest::newRow("byte order marks") << QString::fromUtf16(u"\ufeffbaş\ufeff") << false;
        QTest::newRow("lone surrogates") << QString::fromUtf16(u"x\xd83dy\xde00z\xd800") << false;
    }
    void payload_isTheDocumentsBytes_andReadsBack() {
        QFETCH(QString, text);
        QFETCH(bool, concurrent);
        EntryVersion version;
        version.id = QByteArray(16, 'a');
        version.counter = 12345678901ULL;
        version.replaces = QByteArray(16, '\x01') + QByteArray(16, '\xfe');
        version.date = QStringLiteral("08.05.2006");
        version.time = QStringLiteral("09:10:11");
        version.text = text;
        version.replacedAt = QStringLiteral("09.05.2006 10:00:00");
        version.computer = QStringLiteral("dizüstü \"ev\"");
        version.concurrent = concurrent;
        const QByteArray payload = HistoryPayload::of(version);
        QCOMPARE(payload, documentOf(version));
        // A text just opened is written from its UTF-8 as the document of that UTF-8 read into a QString.
        EntryVersion opened = version;
        const QByteArray utf8 = text.toUtf8();
        opened.text = QString::fromUtf8(utf8);
        QCOMPARE(HistoryPayload::of(version, utf8), documentOf(opened));
        EntryVersion read;
        read.counter = version.counter;
        read.replaces = version.replaces;
        QVERIFY(HistoryPayload::read(payload, read));
        QCOMPARE(read.date, version.date);
        QCOMPARE(read.time, version.time);
        QCOMPARE(read.replacedAt, version.replacedAt);
        QCOMPARE(read.computer, version.computer);
        QCOMPARE(read.concurrent, concurrent);
    }

    // A payload whose counter or parents differ from the row's does not open as its version.
    void payload_ofAnotherRow_isRefused() {
        EntryVersion version;
        version.counter = 2;
        version.replaces = QByteArray(16, 'b');
        const QByteArray payload = HistoryPayload::of(version);
        EntryVersion other = version;
        other.counter = 3;
        QVERIFY(!HistoryPayload::read(payload, other));
        other = version;
        other.replaces = QByteArray(16, 'c');
        QVERIFY(!HistoryPayload::read(payload, other));
    }
};

QTEST_GUILESS_MAIN(TestHistoryPayload)
#include "tst_HistoryPayload.moc"
