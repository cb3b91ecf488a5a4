// SPDX-License-Identifier: GPL-3.0-or-later
// A revocable copy of the diary key: work on another thread holds it, a lock wipes it while the work may still run,
// and from then on nothing is sealed or opened with it.
#include "Failure.h"
#include "Vault.h"

#include <QtTest>
#include <functional>

namespace {
bool isWiped(const DiaryKey& key) {
    return std::all_of(key.data(), key.data() + DiaryKey::kSize, [](unsigned char byte) { return byte == 0; });
}

QByteArray bytesOf(const DiaryKey& key) {
    return QByteArray(reinterpret_cast<const char*>(key.data()), DiaryKey::kSize);
}

const EntryPlace kPlace{7, QStringLiteral("07.05.2006"), QStringLiteral("14:05:09")};
const QByteArray kAssociated = QByteArrayLiteral("deneme");

using Use = std::function<void(const DiaryKey& key)>;
} // namespace

Q_DECLARE_METATYPE(Use)

class TestKeyRevocation final : public QObject {
    Q_OBJECT
private slots:
    void revoke_wipesTheCopyWhileItIsHeld_notTheKeyItWasCopiedFrom() {
        const DiaryKeyPtr session = DiaryKey::random();
        const QByteArray sessionBytes = bytesOf(*session);
        const auto revocation = std::make_shared<KeyRevocation>();
        // Held as work stuck in a disk holds it.
        const DiaryKeyPtr copy = DiaryKey::revocableCopy(*session, revocation);
        QCOMPARE(bytesOf(*copy), sessionBytes);

        revocation->revoke();
        QVERIFY(revocation->isRevoked());
        QVERIFY(isWiped(*copy));
        QCOMPARE(bytesOf(*session), sessionBytes);
        const QByteArray sealed = Vault::Kodla(*session, QStringLiteral("yazı"), kPlace);
        QCOMPARE(Vault::coz(*session, sealed, kPlace), QStringLiteral("yazı"));
    }

    void revokedKey_failsEveryUse_data() {
        QTest::addColumn<Use>("use");
        QTest::newRow("Kodla") << Use([](const DiaryKey& key) { Vault::Kodla(key, QStringLiteral("yazı"), kPlace); });
        QTest::newRow("coz") << Use([](const DiaryKey& key) {
            // Sealed with the key before it was revoked.
            Vault::coz(key, Vault::Kodla(key, QStringLiteral("yazı"), kPlace), kPlace);
        });
        QTest::newRow("sealBytes") << Use([](const DiaryKey& key) { Vault::sealBytes(key, "kayıt", kAssociated); });
        QTest::newRow("openBytes") << Use([](const DiaryKey& key) {
            QByteArray plain;
            Vault::openBytes(key, Vault::sealBytes(key, "kayıt", kAssociated), kAssociated, plain);
        });
        QTest::newRow("keyId") << Use([](const DiaryKey& key) { Vault::keyId(key); });
    }

    void revokedKey_failsEveryUse() {
        QFETCH(Use, use);
        const auto revocation = std::make_shared<KeyRevocation>();
        const DiaryKeyPtr copy = DiaryKey::revocableCopy(*DiaryKey::random(), revocation);
        use(*copy);
        revocation->revoke();
        try {
            use(*copy);
            QFAIL("a revoked key was used");
        } catch (const Failure& failure) {
            QCOMPARE(failure.number(), Vault::kKeyRevoked);
        }
    }

    void keysMadeInTheScopeOfARevocation_areWipedWithIt() {
        const auto revocation = std::make_shared<KeyRevocation>();
        DiaryKeyPtr opened;
        {
            const KeyRevocation::Scope scope(revocation);
            // A key opened on the thread of the work, as an older key of a synced diary is.
            opened = DiaryKey::random();
        }
        const DiaryKeyPtr afterwards = DiaryKey::random();
        QVERIFY(!isWiped(*opened));
        revocation->revoke();
        QVERIFY(isWiped(*opened));
        QVERIFY(!isWiped(*afterwards));
        QVERIFY_THROWS_EXCEPTION(Failure, Vault::keyId(*opened));
        QCOMPARE(Vault::keyId(*afterwards).size(), 16);
    }
};

QTEST_MAIN(TestKeyRevocation)
#include "tst_KeyRevocation.moc"
