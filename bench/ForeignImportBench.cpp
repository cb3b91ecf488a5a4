// SPDX-License-Identifier: GPL-3.0-or-later
// Import of 100 000 entries from a jrnl JSON export through the import's own path (recognition, the reader, the
// mapping, addEntries) against the least such an import must do: parse the file with QJsonDocument, take each
// entry's fields, seal the texts and insert them in one transaction. Peak memory of both, each in a child process,
// against the file's size.
#include "Benchmarks.h"

#include "BenchData.h"
#include "DiaryDatabase.h"
#include "ForeignImport.h"
#include "PeakMemory.h"
#include "RatioReporter.h"
#include "RawSealing.h"
#include "TestDiary.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>

namespace {
constexpr int kEntries = kLargestDiary;

// jrnl's export of `count` entries of Turkish prose, a few a day, some tagged and starred.
QByteArray jrnlExport(int count) {
    QByteArray file = "{\"tags\": {\"@iş\": 1}, \"entries\": [\n";
    const QDate first(1990, 1, 1);
    for (int i = 0; i < count; ++i) {
        QJsonObject entry{
            {QStringLiteral("title"), QStringLiteral("Gün %1").arg(i)},
            {QStringLiteral("body"), BenchData::sampleText(300, unsigned(i))},
            {QStringLiteral("date"), first.addDays(i / 3).toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("time"),
             QStringLiteral("%1:%2").arg(8 + i % 3 * 5, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'))},
            {QStringLiteral("tags"), i % 7 == 0 ? QJsonArray{QStringLiteral("@iş")} : QJsonArray{}},
            {QStringLiteral("starred"), i % 11 == 0}};
        file += QJsonDocument(entry).toJson(QJsonDocument::Compact);
        file += i + 1 < count ? ",\n" : "\n";
    }
    return file + "]}\n";
}

class ImportFiles final {
public:
    ImportFiles() {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        QFile file(exported());
        const QByteArray bytes = jrnlExport(kEntries);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("the jrnl export could not be written");
    }
    QString exported() const { return dir_.filePath(QStringLiteral("jrnl.json")); }
    // A new empty diary at `name`, in place of the one there.
    QString emptyDiary(const QString& name) const {
        const QString path = dir_.filePath(name);
        QFile::remove(path);
        TestDiary::createDatabase(path);
        return path;
    }

private:
    QTemporaryDir dir_;
};

ImportFiles& importFiles() {
    static const std::unique_ptr<ImportFiles> files = std::make_unique<ImportFiles>();
    return *files;
}

qint64 importOurs(const QString& file, const QString& diary, const DiaryKey& key) {
    const std::optional<ForeignEntries> read = ForeignImport::readFile(file);
    return read ? DiaryDatabase(diary).addEntries(key, read->entries())->added : 0;
}

// The fields of each entry as text, the title before the body, sealed and inserted in one transaction.
int importLimit(const QString& file, const QString& diary, const DiaryKey& key) {
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return 0;
    const QJsonDocument document = QJsonDocument::fromJson(source.readAll());
    const QByteArray path = diary.toUtf8();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = EXTRA; BEGIN IMMEDIATE", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
    std::vector<unsigned char> sealed;
    int added = 0;
    for (const QJsonValue& value : document.object().value(QStringLiteral("entries")).toArray()) {
        const QJsonObject entry = value.toObject();
        const QByteArray date =
            QDate::fromString(entry.value(QStringLiteral("date")).toString(), QStringLiteral("yyyy-MM-dd"))
                .toString(QStringLiteral("dd.MM.yyyy"))
                .toUtf8();
        const QByteArray time = (entry.value(QStringLiteral("time")).toString() + QStringLiteral(":00")).toUtf8();
        const QByteArray text = (entry.value(QStringLiteral("title")).toString() + QLatin1Char('\n') +
                                 entry.value(QStringLiteral("body")).toString())
                                    .toUtf8();
        ++added;
        RawSealing::seal(sealed, text, RawSealing::associatedData(added, date, time), key.data());
        sqlite3_bind_int64(insert, 1, added);
        sqlite3_bind_text(insert, 2, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, time.constData(), int(time.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 4, sealed.data(), int(sealed.size()), SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE)
            --added;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return added;
}

template <class Import> void run(benchmark::State& state, const char* diaryName, const DiaryKey& key, Import import) {
    const ImportFiles& files = importFiles();
    qint64 added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString diary = files.emptyDiary(QString::fromLatin1(diaryName));
        state.ResumeTiming();
        added = import(files.exported(), diary, key);
    }
    if (added != kEntries)
        state.SkipWithError("the import did not add every entry");
    state.counters["entries"] = kEntries;
}

using PeakMemory::peakKiB;

// How far a child's import raised its peak, in KiB; nothing when it failed.
std::optional<long> peakRise(const char* what, const QString& file, const QString& diary) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(ForeignImportMemory::kChildFlag), QLatin1String(what), file, diary});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return std::nullopt;
    bool ok = false;
    const long rise = child.readAllStandardOutput().trimmed().toLong(&ok);
    return ok ? std::optional<long>(rise) : std::nullopt;
}
} // namespace

int ForeignImportMemory::runChild(const QString& what, const QString& file, const QString& diary) {
    const DiaryKeyPtr key = DiaryKey::random();
    const long before = peakKiB();
    const qint64 added = what == QLatin1String("ours") ? importOurs(file, diary, *key) : importLimit(file, diary, *key);
    std::printf("%ld\n", peakKiB() - before);
    return added == kEntries ? 0 : 1;
}

void ForeignImportMemory::print() {
    const ImportFiles& files = importFiles();
    const auto ours = peakRise("ours", files.exported(), files.emptyDiary(QStringLiteral("memory-ours.mdb")));
    const auto limit = peakRise("limit", files.exported(), files.emptyDiary(QStringLiteral("memory-limit.mdb")));
    if (!ours || !limit) {
        std::cout << "import_jrnl memory: the measuring child failed\n";
        return;
    }
    // QJsonDocument alone takes several times the file (its values, the texts in UTF-16): the goal is what ours
    // holds beyond the raw work, which parses the same document.
    const double fileMiB = double(QFile(files.exported()).size()) / (1 << 20);
    const double beyond = (*ours - *limit) / 1024.0 / fileMiB;
    char line[400];
    std::snprintf(line, sizeof line,
                  "%-20s a %.1f MiB file raises the peak by %.1f MiB (%.2fx the file); the raw parse and insert by "
                  "%.1f MiB (%.2fx); ours beyond the raw work %.2fx the file (goal <= 2x: %s)\n",
                  "import_jrnl/memory", fileMiB, *ours / 1024.0, *ours / 1024.0 / fileMiB, *limit / 1024.0,
                  *limit / 1024.0 / fileMiB, beyond, beyond <= 2 ? "met" : "MISSED");
    std::cout << line << std::flush;
}

void registerForeignImportBenchmarks(RatioReporter& ratios, BenchData& data) {
    ratios.registerPair(
        "import_jrnl/100000", 1.5, Compare::CpuTime, benchmark::kMillisecond,
        [&data](benchmark::State& state) { run(state, "ours.mdb", *data.key(), importOurs); },
        [&data](benchmark::State& state) { run(state, "limit.mdb", *data.key(), importLimit); });
}
