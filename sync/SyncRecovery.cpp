// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncRecovery.h"

#include "DiaryRecovery.h"
#include "DiarySettings.h"
#include "Failure.h"
#include "FailureNumbers.h"
#include "SqliteConnection.h"

#include <QtEndian>

namespace {
// What sync keeps of the recovery key, sealed as a setting under the diary key.
const QString kBookName = QStringLiteral("ESITLEME_KURTARMA");

struct Book {
    // The recovery key (record bytes) as sync last left it: one the diary holds that differs was made here since.
    QByteArray known;
    // The public key of a recovery key the user was shown on this computer, while it is the diary's.
    QByteArray shown;
    bool shownAtJoin = false;
    // The record bytes last published by this installation, and the id of the key they were sealed under.
    QByteArray published;
};

QByteArray encode(const RecoveryPublicKey& publicKey) {
    char generation[8];
    qToLittleEndian(publicKey.generation, generation);
    return publicKey.key + QByteArray(generation, 8);
}

RecoveryPublicKey decode(const QByteArray& bytes) {
    return {bytes.left(RecoveryPublicKey::kSize),
            qFromLittleEndian<qint64>(bytes.constData() + RecoveryPublicKey::kSize)};
}

Book readBook(const SqliteConnection& connection, const DiaryKey& key) {
    std::optional<QString> value;
    try {
        value = DiarySettings::read(connection, key, kBookName);
    } catch (const Failure& failure) {
        // A value that does not open is as none kept: the recovery key held counts as made here and is published.
        if (failure.number() != Vault::kDamagedText)
            throw;
    }
    const QStringList fields = value.value_or(QString()).split(u';');
    if (fields.size() != 4)
        return {};
    const auto field = [&](int at) { return QByteArray::fromHex(fields[at].toLatin1()); };
    return {field(0), field(1), fields[2] == QStringLiteral("1"), field(3)};
}

void writeBook(const SqliteConnection& connection, const DiaryKey& key, const Book& book) {
    const QString value = QStringList{QString::fromLatin1(book.known.toHex()), QString::fromLatin1(book.shown.toHex()),
                                      book.shownAtJoin ? QStringLiteral("1") : QStringLiteral("0"),
                                      QString::fromLatin1(book.published.toHex())}
                              .join(u';');
    DiarySettings::write(connection, key, {{kBookName, value}});
}

QByteArray publishedAs(const QByteArray& recordBytes, const DiaryKey& key) {
    return recordBytes + Vault::keyId(key);
}

// The book, with `held` noted as a key the user was shown here when sync did not put it there: it was made here
// since sync last looked, maybe while this very pass ran.
Book bookNoting(const SqliteConnection& connection, const DiaryKey& key, const std::optional<RecoveryPublicKey>& held) {
    Book book = readBook(connection, key);
    if (!held || book.known == encode(*held))
        return book;
    book.known = encode(*held);
    book.shown = held->key;
    book.shownAtJoin = false;
    writeBook(connection, key, book);
    return book;
}
} // namespace

namespace SyncRecovery {
std::optional<SyncRecord> toPublish(const SqliteConnection& connection, const DiaryKey& key) {
    const std::optional<RecoveryPublicKey> held = DiaryRecovery::readPublicKey(connection, key);
    if (!held || bookNoting(connection, key, held).published == publishedAs(encode(*held), key))
        return std::nullopt;
    return SyncRecord(SyncRecord::Type::RecoveryKey, QByteArray(), QString(), QString(), encode(*held));
}

void notePublished(const SqliteConnection& connection, const DiaryKey& key, const std::vector<SyncRecord>& records) {
    for (const SyncRecord& record : records)
        if (record.type == SyncRecord::Type::RecoveryKey) {
            Book book = readBook(connection, key);
            book.published = publishedAs(record.text, key);
            writeBook(connection, key, book);
        }
}

void forgetPublished(const SqliteConnection& connection, const DiaryKey& key) {
    Book book = readBook(connection, key);
    if (book.published.isEmpty())
        return;
    book.published.clear();
    writeBook(connection, key, book);
}

Lost takeUp(const SqliteConnection& connection, const DiaryKey& key, const SyncRecord& record) {
    if (record.text.size() != kRecordSize)
        throw Failure(FailureNumber::kWrongRecoveryKey,
                      QStringLiteral("Başka bir bilgisayardan gelen kurtarma anahtarı kaydı bozuk; alınmadı."));
    const std::optional<RecoveryPublicKey> held = DiaryRecovery::readPublicKey(connection, key);
    Book book = bookNoting(connection, key, held);
    const RecoveryPublicKey offered = decode(record.text);
    if (!DiaryRecovery::adoptPublicKey(connection, key, offered))
        return Lost::None;
    Lost lost = Lost::None;
    if (held && !book.shown.isEmpty() && book.shown == held->key)
        lost = book.shownAtJoin ? Lost::HadAtJoin : Lost::MadeHere;
    book.known = record.text;
    book.shown.clear();
    book.shownAtJoin = false;
    writeBook(connection, key, book);
    return lost;
}

void yieldAtJoin(const SqliteConnection& connection, const DiaryKey& key) {
    const std::optional<RecoveryPublicKey> held = DiaryRecovery::readPublicKey(connection, key);
    if (!held)
        return;
    // The generation is sealed with the public key, so the row is written again rather than its number changed.
    SqliteStatement(connection, "DELETE FROM KURTARMA").run();
    const RecoveryPublicKey yielding{held->key, 0};
    DiaryRecovery::adoptPublicKey(connection, key, yielding);
    writeBook(connection, key, {encode(yielding), held->key, true, QByteArray()});
}
} // namespace SyncRecovery
