// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as one entry of Journey's export, parsed and read as the import does.
#include "ForeignFuzz.h"
#include "ForeignJson.h"
#include "JourneyJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = bytesOf(data, size);
    checkForeignReader([&](const ForeignSink& sink) {
        std::vector<LeftOut> leftOut;
        const QString name = QStringLiteral("1700000000000-abc.json");
        JourneyJson::readEntry(ForeignJson::parse(bytes, name), name, sink, leftOut);
        for (const LeftOut& item : leftOut)
            require(item.count > 0 && !item.what.isEmpty(), "a left-out kind without a name or a count");
    });
    return 0;
}
