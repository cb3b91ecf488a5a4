// SPDX-License-Identifier: GPL-3.0-or-later
// Installations of one diary, each a program folder with its own DATA.MDB, and the sync folder of each: one shared
// folder, or one per installation when a test carries the files between them itself.
#pragma once

#include "SyncPass.h"
#include "TestDiary.h"

#include <QTemporaryDir>
#include <memory>
#include <vector>

// What an entry shows: date, time and text, as one string for comparing whole diaries.
using EntryShown = QString;

class SyncTestBed final {
public:
    // `count` installations of a diary with `password`; with `sharedFolder` they share one sync folder.
    SyncTestBed(int count, bool sharedFolder = true, const QString& password = QStringLiteral("parola"));
    // The diary key of `password`'s diary, shared by every installation made here.

    int count() const { return int(installations_.size()); }
    const DiaryKeyPtr& key() const { return key_; }
    DiaryKeyPtr keyOf(int index) const { return installations_[index].key; }
    void setKey(int index, DiaryKeyPtr key) { installations_[index].key = std::move(key); }
    DiaryDatabase database(int index) const { return DiaryDatabase(diaryPath(index)); }
    QString diaryPath(int index) const;
    QString syncFolder(int index) const;
    // Where installation `index` is: what a pass is told of its machine and folder.
    QByteArray place(int index) const;
    void movePlace(int index) { installations_[index].placeSuffix += QLatin1Char('+'); }

    // A new installation with a copy of the diary file of `index` (as copied to another computer); returns its index.
    int addCopyOf(int index);
    // The diary file of `index` as it is now, and putting such bytes back (a restore) with the key they open with.
    QByteArray diaryBytes(int index) const;
    void restore(int index, const QByteArray& bytes, DiaryKeyPtr key);

    // Runs one pass of installation `index`.
    SyncOutcome pass(int index, const SyncStepObserver& observer = {});
    qint64 save(int index, const QString& text, const QString& date = QStringLiteral("07.05.2006"),
                const QString& time = QStringLiteral("14:05:09"));
    // Deletes the entry showing `text`; false when there is none.
    bool remove(int index, const QString& text);
    // Every entry of installation `index`, as shown, sorted.
    QStringList entries(int index) const;
    // Every entry of the diary at `diaryPath`, opened with `key`, as shown, sorted.
    static QStringList entriesOf(const QString& diaryPath, const DiaryKey& key);
    // Every byte of every file in the sync folder of `index`.
    QByteArray folderBytes(int index) const;

private:
    struct Installation {
        std::unique_ptr<TestDiary> diary;
        DiaryKeyPtr key;
        QString placeSuffix;
        // What its passes found not to open, as the running program keeps it.
        std::shared_ptr<SyncSetAside> setAside;
    };

    QTemporaryDir root_;
    DiaryKeyPtr key_;
    std::vector<Installation> installations_;
    bool shared_;
};
