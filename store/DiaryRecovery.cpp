// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiaryRecovery.h"

#include "DiaryDatabase.h"
#include "DiarySchema.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "SqliteConnection.h"

#include <sodium.h>

#include <QtEndian>
#include <memory>

// KURTARMA's one row:
//   ACIK     the recovery public key, sealed with Vault::sealBytes under the diary key; the associated data is the
//            kind RecoveryPublicKey, the table's name and SAYAC (i64), so that the generation cannot be changed apart
//            from the key
//   ANAHTAR  the diary key sealed to that public key (crypto_box_seal), which only the recovery key opens
//   SAYAC    the generation
// The key pair is X25519, from a seed that is the BLAKE2b hash of a fixed text keyed with the recovery key's bits.

namespace {
constexpr char kSeedContext[] = "Turvuk kurtarma anahtari 1";
constexpr int kSealedKeySize = DiaryKey::kSize + crypto_box_SEALBYTES;
// How many rows of each sealed table are tried to tell today's diary key from one the diary had before.
constexpr int kRowsTried = 8;
static_assert(crypto_box_SEEDBYTES == DiaryKey::kSize && crypto_box_SECRETKEYBYTES == DiaryKey::kSize);
static_assert(crypto_box_PUBLICKEYBYTES == RecoveryPublicKey::kSize);

auto* bytes(QByteArray& array) {
    return reinterpret_cast<unsigned char*>(array.data());
}
auto* bytes(const QByteArray& array) {
    return reinterpret_cast<const unsigned char*>(array.constData());
}

// The recovery key's key pair; the secret half lives in locked memory (a DiaryKey is 32 locked bytes).
struct KeyPair {
    std::unique_ptr<DiaryKey> secretKey;
    QByteArray publicKey;
};

KeyPair derivePair(const RecoverySecret& secret) {
    DiaryKey seed;
    crypto_generichash(seed.data(), DiaryKey::kSize, reinterpret_cast<const unsigned char*>(kSeedContext),
                       sizeof kSeedContext - 1, secret.data(), RecoverySecret::kSize);
    KeyPair pair{std::make_unique<DiaryKey>(), QByteArray(RecoveryPublicKey::kSize, Qt::Uninitialized)};
    crypto_box_seed_keypair(bytes(pair.publicKey), pair.secretKey->data(), seed.data());
    return pair;
}

// The public key alone; the secret half is wiped before it returns.
QByteArray publicKeyOf(const RecoverySecret& secret) {
    return derivePair(secret).publicKey;
}

QByteArray associatedData(qint64 generation) {
    QByteArray data(1, char(SealedKind::RecoveryPublicKey));
    data.append("KURTARMA");
    char number[8];
    qToLittleEndian(generation, number);
    return data.append(number, 8);
}

struct Row {
    QByteArray sealedPublicKey;
    QByteArray sealedDiaryKey;
    qint64 generation = 0;
};

std::optional<Row> readRow(const SqliteConnection& connection) {
    if (!DiarySchema::hasTable(connection, "KURTARMA"))
        return std::nullopt;
    SqliteStatement query(connection, "SELECT ACIK, ANAHTAR, SAYAC FROM KURTARMA WHERE id = 1");
    if (!query.step())
        return std::nullopt;
    return Row{query.blob(0), query.blob(1), query.integer(2)};
}

std::optional<QByteArray> openPublicKey(const Row& row, const DiaryKey& key) {
    QByteArray publicKey;
    if (!Vault::openBytes(key, row.sealedPublicKey, associatedData(row.generation), publicKey) ||
        publicKey.size() != RecoveryPublicKey::kSize)
        return std::nullopt;
    return publicKey;
}

QByteArray sealToPublicKey(const DiaryKey& diaryKey, const QByteArray& publicKey) {
    QByteArray sealed(kSealedKeySize, Qt::Uninitialized);
    const DiaryKey::Use use(diaryKey);
    crypto_box_seal(bytes(sealed), use.bytes(), DiaryKey::kSize, bytes(publicKey));
    return sealed;
}

void writeRow(const SqliteConnection& connection, const DiaryKey& diaryKey, const QByteArray& publicKey,
              qint64 generation) {
    SqliteStatement write(connection, "INSERT OR REPLACE INTO KURTARMA (id, ACIK, ANAHTAR, SAYAC) VALUES (1, ?, ?, ?)");
    write.bind(1, Vault::sealBytes(diaryKey, publicKey, associatedData(generation)));
    write.bind(2, sealToPublicKey(diaryKey, publicKey));
    write.bind(3, generation);
    write.run();
}

[[noreturn]] void noRecoveryKey() {
    throw Failure(
        FailureNumber::kNoRecoveryKey,
        QStringLiteral("Bu günlük için kurtarma anahtarı oluşturulmamış, bu yüzden günlük yalnızca şifresiyle "
                       "açılabilir. Şifreyle açtığınızda komut tablosundaki \"Kurtarma anahtarı...\" ile bir "
                       "tane oluşturabilirsiniz."));
}

[[noreturn]] void wrongRecoveryKey() {
    throw Failure(FailureNumber::kWrongRecoveryKey,
                  QStringLiteral("Bu kurtarma anahtarı bu günlüğü açmıyor. Anahtarı yazdığınız yerdekiyle "
                                 "karşılaştırın; günlükte hiçbir şey değiştirilmedi."));
}

[[noreturn]] void foreignRecoveryRecord() {
    throw Failure(
        FailureNumber::kWrongRecoveryKey,
        QStringLiteral("Günlükteki kurtarma kaydı bu günlüğe ait değil ya da değiştirilmiş; kurtarma anahtarı "
                       "kullanılamıyor. Günlükte hiçbir şey değiştirilmedi."));
}

bool opensRowOf(const SqliteConnection& connection, const SealedTable& table, const DiaryKey& key, bool& anyRow) {
    const QByteArray sql = QByteArray("SELECT ") + table.placeColumns + ", VERI FROM " + table.name + " LIMIT " +
                           QByteArray::number(kRowsTried);
    SqliteStatement query(connection, sql.constData());
    QByteArray plain;
    while (query.step()) {
        anyRow = true;
        try {
            Vault::cozUtf8(key, query.blob(3), {query.integer(0), query.text(1), query.text(2), table.kind}, plain);
            Vault::wipe(plain.data(), std::size_t(plain.size()));
            return true;
        } catch (const Failure&) {
        }
    }
    return false;
}

// Whether `key` is the key the diary's texts are sealed under today. A recovery row copied back from an older
// state of the file opens an older key, under which a password change would find nothing to seal again.
bool sealsTodaysTexts(const SqliteConnection& connection, const DiaryKey& key) {
    bool anyRow = false;
    for (const SealedTable& table : DiarySchema::kSealedTables)
        if (DiarySchema::hasTable(connection, table.name) && opensRowOf(connection, table, key, anyRow))
            return true;
    return !anyRow;
}

PasswordCost costToKeep(const DiaryDatabase& database) {
    const QByteArray record = database.firstPasswordRecord();
    // A damaged record is what the recovery key rescues the diary from: the new one takes the default cost.
    if (!Vault::isPasswordRecord(record))
        return PasswordCost{};
    return PasswordCost::atLeast(Vault::passwordRecordCost(record), PasswordCost{});
}
} // namespace

DiaryRecovery::DiaryRecovery(QString diaryPath)
    : path_(std::move(diaryPath)) {}

bool DiaryRecovery::hasKey(const DiaryKey& key) const {
    return readPublicKey(SqliteConnection(path_, SqliteConnection::Mode::ReadOnly), key).has_value();
}

bool DiaryRecovery::hasRecord() const {
    return readRow(SqliteConnection(path_, SqliteConnection::Mode::ReadOnly)).has_value();
}

RecoverySecret DiaryRecovery::makeKey(const DiaryKey& key) const {
    RecoverySecret secret = RecoverySecret::random();
    const QByteArray publicKey = publicKeyOf(secret);
    SqliteConnection connection(path_);
    SqliteTransaction transaction(connection);
    DiarySchema::bringUpToDate(connection);
    const std::optional<Row> kept = readRow(connection);
    writeRow(connection, key, publicKey, kept ? kept->generation + 1 : 1);
    transaction.commit();
    return secret;
}

DiaryKeyPtr DiaryRecovery::openDiaryKey(const RecoverySecret& secret) const {
    const std::optional<Row> row = readRow(SqliteConnection(path_, SqliteConnection::Mode::ReadOnly));
    if (!row)
        noRecoveryKey();
    KeyPair pair = derivePair(secret);
    auto key = std::make_shared<DiaryKey>();
    const bool opened = row->sealedDiaryKey.size() == kSealedKeySize &&
                        crypto_box_seal_open(key->data(), bytes(row->sealedDiaryKey), kSealedKeySize,
                                             bytes(pair.publicKey), pair.secretKey->data()) == 0;
    pair.secretKey.reset();
    if (!opened)
        wrongRecoveryKey();
    // Whoever can write the file can seal a key of their own to the public key; only the diary key seals ACIK.
    const std::optional<QByteArray> kept = openPublicKey(*row, *key);
    if (!kept || *kept != pair.publicKey)
        foreignRecoveryRecord();
    return key;
}

DiaryKeyPtr DiaryRecovery::resetPassword(const RecoverySecret& secret, const QString& newPassword) const {
    const DiaryKeyPtr oldKey = openDiaryKey(secret);
    if (!sealsTodaysTexts(SqliteConnection(path_, SqliteConnection::Mode::ReadOnly), *oldKey))
        foreignRecoveryRecord();
    const DiaryDatabase database(path_);
    DiaryKeyPtr newKey = DiaryKey::random();
    database.replaceDiaryKey(*oldKey, *newKey, Vault::createPasswordRecord(newPassword, *newKey, costToKeep(database)));
    return newKey;
}

std::optional<RecoveryPublicKey> DiaryRecovery::readPublicKey(const SqliteConnection& connection, const DiaryKey& key) {
    const std::optional<Row> row = readRow(connection);
    if (!row)
        return std::nullopt;
    std::optional<QByteArray> publicKey = openPublicKey(*row, key);
    if (!publicKey)
        return std::nullopt;
    return RecoveryPublicKey{*publicKey, row->generation};
}

bool DiaryRecovery::adoptPublicKey(const SqliteConnection& connection, const DiaryKey& key,
                                   const RecoveryPublicKey& publicKey) {
    if (publicKey.key.size() != RecoveryPublicKey::kSize)
        throw Failure(FailureNumber::kWrongRecoveryKey,
                      QStringLiteral("Başka bir bilgisayardan gelen kurtarma anahtarı kaydı bozuk; alınmadı."));
    DiarySchema::bringUpToDate(connection);
    if (const std::optional<RecoveryPublicKey> kept = readPublicKey(connection, key)) {
        const bool comesAfter = publicKey.generation > kept->generation ||
                                (publicKey.generation == kept->generation && publicKey.key > kept->key);
        if (!comesAfter)
            return false;
    }
    writeRow(connection, key, publicKey.key, publicKey.generation);
    return true;
}

void DiaryRecovery::sealNewDiaryKey(const SqliteConnection& connection, const DiaryKey& oldKey,
                                    const DiaryKey& newKey) {
    const std::optional<Row> row = readRow(connection);
    if (!row)
        return;
    if (const std::optional<QByteArray> publicKey = openPublicKey(*row, oldKey)) {
        writeRow(connection, newKey, *publicKey, row->generation);
        return;
    }
    SqliteStatement(connection, "DELETE FROM KURTARMA").run();
}
