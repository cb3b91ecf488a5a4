// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the calendar of a diary of 100 000 entries once the session's index of the years is there: from the command
// to the calendar's first paint, in wall time, against one frame at 60 Hz.
#include "Benchmarks.h"

#include "BenchData.h"
#include "DiaryDatabase.h"
#include "DiaryProgram.h"
#include "ProgramWindows.h"
#include "RatioReporter.h"
#include "TestServices.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <iostream>

namespace {
// Times how quickly the calendar paints after its menu action fires, and prints a verdict. One run
// logs in through the real login window on a fresh copy of the diary and waits for the year index,
// so neither is timed. Each iteration then triggers the action and pumps events until PaintWatch
// sees a paint, closing the window again off the clock. The summary looks the result up by the
// name it was registered under, so both sides use this constant.
constexpr const char* kName = "calendar_open/100000";
// In seconds, as ratios.seconds() is compared with it; the summary multiplies by 1000 and prints
// 16.7 ms. A wall time of 0.017 is already a miss.
constexpr double kGoal = 1.0 / 60;

// Logs in and waits for the session's first index of the years; false when that does not come within a minute.
bool logInAndWaitForTheIndex(DiaryProgram& program) {
    program.openLogin();
    QWidget* login = visibleWindow(QStringLiteral("GirisEkrani"));
    login->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(BenchData::password());
    login->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    const QDeadlineTimer deadline(60000);
    while (!program.years().index() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return program.years().index() != nullptr;
}

void openCalendar(benchmark::State& state, BenchData& data) {
    const QString folder = data.copyOf(kLargestDiary, QStringLiteral("calendar"));
    DiaryDatabase::inFolder(folder).addPasswordRecord(data.passwordRecord());
    TestServices fakes(folder);
    DiaryProgram program(fakes.services());
    if (!logInAndWaitForTheIndex(program)) {
        state.SkipWithError("the index of the years was not built");
        return;
    }
    QAction* calendar = visibleWindow(QStringLiteral("AnaEkran"))->findChild<QAction*>(QStringLiteral("TakvimAction"));
    PaintWatch watch(QStringLiteral("Takvim"));
    for (auto _ : state) {
        // Cleared before the trigger: a flag left over from the previous paint would end the wait
        // at once and time almost nothing.
        watch.painted = false;
        calendar->trigger();
        while (!watch.painted)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);

        state.PauseTiming();
        visibleWindow(QStringLiteral("Takvim"))->close();
        QApplication::processEvents();
        // Qt's processEvents() leaves deleteLater() requests made at this level pending, so they
        // are delivered explicitly before the next iteration starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    program.session().lock();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.counters["entries"] = kLargestDiary;
}
} // namespace

void registerCalendarBenchmark(RatioReporter& ratios, BenchData& data) {
    // The lambda holds data by reference, so data must outlive the benchmark run, not just this
    // call.
    ratios
        .registerSingle(kName, Compare::WallTime, benchmark::kMillisecond,
                        [&data](benchmark::State& state) { openCalendar(state, data); })
        ->Iterations(20);
}

void printCalendarSummary(const RatioReporter& ratios) {
    const auto wall = ratios.seconds(kName, Compare::WallTime);
    if (!wall)
        return;
    char line[200];
    std::snprintf(line, sizeof line,
                  "%-20s wall %s from the command to the calendar's first paint (goal one frame, %.1f ms: %s)\n",
                  "calendar_open", ratios.describe(kName, Compare::WallTime).c_str(), kGoal * 1000,
                  *wall <= kGoal ? "met" : "MISSED");
    std::cout << line << std::flush;
}
