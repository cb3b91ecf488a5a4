// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as Mini Diary's JSON export, parsed and read as the import does.
#include "ForeignFuzz.h"
#include "ForeignJson.h"
#include "MiniDiaryJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = bytesOf(data, size);
    checkForeignReader([&](const ForeignSink& sink) {
        MiniDiaryJson::read(ForeignJson::parse(bytes, QStringLiteral("mini-diary.json")),
                            QStringLiteral("mini-diary.json"), sink);
    });
    return 0;
}
