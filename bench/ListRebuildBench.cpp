// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's list rebuild against SQLite reading the same two columns of the same file into a vector.
#include "Benchmarks.h"

#include "AnaEkran.h"
#include "BenchData.h"
#include "RatioReporter.h"
#include "TestServices.h"

#include <QApplication>
#include <QListWidget>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace {
// The real screen, shown offscreen with the list loaded; each iteration is one ListeYenile (its pause does nothing)
// and the layout and painting it leaves for the event loop, which the user waits for as well.
void rebuildOurs(benchmark::State& state, BenchData& data, int entries) {
    TestServices services(data.folderWith(entries));
    RecordingNavigator navigator;
    AnaEkran screen(services.services(), navigator, data.key());
    screen.show();
    screen.Form_Load();
    QApplication::processEvents();
    for (auto _ : state) {
        screen.ListeYenile();
        QApplication::processEvents();
    }
    const auto* list = screen.findChild<QListWidget*>(QStringLiteral("List1"));
    if (list->count() != entries)
        state.SkipWithError("List1 does not hold every entry");
    state.counters["entries"] = entries;
}

// The least a program must do to list the entries: open the file, read SAY and TARIH, keep them.
void rebuildLimit(benchmark::State& state, BenchData& data, int entries) {
    const QByteArray path = (data.folderWith(entries) + QStringLiteral("/DATA.MDB")).toUtf8();
    std::size_t rows = 0;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT SAY, TARIH FROM HAYAT ORDER BY SAY", -1, &query, nullptr);
        std::vector<std::pair<sqlite3_int64, std::string>> list;
        while (sqlite3_step(query) == SQLITE_ROW)
            list.emplace_back(sqlite3_column_int64(query, 0),
                              std::string(reinterpret_cast<const char*>(sqlite3_column_text(query, 1)),
                                          sqlite3_column_bytes(query, 1)));
        sqlite3_finalize(query);
        sqlite3_close(db);
        rows = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    if (rows != std::size_t(entries))
        state.SkipWithError("the raw read missed entries");
    state.counters["entries"] = entries;
}
} // namespace

void registerListRebuildBenchmarks(RatioReporter& ratios, BenchData& data) {
    for (const int entries : kListSizes) {
        const std::optional<double> goal = entries == kLargestDiary ? std::optional(2.5) : std::nullopt;
        ratios.registerPair(
            "list_rebuild/" + std::to_string(entries), goal, Compare::CpuTime, benchmark::kMillisecond,
            [&data, entries](benchmark::State& state) { rebuildOurs(state, data, entries); },
            [&data, entries](benchmark::State& state) { rebuildLimit(state, data, entries); });
    }
}
