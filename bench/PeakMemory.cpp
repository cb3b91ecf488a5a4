// SPDX-License-Identifier: GPL-3.0-or-later
#include "PeakMemory.h"

#include "BenchData.h"
#include "Benchmarks.h"
#include "ListFixtures.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <iostream>
#include <optional>
#include <vector>

namespace {
using PeakMemory::peakKiB;

// The screen shown, its list loaded once, then rebuilt once.
int measureOurs(const QString& folder, int argc, char** argv) {
    QApplication app(argc, argv);
    ShownMainScreen main(folder, DiaryKey::random());
    const long before = peakKiB();
    main.load();
    const long loaded = peakKiB();
    main.rebuild();
    std::printf("%ld %ld %ld\n", before, loaded, peakKiB());
    return 0;
}

int measureLimit(const QString& folder) {
    const long before = peakKiB();
    const RawEntryList list = readEntryListRaw(folder);
    std::printf("%ld %ld\n", before, peakKiB());
    return list.empty() ? 1 : 0;
}

// The peaks in KiB the child printed, the one before its work first; nothing when it failed.
std::optional<std::vector<long>> runMeasurement(const char* what, const QString& folder, std::size_t count) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(PeakMemory::kChildFlag), what, folder});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return std::nullopt;
    std::vector<long> peaks;
    for (const QByteArray& number : child.readAllStandardOutput().simplified().split(' '))
        peaks.push_back(number.toLong());
    if (peaks.size() != count)
        return std::nullopt;
    return peaks;
}
} // namespace

long PeakMemory::peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

int PeakMemory::runChild(const QString& what, const QString& folder, int argc, char** argv) {
    if (what == QLatin1String("ours"))
        return measureOurs(folder, argc, argv);
    if (what == QLatin1String("limit"))
        return measureLimit(folder);
    return 2;
}

void PeakMemory::print(BenchData& data) {
    const QString folder = data.folderWith(kLargestDiary);
    const auto ours = runMeasurement("ours", folder, 3);
    const auto limit = runMeasurement("limit", folder, 2);
    if (!ours || !limit) {
        std::cout << "peak memory: the measuring child failed\n";
        return;
    }
    const auto mebibytes = [](long kib) { return kib / 1024.0; };
    char line[320];
    std::snprintf(line, sizeof line,
                  "%-20s the first load raises the peak by %.1f MiB, the rebuild after it by %.1f MiB more (peak "
                  "%.1f MiB); the raw read into a vector raises it by %.1f MiB\n",
                  "peak_memory/100000", mebibytes((*ours)[1] - (*ours)[0]), mebibytes((*ours)[2] - (*ours)[1]),
                  mebibytes((*ours)[2]), mebibytes((*limit)[1] - (*limit)[0]));
    std::cout << line << std::flush;
}
