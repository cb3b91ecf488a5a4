// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulatedEdits.h"

#include "EntryHistory.h"
#include "SqliteConnection.h"
#include "SyncState.h"

namespace {
// The text of an entry as SyncTestBed::entries shows it: after its date and time.
QString textOf(const QString& shown) {
    // Everything from the third word on, spaces included: "07.05.2006 14:05 a b" gives "a b".
    return shown.section(QLatin1Char(' '), 2);
}

qint64 numberOf(const SyncTestBed& bed, int index, const QString& text) {
    qint64 found = 0;
    // Opens each sealed text with the key of this installation until one matches; the walk is told
    // to go on only while nothing is found. The result 0 means that no entry has the text.
    bed.database(index).walkEntriesOldestFirst([&](const Entry& entry) {
        if (Vault::coz(*bed.keyOf(index), entry.sealedText, entry.place()) == text)
            found = entry.number;
        return found == 0;
    });
    return found;
}
} // namespace

void SimulatedEdits::edit(SyncTestBed& bed, int index, const QMap<QString, QString>& alive) {
    QStringList candidates;
    for (const QString& shown : bed.entries(index))
        if (alive.contains(rootOf(textOf(shown))))
            candidates << textOf(shown);
    if (candidates.isEmpty())
        return;
    const QString from = candidates[random_.below(candidates.size())];
    // The counter makes every text unique, which versions_ needs, as the text is its key.
    const QString to = QStringLiteral("düzeltme %1 çğ %2").arg(++counter_).arg(random_.below(1 << 30), 8, 16);
    QByteArray writer;
    {
        // The block closes this connection before the edit opens the same diary to write.
        const SqliteConnection connection(bed.diaryPath(index), SqliteConnection::Mode::ReadOnly);
        if (const std::optional<SyncState> state = SyncStateTable::load(connection))
            writer = state->installation;
    }
    const EditResult result = EntryHistory(bed.diaryPath(index))
                                  .edit(*bed.keyOf(index), numberOf(bed, index, from), {}, {}, to,
                                        QStringLiteral("Bilgisayar %1").arg(index));
    // An edit of an edit keeps the first root: when A becomes B and B becomes C, both B and C are
    // stored under A. The order holds the counter first, then the writer, then the id.
    versions_[to] = {rootOf(from), {result.current.counter, writer, result.current.id}};
}

QString SimulatedEdits::rootOf(const QString& text) const {
    const auto found = versions_.find(text);
    return found == versions_.end() ? text : found->second.root;
}

QString SimulatedEdits::expectedText(const QString& root) const {
    QString best = root;
    // The first text starts with the lowest order, so it is the answer for an entry never edited.
    // Tuples compare from left to right: counter 3 beats counter 2 whoever wrote it, and only
    // equal counters are settled by the writer and then by the id.
    std::tuple<quint64, QByteArray, QByteArray> bestOrder{0, {}, {}};
    for (const auto& [text, version] : versions_)
        if (version.root == root && version.order > bestOrder) {
            best = text;
            bestOrder = version.order;
        }
    return best;
}

QSet<QString> SimulatedEdits::deletedTexts(const SyncTestBed& bed) const {
    QSet<QString> shownAnywhere;
    for (int index = 0; index < bed.count(); ++index)
        for (const QString& shown : bed.entries(index))
            shownAnywhere.insert(textOf(shown));
    QSet<QString> texts;
    // A text still shown somewhere is left out, because the words of an edit made apart from the
    // deletion may stay.
    for (const auto& [text, version] : versions_)
        if (deletedRoots_.contains(version.root) && !shownAnywhere.contains(text))
            texts.insert(text);
    return texts;
}

QString SimulatedEdits::check(const SyncTestBed& bed, const QMap<QString, QString>& alive) const {
    // Once all lists are equal, the list of installation 0 stands for every one, and the loop
    // below needs to walk only that.
    const QStringList first = bed.entries(0);
    for (int index = 1; index < bed.count(); ++index)
        if (bed.entries(index) != first)
            return QStringLiteral("installations 0 and %1 show different entries").arg(index);
    QSet<QString> rootsShown;
    for (const QString& shown : first) {
        const QString text = textOf(shown);
        const QString root = rootOf(text);
        // A deleted entry is exempt: several edits made apart from the deletion can each stay with
        // the same root.
        if (rootsShown.contains(root) && !deletedRoots_.contains(root))
            return QStringLiteral("an entry shows twice: %1").arg(shown);
        rootsShown.insert(root);
        if (deletedRoots_.contains(root)) {
            // Only the words of an edit made apart from the deletion stay, once, as an entry of their own.
            if (text == root || first.count(shown) > 1)
                return QStringLiteral("a deleted entry shows: %1").arg(shown);
            continue;
        }
        if (!alive.contains(root))
            return QStringLiteral("an entry nobody saved shows: %1").arg(shown);
        // Equal lists do not prove equal histories, so each installation's own diary is looked
        // into.
        for (int index = 0; index < bed.count(); ++index)
            if (const QString failure = checkEntry(bed, index, root, text); !failure.isEmpty())
                return failure;
    }
    // The loop above finds entries shown that should not be; this one finds those that should be
    // shown and are not.
    for (const QString& root : alive.keys())
        if (!rootsShown.contains(root))
            return QStringLiteral("an entry is missing: %1").arg(alive.value(root));
    return {};
}

QString SimulatedEdits::checkEntry(const SyncTestBed& bed, int index, const QString& root,
                                   const QString& shownText) const {
    const QString expected = expectedText(root);
    if (shownText != expected)
        return QStringLiteral("installation %1 shows \"%2\" for an entry whose current version is \"%3\"")
            .arg(index)
            .arg(shownText, expected);
    // The shown text is put in by hand, so it counts as kept whether or not the history lists the
    // current version.
    QSet<QString> kept{shownText};
    for (const EntryVersion& version :
         EntryHistory(bed.diaryPath(index)).versions(*bed.keyOf(index), numberOf(bed, index, shownText)))
        kept.insert(version.text);
    // versions_ holds only edits, so the first text needs a test of its own.
    if (!kept.contains(root))
        return QStringLiteral("installation %1 lost the first version of \"%2\"").arg(index).arg(shownText);
    for (const auto& [text, version] : versions_)
        if (version.root == root && !kept.contains(text))
            return QStringLiteral("installation %1 lost the version \"%2\" of \"%3\"").arg(index).arg(text, shownText);
    return {};
}
