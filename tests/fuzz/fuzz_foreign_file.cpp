// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as a file chosen on the import screen, recognised by its content: a zip archive
// (Day One, Journey, a RedNotebook backup, Diaro), a JSON export (jrnl, Day One, Mini Diary), or neither, which is
// left to the reader of the diary's own files.
#include "Failure.h"
#include "ForeignFuzz.h"
#include "ForeignSources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFolder folder;
    const QString name = QStringLiteral("girdi.zip");
    folder.write(name, bytesOf(data, size));
    try {
        checkForeignReader([&](const ForeignSink& sink) { ForeignSources::readFile(folder.path(name), sink); });
    } catch (const Failure&) {
        // A file that cannot be read (no memory for its bytes) is reported as such.
    }
    return 0;
}
