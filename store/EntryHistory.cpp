// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryHistory.h"

#include "DiaryText.h"
#include "FailureNumbers.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QRandomGenerator>

namespace {
constexpr int kIdSize = 16;
constexpr quint8 kLayout = 1;

void ensureTables(const SqliteConnection& connection) {
    for (const char* sql :
         {"CREATE TABLE IF NOT EXISTS GECMIS (SIRA INTEGER PRIMARY KEY AUTOINCREMENT, SAY INTEGER NOT NULL, KIMLIK "
          "BLOB NOT NULL UNIQUE, SAYAC INTEGER NOT NULL, ONCEKI BLOB NOT NULL, VERI BLOB NOT NULL)",
          "CREATE INDEX IF NOT EXISTS GECMIS_SAY ON GECMIS (SAY)",
          "CREATE TABLE IF NOT EXISTS SURUM (SAY INTEGER PRIMARY KEY, KIMLIK BLOB NOT NULL, SAYAC INTEGER NOT NULL, "
          "ONCEKI BLOB NOT NULL)",
          "CREATE TRIGGER IF NOT EXISTS HAYAT_GECMIS AFTER DELETE ON HAYAT BEGIN DELETE FROM GECMIS WHERE SAY = "
          "OLD.SAY; DELETE FROM SURUM WHERE SAY = OLD.SAY; END"}) {
        SqliteStatement(connection, sql).run();
    }
}

bool hasTable(const SqliteConnection& connection, const char* name) {
    SqliteStatement query(connection, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.bind(1, QString::fromLatin1(name));
    return query.step();
}

EntryPlace placeOf(qint64 entry, qint64 sequence) {
    return {entry, QString::number(sequence), QString(), SealedKind::History};
}

QString payload(const EntryVersion& version) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kLayout << version.date << version.time << version.text << version.replacedAt << version.computer
        << version.concurrent;
    return QString::fromLatin1(bytes.toBase64());
}

void readPayload(const QString& text, EntryVersion& version) {
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    QDataStream in(bytes);
    quint8 layout = 0;
    in >> layout >> version.date >> version.time >> version.text >> version.replacedAt >> version.computer >>
        version.concurrent;
    if (in.status() != QDataStream::Ok || layout != kLayout)
        throw Failure(FailureNumber::kDamagedText, QStringLiteral("Kaydın geçmişindeki bir hâl bozuk."));
}

QByteArray randomId() {
    QByteArray id(kIdSize, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(id.data()), kIdSize / 4);
    return id;
}
} // namespace

EntryHistory::EntryHistory(QString diaryPath)
    : path_(std::move(diaryPath)) {}

std::vector<EntryVersion> EntryHistory::versions(const DiaryKey& key, qint64 entry) const {
    std::vector<EntryVersion> found;
    SqliteConnection connection(path_, SqliteConnection::Mode::ReadOnly);
    if (!hasTable(connection, "GECMIS"))
        return found;
    SqliteStatement query(connection,
                          "SELECT SIRA, KIMLIK, SAYAC, ONCEKI, VERI FROM GECMIS WHERE SAY = ? ORDER BY SIRA DESC");
    query.bind(1, entry);
    while (query.step()) {
        EntryVersion version;
        version.sequence = query.integer(0);
        version.id = query.blob(1);
        version.counter = quint64(query.integer(2));
        version.replaces = query.blob(3);
        readPayload(Vault::coz(key, query.blob(4), placeOf(entry, version.sequence)), version);
        found.push_back(std::move(version));
    }
    return found;
}

qint64 EntryHistory::countVersions(qint64 entry) const {
    SqliteConnection connection(path_, SqliteConnection::Mode::ReadOnly);
    if (!hasTable(connection, "GECMIS"))
        return 0;
    SqliteStatement query(connection, "SELECT COUNT(*) FROM GECMIS WHERE SAY = ?");
    query.bind(1, entry);
    query.step();
    return query.integer(0);
}

EditResult EntryHistory::edit(const DiaryKey& key, qint64 entry, const QString& date, const QString& time,
                              const QString& text, const QString& computer) const {
    SqliteConnection connection(path_);
    SqliteTransaction transaction(connection);
    ensureTables(connection);
    EntryVersion old;
    {
        SqliteStatement current(connection, "SELECT TARIH, SAAT, VERI FROM HAYAT WHERE SAY = ?");
        current.bind(1, entry);
        if (!current.step())
            throw Failure(FailureNumber::kNoEntryNumber, QStringLiteral("Kayıt %1 günlükte yok.").arg(entry));
        old.date = current.text(0);
        old.time = current.text(1);
        old.text = Vault::coz(key, current.blob(2), {entry, old.date, old.time});
    }
    old.id = QByteArray(kIdSize, '\0');
    {
        SqliteStatement surum(connection, "SELECT KIMLIK, SAYAC, ONCEKI FROM SURUM WHERE SAY = ?");
        surum.bind(1, entry);
        if (surum.step()) {
            old.id = surum.blob(0);
            old.counter = quint64(surum.integer(1));
            old.replaces = surum.blob(2);
        }
    }
    old.replacedAt = DiaryText::date(QDateTime::currentDateTime()) + QLatin1Char(' ') +
                     DiaryText::time(QDateTime::currentDateTime());
    old.computer = computer;
    SqliteStatement next(connection, "SELECT COALESCE(MAX(SIRA), 0) + 1 FROM GECMIS");
    next.step();
    const qint64 sequence = next.integer(0);
    SqliteStatement keep(connection,
                         "INSERT INTO GECMIS (SIRA, SAY, KIMLIK, SAYAC, ONCEKI, VERI) VALUES (?, ?, ?, ?, ?, ?)");
    keep.bind(1, sequence);
    keep.bind(2, entry);
    keep.bind(3, old.id);
    keep.bind(4, qint64(old.counter));
    keep.bind(5, old.replaces.isNull() ? QByteArray("") : old.replaces);
    keep.bind(6, Vault::Kodla(key, payload(old), placeOf(entry, sequence)));
    keep.run();
    SqliteStatement rewrite(connection, "UPDATE HAYAT SET TARIH = ?, SAAT = ?, VERI = ? WHERE SAY = ?");
    rewrite.bind(1, date);
    rewrite.bind(2, time);
    rewrite.bind(3, Vault::Kodla(key, text, {entry, date, time}));
    rewrite.bind(4, entry);
    rewrite.run();
    const EditResult result{randomId(), old.counter + 1};
    SqliteStatement write(connection, "INSERT OR REPLACE INTO SURUM (SAY, KIMLIK, SAYAC, ONCEKI) VALUES (?, ?, ?, ?)");
    write.bind(1, entry);
    write.bind(2, result.id);
    write.bind(3, qint64(result.counter));
    write.bind(4, old.id);
    write.run();
    transaction.commit();
    return result;
}
