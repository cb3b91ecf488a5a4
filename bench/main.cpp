// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every benchmark, then prints the ratio of our code to the raw limit for each pair, the password record's
// cost and time, the time from the login to the main screen, and the peak memory of the largest list rebuild and of
// a jrnl import.
#include "BenchData.h"
#include "Benchmarks.h"
#include "PeakMemory.h"
#include "RatioReporter.h"

#include <QApplication>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    // The main screen is a real window; it needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], PeakMemory::kChildFlag) == 0)
        return PeakMemory::runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), argc, argv);
    if (argc == 5 && std::strcmp(argv[1], ForeignImportMemory::kChildFlag) == 0)
        return ForeignImportMemory::runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                             QString::fromLocal8Bit(argv[4]));

    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    BenchData data;
    RatioReporter ratios;
    registerListRebuildBenchmarks(ratios, data);
    registerEntryBenchmarks(ratios, data);
    registerEditBenchmarks(ratios, data);
    registerSealBenchmarks(ratios, data);
    registerPasswordBenchmark(ratios, data);
    registerLoginBenchmark(ratios, data);
    registerCalendarBenchmark(ratios, data);
    registerPasswordChangeBenchmarks(ratios, data);
    registerSearchBenchmarks(ratios, data);
    registerYearsBenchmarks(ratios, data);
    registerSpellBenchmarks(ratios);
    registerTypingBenchmarks(ratios, data);
    registerTransferBenchmarks(ratios, data);
    registerForeignImportBenchmarks(ratios, data);
    registerAutoBackupBenchmarks(ratios, data);
    registerSyncBenchmarks(ratios, data);
    benchmark::RunSpecifiedBenchmarks(&ratios);

    ratios.printRatios();
    printPasswordSummary(ratios, data);
    printLoginSummary(ratios);
    printCalendarSummary(ratios);
    printPasswordChangeSummary(ratios);
    printSyncSummary(ratios);
    printTypingSummary(ratios);
    printEditSummary(ratios);
    if (ratios.seconds("list_rebuild/" + std::to_string(kLargestDiary) + "/ours", Compare::CpuTime))
        PeakMemory::print(data);
    if (ratios.seconds("import_jrnl/100000/ours", Compare::CpuTime))
        ForeignImportMemory::print();
    benchmark::Shutdown();
    return 0;
}
