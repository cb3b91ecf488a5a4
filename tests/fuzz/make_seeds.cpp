// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fuzz targets' first inputs into the folder it is given: for the import, a real export of a diary with
// Turkish text and one file for each reason a file is refused; for the draft and the personal words, Turkish texts;
// for the sync folder's reader, files of each kind of record as the program writes them.
#include "DiaryExport.h"
#include "ExportFormat.h"
#include "FirstVersionSyncFile.h"
#include "FuzzSupport.h"
#include "OlderSeals.h"
#include "SqliteConnection.h"
#include "SyncFuzzPlace.h"

#include <QCoreApplication>
#include <QDir>
#include <initializer_list>
#include <utility>

namespace {
using Seed = std::pair<const char*, QByteArray>;

void writeAll(const QString& folder, const std::initializer_list<Seed>& seeds) {
    QDir().mkpath(folder);
    for (const auto& [name, bytes] : seeds) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
}

// A diary laid out as the one the program ships.
DiaryDatabase newDiary(const FuzzFolder& folder) {
    const DiaryDatabase diary = folder.emptyDiary();
    QFile schema(QStringLiteral(DIARY_SCHEMA_PATH));
    if (!schema.open(QIODevice::ReadOnly))
        std::abort();
    const SqliteConnection connection(folder.path(ProgramFolder::kDiaryFileName));
    for (const QByteArray& statement : schema.readAll().split(';'))
        if (!statement.trimmed().isEmpty())
            SqliteStatement(connection, statement.constData()).run();
    return diary;
}

// The export of a diary of three entries, written by the program's own export.
QByteArray realExport(const FuzzFolder& folder) {
    const DiaryDatabase diary = newDiary(folder);
    const DiaryKeyPtr key = DiaryKey::random();
    diary.addEntry(QStringLiteral("07.05.2006"), QStringLiteral("14:05:09"), *key,
                   QStringLiteral("Sevgili günlük,\nbugün İzmir'de ılık bir rüzgâr esti. ĞÜŞİÖÇ ğüşıöç"));
    diary.addEntry(QStringLiteral("08.05.2006"), QStringLiteral("09:00:00"), *key,
                   QStringLiteral("Sekmeli\tsatır\r\nve boş satırlar\n\n"));
    diary.addEntry(QStringLiteral("1.01.2007"), QStringLiteral("0:00:01"), *key, QString());
    const QString target = folder.path(QStringLiteral("disa.txt"));
    DiaryExport::run(diary, *key, {.target = target});
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

// One record of each kind, as a pass writes them.
std::vector<SyncRecord> syncRecords() {
    std::vector<SyncRecord> records;
    records.emplace_back(SyncRecord::Type::EntryAdded, QByteArray(16, 'a'), QStringLiteral("07.05.2006"),
                         QStringLiteral("14:05:09"), QByteArray("Sevgili günlük,\nİzmir'de ılık bir rüzgâr."));
    records.emplace_back(SyncRecord::Type::EntryAdded, QByteArray(16, 'b'), QStringLiteral("1.01.2007"),
                         QStringLiteral("0:00:01"), QByteArray());
    records.emplace_back(SyncRecord::Type::EntryDeleted, QByteArray(16, 'c'), QString(), QString(), QByteArray());
    records.emplace_back(SyncRecord::Type::Name, QByteArray(), QString(), QString(), QByteArray("dizüstü"));
    records.emplace_back(SyncRecord::Type::Place, QByteArray(), QString(), QString(), QByteArray(32, 'p'));
    records.emplace_back(SyncRecord::Type::WordAdded, QByteArray(), QString(), QString(), QByteArray("Zırtapoz"));
    return records;
}

QByteArray oneEntry(const QByteArray& date, const QByteArray& time, const QByteArray& text) {
    return ExportFormat::opening() + ExportFormat::entryHead(1, date, time, text.size()) + text +
           ExportFormat::kEntryTail + ExportFormat::closing(1);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const FuzzFolder folder;
    const QByteArray good = realExport(folder);
    writeAll(out.filePath(QStringLiteral("import")),
             {
                 {"export", good},
                 {"export-with-bom", "\xEF\xBB\xBF" + good},
                 {"cut-short", good.left(good.size() - 12)},
                 {"wrong-count", QByteArray(good).replace("3 kayıt", "4 kayıt")},
                 {"damaged-marker", QByteArray(good).replace("kaydı 1 |", "kaydı 1 ;")},
                 {"another-layout", QByteArray(good).replace("biçim 1", "biçim 7")},
                 {"latin5-in-text", QByteArray(good).replace("rüzgâr", "r\xFCzg\xE2r")},
                 {"date-a-word", oneEntry("bugün", "14:05:09", "x")},
                 {"time-out-of-shape", oneEntry("07.05.2006", "25:99", "x")},
                 {"line-break-in-date", oneEntry("0\n7.05.2006", "14:05:09", "x")},
                 {"text-longer-than-said", oneEntry("07.05.2006", "14:05:09", "ab").replace("\nab\n", "\nabc\n")},
                 {"plain-text", "Düz bir metin dosyası: çiçek, ağaç, ılgın.\n"},
                 {"plain-with-nul", QByteArray("bir\niki\0üç", 12)},
                 {"plain-latin5", "g\xFCnl\xFCk"},
                 {"empty", QByteArray()},
             });
    writeAll(out.filePath(QStringLiteral("draft")), {
                                                        {"turkish", "yarım kalan yazı\nİkinci satır: ĞÜŞİÖÇ"},
                                                        {"empty", QByteArray()},
                                                        {"invalid-utf8", "a\xC3\x28z"},
                                                        {"older-form", OlderSeals::kDraft},
                                                    });
    writeAll(out.filePath(QStringLiteral("words")), {
                                                        {"words", "Korvanis\nZırtapoz\nİzmir'de\n"},
                                                        {"blank-lines", "\n\n  \nkelime\r\n"},
                                                        {"paragraph-separator", "bir\xE2\x80\xA9iki"},
                                                        {"older-form", OlderSeals::kPersonalWords},
                                                    });
    const DiaryKeyPtr key = OlderSeals::key();
    const QByteArray records = SyncFormat::write(SyncFuzzPlace::head(*key), *key, syncRecords());
    SyncFileHead keysHead = SyncFuzzPlace::head(*key, SyncFileHead::Type::Keys);
    keysHead.passwordRecord = OlderSeals::kEntry; // any bytes: the reader passes it on unopened
    keysHead.generation = 3;
    const QByteArray firstVersion = FirstVersionSyncFile::records(
        *key, Vault::keyId(*key), SyncFuzzPlace::kInstallation,
        {FirstVersionSyncFile::entry(QByteArray(16, 'v'), "07.05.2006", "14:05:09", "ilk biçim")});
    // Records, generation 1, one record: an entry.
    const QByteArray plainBody = QByteArray::fromHex("01"
                                                     "0100000000000000"
                                                     "01000000") +
                                 QByteArray::fromHex("01") + QByteArray(16, 'i') + QByteArray::fromHex("0a000000") +
                                 "07.05.2006" + QByteArray::fromHex("08000000") + "14:05:09" +
                                 QByteArray::fromHex("03000000") + "abc";
    writeAll(
        out.filePath(QStringLiteral("sync")),
        {
            {"records", records},
            {"keys", SyncFormat::write(keysHead, *key, {{SyncRecord::Type::OlderKey, {}, {}, {}, QByteArray(32, 'k')}},
                                       {key.get()})},
            {"keys-unproven",
             SyncFormat::write(keysHead, *key, {{SyncRecord::Type::OlderKey, {}, {}, {}, QByteArray(32, 'k')}})},
            {"first-version", firstVersion},
            {"empty-file", SyncFormat::write(SyncFuzzPlace::head(*key), *key, {})},
            {"cut-short", records.left(records.size() - 7)},
            // The plain body of a file of one entry, padded as the writer pads it and not, as the target also
            // seals its input as a file's body.
            {"plain-body", plainBody + QByteArray(SyncFormat::paddedSize(plainBody.size()) - plainBody.size(), '\0')},
            {"plain-body-unpadded", plainBody},
        });
    return 0;
}
