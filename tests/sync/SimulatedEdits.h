// SPDX-License-Identifier: GPL-3.0-or-later
// The edits of a seeded sync simulation, and what they oblige every installation to show once everything was
// carried: the same current version of every entry, the greatest of those made by (counter, writer, id), every other
// version made in its history, and of a deleted entry nothing but the words of an edit kept as a new entry.
#pragma once

#include "SyncTestBed.h"
#include "TestRandom.h"

#include <QMap>
#include <QSet>
#include <map>
#include <tuple>

class SimulatedEdits final {
public:
    explicit SimulatedEdits(TestRandom& random)
        : random_(random) {}

    // Edits an entry shown at `index` whose entry is among `alive` (first text → as shown).
    void edit(SyncTestBed& bed, int index, const QMap<QString, QString>& alive);
    // The first text of the entry a version's text belongs to; a text of no version is its own.
    QString rootOf(const QString& text) const;
    void deleted(const QString& root) { deletedRoots_.insert(root); }
    // The texts of every version of every deleted entry that no installation shows any more: none of them may be
    // left in the folders.
    QSet<QString> deletedTexts(const SyncTestBed& bed) const;
    // Empty when every installation shows what it must.
    QString check(const SyncTestBed& bed, const QMap<QString, QString>& alive) const;

private:
    struct Version {
        QString root;
        // What orders it among the versions of its entry.
        std::tuple<quint64, QByteArray, QByteArray> order;
    };

    QString checkEntry(const SyncTestBed& bed, int index, const QString& root, const QString& shownText) const;
    QString expectedText(const QString& root) const;

    TestRandom& random_;
    std::map<QString, Version> versions_; // text → version
    QSet<QString> deletedRoots_;
    int counter_ = 0;
};
