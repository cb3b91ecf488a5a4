// SPDX-License-Identifier: GPL-3.0-or-later
// Sync of a diary of 100 000 entries through a folder. Receiving them all from another installation, against the
// least that must do: open the sealed records of its files, seal each entry for its row and insert it in one
// transaction. Publishing them for the first time, against the least that must do: read and open every entry of the
// diary, seal them as the padded records of files and write the files durably. And the CPU time of a pass that finds
// nothing new among ten installations, as every pass of a quiet diary is.
#include "Benchmarks.h"

#include "BenchData.h"
#include "DiaryDatabase.h"
#include "RatioReporter.h"
#include "RawSealing.h"
#include "RawSyncFiles.h"
#include "SyncBenchSupport.h"
#include "SyncPass.h"
#include "TestDiary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <sodium.h>
#include <sqlite3.h>
#include <stdexcept>
#include <unistd.h>

namespace {
using SyncBenchSupport::copyFile;
using SyncBenchSupport::passOnce;

// Each benchmark file keeps its diaries and folders apart from the others', whose names may be the same.
QString workPath(const QString& name) {
    static QTemporaryDir dir;
    return dir.filePath(name);
}

constexpr int kEntries = kLargestDiary;
// Installations besides the one that wrote the large diary, which a quiet pass runs for.
constexpr int kSmallInstallations = 9;
constexpr int kEntriesEach = 10;
constexpr std::size_t kRecordsPerFile = 2048;
constexpr const char* kQuiet = "sync_quiet/100000";
constexpr double kQuietGoalSeconds = 0.050;
const QString kSource = QStringLiteral("kaynak");

void copyFolder(const QString& from, const QString& to) {
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files))
        copyFile(source.filePath(name), QDir(to).filePath(name));
}

void emptyFolder(const QString& path) {
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

// The only installation folder in a sync folder.
QString onlyInstallation(const QString& syncFolder) {
    const QStringList names = QDir(syncFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (names.size() != 1)
        throw std::runtime_error("a sync folder should hold one installation");
    return QDir(syncFolder).filePath(names.front());
}

// An empty diary of the bench key, with its password record.
const QString& emptyDiary(BenchData& data) {
    static const QString path = [&data] {
        const QString made = workPath(QStringLiteral("empty/DATA.MDB"));
        QDir().mkpath(QFileInfo(made).absolutePath());
        TestDiary::createDatabase(made);
        DiaryDatabase(made).addPasswordRecord(data.passwordRecord());
        return made;
    }();
    return path;
}

// The largest diary with its password record, never synced.
const QString& unsyncedDiary(BenchData& data) {
    static const QString path = [&data] {
        const DiaryDatabase diary = DiaryDatabase::inFolder(data.copyOf(kEntries, QStringLiteral("sync-unsynced")));
        diary.addPasswordRecord(data.passwordRecord());
        return diary.path();
    }();
    return path;
}

// A sync folder holding what one installation published of the largest diary, and that installation's diary.
struct Published {
    QString diary;
    QString folder;
    QString installationFolder;
};

const Published& published(BenchData& data) {
    static const Published made = [&data] {
        Published published{workPath(QStringLiteral("source/DATA.MDB")), workPath(QStringLiteral("published")), {}};
        copyFile(unsyncedDiary(data), published.diary);
        emptyFolder(published.folder);
        if (passOnce(published.diary, published.folder, kSource, data.key()).sent != kEntries)
            throw std::runtime_error("the source did not publish every entry");
        published.installationFolder = onlyInstallation(published.folder);
        return published;
    }();
    return made;
}

// A small installation's folder, as it published `kEntriesEach` entries of its own in a folder of its own.
QString smallInstallation(BenchData& data, int index) {
    const QString who = QStringLiteral("küçük %1").arg(index);
    const QString diary = workPath(QStringLiteral("small-%1/DATA.MDB").arg(index));
    const QString folder = workPath(QStringLiteral("small-%1/sync").arg(index));
    copyFile(emptyDiary(data), diary);
    emptyFolder(folder);
    for (int entry = 0; entry < kEntriesEach; ++entry)
        DiaryDatabase(diary).addEntry(QStringLiteral("01.02.2027"),
                                      QStringLiteral("10:%1:00").arg(entry, 2, 10, QLatin1Char('0')), *data.key(),
                                      BenchData::sampleText(800, unsigned(index * 100 + entry)));
    passOnce(diary, folder, who, data.key());
    return onlyInstallation(folder);
}

// The large diary's own installation in a sync folder with nine others, everything in it applied already.
struct Quiet {
    QString diary;
    QString folder;
};

const Quiet& quiet(BenchData& data) {
    static const Quiet made = [&data] {
        const Published& from = published(data);
        Quiet quiet{workPath(QStringLiteral("quiet/DATA.MDB")), workPath(QStringLiteral("quiet/sync"))};
        emptyFolder(quiet.folder);
        copyFile(from.diary, quiet.diary);
        const QString own = QFileInfo(from.installationFolder).fileName();
        copyFolder(from.installationFolder, QDir(quiet.folder).filePath(own));
        for (int index = 0; index < kSmallInstallations; ++index) {
            const QString small = smallInstallation(data, index);
            copyFolder(small, QDir(quiet.folder).filePath(QFileInfo(small).fileName()));
        }
        const SyncOutcome first = passOnce(quiet.diary, quiet.folder, kSource, data.key());
        if (first.received != kSmallInstallations * kEntriesEach || first.tookNewId)
            throw std::runtime_error("the quiet diary did not take the small installations' entries");
        if (QDir(quiet.folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() != kSmallInstallations + 1)
            throw std::runtime_error("the quiet folder does not hold ten installations");
        return quiet;
    }();
    return made;
}

void check(sqlite3* db, int rc, int expected = SQLITE_OK) {
    if (rc != expected)
        throw std::runtime_error(sqlite3_errmsg(db));
}

QStringList syncFilesIn(const QString& folder) {
    const QDir dir(folder);
    QStringList paths;
    for (const QString& name : dir.entryList({QStringLiteral("*.tvs")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

// Leaves in the published folder only the installation that published there.
void removeOtherInstallations(const Published& from) {
    const QDir folder(from.folder);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (folder.filePath(name) != from.installationFolder)
            QDir(folder.filePath(name)).removeRecursively();
}

void receiveOurs(benchmark::State& state, BenchData& data) {
    const Published& from = published(data);
    const QString diary = workPath(QStringLiteral("receiver/DATA.MDB"));
    qint64 received = 0;
    for (auto _ : state) {
        state.PauseTiming();
        removeOtherInstallations(from);
        copyFile(emptyDiary(data), diary);
        state.ResumeTiming();
        received = passOnce(diary, from.folder, QStringLiteral("alıcı"), data.key()).received;
    }
    removeOtherInstallations(from);
    if (received != kEntries)
        state.SkipWithError("the pass did not receive every entry");
    state.counters["entries"] = kEntries;
}

// The least a diary must do to take the entries of the files: read and open their records, seal each entry for the
// row it gets, and insert it, all in one transaction.
qint64 rawReceive(const QString& diary, const QStringList& files, const DiaryKey& key) {
    sqlite3* db = nullptr;
    check(db, sqlite3_open_v2(diary.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr));
    check(db, sqlite3_exec(db, "PRAGMA synchronous = EXTRA; BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    sqlite3_stmt* insert = nullptr;
    check(db, sqlite3_prepare_v2(db, "INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES (?, ?, ?, ?)", -1, &insert,
                                 nullptr));
    qint64 number = 0;
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("could not read a sync file");
        RawSyncFiles::openEntries(file.readAll(), key, [&](const RawSyncFiles::PlainEntry& entry) {
            ++number;
            const EntryPlace place{number, QString::fromUtf8(entry.date), QString::fromUtf8(entry.time)};
            const QByteArray sealed = Vault::KodlaUtf8(key, entry.text.toByteArray(), place);
            sqlite3_bind_int64(insert, 1, number);
            sqlite3_bind_text(insert, 2, entry.date.data(), int(entry.date.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, entry.time.data(), int(entry.time.size()), SQLITE_STATIC);
            sqlite3_bind_blob(insert, 4, sealed.constData(), int(sealed.size()), SQLITE_STATIC);
            check(db, sqlite3_step(insert), SQLITE_DONE);
            sqlite3_reset(insert);
        });
    }
    sqlite3_finalize(insert);
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(db);
    return number;
}

void receiveLimit(benchmark::State& state, BenchData& data) {
    const QStringList files = syncFilesIn(published(data).installationFolder);
    const QString diary = workPath(QStringLiteral("receiver-limit/DATA.MDB"));
    qint64 inserted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        copyFile(emptyDiary(data), diary);
        state.ResumeTiming();
        inserted = rawReceive(diary, files, *data.key());
    }
    if (inserted != kEntries)
        state.SkipWithError("the raw receive did not insert every entry");
    state.counters["entries"] = kEntries;
}

void quietPass(benchmark::State& state, BenchData& data) {
    const Quiet& folder = quiet(data);
    SyncOutcome outcome;
    for (auto _ : state)
        outcome = passOnce(folder.diary, folder.folder, kSource, data.key());
    if (outcome.sent + outcome.received + outcome.deleted != 0 || outcome.tookNewId || !outcome.setAside.isEmpty())
        state.SkipWithError("the quiet pass found something to do");
    state.counters["entries"] = kEntries + kSmallInstallations * kEntriesEach;
}

void publishOurs(benchmark::State& state, BenchData& data) {
    const QString diary = workPath(QStringLiteral("publisher/DATA.MDB"));
    const QString folder = workPath(QStringLiteral("publisher/sync"));
    qint64 sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        copyFile(unsyncedDiary(data), diary);
        emptyFolder(folder);
        state.ResumeTiming();
        sent = passOnce(diary, folder, QStringLiteral("yayıncı"), data.key()).sent;
    }
    if (sent != kEntries)
        state.SkipWithError("the pass did not publish every entry");
    state.counters["entries"] = kEntries;
}

// Writes `bytes` as `name` in `folder` as a file must be written to count: a temporary file, flushed, renamed.
void writeDurably(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QByteArray temporary = QFile::encodeName(QDir(folder).filePath(name + QStringLiteral(".tmp")));
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("could not write a sync file");
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (wrote < 0 && errno != EINTR)
            throw std::runtime_error("could not write a sync file");
        done += std::max<ssize_t>(wrote, 0);
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(temporary.constData(), QFile::encodeName(QDir(folder).filePath(name)).constData());
}

// An entry as a publish carries it: its id, date, time and text.
struct PlainRecord {
    QByteArray id;
    QByteArray date;
    QByteArray time;
    QByteArray text;
};

// Reads and opens the next entries of `rows` (SAY, TARIH, SAAT, VERI) into `records`, up to a file's worth, each with
// a random id. False once `rows` has ended (a statement stepped again after its end would start over).
bool openNext(sqlite3_stmt* rows, const DiaryKey& key, std::vector<PlainRecord>& records) {
    records.clear();
    std::vector<unsigned char> text;
    while (records.size() < kRecordsPerFile) {
        if (sqlite3_step(rows) != SQLITE_ROW)
            return false;
        PlainRecord record{
            QByteArray(16, Qt::Uninitialized),
            QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)), sqlite3_column_bytes(rows, 1)),
            QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2)), sqlite3_column_bytes(rows, 2)),
            {}};
        if (!RawSealing::open(
                text, static_cast<const unsigned char*>(sqlite3_column_blob(rows, 3)), sqlite3_column_bytes(rows, 3),
                RawSealing::associatedData(sqlite3_column_int64(rows, 0), record.date, record.time), key.data()))
            throw std::runtime_error("an entry did not open");
        record.text = QByteArray(reinterpret_cast<const char*>(text.data()), qsizetype(text.size()));
        randombytes_buf(record.id.data(), std::size_t(record.id.size()));
        records.push_back(std::move(record));
    }
    return true;
}

// The least a first publish must do: read and open every entry of the diary, give each a random id, seal the entries
// of each file together, padded as the format pads them, and write the files durably.
qint64 rawPublish(const QString& diaryPath, const QString& folder, const DiaryKey& key) {
    sqlite3* db = nullptr;
    check(db, sqlite3_open_v2(QFile::encodeName(diaryPath).constData(), &db, SQLITE_OPEN_READONLY, nullptr));
    sqlite3_stmt* rows = nullptr;
    check(db, sqlite3_prepare_v2(db, "SELECT SAY, TARIH, SAAT, VERI FROM HAYAT ORDER BY SAY", -1, &rows, nullptr));
    const QByteArray diary(16, 'd');
    const QByteArray installation(16, 'i');
    std::vector<PlainRecord> records;
    QByteArray body;
    qint64 sealed = 0;
    quint64 sequence = 0;
    for (bool more = true; more;) {
        more = openNext(rows, key, records);
        if (records.empty())
            break;
        const QByteArray head = RawSyncFiles::head(diary, installation, ++sequence, key);
        RawSyncFiles::beginBody(body, quint32(records.size()));
        for (const PlainRecord& record : records) {
            RawSyncFiles::appendEntry(body, record.id, record.date, record.time, record.text);
            ++sealed;
        }
        const QByteArray bytes = RawSyncFiles::file(head, body, key);
        writeDurably(folder, QString::asprintf("%012llu-0.tvs", static_cast<unsigned long long>(sequence)), bytes);
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return sealed;
}

void publishLimit(benchmark::State& state, BenchData& data) {
    const QString& diary = unsyncedDiary(data);
    const QString folder = workPath(QStringLiteral("publisher-limit"));
    qint64 sealed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(folder);
        state.ResumeTiming();
        sealed = rawPublish(diary, folder, *data.key());
    }
    if (sealed != kEntries)
        state.SkipWithError("the raw publish did not seal every entry");
    state.counters["entries"] = kEntries;
}
} // namespace

void registerSyncBenchmarks(RatioReporter& ratios, BenchData& data) {
    ratios.registerPair(
        "sync_receive/100000", 1.5, Compare::WallTime, benchmark::kMillisecond,
        [&data](benchmark::State& state) { receiveOurs(state, data); },
        [&data](benchmark::State& state) { receiveLimit(state, data); });
    ratios.registerPair(
        "sync_publish/100000", 1.5, Compare::WallTime, benchmark::kMillisecond,
        [&data](benchmark::State& state) { publishOurs(state, data); },
        [&data](benchmark::State& state) { publishLimit(state, data); });
    // Every process's thread counts: the CPU a pass takes from the machine, whichever thread spends it.
    ratios
        .registerSingle(kQuiet, Compare::CpuTime, benchmark::kMillisecond,
                        [&data](benchmark::State& state) { quietPass(state, data); })
        ->MeasureProcessCPUTime();
    registerSyncHeadsBenchmarks(ratios, data);
    registerEditSyncBenchmarks(ratios, data);
}

void printSyncSummary(const RatioReporter& ratios) {
    const auto cpu = ratios.seconds(kQuiet, Compare::CpuTime);
    if (!cpu)
        return;
    char line[240];
    std::snprintf(line, sizeof line,
                  "%-20s cpu %s for a pass with nothing new, %d entries and %d installations in the folder "
                  "(goal under %.0f ms: %s)\n",
                  "sync_quiet", ratios.describe(kQuiet, Compare::CpuTime).c_str(), kEntries, kSmallInstallations + 1,
                  kQuietGoalSeconds * 1e3, *cpu < kQuietGoalSeconds ? "met" : "MISSED");
    std::cout << line << std::flush;
}
