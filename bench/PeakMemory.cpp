// SPDX-License-Identifier: GPL-3.0-or-later
#include "PeakMemory.h"

#include "AnaEkran.h"
#include "BenchData.h"
#include "Benchmarks.h"
#include "DiaryDatabase.h"
#include "TestServices.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {
// The peak resident size of this process image in KiB. Unlike ru_maxrss it starts afresh at exec, so the parent's
// size does not show through.
long peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// The screen shown with its list loaded once, then one rebuild, with the layout work that follows both.
int measureOurs(const QString& folder, int argc, char** argv) {
    QApplication app(argc, argv);
    TestServices services(folder);
    RecordingNavigator navigator;
    AnaEkran screen(services.services(), navigator, DiaryKey::random());
    screen.show();
    QApplication::processEvents();
    const long before = peakKiB();
    screen.Form_Load();
    QApplication::processEvents();
    screen.ListeYenile();
    QApplication::processEvents();
    std::printf("%ld %ld\n", before, peakKiB());
    return 0;
}

int measureLimit(const QString& folder) {
    const long before = peakKiB();
    sqlite3* db = nullptr;
    sqlite3_open_v2(DiaryDatabase::inFolder(folder).path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT SAY, TARIH FROM HAYAT ORDER BY SAY", -1, &query, nullptr);
    std::vector<std::pair<sqlite3_int64, std::string>> list;
    while (sqlite3_step(query) == SQLITE_ROW)
        list.emplace_back(
            sqlite3_column_int64(query, 0),
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(query, 1)), sqlite3_column_bytes(query, 1)));
    sqlite3_finalize(query);
    sqlite3_close(db);
    std::printf("%ld %ld\n", before, peakKiB());
    return 0;
}

// The child's "before after" line in KiB; nothing when it failed.
std::optional<std::pair<long, long>> runMeasurement(const char* what, const QString& folder) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(PeakMemory::kChildFlag), what, folder});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> numbers = child.readAllStandardOutput().simplified().split(' ');
    if (numbers.size() != 2)
        return std::nullopt;
    return std::pair(numbers[0].toLong(), numbers[1].toLong());
}
} // namespace

int PeakMemory::runChild(const QString& what, const QString& folder, int argc, char** argv) {
    if (what == QLatin1String("ours"))
        return measureOurs(folder, argc, argv);
    if (what == QLatin1String("limit"))
        return measureLimit(folder);
    return 2;
}

void PeakMemory::print(BenchData& data) {
    const QString folder = data.folderWith(kLargestDiary);
    const auto ours = runMeasurement("ours", folder);
    const auto limit = runMeasurement("limit", folder);
    if (!ours || !limit) {
        std::cout << "peak memory: the measuring child failed\n";
        return;
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "%-25s list load and rebuild raise the peak by %.1f MiB (peak %.1f MiB); the raw read into a vector "
                  "by %.1f MiB\n",
                  "peak_memory/100000", (ours->second - ours->first) / 1024.0, ours->second / 1024.0,
                  (limit->second - limit->first) / 1024.0);
    std::cout << line << std::flush;
}
