// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as Day One's Journal.json, parsed and read as the import does.
#include "ForeignFuzz.h"
#include "DayOneJson.h"
#include "ForeignJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = bytesOf(data, size);
    checkForeignReader([&](const ForeignSink& sink) {
        DayOneJson::read(ForeignJson::parse(bytes, QStringLiteral("Journal.json")), QStringLiteral("Journal.json"),
                         sink);
    });
    return 0;
}
