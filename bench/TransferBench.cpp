// SPDX-License-Identifier: GPL-3.0-or-later
// Export of 100 000 entries to the text layout against the least an export to disk must do: read every row with
// SQLite, open it with libsodium and write the same bytes to a file that is flushed to disk. Import of that file
// into an empty diary against the least an import must do: seal the same texts and insert them in one transaction.
#include "Benchmarks.h"

#include "BenchData.h"
#include "DiaryDatabase.h"
#include "DiaryExport.h"
#include "DiaryImport.h"
#include "ExportFormat.h"
#include "RatioReporter.h"
#include "RawSealing.h"
#include "TestDiary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {
constexpr int kEntries = kLargestDiary;
constexpr std::size_t kWriteBuffer = 1 << 20;

// A folder for the benchmarks' files, and the export of the largest diary that the import reads.
class TransferFiles final {
public:
    explicit TransferFiles(BenchData& data)
        : diary_(DiaryDatabase::inFolder(data.folderWith(kEntries))) {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        exported_ = dir_.filePath(QStringLiteral("export.txt"));
        const auto tally = DiaryExport::run(diary_, *data.key(), {ExportRequest::Kind::Text, exported_, {}, {}});
        if (!tally || tally->written != kEntries)
            throw std::runtime_error("the export to import did not write every entry");
    }

    const DiaryDatabase& diary() const { return diary_; }
    const QString& exported() const { return exported_; }
    QString path(const QString& name) const { return dir_.filePath(name); }

    // A new empty diary at `name`, in place of the one there.
    QString emptyDiary(const QString& name) const {
        const QString path = dir_.filePath(name);
        QFile::remove(path);
        TestDiary::createDatabase(path);
        return path;
    }

private:
    QTemporaryDir dir_;
    DiaryDatabase diary_;
    QString exported_;
};

TransferFiles& transferFiles(BenchData& data) {
    static const std::unique_ptr<TransferFiles> files = std::make_unique<TransferFiles>(data);
    return *files;
}

void exportOurs(benchmark::State& state, BenchData& data) {
    const TransferFiles& files = transferFiles(data);
    const ExportRequest request{ExportRequest::Kind::Text, files.path(QStringLiteral("ours.txt")), {}, {}};
    qint64 written = 0;
    for (auto _ : state)
        written = DiaryExport::run(files.diary(), *data.key(), request)->written;
    if (written != kEntries)
        state.SkipWithError("the export did not write every entry");
    state.counters["entries"] = kEntries;
}

// Buffered writes to a file descriptor.
class RawWriter final {
public:
    explicit RawWriter(const QByteArray& path)
        : fd_(::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)) {
        buffer_.reserve(kWriteBuffer);
    }
    void write(const void* data, std::size_t size) {
        if (buffer_.size() + size > kWriteBuffer)
            flush();
        const auto* bytes = static_cast<const char*>(data);
        buffer_.insert(buffer_.end(), bytes, bytes + size);
    }
    void finish() {
        flush();
        ::fsync(fd_);
        ::close(fd_);
    }

private:
    void flush() {
        if (!buffer_.empty() && ::write(fd_, buffer_.data(), buffer_.size()) != ssize_t(buffer_.size()))
            throw std::runtime_error("the raw write failed");
        buffer_.clear();
    }
    int fd_;
    std::vector<char> buffer_;
};

void exportLimit(benchmark::State& state, BenchData& data) {
    const TransferFiles& files = transferFiles(data);
    const QByteArray path = files.diary().path().toUtf8();
    const QByteArray target = files.path(QStringLiteral("limit.txt")).toUtf8();
    const QByteArray opening = ExportFormat::opening();
    std::vector<unsigned char> plain;
    int written = 0;
    for (auto _ : state) {
        written = 0;
        RawWriter out(target);
        out.write(opening.constData(), std::size_t(opening.size()));
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT SAY, TARIH, SAAT, VERI FROM HAYAT ORDER BY SAY", -1, &query, nullptr);
        while (sqlite3_step(query) == SQLITE_ROW) {
            const QByteArray date(reinterpret_cast<const char*>(sqlite3_column_text(query, 1)),
                                  sqlite3_column_bytes(query, 1));
            const QByteArray time(reinterpret_cast<const char*>(sqlite3_column_text(query, 2)),
                                  sqlite3_column_bytes(query, 2));
            const auto* sealed = static_cast<const unsigned char*>(sqlite3_column_blob(query, 3));
            if (!RawSealing::open(plain, sealed, sqlite3_column_bytes(query, 3),
                                  RawSealing::associatedData(sqlite3_column_int64(query, 0), date, time),
                                  data.key()->data()))
                continue;
            char head[256];
            const int size = std::snprintf(
                head, sizeof head,
                "==== Türvük kaydı %d | tarih %d bayt | saat %d bayt | metin %zu bayt ====\n%s - %s\n"
                "-----------------------------------\n",
                ++written, int(date.size()), int(time.size()), plain.size(), date.constData(), time.constData());
            out.write(head, std::size_t(size));
            out.write(plain.data(), plain.size());
            out.write("\n\n", 2);
        }
        sqlite3_finalize(query);
        sqlite3_close(db);
        const QByteArray closing = ExportFormat::closing(written);
        out.write(closing.constData(), std::size_t(closing.size()));
        out.finish();
    }
    if (written != kEntries)
        state.SkipWithError("the raw export did not write every entry");
    // The same bytes as ours: the limit does no less and no more than the export.
    else if (QFile(QString::fromUtf8(target)).size() != QFile(files.exported()).size())
        state.SkipWithError("the raw export wrote other bytes than ours");
    state.counters["entries"] = kEntries;
}

void importOurs(benchmark::State& state, BenchData& data) {
    const TransferFiles& files = transferFiles(data);
    qint64 added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const DiaryDatabase into(files.emptyDiary(QStringLiteral("ours.mdb")));
        state.ResumeTiming();
        const ImportedEntries imported = DiaryImport::read(files.exported(), QDateTime::currentDateTime());
        added = into.addEntries(*data.key(), imported.entries())->added;
    }
    if (added != kEntries)
        state.SkipWithError("the import did not add every entry");
    state.counters["entries"] = kEntries;
}

struct RawEntry {
    QByteArray date;
    QByteArray time;
    QByteArray text;
};

void importLimit(benchmark::State& state, BenchData& data) {
    const TransferFiles& files = transferFiles(data);
    // The texts as the file holds them, already apart: the limit neither reads nor checks the file.
    std::vector<RawEntry> entries;
    {
        const ImportedEntries imported = DiaryImport::read(files.exported(), QDateTime::currentDateTime());
        for (const NewEntry& entry : imported.entries())
            entries.push_back(
                {entry.date.toUtf8(), entry.time.toUtf8(), QByteArray(entry.text.constData(), entry.text.size())});
    }
    std::vector<unsigned char> sealed;
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray path = files.emptyDiary(QStringLiteral("limit.mdb")).toUtf8();
        state.ResumeTiming();
        added = 0;
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = EXTRA; BEGIN IMMEDIATE", nullptr, nullptr,
                     nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
        qint64 number = 0;
        for (const RawEntry& entry : entries) {
            ++number;
            RawSealing::seal(sealed, entry.text, RawSealing::associatedData(number, entry.date, entry.time),
                             data.key()->data());
            sqlite3_bind_int64(insert, 1, number);
            sqlite3_bind_text(insert, 2, entry.date.constData(), int(entry.date.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, entry.time.constData(), int(entry.time.size()), SQLITE_STATIC);
            sqlite3_bind_blob(insert, 4, sealed.data(), int(sealed.size()), SQLITE_STATIC);
            if (sqlite3_step(insert) == SQLITE_DONE)
                ++added;
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    if (added != kEntries)
        state.SkipWithError("the raw import did not add every entry");
    state.counters["entries"] = kEntries;
}
} // namespace

void registerTransferBenchmarks(RatioReporter& ratios, BenchData& data) {
    ratios.registerPair(
        "export_text/100000", 1.5, Compare::CpuTime, benchmark::kMillisecond,
        [&data](benchmark::State& state) { exportOurs(state, data); },
        [&data](benchmark::State& state) { exportLimit(state, data); });
    ratios.registerPair(
        "import_text/100000", 1.5, Compare::CpuTime, benchmark::kMillisecond,
        [&data](benchmark::State& state) { importOurs(state, data); },
        [&data](benchmark::State& state) { importLimit(state, data); });
}
