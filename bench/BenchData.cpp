// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchData.h"

#include "DiaryDatabase.h"
#include "TestDiary.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <array>
#include <random>
#include <sqlite3.h>
#include <stdexcept>

namespace {
// Entry texts between these sizes in UTF-8, a typical day's writing.
constexpr int kShortestEntry = 200;
constexpr int kLongestEntry = 1500;
// At three a day, 100000 entries fill 33334 days, from January 1990 into April 2081.
constexpr int kEntriesPerDay = 3;

// Throws SQLite's own message for any result but the expected one. The expected code is a
// parameter because a finished INSERT steps to SQLITE_DONE, not SQLITE_OK.
void check(sqlite3* db, int rc, int expected = SQLITE_OK) {
    if (rc != expected)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Writes `entries` entries into an empty diary in one transaction through SQLite's C API.
void fillDiary(const QString& path, int entries, const DiaryKey& key) {
    sqlite3* db = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so the file must already exist, with its HAYAT table in
    // it.
    check(db, sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr));
    sqlite3_stmt* insert = nullptr;
    // Outside a transaction every INSERT would commit by itself and wait for the disk.
    check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    check(db, sqlite3_prepare_v2(db, "INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES (?, ?, ?, ?)", -1, &insert,
                                 nullptr));
    // Seeded with the size, so one build gives a diary of that size the same times and texts on
    // each run. The sealed bytes still differ, as the key is random.
    std::mt19937 random(entries);
    std::uniform_int_distribution<int> size(kShortestEntry, kLongestEntry);
    std::uniform_int_distribution<int> second(0, 4 * 3600 - 1);
    const QDate first(1990, 1, 1);
    for (int i = 0; i < entries; ++i) {
        const QByteArray date = first.addDays(i / kEntriesPerDay).toString(QStringLiteral("dd.MM.yyyy")).toUtf8();
        // The day's three entries start from 08:00, 13:00 and 18:00, and each gets up to 3:59:59
        // more. The latest possible time is 21:59:59, so none passes midnight and times rise with
        // the entry number within a day.
        const QTime at = QTime(8, 0).addSecs((i % kEntriesPerDay) * 5 * 3600 + second(random));
        const QByteArray time = at.toString(QStringLiteral("HH:mm:ss")).toUtf8();
        // The entry is sealed together with its number, date and time, so these must be the very
        // values bound to the row below, or it would not open again.
        const EntryPlace place{i + 1, QString::fromUtf8(date), QString::fromUtf8(time)};
        const QByteArray sealed = Vault::Kodla(key, BenchData::sampleText(size(random), random()), place);
        sqlite3_bind_int64(insert, 1, place.number);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
        sqlite3_bind_text(insert, 2, date.constData(), date.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, time.constData(), time.size(), SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 4, sealed.constData(), sealed.size(), SQLITE_TRANSIENT);
        check(db, sqlite3_step(insert), SQLITE_DONE);
        // A statement that has been stepped must be reset before it takes new values.
        sqlite3_reset(insert);
    }
    // sqlite3_close refuses to close a connection that still has an unfinalized statement.
    sqlite3_finalize(insert);
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(db);
}
} // namespace

BenchData::BenchData()
    : key_(DiaryKey::random()) {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
}

QString BenchData::folderWith(int entries) {
    // Callers share the folder they get, so a benchmark that changes its diary should work on one
    // from copyOf.
    const auto found = folders_.find(entries);
    if (found != folders_.end())
        return found->second;
    const QString folder = dir_.filePath(QStringLiteral("diary-%1").arg(entries));
    QDir().mkpath(folder);
    const QString path = DiaryDatabase::inFolder(folder).path();
    TestDiary::createDatabase(path);
    fillDiary(path, entries, *key_);
    // Recorded only once the diary is complete, so a failure while filling it does not leave a
    // partial one to be handed out.
    folders_.emplace(entries, folder);
    return folder;
}

QString BenchData::copyOf(int entries, const QString& name) {
    const QString source = DiaryDatabase::inFolder(folderWith(entries)).path();
    const QString folder = dir_.filePath(name);
    // QFile::copy does not overwrite, so an earlier folder of the same name goes first, with
    // whatever was changed in it.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (!QFile::copy(source, DiaryDatabase::inFolder(folder).path()))
        throw std::runtime_error("could not copy a diary");
    return folder;
}

const QByteArray& BenchData::passwordRecord() {
    // Later calls return the stored record, so the slow derivation runs once for each BenchData.
    if (!passwordRecord_)
        passwordRecord_ = Vault::createPasswordRecord(password(), *key_);
    return *passwordRecord_;
}

QString BenchData::sampleText(int utf8Bytes, unsigned seed) {
    static const std::array<QString, 24> words = {
        QStringLiteral("bugün"),     QStringLiteral("sabah"),   QStringLiteral("erkenden"), QStringLiteral("kalktım"),
        QStringLiteral("ve"),        QStringLiteral("çayımı"),  QStringLiteral("içtim"),    QStringLiteral("günlüğüme"),
        QStringLiteral("yazdım"),    QStringLiteral("şehirde"), QStringLiteral("yağmur"),   QStringLiteral("yağıyordu"),
        QStringLiteral("arkadaşım"), QStringLiteral("Ayşe"),    QStringLiteral("ile"),      QStringLiteral("buluştuk"),
        QStringLiteral("çok"),       QStringLiteral("güzel"),   QStringLiteral("bir"),      QStringLiteral("gündü"),
        QStringLiteral("ıhlamur"),   QStringLiteral("öğleden"), QStringLiteral("sonra"),    QStringLiteral("düşündüm")};
    // A generator of its own makes the text depend on nothing but the two arguments.
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    QString text;
    int bytes = 0;
    while (bytes < utf8Bytes) {
        const QString& word = words[pick(random)];
        // Counted in UTF-8, where the Turkish letters take two bytes, plus one for the separator:
        // "çok" counts as 5.
        const int wordBytes = word.toUtf8().size() + 1;
        // The first word that does not fit ends the text. With 195 of 200 bytes filled, "yağmur"
        // would need 8, so the loop stops and five dots fill the rest.
        if (bytes + wordBytes > utf8Bytes)
            break;
        text += word;
        text += random() % 12 == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
        bytes += wordBytes;
    }
    // Pads with ASCII so that the size is exact.
    text += QString(utf8Bytes - bytes, QLatin1Char('.'));
    return text;
}
