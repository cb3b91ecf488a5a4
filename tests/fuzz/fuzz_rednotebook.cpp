// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as one of RedNotebook's YAML month files.
#include "ForeignFuzz.h"
#include "RedNotebook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = bytesOf(data, size);
    checkForeignReader(
        [&](const ForeignSink& sink) { RedNotebook::readMonth(bytes, QStringLiteral("2024-02.txt"), sink); });
    return 0;
}
