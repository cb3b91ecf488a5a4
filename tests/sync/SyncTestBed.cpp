// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyncTestBed.h"

#include "SyncRestore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

SyncTestBed::SyncTestBed(int count, bool sharedFolder, const QString& password)
    : shared_(sharedFolder) {
    for (int index = 0; index < count; ++index) {
        Installation installation{std::make_unique<TestDiary>(), nullptr, {}, std::make_shared<SyncSetAside>()};
        if (index == 0) {
            key_ = installation.diary->setPassword(password);
        } else {
            QFile::remove(installation.diary->databasePath());
            QFile::copy(installations_.front().diary->databasePath(), installation.diary->databasePath());
        }
        installation.key = key_;
        installations_.push_back(std::move(installation));
        QDir().mkpath(syncFolder(index));
    }
}

int SyncTestBed::addCopyOf(int index) {
    Installation installation{
        std::make_unique<TestDiary>(), installations_[index].key, {}, std::make_shared<SyncSetAside>()};
    QFile::remove(installation.diary->databasePath());
    QFile::copy(diaryPath(index), installation.diary->databasePath());
    installations_.push_back(std::move(installation));
    QDir().mkpath(syncFolder(count() - 1));
    return count() - 1;
}

QByteArray SyncTestBed::diaryBytes(int index) const {
    QFile file(diaryPath(index));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SyncTestBed::restore(int index, const QByteArray& bytes, DiaryKeyPtr key) {
    const SyncRestore::HeldKeys keys = SyncRestore::keysOf(diaryPath(index), installations_[index].key);
    {
        QFile file(diaryPath(index));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }
    SyncRestore::handOver(diaryPath(index), *key, keys);
    installations_[index].key = std::move(key);
}

QString SyncTestBed::diaryPath(int index) const {
    return installations_[index].diary->databasePath();
}

QString SyncTestBed::syncFolder(int index) const {
    return root_.filePath(shared_ ? QStringLiteral("sync") : QStringLiteral("sync%1").arg(index));
}

QByteArray SyncTestBed::place(int index) const {
    return QStringLiteral("machine %1%2").arg(index).arg(installations_[index].placeSuffix).toUtf8();
}

SyncOutcome SyncTestBed::pass(int index, const SyncStepObserver& observer) {
    const std::atomic<bool> stop{false};
    SyncPassInput input{diaryPath(index),
                        syncFolder(index),
                        place(index),
                        QStringLiteral("Bilgisayar %1").arg(index),
                        installations_[index].key,
                        QDateTime::currentDateTimeUtc(),
                        installations_[index].setAside};
    return SyncPass(input, stop, observer).run();
}

qint64 SyncTestBed::save(int index, const QString& text, const QString& date, const QString& time) {
    return database(index).addEntry(date, time, *installations_[index].key, text);
}

bool SyncTestBed::remove(int index, const QString& text) {
    const DiaryDatabase diary = database(index);
    qint64 found = 0;
    diary.walkEntriesOldestFirst([&](const Entry& entry) {
        if (Vault::coz(*installations_[index].key, entry.sealedText, entry.place()) == text)
            found = entry.number;
        return found == 0;
    });
    if (found)
        diary.deleteEntry(found);
    return found != 0;
}

QStringList SyncTestBed::entries(int index) const {
    return entriesOf(diaryPath(index), *installations_[index].key);
}

QStringList SyncTestBed::entriesOf(const QString& diaryPath, const DiaryKey& key) {
    QStringList shown;
    DiaryDatabase(diaryPath).walkEntriesOldestFirst([&](const Entry& entry) {
        shown << entry.date + QLatin1Char(' ') + entry.time + QLatin1Char(' ') +
                     Vault::coz(key, entry.sealedText, entry.place());
        return true;
    });
    shown.sort();
    return shown;
}

QByteArray SyncTestBed::folderBytes(int index) const {
    QByteArray bytes;
    QDirIterator files(syncFolder(index), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}
