// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncEdits.h"

#include "EntryHistory.h"
#include "SqliteConnection.h"

#include <optional>

namespace SyncEdits {
// The id is kVersionSize zero bytes. The applier gives it, with counter 0, to an entry that has no
// row in SURUM, so it stands for the version before any edit and needs no row in ESIT_SURUM.
QByteArray firstVersion() {
    return QByteArray(kVersionSize, '\0');
}

// `replaced` is version ids laid end to end, compared one whole id at a time, so bytes that match
// across the border of two ids do not count. An empty list replaces nothing, and a tail shorter
// than an id is ignored.
bool replaces(const QByteArray& replaced, const QByteArray& version) {
    for (qsizetype at = 0; at + kVersionSize <= replaced.size(); at += kVersionSize)
        if (QByteArrayView(replaced).sliced(at, kVersionSize) == QByteArrayView(version))
            return true;
    return false;
}
} // namespace SyncEdits

namespace {
// The text, date and time of `version` of entry `number`: the current one's from its row, another's from history.
std::optional<EntryVersion> textOf(const SqliteConnection& connection, const DiaryKey& key, qint64 number,
                                   const QByteArray& version) {
    // The current text lies in HAYAT and the replaced ones in the history, so which of them to
    // read is settled first.
    if (EntryHistory::currentVersion(connection, number).id == version) {
        SqliteStatement row(connection, "SELECT TARIH, SAAT, VERI FROM HAYAT WHERE SAY = ?");
        row.bind(1, number);
        if (!row.step())
            return std::nullopt;
        EntryVersion current;
        current.id = version;
        current.date = row.text(0);
        current.time = row.text(1);
        // Opening needs the entry number, date and time the text was sealed with, so all three
        // come from the same row.
        current.text = Vault::coz(key, row.blob(2), {number, current.date, current.time});
        return current;
    }
    for (EntryVersion& kept : EntryHistory(connection.path()).versions(key, number))
        if (kept.id == version)
            return std::move(kept);
    return std::nullopt;
}

void setPublished(const SqliteConnection& connection, const QByteArray& version, qint64 sequence) {
    // Only a version still at 0 takes the mark: one that a file already carries, or that is
    // another installation's, keeps what it has. markPublished relies on this when it looks at the
    // number of changed rows.
    SqliteStatement mark(connection, "UPDATE ESIT_SURUM SET YAYIN = ? WHERE KIMLIK = ? AND YAYIN = 0");
    mark.bind(1, sequence);
    mark.bind(2, version);
    mark.run();
}
} // namespace

namespace SyncEdits {
// Gives one batch in rowid order; the `last` of one batch is the `after` of the next. Both limits
// must be above zero, or the batch stays empty and `last` does not move.
UnpublishedEdits unpublished(const SqliteConnection& connection, const DiaryKey& key, qint64 after, std::size_t count,
                             qsizetype textBytes) {
    // An entry that stays here (its shape no receiver takes) keeps its edits here too.
    SqliteStatement query(connection, "SELECT S.KIMLIK, S.GIRDI, S.YAZAN, S.SAYAC, S.ONCEKI, K.SAY, S.rowid "
                                      "FROM ESIT_SURUM S JOIN KIMLIK K ON K.KIMLIK = S.GIRDI "
                                      "WHERE S.YAYIN = 0 AND S.rowid > ? AND K.DOSYA != -2 ORDER BY S.rowid");
    query.bind(1, after);
    UnpublishedEdits found;
    found.last = after;
    std::vector<QByteArray> lost;
    qsizetype text = 0;
    while (query.step()) {
        // The limits are tested before a version is added, so the text that passes textBytes still
        // goes out whole: with a limit of 100 and texts of 60 bytes each, two are taken (120) and
        // the third waits.
        if (found.records.size() >= count || text >= textBytes) {
            found.complete = false;
            break;
        }
        // Moved on before the text is looked up, so that a version without a text is passed too.
        found.last = query.integer(6);
        const std::optional<EntryVersion> version = textOf(connection, key, query.integer(5), query.blob(0));
        if (!version) {
            lost.push_back(query.blob(0)); // neither current nor in history: nothing to publish
            continue;
        }
        SyncRecord& record = found.records.emplace_back(SyncRecord::Type::EntryEdited, query.blob(1), version->date,
                                                        version->time, version->text.toUtf8());
        record.version = query.blob(0);
        record.writer = query.blob(2);
        record.counter = quint64(query.integer(3));
        record.replaces = query.blob(4);
        text += record.text.size();
    }
    // The lost versions are marked only now, because the mark changes YAYIN, the column the open
    // query selects by.
    query.reset();
    for (const QByteArray& version : lost)
        setPublished(connection, version, -1);
    return found;
}

// An entry that was edited is announced with its first text, date and time, since its later
// versions travel as edits of their own. Without any row in SURUM there is nothing to change.
void asFirstVersions(const SqliteConnection& connection, const DiaryKey& key, std::vector<SyncRecord>& records) {
    SqliteStatement any(connection, "SELECT EXISTS (SELECT 1 FROM SURUM)");
    if (!any.step() || any.integer(0) == 0)
        return;
    SqliteStatement edited(connection, "SELECT K.SAY FROM KIMLIK K JOIN SURUM S ON S.SAY = K.SAY WHERE K.KIMLIK = ?");
    for (SyncRecord& record : records) {
        if (record.type != SyncRecord::Type::EntryAdded)
            continue;
        edited.reset();
        edited.bind(1, record.id);
        if (!edited.step())
            continue;
        // If the first version can no longer be found, the record keeps the text it came with.
        if (const std::optional<EntryVersion> first = textOf(connection, key, edited.integer(0), firstVersion())) {
            record.date = first->date;
            record.time = first->time;
            record.dropText();
            record.text = first->text.toUtf8();
        }
    }
}

// Where ESIT_GORULEN holds a version for the entry, the deletion names it, and beforeDeletion at
// the receiver follows its line back to tell whether an edit made there had been seen. A plain
// deletion counts there as having seen the first version only.
SyncRecord deletion(const SqliteConnection& connection, const QByteArray& entryId) {
    SqliteStatement seen(connection, "SELECT SURUM FROM ESIT_GORULEN WHERE GIRDI = ?");
    seen.bind(1, entryId);
    SyncRecord record(SyncRecord::Type::EntryDeleted, entryId, {}, {}, {});
    if (seen.step()) {
        record.type = SyncRecord::Type::EntryDeletedAt;
        record.version = seen.blob(0);
    }
    return record;
}

void markPublished(const SqliteConnection& connection, qint64 sequence, const SyncRecord& record) {
    setPublished(connection, record.version, sequence);
    // Must directly follow the update, as another statement that changes rows would replace the
    // count.
    if (connection.changes() > 0)
        return;
    // Deleted while its file was written: the file now holds the text of a deleted entry.
    SqliteStatement deleted(connection, "INSERT OR IGNORE INTO ESIT_YENIDEN (DOSYA) "
                                        "SELECT ?1 WHERE EXISTS (SELECT 1 FROM SILINEN WHERE KIMLIK = ?2)");
    deleted.bind(1, sequence);
    deleted.bind(2, record.id);
    deleted.run();
}

std::vector<qint64> filesWithDeletedTexts(const SqliteConnection& connection) {
    SqliteStatement query(connection, "SELECT DOSYA FROM ESIT_YENIDEN ORDER BY DOSYA");
    std::vector<qint64> files;
    while (query.step())
        files.push_back(query.integer(0));
    return files;
}

// Takes the file off the list filesWithDeletedTexts gives, so it belongs after the file has been
// written anew.
void markRewritten(const SqliteConnection& connection, qint64 sequence) {
    SqliteStatement remove(connection, "DELETE FROM ESIT_YENIDEN WHERE DOSYA = ?");
    remove.bind(1, sequence);
    remove.run();
}

// With `republish` every version waits to be published again, other installations' too: marks of
// -1, 0 and 7 all become 0. Without it they become -1, 0 and -1, so edits not yet published still
// wait.
void leaveInstallation(const SqliteConnection& connection, bool republish) {
    SqliteStatement(connection,
                    republish ? "UPDATE ESIT_SURUM SET YAYIN = 0" : "UPDATE ESIT_SURUM SET YAYIN = -1 WHERE YAYIN > 0")
        .run();
    SqliteStatement(connection, "DELETE FROM ESIT_YENIDEN").run();
}

bool hasUnpublished(const SqliteConnection& connection) {
    SqliteStatement query(connection, "SELECT EXISTS (SELECT 1 FROM ESIT_SURUM WHERE YAYIN = 0)");
    // EXISTS always yields one row, 0 or 1, so there is no empty result to handle.
    query.step();
    return query.integer(0) != 0;
}
} // namespace SyncEdits
