// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of files that did not open: a file is known again only as it was, and only while the key its head
// named is still there to show it damaged.
#include "SyncSetAside.h"

#include <QTest>

namespace {
const QString kPath = QStringLiteral("/klasör/0123/000000000003-0.tvs");
const SyncFileIdentity kSeen{4096, 1000, 900, 77, 3};
const QByteArray kKeyId = QByteArrayLiteral("anahtar kimliği!");
// Only kKeyId is ever answered, and only when holdsKey is true; an empty or unknown id gets a null
// pointer either way. The key is static because the lookup hands out its address after this
// function has returned.
SyncFormat::KeyLookup lookupHolding(bool holdsKey) {
    static const DiaryKey key;
    return [holdsKey](const QByteArray& id) { return holdsKey && id == kKeyId ? &key : nullptr; };
}

// Moves one field of kSeen by a single step, the smallest difference the memory has to notice. Any
// number but 0 to 3 changes the device, so a new field needs its own case here and its own row
// below.
SyncFileIdentity changed(int field) {
    SyncFileIdentity identity = kSeen;
    switch (field) {
    case 0:
        ++identity.size;
        break;
    case 1:
        ++identity.changed;
        break;
    case 2:
        ++identity.modified;
        break;
    case 3:
        ++identity.inode;
        break;
    default:
        ++identity.device;
    }
    return identity;
}
} // namespace

class tst_SyncSetAside : public QObject {
    Q_OBJECT

private slots:
    void fileAsItWas_isKnown_data() {
        QTest::addColumn<QByteArray>("keyId");
        QTest::addColumn<bool>("keyHeld");
        QTest::addColumn<bool>("known");
        // Without a key id there is no key to wait for, so the file stays known though the lookup
        // holds nothing.
        QTest::newRow("no head") << QByteArray() << false << true;
        QTest::newRow("the key still held") << kKeyId << true << true;
        QTest::newRow("the key no longer held") << kKeyId << false << false;
    }

    void fileAsItWas_isKnown() {
        QFETCH(QByteArray, keyId);
        QFETCH(bool, keyHeld);
        QFETCH(bool, known);
        SyncSetAside memory;
        QVERIFY(!memory.holds(kPath, kSeen, lookupHolding(true)));
        memory.remember(kPath, kSeen, keyId);
        QCOMPARE(memory.holds(kPath, kSeen, lookupHolding(keyHeld)), known);
        // The identity and the key both fit here; the longer path alone must make the answer no.
        QVERIFY(!memory.holds(kPath + QLatin1Char('x'), kSeen, lookupHolding(true)));
    }

    void changedFile_isNotKnown_data() {
        QTest::addColumn<int>("field");
        QTest::newRow("size") << 0;
        QTest::newRow("change time") << 1;
        QTest::newRow("modification time") << 2;
        QTest::newRow("inode") << 3;
        QTest::newRow("device") << 4;
    }

    void changedFile_isNotKnown() {
        QFETCH(int, field);
        SyncSetAside memory;
        // The empty key id rules out a missing key as the reason for a refusal.
        memory.remember(kPath, kSeen, {});
        QVERIFY(!memory.holds(kPath, changed(field), lookupHolding(true)));
        // A refused question must not wipe what was remembered.
        QVERIFY(memory.holds(kPath, kSeen, lookupHolding(true)));
    }
};

QTEST_GUILESS_MAIN(tst_SyncSetAside)
#include "tst_SyncSetAside.moc"
