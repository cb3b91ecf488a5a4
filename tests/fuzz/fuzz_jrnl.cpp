// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as jrnl's JSON export, parsed and read as the import does.
#include "ForeignFuzz.h"
#include "ForeignJson.h"
#include "JrnlJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = bytesOf(data, size);
    checkForeignReader([&](const ForeignSink& sink) {
        JrnlJson::read(ForeignJson::parse(bytes, QStringLiteral("jrnl.json")), QStringLiteral("jrnl.json"), sink);
    });
    return 0;
}
