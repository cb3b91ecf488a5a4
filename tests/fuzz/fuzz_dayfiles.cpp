// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as a day file ("2024-03-14 Perşembe.md") in a folder of day files.
#include "DayFiles.h"
#include "ForeignFuzz.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFolder folder;
    static const bool made = QDir().mkpath(folder.path(QStringLiteral("günlük")));
    require(made, "no folder for the day files");
    folder.write(QStringLiteral("günlük/2024-03-14 Perşembe.md"), bytesOf(data, size));
    checkForeignReader([&](const ForeignSink& sink) { DayFiles::read(folder.path(QStringLiteral("günlük")), sink); });
    return 0;
}
