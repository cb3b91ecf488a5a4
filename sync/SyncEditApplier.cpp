// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncEditApplier.h"

#include "DiarySchema.h"
#include "EntryHistory.h"
#include "SqliteConnection.h"

#include <algorithm>
#include <optional>
#include <tuple>

// ESIT_SURUM holds every version of an entry this diary knows beyond its first: its id, the entry's id, its writer,
// counter and the versions it replaces, and YAYIN, the own file that carries it (0: none yet, -1: another
// installation's). The texts are the store's: the current one in HAYAT, the others in GECMIS. ESIT_BEKLEYEN holds the
// edits of entries that have not arrived yet, their texts sealed.

namespace {
using Order = std::tuple<quint64, QByteArray, QByteArray>;

Order orderOf(quint64 counter, const QByteArray& writer, const QByteArray& version) {
    return {counter, writer, version};
}

EntryPlace waitingPlace(const SyncRecord& record) {
    return {0,
            QString::fromLatin1((record.version + record.id + record.writer + record.replaces).toHex()) +
                QLatin1Char(':') + QString::number(record.counter),
            record.date + QLatin1Char(' ') + record.time, SealedKind::SyncWaitingEdit};
}

EntryVersion versionOf(const SyncRecord& record, bool concurrent) {
    EntryVersion version;
    version.id = record.version;
    version.counter = record.counter;
    version.replaces = record.replaces;
    version.date = record.date;
    version.time = record.time;
    version.text = QString::fromUtf8(record.text);
    version.concurrent = concurrent;
    return version;
}

qint64 entryNumber(const SqliteConnection& connection, const QByteArray& entryId) {
    SqliteStatement query(connection, "SELECT SAY FROM KIMLIK WHERE KIMLIK = ?");
    query.bind(1, entryId);
    return query.step() ? query.integer(0) : 0;
}

// The versions `version` descends from, itself included, as far as this diary knows them.
std::vector<QByteArray> lineOf(const SqliteConnection& connection, const QByteArray& version) {
    SqliteStatement parents(connection, "SELECT ONCEKI FROM ESIT_SURUM WHERE KIMLIK = ?");
    std::vector<QByteArray> line{version};
    for (std::size_t at = 0; at < line.size(); ++at) {
        parents.reset();
        parents.bind(1, line[at]);
        if (!parents.step())
            continue;
        const QByteArray replaced = parents.blob(0);
        for (qsizetype from = 0; from + SyncEdits::kVersionSize <= replaced.size(); from += SyncEdits::kVersionSize)
            if (const QByteArray parent = replaced.mid(from, SyncEdits::kVersionSize);
                std::find(line.begin(), line.end(), parent) == line.end())
                line.push_back(parent);
    }
    return line;
}
} // namespace

// The statements an applier runs for every edit, prepared once per file.
struct SyncEditApplier::Statements {
    explicit Statements(const SqliteConnection& connection)
        : known(connection, "SELECT 1 FROM ESIT_SURUM WHERE KIMLIK = ?1 UNION ALL "
                            "SELECT 1 FROM ESIT_BEKLEYEN WHERE KIMLIK = ?1 UNION ALL "
                            "SELECT 1 FROM SILINEN WHERE KIMLIK = ?2")
        // The entry's number and its current version as SURUM holds it (no row: the first), with that version's writer,
        // and the row that holds its text (an edit that wins moves it into the history).
        , entry(connection, "SELECT K.SAY, S.KIMLIK, S.SAYAC, S.ONCEKI, V.YAZAN, H.SAY, H.TARIH, H.SAAT, H.VERI "
                            "FROM KIMLIK K LEFT JOIN SURUM S ON S.SAY = K.SAY "
                            "LEFT JOIN ESIT_SURUM V ON V.KIMLIK = S.KIMLIK LEFT JOIN HAYAT H ON H.SAY = K.SAY "
                            "WHERE K.KIMLIK = ?")
        , counter(connection, "SELECT SAYAC FROM ESIT_SURUM WHERE KIMLIK = ?")
        , children(connection, "SELECT SAYAC FROM ESIT_SURUM WHERE GIRDI = ? AND instr(ONCEKI, ?) > 0")
        , insert(connection, "INSERT INTO ESIT_SURUM (KIMLIK, GIRDI, YAZAN, SAYAC, ONCEKI, YAYIN) "
                             "VALUES (?, ?, ?, ?, ?, ?)") {}

    SqliteStatement known;
    SqliteStatement entry;
    SqliteStatement counter;
    SqliteStatement children;
    SqliteStatement insert;
};

SyncEditApplier::SyncEditApplier(const SqliteConnection& connection, const DiaryKey& key, Context context)
    : connection_(connection)
    , key_(key)
    , context_(std::move(context))
    , statements_(std::make_unique<Statements>(connection)) {}

SyncEditApplier::~SyncEditApplier() = default;

void SyncEditApplier::apply(const SyncRecord& record, bool publishAgain) {
    if (record.id.size() != SyncFormat::kIdSize || record.version.size() != SyncEdits::kVersionSize ||
        record.writer.size() != SyncFormat::kIdSize)
        throw Failure(Vault::kDamagedText, QStringLiteral("Eşitleme dosyasında biçimi bozuk bir düzeltme kaydı var."));
    SqliteStatement& known = statements_->known;
    known.reset();
    known.bind(1, record.version);
    known.bind(2, record.id);
    if (known.step())
        return; // read before, waiting, or its entry was deleted: a deletion wins over every edit
    SqliteStatement& entry = statements_->entry;
    entry.reset();
    entry.bind(1, record.id);
    if (!entry.step()) {
        wait(record, publishAgain);
        return;
    }
    const bool edited = !entry.isNull(1);
    const Current current{
        entry.integer(0),
        {edited ? VersionHead{entry.blob(1), quint64(entry.integer(2)), entry.blob(3)}
                : VersionHead{SyncEdits::firstVersion(), 0, {}},
         entry.text(6), entry.text(7), entry.blob(8)},
        entry.isNull(4) ? QByteArray() : entry.blob(4),
        !entry.isNull(5),
    };
    entry.reset();
    applyKnown(record, current, publishAgain);
}

void SyncEditApplier::applyKnown(const SyncRecord& record, const Current& current, bool publishAgain) {
    const qint64 entry = current.entry;
    // A writer that gives a version a counter not above those it replaces breaks the order every installation
    // picks the current version by; its edit is left out, alike everywhere it is read in the same order.
    const std::optional<bool> head = placeInGraph(record);
    if (!head)
        return;
    SqliteStatement& insert = statements_->insert;
    insert.reset();
    insert.bind(1, record.version);
    insert.bind(2, record.id);
    insert.bind(3, record.writer);
    insert.bind(4, qint64(record.counter));
    insert.bind(5, record.replaces);
    insert.bind(6, qint64(publishAgain ? 0 : -1));
    insert.run();
    const bool wins = *head && orderOf(record.counter, record.writer, record.version) >
                                   orderOf(current.stored.head.counter, current.writer, current.stored.head.id);
    if (wins) {
        // The current version it does not replace lost as made at the same time: the history marks it so.
        const bool fork = !SyncEdits::replaces(record.replaces, current.stored.head.id);
        replaceCurrent(current, versionOf(record, false), computerOf(record.writer));
        done_.forked += fork ? 1 : 0;
    } else {
        EntryVersion kept = versionOf(record, *head);
        kept.computer = computerOf(record.writer);
        kept.replacedAt = context_.replacedAt;
        EntryHistory::addToHistory(connection_, key_, entry, kept);
        done_.forked += *head ? 1 : 0;
    }
    ++done_.edited;
}

void SyncEditApplier::replaceCurrent(const Current& current, const EntryVersion& version,
                                     const QString& computer) const {
    if (current.hasRow)
        EntryHistory::replaceCurrent(connection_, key_, current.entry, current.stored, version, computer,
                                     context_.replacedAt);
    else // a damaged file: the store says the entry is missing
        EntryHistory::replaceCurrent(connection_, key_, current.entry, version, computer, context_.replacedAt);
}

QString SyncEditApplier::computerOf(const QByteArray& writer) const {
    const QString name = context_.computerName ? context_.computerName(writer) : QString();
    return name.isEmpty() ? SyncFormat::folderName(writer) : name;
}

std::optional<bool> SyncEditApplier::placeInGraph(const SyncRecord& record) const {
    SqliteStatement& counter = statements_->counter;
    for (qsizetype at = 0; at < record.replaces.size(); at += SyncEdits::kVersionSize) {
        counter.reset();
        counter.bind(1, record.replaces.mid(at, SyncEdits::kVersionSize));
        if (counter.step() && quint64(counter.integer(0)) >= record.counter)
            return std::nullopt;
    }
    SqliteStatement& children = statements_->children;
    children.reset();
    children.bind(1, record.id);
    children.bind(2, record.version);
    bool head = true;
    while (children.step()) {
        if (quint64(children.integer(0)) <= record.counter)
            return std::nullopt;
        head = false;
    }
    return head;
}

void SyncEditApplier::wait(const SyncRecord& record, bool publishAgain) {
    SqliteStatement insert(connection_, "INSERT INTO ESIT_BEKLEYEN (KIMLIK, GIRDI, YAZAN, SAYAC, ONCEKI, TARIH, SAAT, "
                                        "VERI, YENIDEN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, record.version);
    insert.bind(2, record.id);
    insert.bind(3, record.writer);
    insert.bind(4, qint64(record.counter));
    insert.bind(5, record.replaces);
    insert.bind(6, record.date);
    insert.bind(7, record.time);
    insert.bind(8, Vault::KodlaUtf8(key_, record.text, waitingPlace(record)));
    insert.bind(9, qint64(publishAgain ? 1 : 0));
    insert.run();
}

void SyncEditApplier::applyWaiting() {
    std::vector<std::pair<SyncRecord, bool>> arrived;
    {
        SqliteStatement query(connection_,
                              "SELECT B.KIMLIK, B.GIRDI, B.YAZAN, B.SAYAC, B.ONCEKI, B.TARIH, B.SAAT, B.VERI, "
                              "B.YENIDEN FROM ESIT_BEKLEYEN B JOIN KIMLIK K ON K.KIMLIK = B.GIRDI");
        while (query.step()) {
            SyncRecord record(SyncRecord::Type::EntryEdited, query.blob(1), query.text(5), query.text(6), {});
            record.version = query.blob(0);
            record.writer = query.blob(2);
            record.counter = quint64(query.integer(3));
            record.replaces = query.blob(4);
            Vault::cozUtf8(key_, query.blob(7), waitingPlace(record), record.text);
            arrived.emplace_back(std::move(record), query.integer(8) != 0);
        }
    }
    SqliteStatement remove(connection_, "DELETE FROM ESIT_BEKLEYEN WHERE KIMLIK = ?");
    for (const auto& [record, publishAgain] : arrived) {
        remove.reset();
        remove.bind(1, record.version);
        remove.run();
        apply(record, publishAgain);
    }
}

void SyncEditApplier::beforeDeletion(const SyncRecord& record) {
    const qint64 entry = entryNumber(connection_, record.id);
    if (entry == 0)
        return;
    const VersionHead current = EntryHistory::currentVersion(connection_, entry);
    SqliteStatement writer(connection_, "SELECT YAZAN FROM ESIT_SURUM WHERE KIMLIK = ?");
    writer.bind(1, current.id);
    if (!writer.step() || writer.blob(0) != context_.own)
        return;
    const QByteArray seen =
        record.type == SyncRecord::Type::EntryDeletedAt ? record.version : SyncEdits::firstVersion();
    const std::vector<QByteArray> line = lineOf(connection_, seen);
    if (std::find(line.begin(), line.end(), current.id) == line.end())
        keepAsNewEntry(entry);
}

void SyncEditApplier::keepAsNewEntry(qint64 entry) {
    SqliteStatement row(connection_, "SELECT TARIH, SAAT, VERI FROM HAYAT WHERE SAY = ?");
    row.bind(1, entry);
    if (!row.step())
        return;
    const QString date = row.text(0);
    const QString time = row.text(1);
    const QString text = Vault::coz(key_, row.blob(2), {entry, date, time});
    const qint64 number = DiarySchema::nextEntryNumber(connection_);
    SqliteStatement insert(connection_, "INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES (?, ?, ?, ?)");
    insert.bind(1, number);
    insert.bind(2, date);
    insert.bind(3, time);
    insert.bind(4, Vault::Kodla(key_, text, {number, date, time}));
    insert.run();
    // While a file's entries are added the trigger that gives new entries their ids is set aside.
    SqliteStatement id(connection_, "INSERT OR IGNORE INTO KIMLIK (SAY, KIMLIK, DOSYA) VALUES (?, randomblob(16), 0)");
    id.bind(1, number);
    id.run();
    done_.keptAsNew << date + QStringLiteral(" - ") + time;
}
