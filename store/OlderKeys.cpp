// SPDX-License-Identifier: GPL-3.0-or-later
#include "OlderKeys.h"

#include "DiarySchema.h"
#include "SqliteConnection.h"

#include <cstring>

namespace {
// Stores earlier diary keys as sealed rows, each under an id computed from the key itself. add
// turns the key into hex, seals it under the current key for a place holding that id, and read
// rebuilds the place from the row's KIMLIK, so a value moved to another row does not open. Sealing
// and opening must build the place alike, or kept keys no longer open.
EntryPlace placeOf(const QString& idHex) {
    return {0, idHex, QString(), SealedKind::OlderKey};
}

// The key's bytes as hex text, the form Kodla seals; wiped when it goes.
class KeyText final {
public:
    explicit KeyText(const DiaryKey& key)
        : text_(QString::fromLatin1(
              QByteArray::fromRawData(reinterpret_cast<const char*>(key.data()), DiaryKey::kSize).toHex())) {}
    explicit KeyText(QString text)
        : text_(std::move(text)) {}
    // The size is in bytes, not characters: 32 key bytes give 64 hex digits, 128 bytes of QChar.
    ~KeyText() { Vault::wipe(text_.data(), std::size_t(text_.size()) * sizeof(QChar)); }
    KeyText(const KeyText&) = delete;
    KeyText& operator=(const KeyText&) = delete;
    const QString& text() const { return text_; }

private:
    QString text_;
};
} // namespace

namespace OlderKeys {
bool areKept(const SqliteConnection& connection) {
    // Checked first, since preparing a SELECT on a missing table throws.
    if (!DiarySchema::hasTable(connection, "ESITLEME"))
        return false;
    SqliteStatement query(connection, "SELECT 1 FROM ESITLEME");
    return query.step();
}

void add(const SqliteConnection& connection, const DiaryKey& current, const DiaryKey& older) {
    const QString idHex = QString::fromLatin1(Vault::keyId(older).toHex());
    const KeyText text(older);
    // The id depends on the key alone, so adding a key again produces the same KIMLIK and replaces
    // its row where that column is unique.
    SqliteStatement insert(connection, "INSERT OR REPLACE INTO ESIT_ANAHTAR (KIMLIK, VERI) VALUES (?, ?)");
    insert.bind(1, idHex);
    insert.bind(2, Vault::Kodla(current, text.text(), placeOf(idHex)));
    insert.run();
}

std::vector<DiaryKeyPtr> read(const SqliteConnection& connection, const DiaryKey& current) {
    std::vector<DiaryKeyPtr> keys;
    if (!DiarySchema::hasTable(connection, "ESIT_ANAHTAR"))
        return keys;
    SqliteStatement query(connection, "SELECT KIMLIK, VERI FROM ESIT_ANAHTAR");
    while (query.step()) {
        try {
            const KeyText text(Vault::coz(current, query.blob(1), placeOf(query.text(0))));
            QByteArray raw = QByteArray::fromHex(text.text().toLatin1());
            // fromHex skips characters that are not hex digits, so the length is checked before
            // exactly kSize bytes are copied.
            if (raw.size() == DiaryKey::kSize) {
                auto key = std::make_shared<DiaryKey>();
                std::memcpy(key->data(), raw.constData(), DiaryKey::kSize);
                keys.push_back(std::move(key));
            }
            Vault::wipe(raw.data(), std::size_t(raw.size()));
        } catch (const Failure&) {
            // Sealed under a key the diary no longer has: of no use, and harmless.
        }
    }
    return keys;
}
} // namespace OlderKeys
