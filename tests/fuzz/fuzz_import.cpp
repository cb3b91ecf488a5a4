// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as a file brought in with "İçe aktar". The reader refuses it with a line of the
// file, or fails to read it, or returns entries that a save would have taken and that an export writes back to the
// very same entries; a plain text file is one entry holding the file's text exactly.
#include "DiaryImport.h"
#include "ExportRoundTrip.h"
#include "EntryShapes.h"
#include "Failure.h"
#include "FuzzSupport.h"

namespace {
void checkEntries(const ImportedEntries& imported, const QByteArray& file) {
    const std::vector<NewEntry>& entries = imported.entries();
    for (const NewEntry& entry : entries) {
        require(EntryShapes::isDateShape(entry.date), "a date a save would refuse");
        require(EntryShapes::isTimeShape(entry.time), "a time a save would refuse");
        require(ExportFormat::isUtf8(entry.text), "a text that is not UTF-8");
    }
    if (imported.kind() == ImportedEntries::Kind::PlainText) {
        const QByteArray text = file.startsWith("\xEF\xBB\xBF") ? file.mid(3) : file;
        require(entries.size() == 1 && entries.front().text == text, "a plain file not taken as it is");
        return;
    }
    const QByteArray again = exportOf(entries);
    require(sameEntries(ExportFormat::read(again), entries), "an export of the entries reads back otherwise");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFolder folder;
    const QByteArray file = bytesOf(data, size);
    const QString path = folder.path(QStringLiteral("girdi.txt"));
    folder.write(QStringLiteral("girdi.txt"), file);
    try {
        checkEntries(DiaryImport::read(path, QDateTime::currentDateTime()), file);
    } catch (const RefusedFile& refused) {
        require(refused.line() >= 1 && refused.line() <= 1 + file.count('\n'), "a refusal at a line the file lacks");
        require(!refused.reason().isEmpty(), "a refusal without a reason");
    } catch (const Failure&) {
        // A file that cannot be read (no memory for its bytes) is reported as such.
    }
    return 0;
}
