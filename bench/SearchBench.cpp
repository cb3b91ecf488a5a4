// SPDX-License-Identifier: GPL-3.0-or-later
// Searching a diary of 100 000 entries for a word that is in 1 % of them, against the least any search must do:
// read every VERI with SQLite and open it with libsodium, no matching.
#include "Benchmarks.h"

#include "BenchData.h"
#include "DiaryDatabase.h"
#include "DiarySearch.h"
#include "RatioReporter.h"
#include "RawSealing.h"
#include "TestDiary.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {
// Builds one large sealed diary in a temporary folder and times two ways through it: the program's
// search for a word, and a bare loop that reads and decrypts the rows. searchDiary builds it once,
// before a timed loop starts, and both benchmarks share it. The word goes into one entry in a
// hundred, so the right number of hits is known. Both sides check their counts after the loop, so
// a run that skipped entries is reported as an error and not as a fast one.
constexpr int kEntries = kLargestDiary;
// One entry in this many holds the word.
constexpr int kEvery = 100;
// The dotted capital and the ending after the apostrophe are not in the typed word, so a hit needs
// case folding and a match on part of a word.
const QString kWord = QStringLiteral("İstanbul'da");
// Typed as a keyboard without Turkish letters types it.
const QString kTyped = QStringLiteral("istanbul");

// The success code depends on the call: stepping an INSERT ends in SQLITE_DONE, which is then
// passed as expected.
void check(sqlite3* db, int rc, int expected = SQLITE_OK) {
    if (rc != expected)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// A diary of kEntries entries of typical size, the word put at a random place in every kEvery-th of them.
class SearchDiary final {
public:
    explicit SearchDiary(const DiaryKey& key) {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        path_ = DiaryDatabase::inFolder(dir_.path()).path();
        TestDiary::createDatabase(path_);
        sqlite3* db = nullptr;
        check(db, sqlite3_open_v2(path_.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr));
        // One transaction holds all rows; without it SQLite would commit after every INSERT, which
        // is far slower.
        check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
        sqlite3_stmt* insert = nullptr;
        check(db, sqlite3_prepare_v2(db, "INSERT INTO HAYAT (SAY, TARIH, SAAT, VERI) VALUES (?, ?, ?, ?)", -1, &insert,
                                     nullptr));
        std::mt19937 random(2006);
        std::uniform_int_distribution<int> size(200, 1500);
        for (int i = 0; i < kEntries; ++i) {
            QString text = BenchData::sampleText(size(random), random());
            // True for i = 50, 150, 250 and so on, which makes 1000 entries out of 100 000.
            if (i % kEvery == kEvery / 2) {
                // Looks for a blank from a random position on and inserts after it, so no word is
                // split: a blank at 41 gives position 42. With no blank left, the word goes to the
                // front.
                const qsizetype blank = text.indexOf(QLatin1Char(' '), qsizetype(random() % text.size()));
                text.insert(blank < 0 ? 0 : blank + 1, kWord + QLatin1Char(' '));
            }
            // Three entries a day, at 08, 13 and 18 o'clock: i = 4 gives number 5, 02.01.1990,
            // 13:00:00. The text is sealed under this place, so the columns must hold the same
            // values or it will not open.
            const EntryPlace place{i + 1, QDate(1990, 1, 1).addDays(i / 3).toString(QStringLiteral("dd.MM.yyyy")),
                                   QStringLiteral("%1:00:00").arg(8 + i % 3 * 5, 2, 10, QLatin1Char('0'))};
            const QByteArray date = place.date.toUtf8();
            const QByteArray time = place.time.toUtf8();
            const QByteArray sealed = Vault::Kodla(key, text, place);
            sqlite3_bind_int64(insert, 1, place.number);
            sqlite3_bind_text(insert, 2, date.constData(), int(date.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, time.constData(), int(time.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(insert, 4, sealed.constData(), int(sealed.size()), SQLITE_TRANSIENT);
            check(db, sqlite3_step(insert), SQLITE_DONE);
            sqlite3_reset(insert);
        }
        // Comes before the close, which SQLite refuses while a statement is still open.
        sqlite3_finalize(insert);
        check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
        sqlite3_close(db);
    }

    const QString& path() const { return path_; }

private:
    // Removes the folder when the diary is destroyed, so the path is good no longer than this
    // object.
    QTemporaryDir dir_;
    QString path_;
};

// Made on first use, so that a run filtered to other benchmarks does not build it.
const SearchDiary& searchDiary(BenchData& data) {
    static const std::unique_ptr<SearchDiary> diary = std::make_unique<SearchDiary>(*data.key());
    return *diary;
}

class CountingListener final : public SearchListener {
public:
    void found(const SearchHit& hit) override {
        ++hits;
        benchmark::DoNotOptimize(hit.excerpt.constData());
    }
    void progressed(qint64, qint64) override {}
    qint64 hits = 0;
};

void searchOurs(benchmark::State& state, BenchData& data) {
    const DiaryDatabase database(searchDiary(data).path());
    const std::atomic<bool> cancel = false;
    SearchTally tally;
    for (auto _ : state) {
        // Made anew in each iteration, so the hits start at zero and can be compared with this
        // iteration's tally.
        CountingListener listener;
        TextMatcher matcher(kTyped);
        tally = DiarySearch::run(database, *data.key(), matcher, cancel, listener);
        if (listener.hits != tally.found)
            state.SkipWithError("hits and tally differ");
    }
    // Looks at the last iteration's tally, where 1000 entries must be found, all searched and none
    // left unopened.
    if (tally.found != kEntries / kEvery || tally.searched != kEntries || tally.unopened != 0)
        state.SkipWithError("the search did not find exactly the entries with the word");
    state.counters["entries"] = kEntries;
}

void searchLimit(benchmark::State& state, BenchData& data) {
    const QByteArray path = searchDiary(data).path().toUtf8();
    // Kept across rows and iterations, so the buffer stops allocating once it has held the largest
    // entry.
    std::vector<unsigned char> plain;
    int opened = 0;
    for (auto _ : state) {
        opened = 0;
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT SAY, TARIH, SAAT, VERI FROM HAYAT ORDER BY SAY DESC", -1, &query, nullptr);
        while (sqlite3_step(query) == SQLITE_ROW) {
            // The text is fetched before its length, the order SQLite advises, and copied, as its
            // pointer may not outlast the next step.
            const QByteArray date(reinterpret_cast<const char*>(sqlite3_column_text(query, 1)),
                                  sqlite3_column_bytes(query, 1));
            const QByteArray time(reinterpret_cast<const char*>(sqlite3_column_text(query, 2)),
                                  sqlite3_column_bytes(query, 2));
            const auto* sealed = static_cast<const unsigned char*>(sqlite3_column_blob(query, 3));
            if (RawSealing::open(plain, sealed, sqlite3_column_bytes(query, 3),
                                 RawSealing::associatedData(sqlite3_column_int64(query, 0), date, time),
                                 data.key()->data()))
                ++opened;
        }
        sqlite3_finalize(query);
        sqlite3_close(db);
    }
    // A failed open or prepare above also ends here, because it leaves the count short.
    if (opened != kEntries)
        state.SkipWithError("the raw read did not open every entry");
    state.counters["entries"] = kEntries;
}
} // namespace

void registerSearchBenchmarks(RatioReporter& ratios, BenchData& data) {
    // The lambdas hold data by reference and use it when the benchmarks run, so it must outlive
    // them.
    ratios.registerPair(
        "search/100000", 1.3, Compare::CpuTime, benchmark::kMillisecond,
        [&data](benchmark::State& state) { searchOurs(state, data); },
        [&data](benchmark::State& state) { searchLimit(state, data); });
}
