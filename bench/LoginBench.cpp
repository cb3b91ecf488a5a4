// SPDX-License-Identifier: GPL-3.0-or-later
// What the user waits for after pressing Enter on the login of a diary of 100 000 entries: the key derived from the
// password at the record's full cost, the main screen made, its list read and the window's first paint. Wall time,
// the user's time; the key derivation's cost alone is password_record/open.
#include "Benchmarks.h"

#include "BenchData.h"
#include "DiaryDatabase.h"
#include "DiaryHealth.h"
#include "DiaryProgram.h"
#include "ProgramWindows.h"
#include "RatioReporter.h"
#include "TestServices.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <iostream>

namespace {
constexpr const char* kName = "login_to_main/100000";
// SQLite's check of every page, which the login runs beside the key derivation so that damage in the entries' pages
// is told as damage: hidden behind Argon2id as long as it takes less.
constexpr const char* kPageCheckName = "login_page_check/100000";
constexpr double kGoal = 0.5;

void logIn(benchmark::State& state, BenchData& data) {
    const QString folder = data.copyOf(kLargestDiary, QStringLiteral("login"));
    DiaryDatabase::inFolder(folder).addPasswordRecord(data.passwordRecord());
    TestServices fakes(folder);
    DiaryProgram program(fakes.services());
    PaintWatch watch(QStringLiteral("AnaEkran"));
    for (auto _ : state) {
        state.PauseTiming();
        if (!visibleWindow(QStringLiteral("GirisEkrani")))
            program.openLogin();
        QWidget* login = visibleWindow(QStringLiteral("GirisEkrani"));
        login->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(BenchData::password());
        watch.painted = false;
        state.ResumeTiming();

        login->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        while (!watch.painted && program.session().isOpen())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);

        state.PauseTiming();
        if (!program.session().isOpen()) {
            state.SkipWithError("the password did not open the diary");
            break;
        }
        // Back to the login: the work the login started after the first paint is stopped and waited for.
        program.session().lock();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["entries"] = kLargestDiary;
}

void checkPages(benchmark::State& state, BenchData& data) {
    const QString diary = DiaryDatabase::inFolder(data.folderWith(kLargestDiary)).path();
    for (auto _ : state)
        if (DiaryHealth::pageDamage(diary)) {
            state.SkipWithError("the diary of the benchmarks fails the check");
            break;
        }
    state.counters["entries"] = kLargestDiary;
}
} // namespace

void registerLoginBenchmark(RatioReporter& ratios, BenchData& data) {
    ratios
        .registerSingle(kName, Compare::WallTime, benchmark::kMillisecond,
                        [&data](benchmark::State& state) { logIn(state, data); })
        ->Iterations(5);
    ratios
        .registerSingle(kPageCheckName, Compare::WallTime, benchmark::kMillisecond,
                        [&data](benchmark::State& state) { checkPages(state, data); })
        ->Iterations(5);
}

void printLoginSummary(const RatioReporter& ratios) {
    const auto wall = ratios.seconds(kName, Compare::WallTime);
    if (!wall)
        return;
    char line[200];
    std::snprintf(
        line, sizeof line, "%-20s wall %s from Enter on the login to the main screen's first paint (goal %.1f s: %s)\n",
        "login_to_main", ratios.describe(kName, Compare::WallTime).c_str(), kGoal, *wall <= kGoal ? "met" : "MISSED");
    std::cout << line << std::flush;
    if (const auto check = ratios.seconds(kPageCheckName, Compare::WallTime)) {
        std::snprintf(line, sizeof line, "%-20s wall %s, SQLite's quick_check beside the key derivation\n",
                      "login_page_check", ratios.describe(kPageCheckName, Compare::WallTime).c_str());
        std::cout << line << std::flush;
    }
}
