// SPDX-License-Identifier: GPL-3.0-or-later
// A sync pass over a folder of 100 000 files in five installations whose key this diary lacks (the password was
// changed there), against the least such a pass must do: read the head of every file once. The keys those heads
// announce are looked for however many installations lack one, so the pass costs about one read of every head.
#include "Benchmarks.h"

#include "BenchData.h"
#include "DiaryDatabase.h"
#include "RatioReporter.h"
#include "SyncPass.h"
#include "TestDiary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdexcept>
#include <unistd.h>

namespace {
constexpr int kInstallations = 5;
constexpr int kFilesEach = 20000;
// What SyncFolderFiles reads of a file for its head.
constexpr qsizetype kHeadBytes = 4096;

struct MissingKeys {
    QTemporaryDir work;
    QString diary;
    QString folder;
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("could not write a sync file");
}

// One installation that changed the password: its announcement of the new key, proven with the diary's key, and
// records sealed under the new key.
void writeInstallation(const QString& folder, const DiaryKey& diaryKey, const QByteArray& passwordRecord) {
    const DiaryKeyPtr newKey = DiaryKey::random();
    SyncFileHead head;
    head.diary = Vault::keyId(diaryKey);
    head.installation = SyncFormat::randomId();
    head.generation = 2;
    const QString own = QDir(folder).filePath(SyncFormat::folderName(head.installation));
    QDir().mkpath(own);
    std::vector<SyncRecord> entry;
    entry.emplace_back(SyncRecord::Type::EntryAdded, SyncFormat::randomId(), QStringLiteral("04.01.2027"),
                       QStringLiteral("10:00:00"), QByteArray("yeni anahtarla yazılan bir yazı"));
    for (quint64 sequence = 1; sequence <= kFilesEach; ++sequence) {
        head.sequence = sequence;
        head.type = sequence == 1 ? SyncFileHead::Type::Keys : SyncFileHead::Type::Records;
        head.passwordRecord = sequence == 1 ? passwordRecord : QByteArray();
        writeFile(QDir(own).filePath(SyncFormat::fileName(sequence, 0)),
                  SyncFormat::write(head, *newKey, sequence == 1 ? std::vector<SyncRecord>{} : entry, {&diaryKey}));
    }
}

MissingKeys& missingKeys(BenchData& data) {
    static MissingKeys made = [&data] {
        MissingKeys missing;
        missing.diary = missing.work.filePath(QStringLiteral("DATA.MDB"));
        missing.folder = missing.work.filePath(QStringLiteral("sync"));
        TestDiary::createDatabase(missing.diary);
        DiaryDatabase(missing.diary).addPasswordRecord(data.passwordRecord());
        for (int index = 0; index < kInstallations; ++index)
            writeInstallation(missing.folder, *data.key(), data.passwordRecord());
        return missing;
    }();
    return made;
}

SyncOutcome passOnce(const MissingKeys& missing, const DiaryKeyPtr& key) {
    const std::atomic<bool> stop{false};
    const QString who = QStringLiteral("eksik anahtarlı");
    return SyncPass({missing.diary, missing.folder, who.toUtf8(), who, key, QDateTime::currentDateTimeUtc()}, stop)
        .run();
}

void passOurs(benchmark::State& state, BenchData& data) {
    const MissingKeys& missing = missingKeys(data);
    passOnce(missing, data.key()); // the first pass publishes this installation's announcement
    SyncOutcome outcome;
    for (auto _ : state)
        outcome = passOnce(missing, data.key());
    if (!outcome.passwordChangedElsewhere || outcome.received != 0)
        state.SkipWithError("the pass did not find the key it lacks");
    state.counters["files"] = kInstallations * kFilesEach;
}

// The least: list every installation's folder, and open each file, see that it is a regular file (only such files are
// read from a sync folder) and read its first bytes.
qint64 readEveryHead(const QString& folder) {
    qint64 bytes = 0;
    QByteArray head(kHeadBytes, Qt::Uninitialized);
    for (const QString& installation : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir dir(QDir(folder).filePath(installation));
        for (const QString& name : dir.entryList(QDir::Files)) {
            const int fd = ::open(QFile::encodeName(dir.filePath(name)).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                throw std::runtime_error("could not open a sync file");
            struct stat status;
            if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
                bytes += ::read(fd, head.data(), std::size_t(head.size()));
            ::close(fd);
        }
    }
    return bytes;
}

void passLimit(benchmark::State& state, BenchData& data) {
    const MissingKeys& missing = missingKeys(data);
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = readEveryHead(missing.folder);
    if (bytes == 0)
        state.SkipWithError("no head was read");
    state.counters["files"] = kInstallations * kFilesEach;
}
} // namespace

void registerSyncHeadsBenchmarks(RatioReporter& ratios, BenchData& data) {
    ratios.registerPair(
        "sync_missing_keys/100000", 1.3, Compare::WallTime, benchmark::kMillisecond,
        [&data](benchmark::State& state) { passOurs(state, data); },
        [&data](benchmark::State& state) { passLimit(state, data); });
}
